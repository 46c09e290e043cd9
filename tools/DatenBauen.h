#pragma once
// The data builder: writes <ziel>/Data/... from the public geodata, and the sibling folders the
// program expects beside it (Symbols with the four default town symbols; Import, Pictures, Help, Maps
// and Utility empty).
#include "geodata/Datensaetze.h"
#include "tools/Quellen.h"
#include "tools/Raster.h"

#include <cstdint>
#include <functional>
#include <string>

using TMelden = std::function<void(const std::string&)>;

// What the grids step leaves for the steps after it.
struct TZwischenstand {
    TGitter<int16_t> KlRoh;   // the 2' height codes before their coast was set
    TGitter<int16_t> Kl;      // the 2' height codes of the tiles
    TGitter<int16_t> Ar;      // the 8' height codes of "Topo\TopoAr.bin"
    TGitter<uint8_t> Maske;   // the 2' mask
    TGitter<uint8_t> MitLand; // the 2' cells that hold any land of 30"
    TGitter<TVegZelle> Veg;   // the 8' vegetation grid
    std::string GmtCache;     // where the 30" mask lies
    std::string Data;         // the Data folder
};

// The steps that follow the grids and the vector files: the tile archives "Topo\TopoKl<n>.cpr",
// "Topo\TopoGr<n>.cpr" and "Veg\VegKl<n>.cpr", the projection tables "Math\WK.dat" and
// "Math\WG.dat", the terrain cache "Topo\TopoArr.bin" and the pre-defined extracts below
// "Predefined\".
void StandardFolgeschritte(const TZwischenstand& z, const TMelden& melden);

struct TBauOptionen {
    TQuellen Quellen;
    bool Bilder = false; // also write PNG pictures of the grids to <ziel>/work/bilder
    // Progress lines ("Terrain: 2' grid", ...); none when empty.
    TMelden Melden;
    // Called once the Data folder holds the grids and the vector files; empty skips them.
    std::function<void(const TZwischenstand& z, const TMelden& melden)> Folgeschritte = StandardFolgeschritte;
};

// Raises an exception with a message fit for the user when a source is missing or cannot be read.
void DatenBauen(const std::string& ziel, const TBauOptionen& optionen);
