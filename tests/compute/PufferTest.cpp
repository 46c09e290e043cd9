#include "compute/Puffer.h"
#include "KartenTestHilfen.h"
#include "compute/Berechnung.h"
#include "compute/RandMaske.h"
#include "geodata/Datendateien.h"
#include "geodata/KachelCache.h"
#include "platform/PixelGraphic.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct TPufferTest : TBerechnungsTest {
    TBerechnungThread thread{true};
    void TearDown() override {
        HoehenPufferFreigeben();
        FarbPufferFreigeben();
        FarbPufferNoetig = false;
        TBerechnungsTest::TearDown();
    }
    // A height buffer for a W x H picture, every pixel -1..W, -1..H from the function.
    void Fuellen(TPixelGraphic& bild, const std::function<int16_t(int x, int y)>& h) {
        HoehenPufferAnlegen(bild);
        for (int y = -1; y <= bild.Height(); ++y)
            for (int x = -1; x <= bild.Width(); ++x)
                HoehenPufferSchreiben(x, y, h(x, y));
    }
};

TEST_F(TPufferTest, PassesOfTheTwoStages) {
    struct Fall {
        double f;
        int32_t stufe1, stufe2;
    };
    const Fall faelle[] = {{-1, 0, 0},   {1.4, 0, 0}, {1.5, 1, 0},  {1.99, 1, 0}, {2, 2, 0},
                           {2.5, 3, 0},  {3, 4, 0},   {3.5, 5, 0},  {5.9, 5, 0},  {6, 5, 1},
                           {8.99, 5, 1}, {9, 5, 2},   {13, 5, 3},   {18, 5, 4},   {25, 5, 5},
                           {40, 5, 6},   {60, 5, 7},  {99.9, 5, 7}, {100, 5, 8},  {1e6, 5, 8}};
    for (const Fall& c : faelle) {
        EXPECT_EQ(GlaettStufe1Durchgaenge(c.f), c.stufe1) << c.f;
        EXPECT_EQ(GlaettStufe2Durchgaenge(c.f), c.stufe2) << c.f;
    }
}

TEST_F(TPufferTest, SeaDepthsAmongLandAndTheLastRow) {
    TPixelGraphic bild(5, 4);
    Fuellen(bild, [](int x, int y) -> int16_t {
        if ((x == 2 && y == 1) || (x == 1 && y == 3)) return -10;
        if (x == 4 && y == 0) return -15000; // sea at its deepest code: left as it is
        return 100;
    });
    Glaetten(thread, bild, 1.5);
    EXPECT_EQ(HoehenPufferLesen(2, 1), -2); // Round((-10 - 8) / 9)
    EXPECT_EQ(HoehenPufferLesen(4, 0), -15000);
    EXPECT_EQ(HoehenPufferLesen(1, 3), -10); // the last row keeps its heights
    EXPECT_EQ(HoehenPufferLesen(0, 0), 100);
    EXPECT_EQ(Meldungen(), (std::vector<std::string>{"(Smoothing) 0.000", "(Smoothing) 33.333",
                                                     "(Smoothing) 66.667", "(Smoothing) 100.000"}));
}

TEST_F(TPufferTest, MeanOfAllHeights) {
    TPixelGraphic bild(3, 3);
    auto mitte = [&](std::initializer_list<int16_t> werte) {
        // The 3 x 3 block around (1, 1) row by row, everything else 0.
        std::vector<int16_t> w(werte);
        Fuellen(bild, [&](int x, int y) -> int16_t {
            return x >= 0 && x <= 2 && y >= 0 && y <= 2 ? w[std::size_t(y * 3 + x)] : int16_t(0);
        });
        Glaetten(thread, bild, 6); // stage 1 finds no sea; one pass of stage 2
        return HoehenPufferLesen(1, 1);
    };
    EXPECT_EQ(mitte({90, 90, 90, 90, 15000, 90, 90, 90, 90}), 80); // a half coast counts 0
    // Exactly 10000 is a coast code too (all sea, -1): (5 - 1) / 9 rounds to 0, where 10000 m or
    // 0 m would not.
    EXPECT_EQ(mitte({1, 1, 1, 1, 10000, 1, 0, 0, 0}), 0);
    // A depression counts by its height and keeps a negative mean a depression.
    EXPECT_EQ(mitte({-15100, -15100, -15100, -15100, -15100, -15100, -15100, -15100, -15100}), -15100);
    EXPECT_EQ(mitte({0, 0, 0, 0, 50, -15100, 0, 0, 0}), -15006);
    EXPECT_EQ(mitte({0, 0, 0, 0, 450, -15100, 0, 0, 0}), 39);
}

TEST_F(TPufferTest, PicturesWiderThanTwentyThousandPixels) {
    TPixelGraphic bild(20010, 3);
    Fuellen(bild, [](int x, int y) -> int16_t { return x == 20005 && y == 1 ? -10 : 100; });
    Glaetten(thread, bild, 1.5);
    EXPECT_EQ(HoehenPufferLesen(20005, 1), -2);
}

// A cancel that comes while the heights are smoothed ends the smoothing after the row that saw it:
// the map is given up, and a large one would otherwise wind down for minutes.
TEST_F(TPufferTest, ACancelEndsTheSmoothingAfterItsRow) {
    TPixelGraphic bild(5, 4);
    Fuellen(bild, [](int x, int y) -> int16_t { return x == 2 && y == 2 ? -10 : 100; });
    int berichte = 0;
    FortschrittBeobachter = [&](const std::string&, double) {
        if (++berichte == 2) thread.Terminate();
    };
    Glaetten(thread, bild, 6); // six passes of four rows
    EXPECT_EQ(berichte, 2);
    EXPECT_EQ(HoehenPufferLesen(2, 2), -10); // its row was never reached

    // A thread asked to end before the smoothing starts does none of it.
    berichte = 0;
    Glaetten(thread, bild, 6);
    EXPECT_EQ(berichte, 0);
}

TEST_F(TPufferTest, ProgressOfAOneRowPicture) {
    TPixelGraphic bild(4, 1);
    Fuellen(bild, [](int, int) -> int16_t { return -10; });
    Glaetten(thread, bild, 6);
    // Each pass ends at its share; the one row is the last row.
    ASSERT_FALSE(Meldungen().empty());
    EXPECT_EQ(Meldungen().front(), "(Smoothing) 10.000");
    EXPECT_EQ(Meldungen().back(), "(Smoothing) 100.000");
}

// Smoothing split over threads: the same heights as on one thread, for both stages and every kind of
// code (depressions, coasts, land, sea).
TEST_F(TPufferTest, SmoothingOnSevenThreadsAsOnOne) {
    TPixelGraphic bild(257, 123);
    auto hoehe = [](int x, int y) -> int16_t {
        const uint32_t v = uint32_t(x + 7) * 2654435761u ^ uint32_t(y + 3) * 40503u;
        switch (v % 5) {
        case 0:
            return int16_t(-15000 - int(v % 400));
        case 1:
            return int16_t(10000 + int(v % 10000));
        case 2:
            return int16_t(v % 3000);
        default:
            return int16_t(-int(v % 6000));
        }
    };
    std::vector<int16_t> ergebnis[2];
    std::vector<std::string> meldungen[2];
    for (int i = 0; i < 2; ++i) {
        BerechnungsKerne = i == 0 ? 1 : 7;
        Fuellen(bild, hoehe);
        Meldungen().clear();
        FortschrittMeldungenZuruecksetzen();
        Glaetten(thread, bild, 100); // five passes of stage 1, eight of stage 2
        for (int y = -1; y <= bild.Height(); ++y)
            for (int x = -1; x <= bild.Width(); ++x)
                ergebnis[i].push_back(HoehenPufferLesen(x, y));
        meldungen[i] = Meldungen();
    }
    EXPECT_TRUE(ergebnis[0] == ergebnis[1]);
    EXPECT_EQ(meldungen[0], meldungen[1]);
    EXPECT_EQ(meldungen[1].back(), "(Smoothing) 100.000");
}

// The terminate request stops smoothing at the next row: no further report, and no row written back,
// since a row's new heights wait for the row after it.
TEST_F(TPufferTest, SmoothingStopsAtTheTerminateRequest) {
    TPixelGraphic bild(300, 400);
    auto hoehe = [](int x, int y) -> int16_t { return int16_t((x * 37 + y * 11) % 700 - 600); };
    Fuellen(bild, hoehe);
    for (int32_t kerne : {1, 7}) {
        TBerechnungThread t{true};
        FortschrittBeobachter = [&t](const std::string& text, double prozent) {
            Meldungen().push_back(text + " " + std::to_string(prozent));
            t.Terminate();
        };
        BerechnungsKerne = kerne;
        Meldungen().clear();
        FortschrittMeldungenZuruecksetzen();
        Glaetten(t, bild, 100);
        EXPECT_EQ(Meldungen().size(), 1u) << kerne;
        for (int y = -1; y <= 400; ++y)
            for (int x = -1; x <= 300; ++x)
                ASSERT_EQ(HoehenPufferLesen(x, y), hoehe(x, y)) << x << " " << y;
    }
}

TEST_F(TPufferTest, BuffersStartZeroedWithSixtyFourBitOffsets) {
    TPixelGraphic bild(7, 5);
    FarbPufferNoetig = true;
    HoehenPufferAnlegen(bild);
    FarbPufferAnlegen(bild);
    EXPECT_EQ(HoehenPufferBreite, 18);
    EXPECT_EQ(FarbPufferBreite, 54);
    for (int y = -1; y <= 5; ++y)
        for (int x = -1; x <= 7; ++x) {
            ASSERT_EQ(HoehenPufferLesen(x, y), 0);
            ASSERT_EQ(FarbPufferLesen(x, y).Satellit.G, 0);
        }
    FarbPufferSchreiben(7, 5, TVegZelle{{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(FarbPufferLesen(7, 5).Satellit.B, 6);
    EXPECT_THROW(HoehenPufferLesen(8, 0), ERangeError);
    EXPECT_THROW(HoehenPufferLesen(0, -2), ERangeError);

    // The byte offset of the last border pixel of a 50000 x 50000 colour buffer exceeds 32 bits.
    const int32_t w = PufferW, h = PufferH;
    PufferW = PufferH = 50000;
    EXPECT_EQ(PufferIntern::Versatz(50000, 50000, 50002 * 6, 6),
              int64_t(50001) * 300012 + int64_t(50001) * 6);
    PufferW = w;
    PufferH = h;

    FarbPufferFreigeben();
    FarbPufferNoetig = false;
    const TVegZelle weiss = FarbPufferLesen(3, 3);
    EXPECT_EQ(weiss.Vegetation.R, 255);
    EXPECT_EQ(weiss.Satellit.B, 255);
}

TEST_F(TPufferTest, CoveredExtent) {
    BereichZuruecksetzen();
    EXPECT_EQ(double(GezeichneterBereich.LonMin), 180.0);
    EXPECT_EQ(double(GezeichneterBereich.LatMax), -90.0);
    BereichErweitern(10, 20);
    EXPECT_EQ(double(GezeichneterBereich.LonMin), 10.0);
    EXPECT_EQ(double(GezeichneterBereich.LonMax), 10.0);
    EXPECT_EQ(double(GezeichneterBereich.LatMin), 20.0);
    EXPECT_EQ(double(GezeichneterBereich.LatMax), 20.0);
    BereichErweitern(200, -95);
    EXPECT_EQ(double(GezeichneterBereich.LonMax), 180.0);
    EXPECT_EQ(double(GezeichneterBereich.LatMin), -90.0);

    // A box of points joined at once gives what the points one by one give.
    const double punkte[][2] = {{-200, 3}, {5, 100}, {-7, -8}, {170, 4}};
    BereichZuruecksetzen();
    TBereichSammler s;
    for (const auto& p : punkte) {
        BereichErweitern(p[0], p[1]);
        s.Erweitern(p[0], p[1]);
    }
    const TGeoRechteck einzeln = GezeichneterBereich;
    BereichZuruecksetzen();
    BereichUebernehmen(s);
    EXPECT_EQ(double(GezeichneterBereich.LonMin), double(einzeln.LonMin));
    EXPECT_EQ(double(GezeichneterBereich.LonMax), double(einzeln.LonMax));
    EXPECT_EQ(double(GezeichneterBereich.LatMin), double(einzeln.LatMin));
    EXPECT_EQ(double(GezeichneterBereich.LatMax), double(einzeln.LatMax));
}

TEST_F(TPufferTest, VegetationGridReadOnceWhenNeeded) {
    TKartenDaten daten(
        [](int, int) {
            return TTopoZelle{100, 0};
        },
        [](int r, int c) {
            return TVegZelle{{uint8_t(r % 256), uint8_t(c % 256), 7}, {1, 2, 3}};
        });
    KarteEinstellen(40, 20, {-180, 180, -90, 90}, paPlateCarree, quNiedrig);
    ArbeitsEinstellungen = AktuelleEinstellungen;
    FarbPufferPruefen();
    EXPECT_FALSE(FarbPufferNoetig);
    EXPECT_FALSE(VegFeldGeladen);
    EXPECT_EQ(VegFeld(5, 9).Vegetation.B, 0);

    ArbeitsEinstellungen.WasserQuelle = wfSatellit;
    FarbPufferPruefen();
    EXPECT_TRUE(FarbPufferNoetig);
    EXPECT_TRUE(VegFeldGeladen);
    EXPECT_EQ(VegFeld(5, 9).Vegetation.B, 7);
    VegFeld(5, 9).Vegetation.B = 99;
    ArbeitsEinstellungen.WasserQuelle = wfTiefe;
    ArbeitsEinstellungen.LandQuelle = lfVegetation;
    FarbPufferPruefen();
    EXPECT_EQ(VegFeld(5, 9).Vegetation.B, 99); // not read again
}

TEST_F(TPufferTest, MemoryOfAMap) {
    const int64_t maske = RandMaskeBedarf(2000);
    EXPECT_EQ(KartenSpeicherBedarf(4000, 2000, false), int64_t(12000) * 2000 + maske);
    FarbPufferNoetig = true;
    EXPECT_EQ(KartenSpeicherBedarf(4001, 2000, true),
              int64_t(12004) * 2000 + maske + int64_t(4003) * 2002 * 8); // rows padded to 4 bytes
    FarbPufferNoetig = false;
    EXPECT_GT(VerfuegbarerSpeicher(), 0);
}

} // namespace
