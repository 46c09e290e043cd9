#include "tools/Quellen.h"

#include <filesystem>

namespace fs = std::filesystem;

std::vector<std::string> FehlendeQuellen(const TQuellen& q) {
    std::vector<std::string> fehlt;
    auto pruefen = [&](const std::string& pfad, const char* was) {
        if (!fs::exists(pfad)) fehlt.push_back(std::string(was) + ": " + pfad);
    };
    pruefen(q.Etopo, "ETOPO5 heights (package ferret-datasets)");
    pruefen(q.Relief + "/000000/000000_000000.jpg", "2' relief tiles (package marble-qt-data)");
    pruefen(q.BlueMarble, "Blue Marble picture (package marble-qt-data)");
    for (const char* ebene : {NeFluesse, NeGrenzen, NeOrte})
        for (const char* endung : {".shp", ".dbf"})
            pruefen(q.NaturalEarth + "/" + ebene + endung, "Natural Earth 10 m (package libmagics++-data)");
    pruefen(q.Gshhg, "GSHHG high-resolution shorelines (package gmt-gshhg-high)");
    pruefen(q.GshhgVoll, "GSHHG full-resolution shorelines (package gmt-gshhg-full)");
    return fehlt;
}
