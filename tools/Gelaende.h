#pragma once
// The terrain of the data folder: the 2' grid of height codes from which the 2' tiles are cut, and the
// 8' source grid "TopoAr.bin" made from it.
//
// Heights: the 5' grid in true metres, bilinear at each 2' cell centre; on land the detail of the 2'
// relief mosaic is added (its high-pass only, never its absolute values, and never at sea). Land and
// sea: the GSHHG mask. Lakes and ponds are land at their surface height, taken as the low 10 %
// quantile of the 5' heights of their shore (land up to two cells from the lake): the 5' grid holds
// the sea floor of some lakes, but the shore is never below the surface. A lake lies below sea level
// only when that height is below -12 m and the lake lies away from the ocean (the 5' grid gives -10 m
// over much of the northern lowlands). A land height below sea level
// stays a depression only where the cell lies more than `SenkeAbstand` cells from the ocean; nearer the
// ocean it is the blur of the 5' grid over the coastline and becomes 0 m. South of 60° S there are no
// depressions: the shorelines count the ice shelves as land, where the 5' grid gives the sea floor
// beneath them; those cells lie at 40 m.
#include "geodata/Hoehencode.h"
#include "tools/Etopo.h"
#include "tools/Raster.h"

#include <cstdint>
#include <vector>

constexpr int SenkeAbstand = 8; // 2' cells (16')

// Height code of a height in metres: land 0..9999, a depression (land below sea level) code + 15000 =
// height, sea -14999..-1 (sea at 0 m or "above" it is -1). Rounding halves to even.
int16_t HoehenCode(double meter, bool land, bool senke);
// The store's tests on codes serve here too (IstLandwert, HoeheAusCode).

// Distance in cells (8-neighbour chamfer, 0 on the cell itself) to the nearest cell where `ziel` is
// true, capped at `grenze`; columns wrap around the globe.
TGitter<uint8_t> Abstand(const TGitter<uint8_t>& ziel, int grenze);

// Labels of the 4-connected regions of cells where `teil` is non-zero (1, 2, ...; 0 outside), columns
// wrapping around the globe; returns the number of regions.
int Regionen(const TGitter<uint8_t>& teil, TGitter<int32_t>& marke);

// The 2' height codes (10800 × 5400, row 0 at the North Pole, column 0 at 180° W).
TGitter<int16_t> KlGitterBauen(const TEtopo& etopo, const TGitter<float>& detail,
                               const TGitter<uint8_t>& maske);

// The 8' grid (2700 × 1350) from the 2' codes: a cell is land when at least half of its 4 × 4 cells
// are; its height is the mean of those cells of its own kind.
TGitter<int16_t> TopoArAusKl(const TGitter<int16_t>& kl);

// The cells of 2' tile n (1..1296; 36 columns of 10° from 180° W, 36 rows of 5° from the North Pole):
// 150 rows from the tile's northern edge, each of 300 codes from its western edge, as the archive
// member "TopoKl<n>.cpr" holds them.
std::vector<int16_t> TopoKlKachel(const TGitter<int16_t>& kl, int n);
