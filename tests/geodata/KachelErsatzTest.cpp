#include "geodata/KachelErsatz.h"
#include "GeodatenTestHilfen.h"
#include "geodata/Datendateien.h"

#include "platform/Arith.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

void GitterFuellen(int16_t wert) {
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            TopoFeld(r, c).Hoehe = wert;
}

template <typename K>
void AlleGleich(const K& kachel, int16_t wert) {
    for (int y = 1; y <= K::Zeilen; ++y)
        for (int x = 1; x <= K::Spalten; ++x)
            ASSERT_EQ(kachel(y, x), wert) << y << "," << x;
}

template <typename K>
void Umgekehrt(const K& gespiegelt, const K& aufrecht) {
    for (int y = 1; y <= K::Zeilen; ++y)
        ASSERT_EQ(std::memcmp(gespiegelt.Zeile(y), aufrecht.Zeile(K::Zeilen + 1 - y),
                              sizeof(*aufrecht.Zeile(1)) * K::Spalten),
                  0)
            << y;
}

TEST(KachelErsatz, UniformGridGivesUniformTiles) {
    TDatenOrdner d;
    GitterFuellen(100);
    TopoKachelErsatz(kaKl, 1, 700, false);
    AlleGleich(TopoKachelnKl[1], 100);
    TopoKachelErsatz(kaGr, 1, 1296, true); // from the grid: ten passes
    AlleGleich(TopoKachelnGr[1], 100);
    d.TopoKachel(kaKl, 5, [](int, int) { return int16_t(-15250); });
    TopoKachelErsatz(kaGr, 2, 5, false); // from the tile's own 2-minute archive
    AlleGleich(TopoKachelnGr[2], -15250);
}

TEST(KachelErsatz, SmoothingMeansFromTheCopyAndKeepsTheBorder) {
    TDatenOrdner d;
    TTopoKachelKl& k = TopoKachelnKl[1];
    auto fuellen = [&](int16_t wert) {
        for (int y = 1; y <= 150; ++y)
            for (int x = 1; x <= 300; ++x)
                k(y, x) = wert;
    };
    fuellen(-100);
    k(50, 60) = 1000;
    k(1, 7) = 3000; // border cells keep their values
    k(150, 300) = -3000;
    KachelGlaetten(k, 1);
    for (int y = 49; y <= 51; ++y)
        for (int x = 59; x <= 61; ++x)
            EXPECT_EQ(k(y, x), 22) << y << "," << x; // Round(200 / 9)
    EXPECT_EQ(k(48, 60), -100);
    EXPECT_EQ(k(1, 7), 3000);
    EXPECT_EQ(k(2, 7), Round((3000 - 800) / 9.0));
    EXPECT_EQ(k(150, 300), -3000);

    struct Fall {
        int16_t feld, mitte, ergebnis;
    };
    const Fall faelle[] = {
        {-15100, -15100, -15100}, // nine depressions of -100 m
        {-15100, 500, -15033},    // Round(-300 / 9) = -33, a depression
        {-15100, 1700, 100},      // a positive mean is land
        {-15000, -15000, 0},      // -15000 counts as a depression of 0 m here
        {-200, -15100, -15189},   // Round(-1700 / 9) = -189 with a depression in the block
    };
    for (const Fall& f : faelle) {
        fuellen(f.feld);
        k(50, 60) = f.mitte;
        KachelGlaetten(k, 1);
        EXPECT_EQ(k(50, 60), f.ergebnis) << f.feld << " " << f.mitte;
    }
}

TVegZelle Farbe(int r, int c) {
    return TVegZelle{{uint8_t(c % 256), uint8_t(r % 256), 1}, {2, uint8_t(c / 256), uint8_t(r / 256)}};
}

TEST(KachelErsatz, VegetationSubstitutesAreBlocksSampledFromTheGrid) {
    TDatenOrdner d;
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            VegFeld(r, c) = Farbe(r, c);

    // Tile 2 (row 1, column 2) begins at grid column 76: its first block samples 75.625 between the
    // centres of columns 75 and 76, the rows at the pole clamped to row 1.
    KachelGespiegelt = false;
    VegKachelErsatz(kaKl, 1, 2);
    const TVegKachelKl& k = VegKachelnKl[1];
    EXPECT_EQ(k(1, 1).Vegetation.R, 76); // 75 * 0.375 + 76 * 0.625 = 75.625
    EXPECT_EQ(k(1, 1).Vegetation.G, 1);
    EXPECT_EQ(k(5, 5).Vegetation.R, 77);
    EXPECT_EQ(k(5, 1).Vegetation.G, 2); // 1 * 0.375 + 2 * 0.625 = 1.625
    for (int y = 1; y <= 150; ++y)
        for (int x = 1; x <= 300; ++x)
            ASSERT_EQ(std::memcmp(&k(y, x), &k(1 + (y - 1) / 4 * 4, 1 + (x - 1) / 4 * 4), 6), 0)
                << y << "," << x;

    // The first tile column samples grid column 1 twice.
    VegFeld(1, 1).Vegetation.R = 200;
    VegKachelErsatz(kaKl, 1, 1);
    EXPECT_EQ(k(1, 1).Vegetation.R, 200);
    EXPECT_EQ(k(1, 4).Vegetation.R, 200);
    EXPECT_EQ(k(1, 5).Vegetation.R, Round(200 * 0.375 + 2 * 0.625));

    // 30-second blocks of 16 x 16 cells; mirrored, the rows in reverse order.
    VegKachelErsatz(kaGr, 1, 700);
    KachelGespiegelt = true;
    VegKachelErsatz(kaGr, 2, 700);
    const TVegKachelGr& g = VegKachelnGr[1];
    for (int y = 1; y <= 600; y += 7)
        for (int x = 1; x <= 1200; x += 5)
            ASSERT_EQ(std::memcmp(&g(y, x), &g(1 + (y - 1) / 16 * 16, 1 + (x - 1) / 16 * 16), 6), 0);
    EXPECT_NE(std::memcmp(&g(1, 1), &g(17, 17), 6), 0);
    Umgekehrt(VegKachelnGr[2], VegKachelnGr[1]);
}

TEST(KachelErsatz, TerrainSubstitutesAreMirroredAndNeverCoast) {
    TDatenOrdner d;
    // Land and sea in stripes across the whole grid.
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            TopoFeld(r, c).Hoehe = int16_t((c / 3 + r) % 2 ? 800 - r : -3000 + c);
    TopoKachelErsatz(kaKl, 1, 500, false);
    TopoKachelErsatz(kaKl, 2, 500, true);
    Umgekehrt(TopoKachelnKl[2], TopoKachelnKl[1]);
    int land = 0, see = 0;
    for (int y = 1; y <= 150; ++y)
        for (int x = 1; x <= 300; ++x) {
            ASSERT_LT(TopoKachelnKl[1](y, x), 10000);
            (TopoKachelnKl[1](y, x) >= 0 ? land : see)++;
        }
    EXPECT_GT(land, 1000);
    EXPECT_GT(see, 1000);
    TopoKachelErsatz(kaGr, 1, 501, false); // from the grid
    TopoKachelErsatz(kaGr, 2, 501, true);
    Umgekehrt(TopoKachelnGr[2], TopoKachelnGr[1]);
    EXPECT_NE(TopoKachelnGr[1](1, 600), TopoKachelnGr[1](600, 600));

    // A 30-second tile from its 2-minute archive, upright and mirrored.
    d.TopoKachel(kaKl, 500, [](int y, int x) { return int16_t(y * 20 - x); });
    TopoKachelErsatz(kaGr, 1, 500, false);
    TopoKachelErsatz(kaGr, 2, 500, true);
    Umgekehrt(TopoKachelnGr[2], TopoKachelnGr[1]);
    EXPECT_LT(TopoKachelnGr[1](10, 600), TopoKachelnGr[1](590, 600)); // rises southward
    EXPECT_EQ(TopoKachelnGr[1](1, 1), 20 - 1);                        // border cells are not smoothed
}

} // namespace
