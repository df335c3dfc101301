#pragma once
// The scene's owner of the game-data file: one shared record, the components that fill and
// read it, and the moments it is loaded, saved, reset and deleted.
#include "persistence/file_data_handler.h"
#include "persistence/game_data.h"
#include "persistence/i_data_persistance.h"
#include "platform/component.h"
#include "platform/object.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class DataPersistanceManager : public platform::Behaviour {
public:
    static constexpr const char* kDefaultFileName = "gamedata.json";

    /// The registered manager: the first one created while none lives; none after it is
    /// destroyed (a scene change).
    static DataPersistanceManager* Instance() { return instance_.get(); }

    /// The shared record; none until the first LoadGame, SaveGame or NewGame makes one.
    std::optional<::gameData> gameData;
    /// The file's name relative to the persistent data folder (authored; may hold folders).
    std::string fileName = kDefaultFileName;

    /// Registers this manager, or logs an error when one is registered already.
    void Awake() override;
    /// Finds the participants once, then loads.
    void Start() override;
    /// Saves, so the in-run progress outlives a normal quit.
    void OnApplicationQuit() override;

    /// Reads the file into the record (a new game when there is no usable file) and hands the
    /// record to every participant in list order. Runs the first-frame set-up first when
    /// another component's first frame comes before the manager's.
    void LoadGame();
    /// Collects every participant into the record and writes the file. Before any load it
    /// writes nothing (with a warning): the participants hold no loaded values yet.
    void SaveGame();
    /// Replaces the record with a new game's values; the file is untouched until SaveGame.
    void NewGame();
    /// Deletes the file if it exists; the record and the participants keep their values.
    void DeleteGame();
    /// The level is won: the file gets a new game's record, the start of the next level,
    /// written with the store's open transaction so that it lands together with the raised
    /// level numbers. Later saves of this scene (a quit on the result screen) leave it so.
    void EndLevel();
    /// True once EndLevel ran in this scene.
    bool levelEnded() const { return levelEnded_; }

    /// The number of participants found on the first frame.
    size_t participantCount() const { return dataPersistances.size(); }
    /// The handler made on the first frame; none before.
    const std::optional<FileDataHandler>& handler() const { return fileDataHandler; }

private:
    struct Participant {
        platform::Ref<platform::Component> component;  // tested before each call
        IDataPersistance* persistance;
    };
    /// Every active component of the scene that implements IDataPersistance, in the order
    /// the scene query returns them.
    std::vector<Participant> FindAllPersistanceObject();
    /// The first-frame set-up (handler, participant list, count log); runs once.
    void EnsureStarted();

    inline static platform::Ref<DataPersistanceManager> instance_;
    std::vector<Participant> dataPersistances;
    std::optional<FileDataHandler> fileDataHandler;
    bool started_ = false;
    bool levelEnded_ = false;
};
