#pragma once
// The data builder: writes <ziel>/Data/... from the public geodata, and the empty sibling folders the
// program expects beside it.
#include "tools/Quellen.h"

#include <functional>
#include <string>

struct TBauOptionen {
    TQuellen Quellen;
    bool Bilder = false; // also write PNG pictures of the grids to <ziel>/work/bilder
    // Progress lines ("Terrain: 2' grid", ...); none when empty.
    std::function<void(const std::string&)> Melden;
};

// Raises an exception with a message fit for the user when a source is missing or cannot be read.
void DatenBauen(const std::string& ziel, const TBauOptionen& optionen);
