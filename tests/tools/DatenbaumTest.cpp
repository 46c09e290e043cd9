// Checks a built data folder when one exists (ORBI_DATA_DIR, or Data in the build folder).
#include "tools/Pruefen.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string DatenOrdner() {
    if (const char* d = std::getenv("ORBI_DATA_DIR")) return d;
    for (const char* kandidat : {"Data", "../Data", "build/Data"})
        if (std::filesystem::exists(std::string(kandidat) + "/Topo/TopoAr.bin")) return kandidat;
    return {};
}

TEST(Datenbaum, GebauterOrdnerIstStimmig) {
    std::string data = DatenOrdner();
    if (data.empty() || !std::filesystem::exists(data + "/Topo/TopoAr.bin"))
        GTEST_SKIP() << "no built data folder (set ORBI_DATA_DIR or run orbilithon-data build)";
    std::vector<std::string> fehler = DatenPruefen(data);
    for (const auto& f : fehler)
        ADD_FAILURE() << f;
}

} // namespace
