#pragma once
// The pickup of a gun (tag "Gun").
#include "enemies/drop.h"

#include <string>

class TempGunDrop : public Drop {
public:
    /// Object name of the gun holder and of its placeholder.
    std::string name;
    /// Shots added when the same gun is already in the roster.
    int bullet = 0;
};
