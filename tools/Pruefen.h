#pragma once
// Checks of a built data folder: the sizes of the fixed-size files, the ranges of the height codes,
// land and sea at known places, that every index record's point file exists, reads and lies in the
// record's box, the 2' tile archives against the 8' grid, the projection tables against the forward
// projection, the terrain cache against its source, the pre-defined extracts, and the folders beside
// the Data folder.
#include <string>
#include <vector>

// The faults found below `data` (the Data folder) and beside it; empty when the tree is sound.
std::vector<std::string> DatenPruefen(const std::string& data);

// The parts of DatenPruefen that the steps after the grids are checked by, each on its own.
//
// Every 2' archive reads through the archive component with one member of 90,000 bytes under the
// empty name, and its cells give the 8' cells of "Topo\TopoAr.bin" that lie wholly in it; an 8' cell
// of land lies in a tile that has its archive.
std::vector<std::string> KlKachelnPruefen(const std::string& data);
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
