#pragma once
// The 2' vegetation tiles "Veg\VegKl<n>.cpr" of the data folder, one for every tile with land: an LHA
// archive holding, under the empty name, the tile's 150 rows of 300 vegetation cells (TVegZelle, six
// bytes) from its north-western cell.
//
// Both colours of a cell are interpolated bilinearly from the 8' grid, but only from the 8' cells of
// the cell's own kind in the 2' mask, so that the colours follow the 2' coast: land takes the colours
// of land that is not water in the picture, the ocean those of the ocean. A land or ocean cell none of
// whose four 8' cells is of its kind takes the colours of the nearest 8' cell that is. A lake takes
// those of water, lakes of the picture or the ocean, or of the land around it when the picture shows
// no water there. The vegetation colour, which the program draws on land only, is the land's on the
// ocean too, so that land beside the coast never takes on the colour of water; so is the satellite
// colour of the ocean next to land, where the program mixes the colours of a coast (the cells that
// hold land of 30", one beyond them to the east and south and two to the west and north, whose
// colours the program's 30" tiles mix in), and the sea beyond has the colour of the sea.
#include "geodata/Datensaetze.h"
#include "tools/Raster.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t VegKlKachelBytes = 150 * 300 * sizeof(TVegZelle); // 270,000

// Kinds of cells of the 8' grid and of the 2' mask.
enum TFarbArt : uint8_t { faLand, faWasser, faOzean };

// The kind of each 8' cell: ocean where `ar` holds sea, water where the cell is land but its vegetation
// class is water (a lake of the picture), land otherwise.
TGitter<uint8_t> FarbArtenAr(const TGitter<int16_t>& ar, const TGitter<TVegZelle>& veg);

struct TVegKlQuelle {
    const TGitter<TVegZelle>* Veg = nullptr;
    TGitter<uint8_t> Art; // FarbArtenAr
    // The index of the nearest 8' cell of land and of ocean, -1 when there is none.
    TGitter<int32_t> NaechstesLand, NaechsterOzean;
    const TGitter<uint8_t>* Maske = nullptr; // the 2' mask
    TGitter<uint8_t> Kueste;                 // 2' cells at the coast, whose satellite colour is the land's
};
// `mitLand`: the 2' cells that hold any land of 30" (LandmaskeHolen).
TVegKlQuelle VegKlQuelleBauen(const TGitter<int16_t>& ar, const TGitter<TVegZelle>& veg,
                              const TGitter<uint8_t>& maske, const TGitter<uint8_t>& mitLand);

// The cells of tile n (1..1296).
std::vector<TVegZelle> VegKlKachelBauen(const TVegKlQuelle& q, int n);

// Whether the 2' mask holds land or a lake in tile n.
bool KachelHatLand(const TGitter<uint8_t>& maske, int n);

// Writes the archives of the tiles with land below `data`, spread over the cores, and removes those of
// an earlier build for tiles without land. Returns the number written.
int VegKlKachelnSchreiben(const TGitter<int16_t>& ar, const TGitter<TVegZelle>& veg,
                          const TGitter<uint8_t>& maske, const TGitter<uint8_t>& mitLand,
                          const std::string& data);
