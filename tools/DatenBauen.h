#pragma once
// The data builder: writes <ziel>/Data/... from the public geodata, and the empty sibling folders the
// program expects beside it.
#include "tools/Quellen.h"
#include "tools/Raster.h"

#include <cstdint>
#include <functional>
#include <string>

struct TBauOptionen {
    TQuellen Quellen;
    bool Bilder = false; // also write PNG pictures of the grids to <ziel>/work/bilder
    // Progress lines ("Terrain: 2' grid", ...); none when empty.
    std::function<void(const std::string&)> Melden;
    // The steps that follow the grids (the 2' tile archives "Topo\TopoKl<n>.cpr" from
    // TopoKlKachel(kl, n), the projection tables, the terrain cache, the pre-defined extracts): called
    // once the Data folder holds the grids and the vector files, with the 2' and 8' height codes and
    // the path of the Data folder.
    std::function<void(const TGitter<int16_t>& kl, const TGitter<int16_t>& ar, const std::string& data)>
        Folgeschritte;
};

// Raises an exception with a message fit for the user when a source is missing or cannot be read.
void DatenBauen(const std::string& ziel, const TBauOptionen& optionen);
