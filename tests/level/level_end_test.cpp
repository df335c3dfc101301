// What a won level and a purchase leave on disk when the disk fills at any step of their
// commit: the store and the game-data file are found as before or as after, never between;
// the game plays on, the player is told, and saving resumes once writing works again.
#include "level/level_rig.h"
#include "persistence/data_persistance_manager.h"
#include "persistence/game_data_json.h"
#include "persistence/save_load_manager.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/ui/text_label.h"
#include "ui/save_notice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

using namespace platform;
using namespace level_tests;
using testing_support::TestWorld;
namespace fs = std::filesystem;

namespace {

/// A data folder that outlives the worlds played on it.
class Folder {
public:
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "lootwave-level-end-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::temp_directory_path();
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// What a game started afresh on the folder finds.
struct Found {
    int gameLevel = 0;
    int fakeLevel = 0;
    bool unlockNote = false;
    std::string coins;
    std::optional<std::string> file;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << "GameLevel " << f.gameLevel << ", fakeLevel " << f.fakeLevel << ", unlock note "
              << f.unlockNote << ", coins " << f.coins << ", file "
              << (f.file ? *f.file : std::string("(none)"));
}

Found Restart(const fs::path& dir) {
    Found f;
    auto store = SqlitePrefStore::Open(dir / "prefs.db");
    if (!store) return f;
    f.gameLevel = store->GetInt("GameLevel", 1);
    f.fakeLevel = store->GetInt("fakeLevel", 1);
    f.unlockNote = store->HasKey("BoxUnlockPanel2");
    f.coins = store->GetString("Currency_Coins", "0");
    const fs::path file = dir / DataPersistanceManager::kDefaultFileName;
    if (fs::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        f.file = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return f;
}

struct FaultCase {
    const char* what;
    std::optional<CommitStep> fault;
    bool lands;  // the commit landed (completed, if need be, by the next start)
};

const FaultCase kFaults[] = {
    {"no fault", std::nullopt, true},
    {"full while the file is written", CommitStep::WriteFile, false},
    {"full while the values commit", CommitStep::StoreValues, false},
    {"full while the file moves in", CommitStep::PublishFile, true},
};

class LevelEnd : public ::testing::Test {
protected:
    Folder dir;

    /// A world on the folder with the level loaded, 100 coins, one upgrade bought and the
    /// tap to start made.
    struct Played {
        explicit Played(const fs::path& folder) : world(EngineConfig{.dataPath = folder.string()}) {
            rig.options.startCoins = 100;
            rig.options.uiUnlockLevels = {2};
            LoadRig(world, rig);
            world.Step();
        }
        void SetFault(std::optional<CommitStep> fault) {
            world.engine().prefs().SetFaultHook(
                [fault](CommitStep step) { return fault && step == *fault; });
        }
        TestWorld world;
        LevelRig rig;
    };
};

TEST_F(LevelEnd, AFullDiskAtAnyStepLeavesTheWholeLevelEndBeforeOrAfter) {
    testing_support::ExpectError("Prefs: saving failed: ");  // each case but the last
    for (const FaultCase& c : kFaults) {
        Folder folder;
        Found before;
        {
            Played p(folder.path());
            p.rig.buttons[0]->IncreaseAll();
            p.rig.inGameUI->StartLevel();
            before = Restart(folder.path());
            ASSERT_TRUE(before.file) << c.what;

            p.SetFault(c.fault);
            p.rig.inGameUI->CallLevelComplete();
            // This process is at the next level whatever the disk did.
            EXPECT_EQ(SaveLoadManager::GetGameLevel(), 2) << c.what;
            EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 2) << c.what;
            EXPECT_EQ(p.rig.data->handler()->Load(), gameData{}) << c.what;
            // The game then ends while the disk is still full.
        }
        const Found after{2, 2, true, "90", GameDataJson::Write(gameData{})};
        EXPECT_EQ(before, (Found{1, 1, false, "90", before.file})) << c.what;
        EXPECT_EQ(Restart(folder.path()), c.lands ? after : before) << c.what;
    }
}

TEST_F(LevelEnd, OnceWritingWorksTheNextCommitCarriesTheWholeLevelEndAndTheNoticeGoes) {
    testing_support::ExpectError("Prefs: saving failed: cannot commit in ");
    Played p(dir.path());
    SaveNotice& notice = p.world.Create("SaveNotice").AddComponent<SaveNotice>();
    SceneObject& banner = p.world.Create("Banner", &notice.transform());
    notice.banner = &banner;
    notice.text = &banner.AddComponent<TextLabel>();
    p.world.Step();
    EXPECT_FALSE(banner.activeSelf());

    p.rig.inGameUI->StartLevel();
    p.world.log().Clear();
    p.SetFault(CommitStep::StoreValues);
    p.rig.inGameUI->CallLevelComplete();
    p.rig.wallet->UpdateCurrency(5, CurrencyTypes::Coins, false, false);
    p.world.Step();
    EXPECT_TRUE(banner.activeSelf()) << "the player is told";
    EXPECT_NE(notice.text->text.find("disk is full"), std::string::npos) << notice.text->text;
    EXPECT_EQ(p.world.log().Count(LogLevel::Error), 1) << "one line for the episode";
    EXPECT_EQ(Restart(dir.path()).gameLevel, 1);

    p.SetFault(std::nullopt);
    p.rig.wallet->UpdateCurrency(5, CurrencyTypes::Coins, false, false);
    p.world.Step();
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_EQ(Restart(dir.path()), (Found{2, 2, true, "110", GameDataJson::Write(gameData{})}));
}

TEST_F(LevelEnd, AGameEndedOnTheResultScreenStartsTheNextLevelUnderTheRightNumber) {
    // The level shown is raised with the level at the win, not at continue: a game that ends
    // on the result screen starts the next level under the right number.
    {
        Played p(dir.path());
        p.rig.inGameUI->StartLevel();
        p.rig.inGameUI->CallLevelComplete();
        StepGameSeconds(p.world, 3.5f);
        ASSERT_TRUE(p.rig.unlockPanel->activeSelf()) << "on the result screen";
    }
    const Found found = Restart(dir.path());
    EXPECT_EQ(found.gameLevel, 2);
    EXPECT_EQ(found.fakeLevel, 2);
    Played next(dir.path());
    EXPECT_EQ(next.rig.game->level, 2);
    EXPECT_EQ(next.rig.levelText->text, "2");
}

TEST_F(LevelEnd, APurchaseBeforeTheTapLandsWithItsPaymentOrNotAtAll) {
    testing_support::ExpectError("Prefs: saving failed: ");  // each case but the last
    for (const FaultCase& c : kFaults) {
        Folder folder;
        {
            Played p(folder.path());
            p.SetFault(c.fault);
            p.rig.buttons[0]->IncreaseAll();
            EXPECT_EQ(p.rig.wallet->GetAmount(CurrencyTypes::Coins), 90) << c.what;
        }
        const Found found = Restart(folder.path());
        if (c.lands) {
            EXPECT_EQ(found.coins, "90") << c.what;
            ASSERT_TRUE(found.file) << c.what;
            GameDataJson::Result saved = GameDataJson::Parse(*found.file);
            ASSERT_TRUE(saved.data) << c.what;
            EXPECT_EQ(saved.data->fireRateLevel, 2) << c.what;
            EXPECT_FLOAT_EQ(saved.data->fireRateCost, 12) << c.what;
        } else {
            EXPECT_EQ(found.coins, "100") << c.what;
            EXPECT_FALSE(found.file) << c.what;
        }
    }
}

}  // namespace
