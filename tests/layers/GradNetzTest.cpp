#include "layers/GradNetz.h"
#include "EbenenTestHilfen.h"
#include "compute/Puffer.h"
#include "platform/Schrift.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(GradNetz, StepByExtentAndDensity) {
    const struct {
        double lon, lat;
        TDichteStufe dichte;
        double schritt;
    } faelle[] = {
        {360, 180, dsMittel, 30},                // n = 15, s = 24
        {150, 20, dsMittel, 30},                 // n = 10, s = 15: the smallest step above 15
        {149.9, 20, dsMittel, 30},               // n = 8, s = 18.7
        {360, 180, dsSehrNiedrig, 40},           // n = 5, s = 72
        {360, 180, dsSehrHoch, 10},              // n = 45, s = 8
        {360, 180, dsNiedrig, 40},               // n = 60 / 7, s = 42: no step above it but the start
        {10, 5, dsMittel, 2},                    // n = 6, s = 1.67
        {1, 0.5, dsMittel, 0.5},                 // n = 4, s = 0.25: 30', since 15' is not above 0.25
        {0.3, 0.1, dsMittel, 10.0 / 60},         // n = 3, s = 0.1: 10 minutes
        {0.05, 0.01, dsMittel, 2.0 / 60},        // n = 2, s = 0.025: 2 minutes
        {2.0 / 60, 0.01, dsMittel, 30.0 / 3600}, // s = 1/60 exactly: seconds
        {0.0001, 0.0001, dsMittel, 1.0 / 3600},  // never below one second
        {-360, -180, dsMittel, 1.0 / 3600},      // an inverted extent
    };
    for (const auto& f : faelle) {
        EXPECT_DOUBLE_EQ(GradNetzSchritt(f.dichte, TGeoRechteck{0, f.lon, 0, f.lat}), f.schritt)
            << f.lon << " " << int(f.dichte);
    }
}

class Gradnetz : public TEbenenTest {};

TEST_F(Gradnetz, PlateCarreeLinesAreSinglePixels) {
    // A 40 x 20 world map at 30 degrees: meridians at Trunc(40 (l + 180) / 360), parallels at
    // Trunc(20 (b + 90) / 180); the lines on the picture's right and bottom edges lie outside it.
    ArbeitsEinstellungen.GradNetzSichtbar = true;
    ArbeitsEinstellungen.GradNetzGlatt = true; // no effect in Plate carree
    ArbeitsEinstellungen.Qualitaet = quHoch;
    TPixelGraphic& bild = Bild(0);
    EbenenTreiber(Thread(), bild);
    Ansehen(bild, "Gradnetz");
    const std::set<int> spalten{0, 3, 6, 10, 13, 16, 20, 23, 26, 30, 33, 36};
    const std::set<int> zeilen{0, 3, 6, 10, 13, 16};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(Farbe(bild, x, y), (spalten.count(x) || zeilen.count(y)) ? Rgb(255, 255, 255) : 0)
                << x << "," << y;
    EXPECT_EQ(FortschrittText, "(Grid)");
}

TEST_F(Gradnetz, BandsLeaveNoGap) {
    // 2000 pixels wide: bands of 501 rows. Every row of every meridian is set, across the bands'
    // edges at rows 500/501 and 1001/1002.
    Karte(2000, 1200, TGeoRechteck{-180, 180, -90, 90});
    ArbeitsEinstellungen.GradNetzSichtbar = true;
    TPixelGraphic& bild = Bild(0);
    EbenenTreiber(Thread(), bild);
    for (int x : {0, 166, 333, 500, 1000, 1833})
        for (int y = 0; y < 1200; ++y)
            ASSERT_EQ(Farbe(bild, x, y), Rgb(255, 255, 255)) << x << "," << y;
    EXPECT_EQ(Farbe(bild, 1, 1), 0);
}

TEST_F(Gradnetz, NothingDrawnNoGraticule) {
    // A map whose terrain pass drew nothing has an empty drawn extent: no lines, and no endless run
    // over a step of one second.
    ArbeitsEinstellungen.GradNetzSichtbar = true;
    GezeichneterBereich = TGeoRechteck{180, -180, 90, -90};
    TPixelGraphic& bild = Bild(0);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(AnzahlAnders(bild, 0), 0);
}

TEST_F(Gradnetz, MeridianLabelsOnlyInTheLastBand) {
    // 2000 pixels wide: bands of Round(1000000 / 2000) = 500 rows, so rows 0..500 and 501..1001.
    Karte(2000, 1000, TGeoRechteck{-180, 180, -90, 90});
    TFont f;
    f.Color = Rgb(255, 255, 0);
    f.SetHeight(-13);
    ArbeitsEinstellungen.GradNetzSichtbar = true;
    ArbeitsEinstellungen.GradTextSichtbar = true;
    ArbeitsEinstellungen.GradTextSchrift = SchriftNeu(f);
    TPixelGraphic& bild = Bild(0);
    EbenenTreiber(Thread(), bild);
    // The meridian at 0 lies in column 1000; its label stands right of it above the bottom row.
    auto gelb = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = 1001; x < 1040; ++x)
                if (Farbe(bild, x, y) == Rgb(255, 255, 0)) ++n;
        return n;
    };
    EXPECT_GT(gelb(975, 999), 5);
    EXPECT_EQ(gelb(470, 530), 0);
    // Parallel labels stand at the eastern end of every parallel, right-aligned 2 pixels left of it.
    int rechts = 0;
    for (int y = 480; y < 500; ++y)
        for (int x = 1950; x < 1998; ++x)
            if (Farbe(bild, x, y) == Rgb(255, 255, 0)) ++rechts;
    EXPECT_GT(rechts, 5);
}

TEST_F(Gradnetz, SmoothLinesInHighQuality) {
    // An equal-area azimuthal map about 0/0: anti-aliased lines leave grey levels; below high quality
    // the lines are single pixels of the line colour.
    for (TQualitaet q : {quHoch, quMittel}) {
        Karte(200, 200, TGeoRechteck{-40, 40, -40, 40}, paAzimutalFlaechentreu, q);
        GezeichneterBereich = TGeoRechteck{-45, 45, -45, 45};
        ArbeitsEinstellungen.GradNetzSichtbar = true;
        ArbeitsEinstellungen.GradNetzGlatt = true;
        TPixelGraphic& bild = Bild(0);
        EbenenTreiber(Thread(), bild);
        if (q == quHoch) Ansehen(bild, "GradnetzGlatt");
        const int64_t voll = Anzahl(bild, Rgb(255, 255, 255));
        const int64_t teil = AnzahlAnders(bild, 0) - voll;
        if (q == quHoch) {
            EXPECT_GT(teil, 500);
        } else {
            EXPECT_EQ(teil, 0);
            EXPECT_GT(voll, 500);
        }
    }
}

TEST_F(Gradnetz, StrokesJoinShortJumpsAndDropLongOnes) {
    Karte(500, 40, TGeoRechteck{-180, 180, -90, 90});
    const TFarbanteile weiss{255, 255, 255};
    TPixelGraphic& bild = Bild(0);
    // Three points, a jump of 8 pixels, one point: the jump is still joined by a line.
    StrichBeginnen();
    for (double x : {10.5, 11.5, 12.5, 20.5}) {
        StrichPunkt(bild, weiss, x, 20.5);
        StrichPruefen(bild, weiss);
    }
    StrichBeenden(bild, weiss);
    for (int x = 11; x <= 20; ++x)
        EXPECT_NE(Farbe(bild, x, 20), 0) << x;
    // A jump of 400 pixels is not drawn, and neither is a single point.
    Bild(0);
    StrichBeginnen();
    StrichPunkt(bild, weiss, 10.5, 20.5);
    StrichPruefen(bild, weiss);
    StrichPunkt(bild, weiss, 410.5, 20.5);
    StrichPruefen(bild, weiss);
    StrichBeenden(bild, weiss);
    EXPECT_EQ(AnzahlAnders(bild, 0), 0);
    // A long stroke is drawn in pieces of at most 100 points, without a gap.
    Bild(0);
    StrichBeginnen();
    for (int i = 0; i <= 400; ++i) {
        StrichPunkt(bild, weiss, 10.5 + i, 20.5);
        StrichPruefen(bild, weiss);
        EXPECT_LE(StrichAnzahl, StrichPlaetze);
    }
    StrichBeenden(bild, weiss);
    for (int x = 11; x <= 410; ++x)
        EXPECT_GT(Farbe(bild, x, 20) & 0xFF, 100) << x;
}

TEST_F(Gradnetz, StrokeGoesOnAfterAJumpTooLongToBeJoined) {
    // A line along row 20, then a jump of 400 pixels to row 30 and on: the jump is not drawn, the
    // rest of the line is.
    Karte(1000, 60, TGeoRechteck{-180, 180, -90, 90});
    const TFarbanteile weiss{255, 255, 255};
    TPixelGraphic& bild = Bild(0);
    StrichBeginnen();
    for (int i = 0; i <= 100; ++i) {
        StrichPunkt(bild, weiss, 10.5 + i, 20.5);
        StrichPruefen(bild, weiss);
    }
    for (int i = 0; i <= 450; ++i) {
        StrichPunkt(bild, weiss, 510.5 + i, 30.5);
        StrichPruefen(bild, weiss);
    }
    StrichBeenden(bild, weiss);
    Ansehen(bild, "StrichSprung");
    for (int x = 11; x <= 110; ++x)
        EXPECT_GT(Farbe(bild, x, 20) & 0xFF, 100) << x;
    for (int x = 511; x <= 960; ++x)
        ASSERT_GT(Farbe(bild, x, 30) & 0xFF, 100) << x;
    for (int x = 120; x <= 500; ++x)
        for (int y = 0; y < 60; ++y)
            ASSERT_EQ(Farbe(bild, x, y), 0) << x << "," << y;
}

TEST_F(Gradnetz, SmoothParallelIsWholeBeyondTheStretchOutsideThePicture) {
    // The Europe map of the pre-defined extracts (cone projection about 10 E / 25 N, 1000 x 694): the
    // parallel of 30 N bends below the bottom edge in the middle and comes back in the east, some
    // 800 pixels on. Drawn smooth it covers what the single-pixel line covers, on both sides.
    const TGeoRechteck A{-28.98362396182745, 28.98362396182745, -49.56412278219851, -9.314397602069818};
    Karte(1000, 694, A, paKegel, quHoch, 10, -25);
    TEbenenKontext k = Kontext();
    TGradNetzRahmen r{};
    r.Bereich = TGeoRechteck{-60, 60, -60, 15};
    r.Karte = TKartenRahmen{A, k.MitteLon, k.MitteLat, k.SpanneLon, k.SpanneLat, paKegel, -25, 10};
    r.Farbe = TFarbanteile{255, 255, 255};
    r.y0 = 0;
    r.y1 = 694;
    TPixelGraphic einfach(1000, 694);
    einfach.Fill(0);
    BreitenkreisZeichnen(einfach, r, -30 + 25, false, 0);
    TPixelGraphic& glatt = Bild(0);
    BreitenkreisZeichnen(glatt, r, -30 + 25, true, 0);
    Ansehen(glatt, "Breitenkreis30N");
    int links = 0, rechts = 0, fehlt = 0;
    for (int y = 1; y < 693; ++y)
        for (int x = 1; x < 999; ++x) {
            if (einfach.Pixel(x, y) == 0) continue;
            (x < 500 ? links : rechts)++;
            bool nah = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    nah = nah || (glatt.Pixel(x + dx, y + dy) & 0xFF) > 60;
            if (!nah) ++fehlt;
        }
    EXPECT_GT(links, 30);
    EXPECT_GT(rechts, 100);
    EXPECT_EQ(fehlt, 0);
}

TEST(GradNetz, LabelFontsAreBounded) {
    TFont riesig;
    riesig.SetHeight(-100000);
    const TFont f = LabelSchrift(SchriftNeu(riesig));
    EXPECT_EQ(f.Height, -MaxLabelSchriftPixel);
    const TFont ohne = LabelSchrift(0);
    EXPECT_EQ(ohne.Name, TFont().Name);
}

} // namespace
