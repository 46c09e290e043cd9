#pragma once
// The 30" terrain tiles "Topo\TopoGr<n>.cpr" of the data folder, one for every tile: an LHA archive
// holding, under the empty name, the tile's 600 rows of 1200 height codes (int16, little-endian) from
// its north-western cell.
//
// Land and lakes lie where the 30" mask of the full shorelines has them. Land heights are the 2'
// heights before their coast was set, a cubic spline at the 30" cell centres, so that neighbouring tiles
// join as one grid and the hill shading shows no 2' facets; where the 2' grid has sea, its land heights are
// carried out from the land beside it. A lake is flat at the surface of the 2' lake it belongs to. The coast
// is set as in the grids (Gelaende.h), but the sea beside land is KuestenMeerFaktor times as deep as the land
// beside it is high: at high quality the program first smooths the sea with the land counted as the
// shallowest sea and then averages land and sea, which would otherwise carry the coast out to sea and close
// narrow water. The rings of sea out to MeerRinge cells from land go over into the sea floor of the 2'
// depths as they were before the 2' coast was set, so that a small island does not sit in a square of
// the shallow 2' cells around it; so does all sea whose filling would read such 2' cells or 2' land
// (an islet too small for 30"). All other sea is -9999, which the program fills from the 2' tiles
// when it loads the tile.
#include "tools/Raster.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int GrKachelZellen = 600 * 1200;
constexpr std::size_t GrKachelBytes = GrKachelZellen * sizeof(int16_t); // 1,440,000

// What the 30" tiles are made from.
struct TGrQuelle {
    // Land heights in metres at the 2' cell centres (depressions negative); sea cells carry the land
    // heights around them.
    TGitter<float> Land;
    // Sea depths in metres (negative) at the 2' cell centres from the 2' codes before the coast; land
    // cells carry the depths around them.
    TGitter<float> Meer;
    // The 2' codes before the coast (depressions and lake surfaces), those of the 2' tiles, and the
    // 2' mask.
    const TGitter<int16_t>* KlRoh = nullptr;
    const TGitter<int16_t>* Kl = nullptr;
    const TGitter<uint8_t>* Maske = nullptr;
    // The 2' cells that the program, filling the no-data cells of a 30" tile, takes for other than
    // the sea floor: land, and the sea whose depth the coast changed.
    TGitter<uint8_t> Veraendert;
};
TGrQuelle GrQuelleBauen(const TGitter<int16_t>& klRoh, const TGitter<int16_t>& kl,
                        const TGitter<uint8_t>& maske);

constexpr double KuestenMeerFaktor = 1.25;
// Rings of sea around the land over which its depth goes over into the sea floor; also the cells of
// the neighbouring tiles that a tile is made with.
constexpr int MeerRinge = 8;

// The cells of tile n (1..1296) from the 30" mask `fein` of its row of tiles with MeerRinge rows of
// the rows of tiles above and below (43200 × (600 + 2 MeerRinge), see FeinmaskeMitRand).
std::vector<int16_t> GrKachelBauen(const TGrQuelle& q, const TGitter<uint8_t>& fein, int n);

// Writes the archives of all 1296 tiles below the data folder `data`, the 30" mask taken from the GMT
// cache folder `cache`, spread over the cores; `melden` gets the row of tiles done. Returns the number
// of tiles that hold land.
int GrKachelnSchreiben(const TGitter<int16_t>& klRoh, const TGitter<int16_t>& kl,
                       const TGitter<uint8_t>& maske, const std::string& cache, const std::string& data,
                       const std::function<void(int zeile)>& melden = {});

// The 30" mask of a row of tiles with the last MeerRinge rows of the tiles above and the first of
// those below, as GrKachelBauen takes it; at a pole (nullptr) the row's own edge row stands in.
TGitter<uint8_t> FeinmaskeMitRand(const TGitter<uint8_t>* oben, const TGitter<uint8_t>& zeile,
                                  const TGitter<uint8_t>* unten);
