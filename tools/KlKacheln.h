#pragma once
// The 2' terrain tiles "Topo\TopoKl<n>.cpr" of the data folder: one LHA archive per tile, holding one
// member under the empty name, the tile's 150 rows of 300 height codes (int16, little-endian) from its
// north-western cell. A tile of open sea only is left out: the program builds a missing 2' tile from
// the 8' terrain grid, which over open sea holds the same smooth depths. No 30" tiles and no
// vegetation tiles are written; the program builds those from the 2' tiles and the 8' grids.
#include "tools/Raster.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int KlKachelZellen = 150 * 300;
constexpr std::size_t KlKachelBytes = KlKachelZellen * sizeof(int16_t); // 90,000

// Whether every cell is sea (codes -15000..-1): no land, no depression.
bool KachelNurMeer(const std::vector<int16_t>& zellen);

// Writes the archives of the 1296 tiles of the 2' grid `kl` below the data folder `data`, spread over
// the cores; the archive of a tile of open sea is removed when an earlier build left one. Returns the
// number of archives written.
int KlKachelnSchreiben(const TGitter<int16_t>& kl, const std::string& data);
