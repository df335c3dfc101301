#include "persistence/data_persistance_manager.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"

using platform::Log;

void DataPersistanceManager::Awake() {
    if (instance_) {
        Log::Error("More than one data persistance manager in the scene!");
        return;
    }
    instance_ = this;
}

void DataPersistanceManager::Start() {
    EnsureStarted();
    LoadGame();
}

void DataPersistanceManager::OnApplicationQuit() {
    // A scene that never reached its first frame handed no data out: its participants still
    // hold their unloaded values, and saving them would overwrite the player's file.
    if (!gameData) {
        Log::Warning("Quit before the game data was loaded: the file is left as it was");
        return;
    }
    SaveGame();
}

void DataPersistanceManager::EnsureStarted() {
    if (started_) return;
    started_ = true;
    fileDataHandler.emplace(platform::Application::persistentDataPath(), fileName);
    dataPersistances = FindAllPersistanceObject();
    Log::Info("Count : {}", dataPersistances.size());
}

std::vector<DataPersistanceManager::Participant>
DataPersistanceManager::FindAllPersistanceObject() {
    std::vector<Participant> found;
    for (IDataPersistance* p : sceneObject().scene().FindObjectsOfType<IDataPersistance>()) {
        // The scene index holds components only, so each match is one.
        auto* component = dynamic_cast<platform::Component*>(p);
        if (component) found.push_back({platform::Ref<platform::Component>(component), p});
    }
    return found;
}

void DataPersistanceManager::LoadGame() {
    EnsureStarted();
    gameData = fileDataHandler->Load();
    if (!gameData) {
        Log::Error("No data was found. Initilizeing data to def.");
        NewGame();
    }
    for (const Participant& p : dataPersistances)
        if (p.component) p.persistance->LoadData(*gameData);
}

void DataPersistanceManager::SaveGame() {
    EnsureStarted();
    if (levelEnded_) {
        Log::Info("The level is over: the game-data file already holds the next level's start");
        return;
    }
    // Before the first load the participants hold their unloaded values (zero costs, times
    // and damage): writing them would replace the player's file with a broken one.
    if (!gameData) {
        Log::Warning(
            "SaveGame before any load: nothing was handed out, the file is left as it was");
        return;
    }
    for (const Participant& p : dataPersistances)
        if (p.component) p.persistance->SaveData(*gameData);
    fileDataHandler->Save(*gameData);
}

void DataPersistanceManager::NewGame() {
    gameData = ::gameData{};
}

void DataPersistanceManager::EndLevel() {
    EnsureStarted();
    levelEnded_ = true;
    // Replaced, never deleted: the file always holds a whole record of one level or the next.
    fileDataHandler->Save(::gameData{});
}

void DataPersistanceManager::DeleteGame() {
    EnsureStarted();
    if (fileDataHandler->Exists()) fileDataHandler->Delete();
}
