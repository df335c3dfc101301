#pragma once
#include "persistence/game_data.h"

/// A component that takes part in the game-data file: the manager hands it the shared record
/// after each load and collects its fields before each save. Each implementation touches
/// only the fields it owns.
class IDataPersistance {
public:
    virtual ~IDataPersistance() = default;
    /// Copies this component's fields out of the shared record.
    virtual void LoadData(const gameData& data) = 0;
    /// Copies this component's fields into the shared record.
    virtual void SaveData(gameData& data) = 0;
};
