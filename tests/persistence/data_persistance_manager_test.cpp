// The manager of the game-data file in a scene: registration, participants, the moments it
// loads and saves, and the order of first frames.
#include "persistence/data_persistance_manager.h"
#include "persistence/game_data_json.h"
#include "persistence_fixtures.h"
#include "platform/prefs/prefs.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using persistence_test::ReadWhole;
using persistence_test::TempFolder;
using persistence_test::WriteWhole;
using testing_support::TestWorld;

namespace {

// Owns the evolution fields, as the weapon evolution does.
struct Evolution : Behaviour, IDataPersistance {
    // Starts at -1, which differs from the 0 of a new game, so a test can tell a loaded default
    // from no load at all.
    int level = -1;
    float experience = -1;
    // Counts the LoadData calls, which shows repeated loads that leave the values unchanged.
    int loads = 0;
    void LoadData(const gameData& d) override {
        level = d.level;
        experience = d.currentExperience;
        ++loads;
    }
    // Writes its two fields into the record it is given and leaves the others alone, which lets
    // several participants share one record.
    void SaveData(gameData& d) override {
        d.level = level;
        d.currentExperience = experience;
    }
};

// Owns the loot time, as the level controller does.
struct LootClock : Behaviour, IDataPersistance {
    // A new game holds 25 here, so -1 means that nothing was handed out yet.
    int lootTime = -1;
    int loads = 0;
    void LoadData(const gameData& d) override {
        lootTime = d.lootTime;
        ++loads;
    }
    void SaveData(gameData& d) override { d.lootTime = lootTime; }
};

// Asks for a load on its own first frame, as the level controller does.
struct EarlyLoader : Behaviour {
    bool sawHandler = false;
    void Start() override {
        DataPersistanceManager* m = DataPersistanceManager::Instance();
        // Runs before the manager's own Start when this object was created first. LoadGame
        // therefore has to set up the file handler and the participant list by itself, and the
        // next line records whether the handler exists.
        m->LoadGame();
        sawHandler = m->handler().has_value();
    }
};

// The usual order in these tests is to write the file if one is wanted, create the participants,
// add the manager and then step the world. The step runs the first frames, in which the manager
// collects the participants and loads. Whatever should take part must therefore exist and be
// active before that step.
class GameDataManager : public ::testing::Test {
protected:
    TestWorld world;
    // Where the manager keeps its record as long as a test leaves fileName alone.
    std::filesystem::path file() const { return world.dataDir() / "gamedata.json"; }

    // Adding the component is enough to register it with Instance; no step is needed. The name
    // only tells the objects apart when a test adds two managers.
    DataPersistanceManager& AddManager(const char* name = "persistence") {
        return world.Create(name).AddComponent<DataPersistanceManager>();
    }
    // Reads the disk directly, so it shows what was really saved and not what the manager holds in
    // memory. Text that does not parse fails the test here, and the default record returned then
    // merely lets the test run on without reading an empty optional.
    gameData FileData() const {
        GameDataJson::Result r = GameDataJson::Parse(ReadWhole(file()));
        EXPECT_TRUE(r.data) << r.error;
        return r.data.value_or(gameData{});
    }
    // Puts a record on disk without a manager. Call it before the first step if the first load is
    // to find it.
    void WriteFile(const gameData& d) { WriteWhole(file(), GameDataJson::Write(d)); }
};

// The load gives both participants the values of a new game and creates no file. The later save
// then gathers level 3 and loot time 40, while gameLevel has no owner here and keeps its default
// of 1.
TEST_F(GameDataManager, AFirstStartWithNoFileHandsOutTheDefaultsAndWritesNothing) {
    testing_support::ExpectError(testing_support::kNewGameError);
    Evolution& evo = world.Create("evo").AddComponent<Evolution>();
    LootClock& clock = world.Create("clock").AddComponent<LootClock>();
    DataPersistanceManager& m = AddManager();
    world.Step();

    EXPECT_TRUE(
        world.log().Contains(LogLevel::Error, "No data was found. Initilizeing data to def."));
    // The number logged is that of the participants found, here evo and clock.
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "Count : 2"));
    EXPECT_EQ(evo.level, 0);
    EXPECT_EQ(evo.experience, 0.f);
    EXPECT_EQ(clock.lootTime, 25);
    EXPECT_EQ(m.gameData, gameData{});
    EXPECT_FALSE(std::filesystem::exists(file())) << "a new game reaches the file at the next save";

    evo.level = 3;
    clock.lootTime = 40;
    m.SaveGame();
    gameData saved = FileData();
    EXPECT_EQ(saved.level, 3);
    EXPECT_EQ(saved.lootTime, 40);
    EXPECT_EQ(saved.gameLevel, 1);
}

TEST_F(GameDataManager, TheFileIsHandedToEveryParticipantOnTheFirstFrame) {
    gameData d;
    d.level = 5;
    d.currentExperience = 2.5f;
    d.lootTime = 33;
    WriteFile(d);
    Evolution& evo = world.Create("evo").AddComponent<Evolution>();
    LootClock& clock = world.Create("clock").AddComponent<LootClock>();
    AddManager();
    world.Step();
    EXPECT_EQ(evo.level, 5);
    EXPECT_EQ(evo.experience, 2.5f);
    EXPECT_EQ(clock.lootTime, 33);
    // A file that was found and read in full logs no error, unlike a first start.
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}

TEST_F(GameDataManager, EachParticipantTouchesOnlyItsFieldsOfTheRecord) {
    gameData d;
    // Both values differ from the new-game 1, so a save that started from a fresh record, not from
    // the loaded one, would lose them and fail below.
    d.fireRate = 0.3f;
    d.incomeLevel = 4;
    WriteFile(d);
    Evolution& evo = world.Create("evo").AddComponent<Evolution>();
    DataPersistanceManager& m = AddManager();
    world.Step();
    evo.level = 9;
    m.SaveGame();
    gameData saved = FileData();
    EXPECT_EQ(saved.level, 9);
    EXPECT_EQ(saved.fireRate, 0.3f) << "fields nobody owns pass through unchanged";
    EXPECT_EQ(saved.incomeLevel, 4);
}

TEST_F(GameDataManager, ASecondManagerLogsTheErrorAndTheFirstStaysRegistered) {
    testing_support::ExpectError(testing_support::kNewGameError);
    testing_support::ExpectError("More than one data persistance manager in the scene!");
    DataPersistanceManager& first = AddManager("first");
    EXPECT_EQ(DataPersistanceManager::Instance(), &first);
    // The complaint comes while the component is being added, which is why the log is checked
    // before any step.
    DataPersistanceManager& second = AddManager("second");
    EXPECT_TRUE(world.log().Contains(LogLevel::Error,
                                     "More than one data persistance manager in the scene!"));
    EXPECT_EQ(DataPersistanceManager::Instance(), &first);
    world.Step();
    // Being turned down for Instance does not disable the component: its first frame still gives
    // it a record of its own.
    EXPECT_TRUE(second.gameData) << "the second still builds its list and loads";
}

TEST_F(GameDataManager, TheRegistrationEndsWithTheScene) {
    AddManager();
    EXPECT_NE(DataPersistanceManager::Instance(), nullptr);
    // Changing the scene must clear the registration. Otherwise Instance would point at a manager
    // of the old scene, and the next one would be reported as a second.
    world.LoadScene(1, "Other", [](Scene&) {});
    EXPECT_EQ(DataPersistanceManager::Instance(), nullptr);
    // Emptied so that the last check sees only what the second registration logs.
    world.log().Clear();
    AddManager();
    EXPECT_NE(DataPersistanceManager::Instance(), nullptr);
    EXPECT_FALSE(world.log().Contains(LogLevel::Error, "More than one"));
}

TEST_F(GameDataManager, AnotherComponentsFirstFrameMayLoadBeforeTheManagersOwn) {
    gameData d;
    d.level = 4;
    WriteFile(d);
    // Created first, so its Start runs before the manager's.
    EarlyLoader& early = world.Create("level").AddComponent<EarlyLoader>();
    Evolution& evo = world.Create("evo").AddComponent<Evolution>();
    AddManager();
    world.Step();
    EXPECT_TRUE(early.sawHandler);
    EXPECT_EQ(evo.level, 4);
    EXPECT_EQ(evo.loads, 2) << "the early load and the manager's own";
    int counts = 0;
    // Each matching line adds 1. Two loads with a single count line show that the list built by
    // the early load is used again by the manager's own.
    for (const LogLine& l : world.log().lines()) counts += l.text.starts_with("Count : ");
    EXPECT_EQ(counts, 1) << "participants are found once";
}

// Two ways to miss the list: the first component is on an inactive object when the list is built,
// and the second is created after that. The explicit LoadGame reaches neither, so an object that
// appears later gets no saved values by this route.
TEST_F(GameDataManager, OnlyActiveComponentsAtTheFirstFrameTakePart) {
    testing_support::ExpectError(testing_support::kNewGameError);
    SceneObject& hidden = world.Create("hidden");
    Evolution& off = hidden.AddComponent<Evolution>();
    hidden.SetActive(false);
    AddManager();
    world.Step();
    Evolution& late = world.Create("late").AddComponent<Evolution>();
    DataPersistanceManager::Instance()->LoadGame();
    EXPECT_EQ(off.loads, 0);
    EXPECT_EQ(late.loads, 0) << "the list is built once";
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "Count : 0"));
}

TEST_F(GameDataManager, SaveGameBeforeAnyLoadLeavesTheFileAsItWas) {
    testing_support::ExpectWarning("SaveGame before any load");
    gameData d;
    d.lootTime = 31;
    d.meleeDamage = 9;
    WriteFile(d);
    LootClock& clock = world.Create("clock").AddComponent<LootClock>();
    DataPersistanceManager& m = AddManager();
    // A save at this point would put 0 over the 31 in the file, along with defaults over the other
    // fields. Without a loaded record, SaveGame has to warn and write nothing.
    clock.lootTime = 0;  // not loaded yet
    m.SaveGame();        // before the first frame
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "SaveGame before any load"));
    EXPECT_EQ(FileData(), d);
    EXPECT_FALSE(m.gameData) << "no record is made up";
}

// No SaveGame is called here; shutting the engine down must gather the participants' current
// values by itself.
TEST_F(GameDataManager, QuittingSavesTheParticipants) {
    testing_support::ExpectError(testing_support::kNewGameError);
    Evolution& evo = world.Create("evo").AddComponent<Evolution>();
    AddManager();
    world.Step();
    evo.level = 6;
    evo.experience = 1.25f;
    world.engine().Shutdown();
    gameData saved = FileData();
    EXPECT_EQ(saved.level, 6);
    EXPECT_EQ(saved.currentExperience, 1.25f);
}

TEST_F(GameDataManager, QuittingBeforeTheFirstFrameLeavesTheFileAsItWas) {
    testing_support::ExpectWarning(
        "Quit before the game data was loaded: the file is left as it was");
    gameData d;
    d.level = 3;
    d.meleeDamage = 9;
    WriteFile(d);
    // Its level is still -1, as no load has run. Saving on quit would put that over the 3 in the
    // file.
    world.Create("evo").AddComponent<Evolution>();
    AddManager();
    world.engine().Shutdown();  // the scene never ran a frame: nothing was handed out
    EXPECT_EQ(FileData(), d);
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "Quit before the game data was loaded"));
}

TEST_F(GameDataManager, DeleteGameRemovesTheFileButKeepsTheValuesInMemory) {
    testing_support::ExpectError(testing_support::kNewGameError);
    Evolution& evo = world.Create("evo").AddComponent<Evolution>();
    DataPersistanceManager& m = AddManager();
    world.Step();
    evo.level = 2;
    m.SaveGame();
    ASSERT_TRUE(std::filesystem::exists(file()));
    // The first start logged its new-game error, which would spoil the count of zero errors below.
    world.log().Clear();
    m.DeleteGame();
    EXPECT_FALSE(std::filesystem::exists(file()));
    // Only the file goes. The record and the participants keep their values, so the next SaveGame
    // brings the file back with level 2, as the end of the test shows.
    EXPECT_EQ(m.gameData->level, 2);
    EXPECT_EQ(evo.level, 2);
    m.DeleteGame();
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0) << "no file is nothing to report";
    m.SaveGame();
    EXPECT_EQ(FileData().level, 2);
}

TEST_F(GameDataManager, ADestroyedParticipantIsSkipped) {
    testing_support::ExpectError(testing_support::kNewGameError);
    Evolution& evo = world.Create("evo").AddComponent<Evolution>();
    LootClock& clock = world.Create("clock").AddComponent<LootClock>();
    DataPersistanceManager& m = AddManager();
    world.Step();
    evo.level = 8;
    m.SaveGame();
    clock.lootTime = 50;
    // The manager's list was built while this object existed, so both the save and the load that
    // follow must notice that it is gone before they call it. The record still has 8 from the save
    // before, and the second save adds only the new loot time.
    DestroyImmediate(&evo.sceneObject());
    m.SaveGame();
    m.LoadGame();
    EXPECT_EQ(FileData().level, 8) << "the record keeps what the participant gave last";
    EXPECT_EQ(FileData().lootTime, 50);
}

TEST_F(GameDataManager, AFileNameWithAFolderIsCreatedOnTheFirstSave) {
    testing_support::ExpectError(testing_support::kNewGameError);
    DataPersistanceManager& m = AddManager();
    // Changed before the first frame, in which the manager loads, so that the load and the later
    // save use the same path.
    m.fileName = "saves/slot1/gamedata.json";
    world.Step();
    m.SaveGame();
    EXPECT_TRUE(
        std::filesystem::is_regular_file(world.dataDir() / "saves" / "slot1" / "gamedata.json"));
}

TEST_F(GameDataManager, ADamagedFileLoadsAsANewGameAfterTheLoadError) {
    testing_support::ExpectError(testing_support::kNewGameError);
    testing_support::ExpectError("Error occured when trying to load data to file ");
    // Cut off in the middle of the object. The level of 3 is readable but is not rescued: the
    // whole text counts as damaged and evo ends at 0.
    WriteWhole(file(), "{\"level\": 3,");
    Evolution& evo = world.Create("evo").AddComponent<Evolution>();
    AddManager();
    world.Step();
    EXPECT_TRUE(world.log().Contains(
        LogLevel::Error, "Error occured when trying to load data to file " + file().string()));
    EXPECT_TRUE(
        world.log().Contains(LogLevel::Error, "No data was found. Initilizeing data to def."));
    EXPECT_EQ(evo.level, 0);
}

TEST(GameDataRestart, AfterDeleteGameARestartIsANewGameWhilePreferencesStay) {
    testing_support::ExpectError(
        testing_support::kNewGameError);  // the first start and the one after the delete
    TempFolder dir;
    EngineConfig config{.dataPath = dir.path().string()};
    {
        // The inner block destroys the first world before the second opens the same folder, as a
        // restart would. Evolution still holds 5 when the block ends, so a save on the way out
        // would bring the deleted game back and fail the check for 0.
        TestWorld world(config);
        Evolution& evo = world.Create("evo").AddComponent<Evolution>();
        DataPersistanceManager& m = world.Create("m").AddComponent<DataPersistanceManager>();
        world.Step();
        evo.level = 5;
        m.SaveGame();
        // Stored apart from the game data, so DeleteGame must leave it alone. The 1 given as
        // default at the end would show that it was lost.
        Prefs::SetInt("GameLevel", 7);
        m.DeleteGame();
    }
    TestWorld world(config);
    Evolution& evo = world.Create("evo").AddComponent<Evolution>();
    world.Create("m").AddComponent<DataPersistanceManager>();
    world.Step();
    EXPECT_EQ(evo.level, 0);
    EXPECT_EQ(Prefs::GetInt("GameLevel", 1), 7);
}

}  // namespace
