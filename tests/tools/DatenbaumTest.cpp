// Checks a built data folder: the one ORBI_DATA_DIR names, or else Data in the build folder when one exists.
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
    // A folder named on purpose (test.sh names the one it built) must be there.
    if (std::getenv("ORBI_DATA_DIR")) {
        ASSERT_TRUE(std::filesystem::exists(data + "/Topo/TopoAr.bin"))
            << "ORBI_DATA_DIR=" << data << " holds no data";
    }
    if (data.empty() || !std::filesystem::exists(data + "/Topo/TopoAr.bin"))
        GTEST_SKIP() << "no built data folder (set ORBI_DATA_DIR or run orbilithon-data build)";
    std::vector<std::string> fehler = DatenPruefen(data);
    for (const auto& f : fehler)
        ADD_FAILURE() << f;
}

} // namespace
