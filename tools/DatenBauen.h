#pragma once
// The data builder: writes <ziel>/Data/... from the public geodata, and the sibling folders the
// program expects beside it (Symbols with the four default town symbols; Import, Pictures, Help, Maps
// and Utility empty).
#include "tools/Quellen.h"
#include "tools/Raster.h"

#include <cstdint>
#include <functional>
#include <string>

using TMelden = std::function<void(const std::string&)>;

// The steps that follow the grids and the vector files: the 2' tile archives "Topo\TopoKl<n>.cpr",
// the projection tables "Math\WK.dat" and "Math\WG.dat", the terrain cache "Topo\TopoArr.bin" and
// the pre-defined extracts below "Predefined\". `kl` and `ar` are the 2' and 8' height codes, `data`
// the Data folder.
void StandardFolgeschritte(const TGitter<int16_t>& kl, const TGitter<int16_t>& ar, const std::string& data,
                           const TMelden& melden);

struct TBauOptionen {
    TQuellen Quellen;
    bool Bilder = false; // also write PNG pictures of the grids to <ziel>/work/bilder
    // Progress lines ("Terrain: 2' grid", ...); none when empty.
    TMelden Melden;
    // Called once the Data folder holds the grids and the vector files; empty skips them.
    std::function<void(const TGitter<int16_t>& kl, const TGitter<int16_t>& ar, const std::string& data,
                       const TMelden& melden)>
        Folgeschritte = StandardFolgeschritte;
};

// Raises an exception with a message fit for the user when a source is missing or cannot be read.
void DatenBauen(const std::string& ziel, const TBauOptionen& optionen);
