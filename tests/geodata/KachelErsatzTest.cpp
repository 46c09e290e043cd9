#include "geodata/KachelErsatz.h"
#include "GeodatenTestHilfen.h"
#include "geodata/Datendateien.h"

#include "platform/Arith.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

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
    TopoKachelErsatz(kaKl, 1, 5, true); // beyond the North Pole the tile's edge row stands in
    AlleGleich(TopoKachelnKl[1], 100);
    TopoKachelErsatz(kaGr, 1, 1296, true); // from the grid: ten passes
    AlleGleich(TopoKachelnGr[1], 100);
    // From the tile's own 2-minute archive, the neighbours' archives alike.
    for (int n : {4, 5, 6, 40, 41, 42})
        d.TopoKachel(kaKl, n, [](int, int) { return int16_t(-15250); });
    TopoKachelErsatz(kaGr, 2, 5, false);
    AlleGleich(TopoKachelnGr[2], -15250);
}

TEST(KachelErsatz, SmoothingMeansFromTheCopyAndKeepsTheFieldsBorder) {
    constexpr int W = 40, H = 30;
    std::vector<int16_t> feld(W * H);
    auto k = [&](int y, int x) -> int16_t& { return feld[std::size_t(y) * W + std::size_t(x)]; };
    auto fuellen = [&](int16_t wert) { std::fill(feld.begin(), feld.end(), wert); };
    fuellen(-100);
    k(10, 20) = 1000;
    k(0, 7) = 3000; // the field's own border keeps its values
    k(H - 1, W - 1) = -3000;
    FeldGlaetten(feld.data(), W, H, 1);
    for (int y = 9; y <= 11; ++y)
        for (int x = 19; x <= 21; ++x)
            EXPECT_EQ(k(y, x), 22) << y << "," << x; // Round(200 / 9)
    EXPECT_EQ(k(8, 20), -100);
    EXPECT_EQ(k(0, 7), 3000);
    EXPECT_EQ(k(1, 7), Round((3000 - 800) / 9.0));
    EXPECT_EQ(k(H - 1, W - 1), -3000);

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
        k(10, 20) = f.mitte;
        FeldGlaetten(feld.data(), W, H, 1);
        EXPECT_EQ(k(10, 20), f.ergebnis) << f.feld << " " << f.mitte;
    }
}

// Heights that change from cell to cell in both directions, land and sea.
void GitterMitRelief() {
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            TopoFeld(r, c).Hoehe = int16_t((c * 37 + r * 61) % 400 - 100 + ((c / 5 + r / 3) % 2) * 300);
}

// The mean step between column xl of one tile and column xr of another, over the rows.
template <typename K>
double Spaltenstufe(const K& links, int xl, const K& rechts, int xr) {
    double s = 0;
    for (int y = 1; y <= K::Zeilen; ++y)
        s += std::abs(links(y, xl) - rechts(y, xr));
    return s / K::Zeilen;
}

// The largest mean step between neighbouring columns of a tile, away from its edges.
template <typename K>
double InnereStufe(const K& k) {
    double s = 0;
    for (int x = 2; x + 2 <= K::Spalten; ++x)
        s = std::max(s, Spaltenstufe(k, x, k, x + 1));
    return s;
}

// The same for rows, between row y of one tile and row y2 of another.
double Zeilenstufe(const TTopoKachelKl& oben, int y, const TTopoKachelKl& unten, int y2) {
    double s = 0;
    for (int x = 1; x <= 300; ++x)
        s += std::abs(oben(y, x) - unten(y2, x));
    return s / 300;
}

TEST(KachelErsatz, NeighbouringSubstitutesJoinWithoutALine) {
    TDatenOrdner d;
    GitterMitRelief();
    // Tiles 500 and 501 side by side, 537 below 501; 2-minute and 30-second substitutes from the grid.
    // The steps across their edges are no larger on the mean than those between the columns and rows
    // inside them.
    TopoKachelErsatz(kaKl, 1, 500, false);
    TopoKachelErsatz(kaKl, 2, 501, false);
    TopoKachelErsatz(kaKl, 3, 537, false);
    const TTopoKachelKl &a = TopoKachelnKl[1], &b = TopoKachelnKl[2], &u = TopoKachelnKl[3];
    EXPECT_LE(Spaltenstufe(a, 300, b, 1), std::max(InnereStufe(a), InnereStufe(b)));
    double zeilen = 0;
    for (int y = 2; y + 2 <= 150; ++y)
        zeilen = std::max({zeilen, Zeilenstufe(b, y, b, y + 1), Zeilenstufe(u, y, u, y + 1)});
    EXPECT_LE(Zeilenstufe(b, 150, u, 1), zeilen);

    TopoKachelErsatz(kaGr, 1, 500, false);
    TopoKachelErsatz(kaGr, 2, 501, false);
    const TTopoKachelGr &ga = TopoKachelnGr[1], &gb = TopoKachelnGr[2];
    EXPECT_LE(Spaltenstufe(ga, 1200, gb, 1), std::max(InnereStufe(ga), InnereStufe(gb)));
}

TEST(KachelErsatz, SubstitutesSmoothTheirEdgeWithTheNeighboursArchive) {
    TDatenOrdner d;
    GitterFuellen(0);
    // The neighbour to the east holds its archive of 900 m; the substitute's last column rises
    // towards it, its first column (towards substitutes of 0 m) stays at 0.
    d.TopoKachel(kaKl, 501, [](int, int) { return int16_t(900); });
    TopoKachelErsatz(kaKl, 1, 500, false);
    const TTopoKachelKl& k = TopoKachelnKl[1];
    for (int y = 1; y <= 150; y += 7) {
        EXPECT_EQ(k(y, 1), 0) << y;
        EXPECT_GT(k(y, 300), k(y, 299)) << y;
        EXPECT_GT(k(y, 299), k(y, 298)) << y;
        EXPECT_GT(k(y, 298), 0) << y;
        EXPECT_EQ(k(y, 297), 0) << y; // three passes reach three cells
    }
}

TEST(KachelErsatz, SubstitutesDoNotDependOnTheCacheOrTheThread) {
    TDatenOrdner d;
    GitterMitRelief();
    d.TopoKachel(kaKl, 501, [](int y, int x) { return int16_t(y * 3 - x); });
    TopoKachelErsatz(kaKl, 1, 500, false);
    TopoKachelErsatz(kaGr, 1, 537, false);
    const auto kl = std::make_unique<TTopoKachelKl>(TopoKachelnKl[1]);
    const auto gr = std::make_unique<TTopoKachelGr>(TopoKachelnGr[1]);
    // Whatever the tile store holds, and however many build at once, the cells are the same.
    for (int s = 1; s <= KachelSlots; ++s) {
        std::memset(&TopoKachelnKl[s], 0x5A, sizeof(TopoKachelnKl[s]));
        std::memset(&TopoKachelnGr[s], 0x5A, sizeof(TopoKachelnGr[s]));
    }
    std::vector<std::unique_ptr<TTopoKachelKl>> parallel;
    std::vector<std::thread> faeden;
    // Every tile is made before the first thread starts, so that no thread reads the list while it grows.
    for (int i = 0; i < 4; ++i)
        parallel.push_back(std::make_unique<TTopoKachelKl>());
    for (int i = 0; i < 4; ++i)
        faeden.emplace_back([&, i] { TopoKlErsatzBauen(500, *parallel[std::size_t(i)], false); });
    for (auto& f : faeden)
        f.join();
    for (const auto& p : parallel)
        EXPECT_EQ(std::memcmp(p.get(), kl.get(), sizeof(*kl)), 0);
    TopoKachelErsatz(kaGr, 4, 537, false);
    EXPECT_EQ(std::memcmp(&TopoKachelnGr[4], gr.get(), sizeof(*gr)), 0);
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
}

} // namespace
