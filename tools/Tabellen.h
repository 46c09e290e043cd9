#pragma once
// The data files that the program's own code makes: the two projection tables "Math\WK.dat" and
// "Math\WG.dat", computed from the forward Winkel projection (model/ProjektionTabellen.h), and the
// terrain cache "Topo\TopoArr.bin", rebuilt from "Topo\TopoAr.bin" exactly as the program rebuilds it
// at start-up when it cannot read it (heights, shade values, written back), so that the program never
// needs to write into its data folder.
#include <string>

void ProjektionsTabellenSchreiben(const std::string& data);
// Needs "Topo\TopoAr.bin" below `data`; fills the global terrain grid TopoFeld on the way.
void TerrainCacheSchreiben(const std::string& data);
