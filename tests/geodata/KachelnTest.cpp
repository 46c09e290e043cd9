#include "geodata/Kacheln.h"
#include "GeodatenTestHilfen.h"
#include "geodata/Datendateien.h"
#include "geodata/Fortschritt.h"
#include "geodata/Hoehencode.h"
#include "platform/Lha.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(Kacheln, KachelNummerShiftsWrapsAndReflects) {
    struct Fall {
        double lon, lat;
        int32_t spalte, zeile, nummer;
        bool gespiegelt;
    };
    const Fall faelle[] = {
        {0, 0, 1, 1, 1, false},
        {0, 0, 36, 36, 1296, false},
        {10, 0, 36, 1, 1, false}, // over the date line
        {-10, 0, 1, 1, 36, false},
        {-180, 0, 1, 1, 19, false},
        {0, 0, 5, 37, 1283, true}, // beyond the South Pole: row 36, column 23
        {0, 0, 20, 0, 2, true},    // beyond the North Pole: row 1, column 2
        {0, 5, 3, 36, 36 * 35 + 21, true},
        {0, -5, 3, 1, 21, true},
        {0, 90, 3, 20, 34 * 36 + 21, true}, // a pole map's centre: row 38 is row 35
        {0, -90, 3, 18, 21, true},
        {0, 0, 5, -35, 35 * 36 + 23, true}, // the furthest a pole offset reaches
        {0, 0, 5, 72, 23, true},
        {25, 0, 1, 1, 3, false}, // Round halves to even: 2.5 gives 2
        {35, 0, 1, 1, 5, false}, // 3.5 gives 4
        {0, 12.5, 1, 1, 2 * 36 + 1, false},
    };
    for (const Fall& f : faelle) {
        ZentrumSetzen(f.lon, f.lat);
        KachelGespiegelt = !f.gespiegelt;
        EXPECT_EQ(KachelNummer(f.spalte, f.zeile), f.nummer)
            << f.lon << "/" << f.lat << " " << f.spalte << "," << f.zeile;
        EXPECT_EQ(KachelGespiegelt, f.gespiegelt) << f.spalte << "," << f.zeile;
    }
    // Every position gives a tile.
    ZentrumSetzen(0, 0);
    for (int32_t z : {-100000, -73, -36, 0, 37, 108, 1000001, INT32_MIN, INT32_MAX})
        for (int32_t s : {-1000, -36, 0, 37, 100, INT32_MIN, INT32_MAX}) {
            int32_t n = KachelNummer(s, z);
            EXPECT_GE(n, 1) << s << "," << z;
            EXPECT_LE(n, 1296) << s << "," << z;
        }
    ZentrumSetzen(0, 0);
}

TEST(Kacheln, OverBothPolesTheTileIsUprightOnItsOwnMeridian) {
    // Frame rows go round the globe along one meridian circle of 72 tile rows: rows 1..36 on the tile's
    // own meridian from north to south, 37..72 on the opposite meridian from south to north, upside
    // down, and 73 is row 1 again. A row that crosses both poles is back on its own meridian, upright.
    for (double lat = -90; lat <= 90; lat += 5) {
        ZentrumSetzen(0, lat);
        for (int32_t zeile = -35; zeile <= 72; ++zeile) {
            const int32_t r0 = zeile + int32_t(lat / 5);
            const int32_t m = ((r0 - 1) % 72 + 72) % 72 + 1; // 1..72 round the meridian circle
            const bool drueben = m > 36;
            const int32_t soll = ((drueben ? 73 - m : m) - 1) * 36 + (drueben ? 23 : 5);
            KachelGespiegelt = !drueben;
            EXPECT_EQ(KachelNummer(5, zeile), soll) << lat << " " << zeile;
            EXPECT_EQ(KachelGespiegelt, drueben) << lat << " " << zeile;
        }
    }
    ZentrumSetzen(0, 0);
}

TEST(Kacheln, PointFileSubPaths) {
    struct Fall {
        const char* stamm;
        int32_t nummer;
        const char* flach;
        const char* tief;
    };
    const Fall faelle[] = {
        {"Grenze", 417, "4\\Grenze417", "4\\Grenze417"},
        {"See", 250, "2\\See250", "2\\See250"},
        {"See", 12345, "1\\See12345", "1\\12\\See12345"},
        {"See", 15, "1\\See15", "1\\15\\See15"},
        {"See", 1, "1\\See1", "1\\10\\See1"},
        {"See", 25000, "2\\See25000", "2\\25\\See25000"},
        {"See", 9999, "9\\See9999", "9\\See9999"},
        {"See", 10000, "1\\See10000", "1\\10\\See10000"},
        {"Fluss", 7, "7\\Fluss7", "7\\Fluss7"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(ObjektDateiName(f.stamm, f.nummer), f.flach);
        EXPECT_EQ(ObjektDateiNameTief(f.stamm, f.nummer), f.tief);
    }
}

int16_t Muster(int y, int x) {
    return static_cast<int16_t>(y * 200 + x % 200);
}

TEST(Kacheln, ExpandedTilesAreStoredUprightOrMirrored) {
    TDatenOrdner d;
    d.TopoKachel(kaKl, 41, Muster); // row 2, column 5
    d.TopoKachel(kaKl, 2, Muster);  // row 1, column 2
    int32_t n = 0;
    TopoDekomprimieren(kaKl, 3, 5, 2, n, false);
    EXPECT_EQ(n, 41);
    EXPECT_FALSE(KachelGespiegelt);
    for (int y : {1, 2, 150})
        for (int x : {1, 199, 300})
            EXPECT_EQ(TopoKachelnKl[3](y, x), Muster(y, x));

    // Reached over the North Pole: the member's row 150 is the tile's row 1; columns keep their order.
    TopoDekomprimieren(kaKl, 4, 20, 0, n, false);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(KachelGespiegelt);
    for (int y : {1, 2, 150})
        for (int x : {1, 199, 300})
            EXPECT_EQ(TopoKachelnKl[4](y, x), Muster(151 - y, x));
}

TEST(Kacheln, VegetationTilesFollowTheMirrorFlag) {
    TDatenOrdner d;
    auto farbe = [](int y, int x) {
        return TVegZelle{{uint8_t(y), uint8_t(x % 256), 7}, {uint8_t(255 - y), 8, uint8_t(x / 256)}};
    };
    d.VegKachel(kaKl, 1283, farbe);
    int32_t n = 0;
    TopoDekomprimieren(kaKl, 2, 5, 37, n, true); // terrain missing: its substitute; vegetation expanded
    EXPECT_EQ(n, 1283);
    for (int y : {1, 150})
        for (int x : {1, 300}) {
            const TVegZelle soll = farbe(151 - y, x);
            EXPECT_EQ(std::memcmp(&VegKachelnKl[2](y, x), &soll, 6), 0) << y << "," << x;
        }
    KachelNummer(5, 36);
    VegDekomprimieren(kaKl, 3, 1283);
    const TVegZelle soll = farbe(1, 300);
    EXPECT_EQ(std::memcmp(&VegKachelnKl[3](1, 300), &soll, 6), 0);
}

TEST(Kacheln, ShortOrDamagedMemberIsADamagedArchive) {
    TDatenOrdner d;
    d.TopoKachel(kaKl, 41, Muster);
    int32_t n = 0;
    TopoDekomprimieren(kaKl, 1, 5, 2, n, false);

    // A member one cell short would leave the previous tile's last cell in the staging buffer.
    std::vector<uint8_t> kurz(90000 - 2, 0);
    d.Archiv("Topo/TopoKl42.cpr", kurz);
    d.Schreiben("Topo/TopoKl43.cpr", {'n', 'o', 't', ' ', 'l', 'h', 'a'});
    // A whole archive with one byte of its packed data changed.
    d.TopoKachel(kaKl, 44, Muster);
    std::vector<uint8_t> falsch = LeseAlles(d.Linux("Topo/TopoKl44.cpr"));
    falsch[falsch.size() / 2] ^= 0x5A;
    d.Schreiben("Topo/TopoKl44.cpr", falsch);
    for (int32_t spalte : {6, 7, 8}) {
        SCOPED_TRACE(spalte);
        try {
            TopoDekomprimieren(kaKl, 2, spalte, 2, n, false);
            ADD_FAILURE() << "no failure";
        } catch (const ELhaFehler& e) {
            // The message names the archive and tells how to get a good data folder again.
            const std::string text = e.what();
            EXPECT_NE(text.find("TopoKl" + std::to_string(36 + spalte) + ".cpr"), std::string::npos) << text;
            EXPECT_NE(text.find(e.DateiName()), std::string::npos) << text;
            // ... as it lies on this system, not in the program's backslash form.
            EXPECT_EQ(e.DateiName().find('\\'), std::string::npos) << e.DateiName();
            EXPECT_EQ(e.DateiName(), d.Linux("Topo/TopoKl" + std::to_string(36 + spalte) + ".cpr"));
            EXPECT_NE(text.find("\"orbilithon-data build\" (or ./run.sh)"), std::string::npos) << text;
        }
    }
    EXPECT_EQ(TopoKachelnKl[2](150, 300), 0); // nothing copied
    d.VegKachel(kaKl, 41, [](int, int) { return TVegZelle{}; });
    std::vector<uint8_t> vegKurz(270000 - 6, 1);
    d.Archiv("Veg/VegKl41.cpr", vegKurz);
    KachelNummer(5, 2);
    EXPECT_THROW(VegDekomprimieren(kaKl, 1, 41), ELhaFehler);
}

// Counts the stage texts reported.
int Meldungen = 0;
void Zaehlen(const std::string& text, int32_t prozent) {
    EXPECT_EQ(text, "(Decompress data)");
    EXPECT_EQ(prozent, -1);
    ++Meldungen;
}

TEST(Kacheln, StageTextForThirtySecondTilesOnly) {
    TDatenOrdner d;
    GeodatenFortschritt = &Zaehlen;
    Meldungen = 0;
    int32_t n = 0;
    d.TopoKachel(kaKl, 1, [](int, int) { return int16_t(5); });
    TopoDekomprimieren(kaKl, 1, 1, 1, n, true); // 2-minute: never
    EXPECT_EQ(Meldungen, 0);
    d.VegKachel(kaGr, 1, [](int, int) { return TVegZelle{}; });
    TopoDekomprimieren(kaGr, 1, 1, 1, n, true); // terrain missing, vegetation expanded: twice
    EXPECT_EQ(Meldungen, 2);
    TopoDekomprimieren(kaGr, 1, 2, 1, n, true); // both missing: the terrain's report only
    EXPECT_EQ(Meldungen, 3);
    auto leer = [](const std::string&, int32_t) {};
    GeodatenFortschritt = leer;
}

// A 30-second tile of land (100) with no-data cells at the given places (real orientation).
void LueckenKachel(const TDatenOrdner& d, int32_t nummer, std::vector<std::pair<int, int>> luecken) {
    d.TopoKachel(kaGr, nummer, [&](int y, int x) {
        for (auto [ly, lx] : luecken)
            if (ly == y && lx == x) return KeineDaten;
        return int16_t(100);
    });
}

void KlFlaeche(const TDatenOrdner& d, int32_t nummer, int16_t wert) {
    d.TopoKachel(kaKl, nummer, [wert](int, int) { return wert; });
}

TEST(Kacheln, NoDataCellsAreFilledWithSeaDepthsFromTheTwoMinuteData) {
    TDatenOrdner d;
    // Tile 41 (row 2, column 5) with its eight neighbours.
    const int32_t mitte = 41;
    for (int32_t n : {4, 5, 6, 40, 42, 76, 77, 78})
        KlFlaeche(d, n, -200);
    KlFlaeche(d, mitte, -200);
    LueckenKachel(d, mitte, {{300, 600}, {1, 1}, {600, 1200}, {2, 5}});
    int32_t n = 0;
    TopoDekomprimieren(kaGr, 1, 5, 2, n, false);
    EXPECT_EQ(TopoKachelnGr[1](300, 600), -200);
    EXPECT_EQ(TopoKachelnGr[1](1, 1), -200);
    EXPECT_EQ(TopoKachelnGr[1](600, 1200), -200);
    EXPECT_EQ(TopoKachelnGr[1](2, 5), -200);
    EXPECT_EQ(TopoKachelnGr[1](300, 601), 100);

    // Land, depressions and -15000 count as the shallowest sea.
    for (int16_t wert : {int16_t(0), int16_t(2500), int16_t(-15100), int16_t(-15000)}) {
        KlFlaeche(d, mitte, wert);
        Compressor.CacheLeeren();
        TopoDekomprimieren(kaGr, 1, 5, 2, n, false);
        EXPECT_EQ(TopoKachelnGr[1](300, 600), -1) << wert;
    }

    // The interpolation between 2-minute cell centres: the tile's first cell lies 0.625 of the way from
    // the centres of the north-western neighbours' edge cells to the tile's own first cell.
    KlFlaeche(d, mitte, -400);
    KlFlaeche(d, 40, -200);
    KlFlaeche(d, 4, -200);
    Compressor.CacheLeeren();
    TopoDekomprimieren(kaGr, 1, 5, 2, n, false);
    EXPECT_EQ(TopoKachelnGr[1](300, 600), -400);
    EXPECT_EQ(TopoKachelnGr[1](1, 1), -278); // -200 * (1 - 0.625 * 0.625) + -400 * 0.625 * 0.625
    EXPECT_EQ(TopoKachelnGr[1](2, 5), -375); // inside the tile eastward, 0.875 of the way southward
}

TEST(Kacheln, FillingBeyondThePoleRepeatsTheTilesOwnPoleRow) {
    TDatenOrdner d;
    // Tile 3 (row 1, column 3): the 2-minute tile's first row is -300, the rest -100.
    d.TopoKachel(kaKl, 3, [](int y, int) { return int16_t(y == 1 ? -300 : -100); });
    for (int32_t n : {2, 4, 38, 39, 40})
        KlFlaeche(d, n, -100);
    LueckenKachel(d, 3, {{1, 600}, {600, 600}});
    int32_t n = 0;
    TopoDekomprimieren(kaGr, 1, 3, 1, n, false);
    EXPECT_EQ(TopoKachelnGr[1](1, 600), -300);
    EXPECT_EQ(TopoKachelnGr[1](600, 600), -100);

    // The same tile seen over the North Pole (frame column 21, row 0) is the same tile upside down.
    TopoDekomprimieren(kaGr, 2, 21, 0, n, false);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(KachelGespiegelt);
    for (int y = 1; y <= 600; y += 599)
        for (int x = 1; x <= 1200; ++x)
            ASSERT_EQ(TopoKachelnGr[2](y, x), TopoKachelnGr[1](601 - y, x)) << y << "," << x;
}

TEST(Kacheln, MirroredFillingTakesItsNeighboursFromTheRightSide) {
    TDatenOrdner d;
    // Tile 1245 (row 35, column 21): north of it -111, itself -222, south of it -333.
    for (int32_t n : {1208, 1209, 1210})
        KlFlaeche(d, n, -111);
    for (int32_t n : {1244, 1245, 1246})
        KlFlaeche(d, n, -222);
    for (int32_t n : {1280, 1281, 1282})
        KlFlaeche(d, n, -333);
    LueckenKachel(d, 1245, {{1, 600}, {600, 600}});
    int32_t n = 0;
    TopoDekomprimieren(kaGr, 1, 21, 35, n, false);
    ASSERT_EQ(n, 1245);
    ASSERT_FALSE(KachelGespiegelt);
    EXPECT_EQ(TopoKachelnGr[1](1, 600), -180);   // -111 * 0.375 + -222 * 0.625
    EXPECT_EQ(TopoKachelnGr[1](600, 600), -264); // -222 * 0.625 + -333 * 0.375

    // A pole map's centre: frame row 20 is the same tile over the South Pole, upside down.
    ZentrumSetzen(0, 90);
    TopoDekomprimieren(kaGr, 2, 3, 20, n, false);
    ASSERT_EQ(n, 1245);
    ASSERT_TRUE(KachelGespiegelt);
    EXPECT_EQ(TopoKachelnGr[2](1, 600), -264);
    EXPECT_EQ(TopoKachelnGr[2](600, 600), -180);
}

TEST(Kacheln, MissingNeighbourArchivesUseTheirSubstitutes) {
    TDatenOrdner d;
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            TopoFeld(r, c).Hoehe = -500;
    KlFlaeche(d, 41, -200); // only the tile's own 2-minute archive is there
    LueckenKachel(d, 41, {{1, 1}, {300, 600}});
    int32_t n = 0;
    ASSERT_NO_THROW(TopoDekomprimieren(kaGr, 1, 5, 2, n, false));
    EXPECT_EQ(TopoKachelnGr[1](300, 600), -200);
    // The neighbours' substitutes smooth their edges with the archive of tile 41 (three passes of a
    // 3 x 3 mean carry 10/27 of it one cell out, 17/27 along its edge): the north-western one's corner
    // is -500 + 300 * (10/27)^2 = -459, the northern and western ones' -500 + 300 * 170/729 = -430;
    // -459 * 0.375^2 + 2 * -430 * 0.375 * 0.625 + -200 * 0.625^2 = -344.
    EXPECT_EQ(TopoKachelnGr[1](1, 1), -344);
}

TEST(Kacheln, TileWithoutGapsLoadsNoNeighbours) {
    TDatenOrdner d;
    // Every neighbour archive is damaged: any attempt to read one fails.
    for (int32_t n : {4, 5, 6, 40, 41, 42, 76, 77, 78})
        d.Schreiben("Topo/TopoKl" + std::to_string(n) + ".cpr", {1, 2, 3});
    d.TopoKachel(kaGr, 41, [](int y, int x) { return int16_t(y - x); });
    const uint64_t vorher = Compressor.Dekodierungen();
    int32_t n = 0;
    ASSERT_NO_THROW(TopoDekomprimieren(kaGr, 1, 5, 2, n, false));
    EXPECT_EQ(Compressor.Dekodierungen(), vorher + 1);
    EXPECT_EQ(TopoKachelnGr[1](600, 1), 599);
    EXPECT_EQ(TopoKachelnGr[1](1, 1200), -1199);

    // With a gap the damaged neighbours are read, and the archive component's failure passes on.
    LueckenKachel(d, 41, {{7, 7}});
    EXPECT_THROW(TopoDekomprimieren(kaGr, 1, 5, 2, n, false), ELhaFehler);
}

} // namespace
