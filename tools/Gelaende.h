#pragma once
// The terrain of the data folder: the 2' grid of height codes from which the 2' tiles are cut, and the
// 8' source grid "TopoAr.bin" made from it.
//
// Heights: the 5' grid in true metres, bilinear at each 2' cell centre; on land the detail of the 2'
// relief mosaic is added (its high-pass only, and never at sea). Land and sea: the GSHHG mask. Lakes
// and ponds are land at their surface height, the median of the mosaic's heights over the lake and
// the land beside it: the 5' grid holds the floor of some lakes, the mosaic their surface. A lake lies
// below sea level only when that height is below -12 m and the lake lies away from the ocean. A land
// height below sea level stays a depression only where the cell lies more than `SenkeAbstand` cells
// from the ocean; nearer the ocean it is the blur of the 5' grid over the coastline and becomes 0 m.
// South of 60° S there are no depressions: the shorelines count the ice shelves as land, where the 5'
// grid gives the sea floor beneath them; those cells lie at 40 m.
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

// Fills the small closed hollows of the 5' grid on land (`maske` the 2' mask): a node lower than its
// eight neighbours, with the nodes that its hollow holds up to the height where it would spill over,
// when that hollow has at most `hoechstens` nodes. Most of them are faults of the surveys the grid was
// put together from (-1006 m in Laos, the steps of New Guinea's highlands), and the interpolation bent
// the nodes around a fault down with it. The known depressions of the earth keep theirs. Returns the
// number of hollows filled.
int GrubenFuellen(TEtopo& e, const TGitter<uint8_t>& maske, int hoechstens = 25);

// The 2' height codes (10800 × 5400, row 0 at the North Pole, column 0 at 180° W), before their coast
// is set. `relief` is the grey relief mosaic, `detail` its land detail (Relief.h).
TGitter<int16_t> KlGitterBauen(const TEtopo& etopo, const TGitter<uint8_t>& relief,
                               const TGitter<float>& detail, const TGitter<uint8_t>& maske);

// The coast of a grid. The program interpolates heights bilinearly and draws the coast at their zero,
// which lies half-way between a land and a sea cell only where the land is as high as the sea beside
// it is deep. So land beside the sea (among its eight neighbours) lies at least KuestenHoehe high,
// and the sea beside land is as deep as the mean height of the land beside it (at least KuestenHoehe):
// a single cell of land or water keeps its place, and a steep shore stays steep on both sides.
constexpr int16_t KuestenHoehe = 10; // metres
enum TKuestenArt : uint8_t { kuBinnen, kuLand, kuMeer };
// The kind of every cell of a land (non-zero) and sea (zero) grid; the columns wrap around the globe
// when `umbrechen`, otherwise the first and last column have no neighbour beyond (as the rows).
TGitter<uint8_t> KuestenArt(const TGitter<uint8_t>& land, bool umbrechen);
// The depth (negative metres) of a sea cell beside land: the mean of the heights of the land cells
// among its eight neighbours, each at least KuestenHoehe.
double KuestenTiefe(const TGitter<float>& hoehe, const TGitter<uint8_t>& land, int x, int y, bool umbrechen);
// Sets the coast of a grid of height codes whose columns wrap around the globe; depressions keep
// their codes.
void KuesteSetzen(TGitter<int16_t>& codes);

// The 8' grid (2700 × 1350) from the 2' codes: a cell is land when at least half of its 4 × 4 cells
// are; its height is the mean of those cells of its own kind; then its coast is set.
TGitter<int16_t> TopoArAusKl(const TGitter<int16_t>& kl);

// The cells of 2' tile n (1..1296; 36 columns of 10° from 180° W, 36 rows of 5° from the North Pole):
// 150 rows from the tile's northern edge, each of 300 codes from its western edge, as the archive
// member "TopoKl<n>.cpr" holds them.
std::vector<int16_t> TopoKlKachel(const TGitter<int16_t>& kl, int n);
