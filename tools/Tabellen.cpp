#include "tools/Tabellen.h"

#include "geodata/Datendateien.h"
#include "geodata/GitterSchattierung.h"
#include "model/ProjektionTabellen.h"
#include "platform/Datei.h"
#include "tools/Datenordner.h"

void ProjektionsTabellenSchreiben(const std::string& data) {
    TDatenordnerSetzen ordner(data);
    ForceDirectories(DataPfad + "Math");
    // Into the program's own tables, which then hold what the program will load.
    WinkelTabelleBerechnen(WinkelTabelle);
    DateiSchreibenSicher(DataPfad + "Math\\WK.dat", &WinkelTabelle, sizeof(WinkelTabelle));
    WGTabelleBerechnen(WGTabelle);
    DateiSchreibenSicher(DataPfad + "Math\\WG.dat", &WGTabelle, sizeof(WGTabelle));
}

void TerrainCacheSchreiben(const std::string& data) {
    TDatenordnerSetzen ordner(data);
    TopoArLesen();
    GitterSchattieren();
    TopoFeldSpeichern();
}
