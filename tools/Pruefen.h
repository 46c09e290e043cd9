#pragma once
// Checks of a built data folder: the sizes of the fixed-size files, the ranges of the height codes,
// land and sea at known places, that every index record's point file exists, reads and lies in the
// record's box, the tile archives against the 8' grid and the 30" mask, the projection tables against
// the forward projection, the terrain cache against its source, the pre-defined extracts, and the
// folders beside the Data folder.
#include <string>
#include <vector>

// The faults found below `data` (the Data folder) and beside it (the folders of the program, and the
// builder's GMT cache "../work/gmt"); empty when the tree is sound.
std::vector<std::string> DatenPruefen(const std::string& data);

// The parts of DatenPruefen that the steps after the grids are checked by, each on its own.
//
// The sizes of the fixed-size files (grids and index tables).
std::vector<std::string> DateiGroessenPruefen(const std::string& data);
// Quick, and what the start scripts ask before they take a built tree as complete: every tile archive
// there is to be (the 2' and 30" terrain tiles, the 2' vegetation tiles of the tiles with land) is
// there and expands, its check sum holding, to a member of its size under the empty name.
std::vector<std::string> ArchivePruefen(const std::string& data);
// Every 2' archive reads with one member of 90,000 bytes under the empty name, its cells give the 8'
// cells of "Topo\TopoAr.bin", its codes are those of a tile, and its coast lies at least KuestenHoehe
// above and below 0 m.
std::vector<std::string> KlKachelnPruefen(const std::string& data);
// Every 30" archive reads with one member of 1,440,000 bytes; its land is where the 30" mask in the
// GMT cache folder `cache` has land, -9999 only at sea, its codes those of a tile, its coast at least
// KuestenHoehe above and below 0 m, and no step at an edge between tiles is larger than the steps of
// the rows or columns beside it.
std::vector<std::string> GrKachelnPruefen(const std::string& data, const std::string& cache);
// The edge between two 30" tiles, `a` west of `b` (nebeneinander) or north of it: a fault text when
// the mean step across it (-9999 and pairs of land and sea left out) is clearly larger than that of every one
// of the eight rows or columns beside it in either tile, empty otherwise. A seam lifts the steps all along an
// edge; a ridge or a coast that happens to lie on it only some of them.
std::string GrKanteMessen(const std::vector<int16_t>& a, const std::vector<int16_t>& b, bool nebeneinander);
// Every tile with land in the 2' mask has its 2' vegetation archive of 270,000 bytes, and no cell but
// those of lakes has the vegetation colour of water.
std::vector<std::string> VegKlKachelnPruefen(const std::string& data, const std::string& cache);
// "Math\WK.dat" inverts the forward Winkel projection and "Math\WG.dat" follows its outline, at
// sample points across the tables.
std::vector<std::string> ProjektionsTabellenPruefen(const std::string& data);
// "Topo\TopoArr.bin" holds the heights of "Topo\TopoAr.bin" with the shade values the program gives
// them when it rebuilds the cache. Fills the global terrain grid TopoFeld on the way.
std::vector<std::string> TerrainCachePruefen(const std::string& data);
// Every extract of the builder's table is a file of one record that the program reads, whose centre
// and spans its projection allows and its re-centring keeps; no other extract files.
std::vector<std::string> AusschnittePruefen(const std::string& data);
// The folders beside the Data folder, and the four default town symbols as metafiles.
std::vector<std::string> ProgrammordnerPruefen(const std::string& data);
