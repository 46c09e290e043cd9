// The 30" terrain tiles and the 2' vegetation tiles of the data builder, on small generated grids, and
// the 2' mask made from the 30" one.
#include "TestHilfen.h"
#include "geodata/Hoehencode.h"
#include "platform/Arith.h"
#include "tools/Gelaende.h"
#include "tools/Gmt.h"
#include "tools/GrKacheln.h"
#include "tools/Pruefen.h"
#include "tools/VegKacheln.h"
#include "tools/Vegetation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(FeinKacheln, KlStufeAusDemFeinenGitter) {
    struct Fall {
        const char* was;
        uint8_t zellen[16]; // 4 × 4 cells of 30", row by row
        uint8_t stufe;
    };
    const Fall faelle[] = {
        {"all ocean", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, msOzean},
        {"nine of ocean", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}, msOzean},
        {"half, the centre land", {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1}, msLand},
        {"half, the centre ocean", {1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}, msOzean},
        {"land and a larger lake", {1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0}, msSee},
        {"an island in a lake", {2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3}, msSeeInsel},
        {"lake and island even", {2, 2, 2, 2, 2, 3, 3, 2, 2, 3, 3, 3, 2, 3, 3, 3}, msSee},
    };
    for (const Fall& f : faelle) {
        const uint8_t* zeilen[4] = {f.zellen, f.zellen + 4, f.zellen + 8, f.zellen + 12};
        EXPECT_EQ(KlStufeAusFein(zeilen, 0), f.stufe) << f.was;
    }
}

// A small world for tile 1 (180° W..170° W, 90° N..85° N): 2' grids of 320 × 160 cells and the 30"
// mask of its row of tiles.
struct TKleineWelt {
    TGitter<int16_t> KlRoh{320, 160, -2000};
    TGitter<int16_t> Kl;
    TGitter<uint8_t> Maske{320, 160, msOzean};
    TGitter<uint8_t> Fein{GrBreite, GrKachelZeilen, msOzean};

    // 30" land from cell (x0, y0) to (x1, y1) inclusive, at `stufe`; the 2' cells it fills land too.
    void Land(int x0, int y0, int x1, int y1, uint8_t stufe, int16_t code) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Fein(x, y) = stufe;
        for (int y = y0 / 4; y <= y1 / 4; ++y)
            for (int x = x0 / 4; x <= x1 / 4; ++x) {
                Maske(x, y) = stufe;
                KlRoh(x, y) = code;
            }
    }
    std::vector<int16_t> Kachel() {
        Kl = KlRoh;
        KuesteSetzen(Kl);
        const TGrQuelle q = GrQuelleBauen(KlRoh, Kl, Maske);
        return GrKachelBauen(q, FeinmaskeMitRand(nullptr, Fein, nullptr), 1);
    }
};

int16_t Zelle(const std::vector<int16_t>& k, int y, int x) {
    return k[std::size_t(y) * 1200 + std::size_t(x)];
}

TEST(FeinKacheln, LandWoDieMaskeEsHatUndDieKuesteBeidseitsGleich) {
    TKleineWelt w;
    w.Land(400, 200, 479, 279, msLand, 300); // a block of land at 300 m
    w.Land(600, 100, 600, 100, msLand, 0);   // an island of one 30" cell
    w.Land(420, 220, 439, 239, msSee, 120);  // a lake in the block, its surface 120 m
    const std::vector<int16_t> k = w.Kachel();
    int land = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1200; ++x) {
            const bool l = w.Fein(x, y) != msOzean;
            land += l;
            ASSERT_EQ(IstLandwert(Zelle(k, y, x)), l) << x << "," << y;
            ASSERT_LT(Zelle(k, y, x), 10000);
        }
    EXPECT_EQ(land, 80 * 80 + 1);
    EXPECT_EQ(Zelle(k, 240, 460), 300);  // inland
    EXPECT_EQ(Zelle(k, 230, 430), 120);  // the lake's surface
    EXPECT_EQ(Zelle(k, 200, 440), 300);  // the shore keeps its height
    EXPECT_EQ(Zelle(k, 199, 440), -375); // the sea beside it: a quarter deeper than the land is high
    EXPECT_EQ(Zelle(k, 100, 600), KuestenHoehe);
    EXPECT_EQ(Zelle(k, 100, 601), -Round(KuestenMeerFaktor * KuestenHoehe));
    // Further out the sea goes over into the depth the program fills in (here from the 2' sea floor
    // at 2000 m); beyond the rings it is left to that filling.
    EXPECT_LT(Zelle(k, 196, 440), Zelle(k, 199, 440));
    EXPECT_LT(Zelle(k, 192, 440), Zelle(k, 196, 440));
    EXPECT_EQ(Zelle(k, 200 - MeerRinge - 1, 440), KeineDaten);
    EXPECT_EQ(Zelle(k, 10, 10), KeineDaten);
}

TEST(FeinKacheln, SenkenUndKeinCodeDerKeineDatenMeint) {
    TKleineWelt w;
    w.Land(0, 0, 1199, 599, msLand, -15100); // land below sea level throughout
    const std::vector<int16_t> k = w.Kachel();
    EXPECT_EQ(Zelle(k, 300, 600), -15100);
    // Sea 9999 m deep beside land is one metre deeper, not the mark of a cell without data.
    TKleineWelt t;
    t.KlRoh = TGitter<int16_t>(320, 160, -9999);
    t.Land(400, 200, 479, 279, msLand, 7999);
    const std::vector<int16_t> tief = t.Kachel();
    EXPECT_EQ(Zelle(tief, 199, 440), KeineDaten - 1);
}

// The depth that a map at high quality reads at a 30" cell: the tile's own, or for -9999 what the
// program fills in from the 2' tile, its codes bilinear with land counting as -1.
double Gelesen(const TKleineWelt& w, const std::vector<int16_t>& k, int y, int x) {
    const int16_t z = Zelle(k, y, x);
    if (z != KeineDaten) return HoeheAusCode(z);
    const double fx = (x + 0.5) / 4 - 0.5, fy = (y + 0.5) / 4 - 0.5;
    const int i = int(std::floor(fx)), j = int(std::floor(fy));
    const double u = fx - i, v = fy - j;
    auto c = [&](int xx, int yy) {
        const int16_t kl = w.Kl(xx, yy);
        return IstLandwert(kl) ? -1.0 : double(kl);
    };
    return c(i, j) * (1 - u) * (1 - v) + c(i + 1, j) * u * (1 - v) + c(i, j + 1) * (1 - u) * v +
           c(i + 1, j + 1) * u * v;
}

TEST(FeinKacheln, KleineInselnOhneFlachesQuadratImTiefenMeer) {
    // An island of one 2' cell, 50 m high, in sea 2000 m deep: the 2' coast makes the eight 2' cells
    // around it 50 m deep, and filling the 30" sea from them would draw a shallow square 3 2' cells
    // wide. Beyond the rings of the 30" coast the sea floor is back, in every direction alike.
    TKleineWelt w;
    w.Land(600, 100, 603, 103, msLand, 50);
    // An islet that the 2' mask has and the 30" mask is too coarse for: no shallows around nothing.
    w.Maske(250, 100) = msLand;
    w.KlRoh(250, 100) = 0;
    const std::vector<int16_t> k = w.Kachel();
    ASSERT_TRUE(IstLandwert(w.Kl(250, 100)));
    ASSERT_EQ(w.Kl(151, 26), -50);
    for (int y = 80; y < 124; ++y)
        for (int x = 580; x < 624; ++x) {
            const double dx = std::max({0, 600 - x, x - 603}), dy = std::max({0, 100 - y, y - 103});
            const double abstand = std::hypot(dx, dy);
            if (abstand < 1) continue;
            const double t = Gelesen(w, k, y, x);
            if (abstand >= MeerRinge + 1) {
                EXPECT_NEAR(t, -2000, 20) << x << "," << y;
            }
            if (abstand > 1.5) {
                EXPECT_LT(t, -KuestenMeerFaktor * 50) << x << "," << y;
            }
        }
    for (int y = 388; y < 416; ++y)
        for (int x = 988; x < 1016; ++x)
            EXPECT_NEAR(Gelesen(w, k, y, x), -2000, 20) << x << "," << y;
}

TEST(FeinKacheln, KanteZwischenKachelnOhneNaht) {
    // A smooth slope across two tiles joins without a seam; the same slope with one tile 40 m higher
    // has one; a ridge that happens to lie on the edge in a few rows is not a seam.
    std::vector<int16_t> a(GrKachelZellen), b(GrKachelZellen);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1200; ++x) {
            a[std::size_t(y) * 1200 + std::size_t(x)] = int16_t(100 + x / 4 + (y * 7) % 13);
            b[std::size_t(y) * 1200 + std::size_t(x)] = int16_t(100 + (x + 1200) / 4 + (y * 7) % 13);
        }
    EXPECT_EQ(GrKanteMessen(a, b, true), "");
    std::vector<int16_t> hoch = b;
    for (int16_t& z : hoch)
        z = int16_t(z + 40);
    EXPECT_NE(GrKanteMessen(a, hoch, true), "");
    std::vector<int16_t> grat = b;
    for (int y = 100; y < 110; ++y)
        grat[std::size_t(y) * 1200] = int16_t(grat[std::size_t(y) * 1200] + 300);
    EXPECT_EQ(GrKanteMessen(a, grat, true), "");
    // A coast that runs along the edge for a stretch, the land 80 m high, the sea as deep.
    std::vector<int16_t> ufer = a, meer = b;
    for (int y = 200; y < 260; ++y)
        for (int x = 0; x < 1200; ++x) {
            ufer[std::size_t(y) * 1200 + std::size_t(x)] = int16_t(80 + (1199 - x) / 4);
            meer[std::size_t(y) * 1200 + std::size_t(x)] = int16_t(-80 - x / 4);
        }
    EXPECT_EQ(GrKanteMessen(ufer, meer, true), "");
    // Rows: a tile above another.
    std::vector<int16_t> oben(GrKachelZellen, 50), unten(GrKachelZellen, 50);
    EXPECT_EQ(GrKanteMessen(oben, unten, false), "");
    for (int x = 0; x < 1200; ++x)
        unten[std::size_t(x)] = KeineDaten; // no data is not a step
    EXPECT_EQ(GrKanteMessen(oben, unten, false), "");
    std::fill(unten.begin(), unten.end(), int16_t(-15030));
    EXPECT_NE(GrKanteMessen(oben, unten, false), ""); // 80 m by the heights, not 15080 by the codes
}

TEST(FeinKacheln, VegetationFolgtDerKueste) {
    // 8' grid of 80 × 40 cells: land (green forest) in the west half, ocean (blue) in the east; a
    // lake cell of the picture inside the land.
    TGitter<int16_t> ar(80, 40, -500);
    TGitter<TVegZelle> veg(80, 40);
    const TFarbBytes wald = VegKlassenFarbe(vkLaubwald), wasser = VegKlassenFarbe(vkWasser);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool land = x < 40;
            if (land) ar(x, y) = 200;
            veg(x, y) = {land ? wald : wasser, land ? TFarbBytes{90, 80, 40} : TFarbBytes{10, 20, 60}};
        }
    veg(10, 10).Vegetation = wasser;
    // The 2' mask: land reaches four 2' cells further east than the 8' land, an island far out.
    TGitter<uint8_t> maske(320, 160, msOzean);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 164; ++x)
            maske(x, y) = msLand;
    maske(250, 80) = msLand;
    maske(41, 41) = msSee; // a lake of the mask over the lake of the picture
    TGitter<uint8_t> mitLand(320, 160, 0);
    for (std::size_t i = 0; i < maske.Werte.size(); ++i)
        mitLand.Werte[i] = maske.Werte[i] != msOzean;
    mitLand(200, 20) = 1; // an islet too small for the 2' mask
    const TVegKlQuelle q = VegKlQuelleBauen(ar, veg, maske, mitLand);
    const std::vector<TVegZelle> k = VegKlKachelBauen(q, 1);
    auto zelle = [&](int y, int x) { return k[std::size_t(y) * 300 + std::size_t(x)]; };
    auto gleich = [](const TFarbBytes& a, const TFarbBytes& b) { return std::memcmp(&a, &b, 3) == 0; };
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint8_t s = maske(x, y);
            const TVegZelle z = zelle(y, x);
            if (s == msOzean) {
                // Its vegetation colour, drawn on land only, is the land's; so is its satellite
                // colour at the coast, the sea's further out.
                auto bei = [&](int lx, int ly) {
                    return x >= lx - 2 && x <= lx + 1 && y >= ly - 2 && y <= ly + 1;
                };
                const bool kueste = x == 164 || bei(250, 80) || bei(200, 20);
                ASSERT_TRUE(gleich(z.Vegetation, wald)) << x << "," << y;
                ASSERT_TRUE(gleich(z.Satellit, kueste ? TFarbBytes{90, 80, 40} : TFarbBytes{10, 20, 60}))
                    << x << "," << y;
            } else if (s == msLand && !(x >= 36 && x <= 47 && y >= 36 && y <= 47)) {
                // Land takes the land of the picture, away from the picture's lake.
                ASSERT_TRUE(gleich(z.Vegetation, wald)) << x << "," << y;
                ASSERT_TRUE(gleich(z.Satellit, TFarbBytes{90, 80, 40})) << x << "," << y;
            }
        }
    EXPECT_TRUE(gleich(zelle(80, 250).Vegetation, wald));  // the island: the nearest land
    EXPECT_TRUE(gleich(zelle(41, 41).Vegetation, wasser)); // the lake: the water of the picture
}

} // namespace
