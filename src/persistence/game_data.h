#pragma once
// The record of the game-data file: the current level's in-run upgrades and weapon
// evolution. Field order is the key order of the file.

/// The persisted in-run progress; the initialisers are the values of a new game.
struct gameData {
    int level = 0;
    float currentExperience = 0;
    float requiredExperience = 10;
    float minSliderValue = 0;
    float fireRate = 1;
    float meleeDamage = 1;
    float fireRateCost = 10;
    int fireRateLevel = 1;
    float firePowerCost = 50;
    int firePowerLevel = 1;
    float incomeCost = 10;
    int incomeLevel = 1;
    int gameLevel = 1;
    int lootTime = 25;

    bool operator==(const gameData&) const = default;
};
