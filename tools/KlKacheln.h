#pragma once
// The 2' terrain tiles "Topo\TopoKl<n>.cpr" of the data folder: one LHA archive per tile, holding one
// member under the empty name, the tile's 150 rows of 300 height codes (int16, little-endian) from its
// north-western cell. Every tile has one, open sea included, so that the sea at 2' is the 2' depths
// and not the program's stand-in from the 8' grid.
#include "tools/Raster.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int KlKachelZellen = 150 * 300;
constexpr std::size_t KlKachelBytes = KlKachelZellen * sizeof(int16_t); // 90,000

// Writes the archives of the 1296 tiles of the 2' grid `kl` below the data folder `data`, spread over
// the cores. Returns the number of tiles that hold land.
int KlKachelnSchreiben(const TGitter<int16_t>& kl, const std::string& data);
