// Symbol placement: the supersampling chosen by size, the rectangle round the projected position,
// the repeat beyond the date line, the second place in "The Times", the far side of the globe, the
// map outline, one rectangle never drawn twice, and the single dot of previews.
#include "smooth/Symbole.h"

#include "compute/RandMaske.h"

#include "platform/EmfSchreiber.h"

#include "GlattTestHilfen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr int32_t Gelb = 0x00FFFF;
const TFarbanteile GelbRGB{255, 255, 0};
const TGeoRechteck Welt{-180, 180, -90, 90};

TSmoothBitmap Symbol(int i, int32_t w, int32_t h) {
    TMetafile m;
    m.LoadFromBytes(StandardSymbol(i));
    TSmoothBitmap s;
    s.GetStretchedMetaFile(m, w, h, 3);
    return s;
}

// A table whose entries are marked, so that untouched entries can be told apart.
TSymbolPlaetze Tabelle(bool gezeichnet = false) {
    TSymbolPlaetze t;
    for (TSymbolPlatz& p : t)
        p = TSymbolPlatz{-7, -7, -7, -7, gezeichnet, 0, 0};
    return t;
}

bool Unberuehrt(const TSymbolPlatz& p) {
    return p.Left == -7 && p.Top == -7 && p.Right == -7 && p.Bottom == -7;
}

// Plate carree over the whole earth, one pixel per degree, centred on (zLon, 0).
void PlattKarte(const TSmoothBitmap& s, TPixelGraphic& bild, double lon, double lat, TSymbolPlaetze& t,
                double zLon = 0, bool punkt = false) {
    const TGeoRechteck box{lon - 1, lon + 1, lat - 1, lat + 1};
    SymbolZeichnen(s, bild, lon, lat, Welt, 0, 0, 360, 180, paPlateCarree, 0, zLon, true, 0, box, t, punkt,
                   GelbRGB);
}

int Veraendert(const TPixelGraphic& a, int32_t grund) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.Pixel(x, y) != grund;
    return n;
}

class Symbole : public ::testing::Test {
protected:
    void SetUp() override { RandMaskeLeeren(0); }
    void TearDown() override { RandMaskeLeeren(0); }
};
} // namespace

TEST_F(Symbole, QualitaetNachGroesse) {
    struct Fall {
        int32_t breite;
        TQualitaet q;
        int32_t faktor;
    };
    for (const Fall& f :
         {Fall{14, quHoch, 16}, Fall{15, quHoch, 8}, Fall{29, quHoch, 8}, Fall{30, quHoch, 4},
          Fall{99, quHoch, 4}, Fall{100, quHoch, 2}, Fall{14, quMittel, 1}, Fall{200, quNiedrig, 1}})
        EXPECT_EQ(SmoothFaktor(SymbolQualitaet(f.breite, f.q)), f.faktor) << f.breite << " " << int(f.q);
}

TEST_F(Symbole, RechteckUmDenPunkt) {
    const TSmoothBitmap s = Symbol(2, 20, 10);
    TPixelGraphic bild(360, 180);
    bild.Fill(clWhite);
    TSymbolPlaetze t = Tabelle();
    // Pixel (100.5, 50.5): Left Round(90.5) = 90, Top Round(45.5) = 46.
    PlattKarte(s, bild, -79.5, -39.5, t);
    EXPECT_EQ(t[1].Left, 90);
    EXPECT_EQ(t[1].Top, 46);
    EXPECT_EQ(t[1].Right, 110);
    EXPECT_EQ(t[1].Bottom, 56);
    EXPECT_TRUE(t[1].Gezeichnet);
    EXPECT_TRUE(Unberuehrt(t[2]) && Unberuehrt(t[3]) && Unberuehrt(t[4]));
    EXPECT_EQ(bild.Pixel(90, 46), clRed);
    EXPECT_EQ(bild.Pixel(109, 55), clRed);
    EXPECT_EQ(Veraendert(bild, clWhite), 200);
    // A rectangle touching the picture's right and bottom edges is on the map; one beyond is not.
    TSymbolPlaetze r = Tabelle();
    PlattKarte(s, bild, 170, 85, r);
    EXPECT_EQ(r[1].Right, 360);
    EXPECT_EQ(r[1].Bottom, 180);
    EXPECT_TRUE(r[1].Gezeichnet);
    TSymbolPlaetze u = Tabelle(true);
    PlattKarte(s, bild, 171, 0, u);
    EXPECT_EQ(u[1].Right, 361);
    EXPECT_TRUE(u[1].Gezeichnet); // left as the caller had it
}

TEST_F(Symbole, WiederholungJenseitsDerDatumsgrenze) {
    const TSmoothBitmap s = Symbol(2, 6, 6);
    struct Fall {
        double zLon, lon;
        bool eigener, wiederholt;
        int32_t links; // Left of the drawn rectangle
    };
    const Fall faelle[] = {
        // Centre 100, symbol at -150: relative -250, drawn again at +110.
        {100, -150, false, true, 110 + 180 - 3},
        // Centre -100, symbol at 150: relative 250, drawn again at -110.
        {-100, 150, false, true, -110 + 180 - 3},
        {0, 170, true, false, 170 + 180 - 3},
        {100, 170, true, false, 70 + 180 - 3},
    };
    for (const Fall& f : faelle) {
        TPixelGraphic bild(360, 180);
        bild.Fill(clWhite);
        TSymbolPlaetze t = Tabelle();
        PlattKarte(s, bild, f.lon, 0, t, f.zLon);
        EXPECT_EQ(t[1].Gezeichnet, f.eigener) << f.lon;
        EXPECT_EQ(t[2].Gezeichnet, f.wiederholt) << f.lon;
        EXPECT_EQ(Unberuehrt(t[2]), !f.wiederholt) << f.lon;
        EXPECT_EQ(t[f.eigener ? 1 : 2].Left, f.links) << f.lon;
        EXPECT_EQ(Veraendert(bild, clWhite), 36) << f.lon;
    }
}

TEST_F(Symbole, ZweiterPlatzInDerTimes) {
    // A symbol with grey edges: drawing it twice on one rectangle would darken them.
    const TSmoothBitmap s = Symbol(3, 9, 9);
    // The Times's world is about 270 units wide at this latitude: -190 lies off the picture.
    const TGeoRechteck ausschnitt{-140, 140, -100, 100};
    auto zeichnen = [&](double boxMitte, TPixelGraphic& bild, TSymbolPlaetze& t) {
        const TGeoRechteck box{boxMitte - 2, boxMitte + 2, -10, -6};
        SymbolZeichnen(s, bild, 170, -8, ausschnitt, 0, 0, 280, 200, paTimes, 0, 0, true, 0, box, t, false,
                       GelbRGB);
    };
    TPixelGraphic bild(280, 200), einmal(280, 200);
    bild.Fill(clWhite);
    einmal.Fill(clWhite);
    TSymbolPlaetze t = Tabelle();
    zeichnen(170, bild, t);
    // Entry 1 at 170, entry 3 at -190 off the picture, entry 4 at +170 again: the same rectangle.
    EXPECT_TRUE(t[1].Gezeichnet);
    EXPECT_TRUE(Unberuehrt(t[2]));
    EXPECT_FALSE(Unberuehrt(t[3]));
    EXPECT_FALSE(t[3].Gezeichnet);
    EXPECT_LT(t[3].Left, 0);
    EXPECT_EQ(t[4].Left, t[1].Left);
    EXPECT_EQ(t[4].Top, t[1].Top);
    EXPECT_FALSE(t[4].Gezeichnet);
    s.Draw(einmal.Canvas(), t[1].Left, t[1].Top);
    EXPECT_EQ(bild.Image(), einmal.Image());
    // Boxes centred at exactly 150 or 180 (or nearer the centre) give no second place.
    for (double mitte : {150.0, 180.0, 100.0, -150.0, -180.0}) {
        TSymbolPlaetze u = Tabelle();
        zeichnen(mitte, bild, u);
        EXPECT_TRUE(Unberuehrt(u[3]) && Unberuehrt(u[4])) << mitte;
    }
    TSymbolPlaetze w = Tabelle();
    zeichnen(-170, bild, w);
    EXPECT_FALSE(Unberuehrt(w[3])) << "second place at +360";
}

TEST_F(Symbole, RueckseiteDesGlobus) {
    const TSmoothBitmap s = Symbol(2, 4, 4);
    const TGeoRechteck ausschnitt{-90, 90, -90, 90};
    struct Fall {
        double lon, lat;
        bool sichtbar;
    };
    for (const Fall& f : {Fall{30, 0, true}, Fall{0, -40, true}, Fall{120, 0, false}, Fall{-150, 0, false},
                          Fall{100, 0, false}}) {
        TPixelGraphic bild(200, 200);
        bild.Fill(clWhite);
        RandMaskeLeeren(bild.Height()); // nothing recorded: every row wholly on the earth
        TSymbolPlaetze t = Tabelle();
        const TGeoRechteck box{f.lon - 1, f.lon + 1, f.lat - 1, f.lat + 1};
        SymbolZeichnen(s, bild, f.lon, f.lat, ausschnitt, 0, 0, 180, 180, paAzimutalOrthographisch, 0, 0,
                       true, 0, box, t, false, GelbRGB);
        EXPECT_EQ(t[1].Gezeichnet, f.sichtbar) << f.lon;
        EXPECT_EQ(Unberuehrt(t[1]), !f.sichtbar) << f.lon;
        EXPECT_EQ(Veraendert(bild, clWhite), f.sichtbar ? 16 : 0) << f.lon;
    }
}

TEST_F(Symbole, NurGanzInnerhalbDesUmrisses) {
    const TSmoothBitmap s = Symbol(2, 10, 10);
    for (TProjektionsArt art : {paWinkel, paAzimutalOrthographisch, paPlateCarree, paTimes}) {
        const bool gekruemmt = art == paWinkel || art == paAzimutalOrthographisch;
        // The orthographic map shows at most a hemisphere.
        const double sx = gekruemmt && art != paWinkel ? 90 : 200,
                     sy = gekruemmt && art != paWinkel ? 90 : 100;
        const TGeoRechteck ausschnitt{-sx, sx, -sy, sy};
        auto zeichnen = [&](TPixelGraphic& bild, TSymbolPlaetze& t) {
            const TGeoRechteck box{19, 21, -11, -9};
            SymbolZeichnen(s, bild, 20, -10, ausschnitt, 0, 0, 2 * sx, 2 * sy, art, 0, 0, true, 0, box, t,
                           false, GelbRGB);
        };
        TPixelGraphic bild(400, 200);
        TSymbolPlaetze t = Tabelle();
        RandMaskeLeeren(bild.Height());
        zeichnen(bild, t);
        ASSERT_TRUE(t[1].Gezeichnet) << int(art);
        const TSymbolPlatz r = t[1];
        // The earth as a band of columns l..re with a soft edge on either side; the symbol's
        // rectangle counts with its right and bottom edges.
        struct Fall {
            int32_t l, re;
            bool gezeichnet;
        };
        for (const Fall& f : {Fall{r.Left, r.Right, true}, Fall{r.Left - 5, r.Right + 5, true},
                              Fall{r.Left, r.Right - 1, !gekruemmt}, Fall{r.Left + 1, r.Right, !gekruemmt},
                              Fall{r.Right + 2, r.Right + 40, !gekruemmt}}) {
            // The mask as the terrain pass records it, pixel by pixel along every row.
            RandMaskeLeeren(bild.Height());
            for (int32_t y = -1; y <= bild.Height(); ++y)
                for (int32_t x = 0; x < bild.Width(); ++x)
                    RandDeckungMerken(x, y, art,
                                      x >= f.l && x <= f.re           ? 1.0
                                      : x == f.l - 1 || x == f.re + 1 ? 0.5
                                                                      : 0.0);
            TSymbolPlaetze u = Tabelle();
            zeichnen(bild, u);
            EXPECT_EQ(u[1].Gezeichnet, f.gezeichnet) << int(art) << ": " << f.l << ".." << f.re;
        }
    }
}

TEST_F(Symbole, PunktInDerVorschau) {
    const TSmoothBitmap s = Symbol(2, 10, 6);
    TPixelGraphic bild(360, 180);
    bild.Fill(clWhite);
    TSymbolPlaetze t = Tabelle();
    PlattKarte(s, bild, 0.4, 0.6, t, 0, true);
    EXPECT_TRUE(t[1].Gezeichnet);
    EXPECT_EQ(bild.Pixel(180, 91), Gelb);
    EXPECT_EQ(Veraendert(bild, clWhite), 1);
    // Centre on the picture but the rectangle across its edge: no dot.
    TSymbolPlaetze r = Tabelle();
    PlattKarte(s, bild, 177, 0, r, 0, true);
    EXPECT_FALSE(r[1].Gezeichnet);
    EXPECT_EQ(Veraendert(bild, clWhite), 1);
}
