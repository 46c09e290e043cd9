// The files of the data folder that the program's own code makes: the projection tables and the
// terrain cache, and their checks.
#include "tools/Tabellen.h"
#include "TestHilfen.h"
#include "geodata/Datendateien.h"
#include "geodata/Datensaetze.h"
#include "model/Projektion.h"
#include "model/ProjektionTabellen.h"
#include "tools/Datenordner.h"
#include "tools/Pruefen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

bool Enthaelt(const std::vector<std::string>& fehler, const std::string& teil) {
    return std::any_of(fehler.begin(), fehler.end(),
                       [&](const std::string& f) { return f.find(teil) != std::string::npos; });
}

TEST(Tabellen, ProjektionstabellenFolgenDerVorwaertsprojektion) {
    TTempOrdner t;
    ProjektionsTabellenSchreiben(t.Pfad());
    EXPECT_EQ(std::filesystem::file_size(t.Unter("Math/WK.dat")), WKDatGroesse);
    EXPECT_EQ(std::filesystem::file_size(t.Unter("Math/WG.dat")), WGDatGroesse);
    EXPECT_EQ(ProjektionsTabellenPruefen(t.Pfad()), std::vector<std::string>{});

    // The program's loaders read them, and the table inverts points of the earth.
    {
        TDatenordnerSetzen ordner(t.Pfad());
        WKDatLaden();
        WGDatLaden();
    }
    for (auto [lon, lat] : {std::pair{100.0, 40.0}, {12.5, 3.25}, {179.0, 80.0}}) {
        double x = lon, y = lat;
        ProjectPoint(x, y, paWinkel, 0, 0, 0, 0, 0);
        UseWinkelTable = true;
        UnprojectPoint(x, y, paWinkel, 0, 0, 0, 0, 0);
        UseWinkelTable = false;
        EXPECT_NEAR(x, lon, 0.01);
        EXPECT_NEAR(y, lat, 0.01);
    }
    EXPECT_NEAR(WGTabelle.Rechts[0], 180.0, 1e-9);
    EXPECT_NEAR(WGTabelle.Unten[0], 94.5, 1e-9);

    // One entry of each table off the projection.
    std::vector<uint8_t> wk = LeseAlles(t.Unter("Math/WK.dat"));
    TWinkelEintrag e;
    const std::size_t stelle = (std::size_t(160) * WinkelTabelleJ + 80) * sizeof e;
    std::memcpy(&e, wk.data() + stelle, sizeof e);
    e.Lon += 0.01f;
    std::memcpy(wk.data() + stelle, &e, sizeof e);
    t.Schreiben("Math/WK.dat", wk);
    EXPECT_TRUE(Enthaelt(ProjektionsTabellenPruefen(t.Pfad()), "WK.dat"));

    ProjektionsTabellenSchreiben(t.Pfad());
    std::vector<uint8_t> wg = LeseAlles(t.Unter("Math/WG.dat"));
    double r;
    const std::size_t rechts = (std::size_t(WGKlein) + 900 + 450) * sizeof r; // Rechts[450], y = 45
    std::memcpy(&r, wg.data() + rechts, sizeof r);
    r += 0.01;
    std::memcpy(wg.data() + rechts, &r, sizeof r);
    t.Schreiben("Math/WG.dat", wg);
    EXPECT_TRUE(Enthaelt(ProjektionsTabellenPruefen(t.Pfad()), "WG.dat"));
}

TEST(Tabellen, TerrainCacheWieDerNeubauDesProgramms) {
    TTempOrdner t;
    // Sea with a hill whose slopes give shade values, and land below sea level.
    std::vector<int16_t> ar(std::size_t(TopoZeilen) * TopoSpalten, -2000);
    for (int y = 600; y < 700; ++y)
        for (int x = 1300; x < 1400; ++x)
            ar[std::size_t(y) * TopoSpalten + x] =
                int16_t(3000 - 30 * std::abs(y - 650) - 30 * std::abs(x - 1350));
    ar[100] = -15100;
    std::vector<uint8_t> roh(ar.size() * 2);
    std::memcpy(roh.data(), ar.data(), roh.size());
    t.Schreiben("Topo/TopoAr.bin", roh);

    TerrainCacheSchreiben(t.Pfad());
    EXPECT_EQ(DateiGroesse(t.Unter("Topo/TopoArr.bin")), int64_t(TopoArrGroesse));
    EXPECT_EQ(TerrainCachePruefen(t.Pfad()), std::vector<std::string>{});

    // The program reads the cache as it stands (it does not rebuild it), heights and shade values.
    std::vector<uint8_t> cache = DateiLesen(t.Unter("Topo/TopoArr.bin"));
    std::memset(static_cast<void*>(&TopoFeld), 0, sizeof TopoFeld);
    {
        TDatenordnerSetzen ordner(t.Pfad());
        TopoFeldLaden();
    }
    EXPECT_EQ(std::memcmp(&TopoFeld, cache.data(), cache.size()), 0);
    EXPECT_EQ(TopoFeld(651, 1341).Hoehe, 2700);
    EXPECT_EQ(TopoFeld(1, 101).Hoehe, -15100);
    EXPECT_NE(TopoFeld(640, 1340).Schattierung, 0);
    EXPECT_EQ(TopoFeld(100, 100).Schattierung, 0); // flat sea

    // A source changed after the cache was made.
    ar[std::size_t(650) * TopoSpalten + 1350] = 1000;
    std::memcpy(roh.data(), ar.data(), roh.size());
    t.Schreiben("Topo/TopoAr.bin", roh);
    std::vector<std::string> fehler = TerrainCachePruefen(t.Pfad());
    EXPECT_TRUE(Enthaelt(fehler, "1 heights differ")) << ::testing::PrintToString(fehler);
    EXPECT_TRUE(Enthaelt(fehler, "shade values differ"));
}

} // namespace
