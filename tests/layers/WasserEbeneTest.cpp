#include "layers/WasserEbene.h"
#include "EbenenTestHilfen.h"
#include "compute/RandMaske.h"
#include "model/Hilfen.h"
#include "smooth/RGBZeichnen.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

void Punkte(std::initializer_list<TGeoPunkt> p) {
    PunktAnzahl = 0;
    for (const TGeoPunkt& q : p)
        PunktPuffer[PunktAnzahl++] = q;
}

TEST(WasserEbene, WidthClassesAndIncreasingWidth) {
    const struct {
        uint8_t klasse;
        double faktor;
    } klassen[] = {{0, 0.25}, {1, 0.45}, {2, 0.8}, {3, 1.3}, {4, 2.0}, {5, 1.0}, {130, 0.8}, {255, 1.0}};
    for (const auto& k : klassen)
        EXPECT_EQ(BreitenFaktor(k.klasse), k.faktor) << int(k.klasse);
    // sqrt((Anteil * Eigen + Start) * 3 / Spannen) + 0.25, at most 10.
    EXPECT_DOUBLE_EQ(BreitenZunahme(0.5, 2, 1, 3), std::sqrt(2.5) + 0.25);
    EXPECT_EQ(BreitenZunahme(0, 100, 0, 3), 10); // sqrt(100) + 0.25 is capped at 10
    EXPECT_EQ(BreitenZunahme(0, 0, 0, 3), 0.25);
    EXPECT_EQ(BreitenZunahme(0, 5, 0, 0), 10);    // a map span of zero: the widest river, no failure
    EXPECT_EQ(BreitenZunahme(0, -5, 0, 3), 0.25); // lengths below zero: the narrowest
    EXPECT_TRUE(FlussSonderfall(2241, 3) && FlussSonderfall(2123, 3) && FlussSonderfall(1, 3001));
    EXPECT_FALSE(FlussSonderfall(1, 3000));
    EXPECT_TRUE(SeeSonderfall(8704) && SeeSonderfall(12250) && SeeSonderfall(11680) && SeeSonderfall(9941));
    EXPECT_FALSE(SeeSonderfall(8705));
}

class Wasser : public TEbenenTest {};

TEST_F(Wasser, LayerSizeAndOversampling) {
    Karte(1200, 1200, TGeoRechteck{-180, 180, -90, 90}, paPlateCarree, quHoch);
    struct {
        int32_t w, h;
        bool glatt, verdoppeln, vorschau;
        TQualitaet q;
        int32_t f;
    } faelle[] = {
        {500, 500, true, false, false, quHoch, 4},   // 4000^2 is above 10,000,000, 2000^2 is not
        {10, 10, true, true, false, quHoch, 128},    // river areas double up to 1,000,000 pixels
        {10, 10, true, true, true, quHoch, 4},       // not in a preview (start 4)
        {1, 1000, true, true, false, quHoch, 8},     // 1000 * 8 reaches 4000: no doubling (the box is
                                                     // cut to one column at the picture's edge)
        {10, 10, false, true, false, quHoch, 1},     // no smoothing
        {10, 10, true, true, false, quMittel, 1},    // below high quality
        {1100, 1100, true, false, false, quHoch, 2}, // 8800^2, 4400^2 too large; 2200^2 fits
    };
    for (const auto& c : faelle) {
        UeberabtastungSetzen(c.q, c.glatt, UeberabtastungVorgabe(c.vorschau));
        const TPixelRechteck R = c.w == 1 ? TPixelRechteck{-2, 0, 60, 60 + c.h - 1}
                                          : TPixelRechteck{50, 50 + c.w - 1, 60, 60 + c.h - 1};
        ASSERT_TRUE(WasserEbeneAnlegen(Bild(), R, c.verdoppeln, c.vorschau));
        EXPECT_EQ(Ueberabtastung, c.f) << c.w << "x" << c.h;
        EXPECT_EQ(WasserEbene->Width(), c.w);
        EXPECT_EQ(WasserEbene->Height(), c.h);
        if (c.f > 1) {
            ASSERT_TRUE(WasserEbeneFein);
            EXPECT_EQ(WasserEbeneFein->Width(), c.w * c.f);
        } else {
            EXPECT_FALSE(WasserEbeneFein);
        }
        WasserEbeneFreigeben();
        EXPECT_FALSE(EbeneAktiv);
    }
    // A box that misses the picture makes no layer; one that reaches over its edge is cut to it.
    UeberabtastungSetzen(quHoch, true, 8);
    EXPECT_FALSE(WasserEbeneAnlegen(Bild(), TPixelRechteck{1300, 1400, 10, 20}, false, false));
    EXPECT_FALSE(WasserEbene);
    EXPECT_TRUE(WasserEbeneAnlegen(Bild(), TPixelRechteck{-10, 9, 1190, 1300}, false, false));
    EXPECT_EQ(EbenenRechteck.XMin, 0);
    EXPECT_EQ(EbenenRechteck.XMax, 9);
    EXPECT_EQ(EbenenRechteck.YMax, 1199);
}

TEST_F(Wasser, PixelBoxOfThePoints) {
    Punkte({{10.7, 20.2}, {3.9, 8.5}});
    TPixelRechteck R;
    PunktRahmen(R, 2, 2500); // margin Round(2.5) = 2
    EXPECT_EQ(R.XMin, 3 - 1 - 2);
    EXPECT_EQ(R.XMax, 10 + 1 + 2);
    EXPECT_EQ(R.YMin, 8 - 1 - 2);
    EXPECT_EQ(R.YMax, 20 + 1 + 2);
    PunktRahmen(R, 0, 0); // no points: an empty box
    EXPECT_FALSE(RectsOverlap(R, TPixelRechteck{0, 100, 0, 100}));
    // Far-away points saturate.
    Punkte({{-1e300, 5}, {1e300, 6}});
    PunktRahmen(R, 2, 100000);
    EXPECT_EQ(R.XMin, INT32_MIN);
    EXPECT_EQ(R.XMax, INT32_MAX);
}

TEST_F(Wasser, PolylineCoreAndGreyEdge) {
    // W = f * BreitenFaktor(4) * Z * Basis * 0.001 = 1 * 2 * 1.25 * 1 = 2.5: the line is black for 2
    // pixels across and grey for the third, at 128 (127.5 rounded to even).
    Karte(30, 20, TGeoRechteck{-180, 180, -90, 90});
    Punkte({{4.5, 10.5}, {25.5, 10.5}});
    UeberabtastungSetzen(quMittel, false, 8);
    ASSERT_TRUE(WasserEbeneAnlegen(Bild(), TPixelRechteck{0, 29, 0, 19}, false, false));
    WasserEbeneLeeren();
    WasserLinieZeichnen(2, 4, true, 1, 0, 3, false, 1000, false, -1);
    int schwarz = 0, grau = 0, sonst = 0;
    for (int y = 0; y < 20; ++y) {
        const int32_t c = WasserEbene->Pixel(15, y);
        if (c == 0)
            ++schwarz;
        else if (c == Rgb(128, 128, 128))
            ++grau;
        else if (c != Rgb(255, 255, 255))
            ++sonst;
    }
    EXPECT_EQ(schwarz, 2);
    EXPECT_EQ(grau, 1);
    EXPECT_EQ(sonst, 0);
    // Halved, the width is 1.25: a core of one pixel and a grey line of two, grey Round(0.75 * 255).
    WasserEbeneLeeren();
    WasserLinieZeichnen(2, 4, true, 1, 0, 3, true, 1000, false, -1);
    schwarz = grau = 0;
    for (int y = 0; y < 20; ++y) {
        const int32_t c = WasserEbene->Pixel(15, y);
        if (c == 0) ++schwarz;
        if (c == Rgb(191, 191, 191)) ++grau;
    }
    EXPECT_EQ(schwarz, 1);
    EXPECT_EQ(grau, 1);
}

TEST_F(Wasser, PolygonNeedsFivePoints) {
    Karte(30, 30, TGeoRechteck{-180, 180, -90, 90});
    UeberabtastungSetzen(quNiedrig, false, 8);
    ASSERT_TRUE(WasserEbeneAnlegen(Bild(), TPixelRechteck{0, 29, 0, 29}, false, false));
    WasserEbeneLeeren();
    Punkte({{5, 5}, {20, 5}, {20, 20}, {5, 20}});
    WasserFlaecheZeichnen(4, quNiedrig, 2, false, false, 0, 0, 0, 0, 1);
    EXPECT_EQ(AnzahlAnders(*WasserEbene, Rgb(255, 255, 255)), 0);
    Punkte({{5, 5}, {20, 5}, {20, 20}, {5, 20}, {5, 12}});
    WasserFlaecheZeichnen(5, quNiedrig, 2, false, false, 0, 0, 0, 0, 1);
    // The fill and the one-pixel outline: 5..20 in both directions.
    EXPECT_EQ(Anzahl(*WasserEbene, 0), 16 * 16);
    EXPECT_EQ(WasserEbene->Pixel(12, 12), 0);
    EXPECT_EQ(WasserEbene->Pixel(21, 12), Rgb(255, 255, 255));
    // An island (Loch) cuts out in white.
    Punkte({{8, 8}, {14, 8}, {14, 14}, {8, 14}, {8, 11}});
    WasserFlaecheZeichnen(5, quNiedrig, 2, false, true, 0, 0, 0, 0, 0);
    EXPECT_EQ(WasserEbene->Pixel(11, 11), Rgb(255, 255, 255));
    EXPECT_EQ(Anzahl(*WasserEbene, 0), 16 * 16 - 7 * 7);
}

TEST_F(Wasser, FarVerticesKeepTheDirectionsOfTheirEdges) {
    // A wedge from (100, 100) and (100, 900) toward (6e9, 3.6e9): its upper edge rises 0.6 rows per
    // column, so column x is filled from row 100 + 0.6 (x - 100) on (340 at column 500), however far
    // off the tip lies. A border toward the same point runs along that edge.
    Karte(1000, 1000, TGeoRechteck{-180, 180, -90, 90});
    UeberabtastungSetzen(quNiedrig, false, 8);
    ASSERT_TRUE(WasserEbeneAnlegen(Bild(), TPixelRechteck{0, 999, 0, 999}, false, false));
    WasserEbeneLeeren();
    Punkte({{100, 100}, {6e9, 3.6e9}, {6e9, 3.6e9 + 1}, {100, 900}, {100, 500}});
    WasserFlaecheZeichnen(5, quNiedrig, 2, false, false, 0, 0, 0, 0, 1);
    for (int x : {150, 500, 900}) {
        const double rand = 100 + 0.6 * (x - 100);
        int erste = -1;
        for (int y = 0; y < 1000 && erste < 0; ++y)
            if (WasserEbene->Pixel(x, y) == 0) erste = y;
        EXPECT_NEAR(erste, rand, 1.0) << x;
    }
    WasserEbeneLeeren();
    Punkte({{100, 100}, {6e9, 3.6e9}});
    WasserLinieZeichnen(2, 2, false, 0, 0, 0, false, 0, false, 1);
    for (int x : {150, 500, 900}) {
        const double rand = 100 + 0.6 * (x - 100);
        int n = 0;
        for (int y = 0; y < 1000; ++y)
            if (WasserEbene->Pixel(x, y) == 0) {
                EXPECT_NEAR(y, rand, 1.0) << x;
                ++n;
            }
        EXPECT_GE(n, 1) << x;
    }
    // A polygon wholly beyond the band around the layer draws nothing; one around it fills it.
    WasserEbeneLeeren();
    Punkte({{-1e12, -1e12}, {1e12, -1e12}, {1e12, 1e12}, {-1e12, 1e12}, {-1e12, 0}});
    WasserFlaecheZeichnen(5, quNiedrig, 2, false, false, 0, 0, 0, 0, 1);
    EXPECT_EQ(Anzahl(*WasserEbene, 0), 1000 * 1000);
    WasserEbeneLeeren();
    Punkte({{5e9, 5e9}, {6e9, 5e9}, {6e9, 6e9}, {5e9, 6e9}, {5e9, 5.5e9}});
    WasserFlaecheZeichnen(5, quNiedrig, 2, false, false, 0, 0, 0, 0, 1);
    EXPECT_EQ(AnzahlAnders(*WasserEbene, Rgb(255, 255, 255)), 0);
}

TEST_F(Wasser, BlendByCoverageOutlineAndSea) {
    const TFarbanteile blau{0, 0, 255};
    // Factor 1: every layer pixel that is not white takes the colour outright.
    Karte(10, 10, TGeoRechteck{-180, 180, -90, 90});
    UeberabtastungSetzen(quMittel, true, 8);
    ASSERT_TRUE(WasserEbeneAnlegen(Bild(Rgb(10, 20, 30)), TPixelRechteck{2, 4, 2, 4}, false, false));
    WasserEbeneLeeren();
    WasserEbene->SetPixel(0, 0, Rgb(200, 200, 200));
    WasserEbeneEinsetzen(*bild_, paPlateCarree, blau, true, quMittel);
    EXPECT_EQ(Farbe(*bild_, 2, 2), Rgb(0, 0, 255));
    EXPECT_EQ(Farbe(*bild_, 3, 2), Rgb(10, 20, 30));
    // A colour of a damaged record is limited to the channels' range.
    WasserEbeneEinsetzen(*bild_, paPlateCarree, TFarbanteile{300, -5, 128}, true, quMittel);
    EXPECT_EQ(Farbe(*bild_, 2, 2), Rgb(255, 0, 128));
    WasserEbeneFreigeben();

    // Oversampled: the grey level is the coverage; new = Round(o t + (1 - t) Farbe), t = grey / 255.
    Karte(10, 10, TGeoRechteck{-180, 180, -90, 90}, paPlateCarree, quHoch);
    UeberabtastungSetzen(quHoch, true, 8);
    ASSERT_TRUE(WasserEbeneAnlegen(Bild(Rgb(100, 100, 100)), TPixelRechteck{2, 4, 2, 4}, false, false));
    WasserEbeneLeeren();
    WasserEbene->SetPixel(0, 0, Rgb(51, 51, 51)); // t = 0.2
    WasserEbeneEinsetzen(*bild_, paPlateCarree, blau, false, quHoch);
    EXPECT_EQ(Farbe(*bild_, 2, 2), Rgb(20, 20, 224)); // 100 * 0.2 = 20; 100 * 0.2 + 0.8 * 255 = 224
    // With the sea test a pixel that shows the sea keeps its colour.
    ArbeitsEinstellungen.WasserQuelle = wfEinfarbig;
    ArbeitsEinstellungen.WasserFarbe = TFarbanteile{100, 100, 110};
    ArbeitsEinstellungen.LandQuelle = lfEinfarbig;
    ArbeitsEinstellungen.LandFarbe = TFarbanteile{0, 200, 0};
    bild_->Fill(Rgb(100, 100, 100));
    WasserEbeneEinsetzen(*bild_, paPlateCarree, blau, true, quHoch);
    EXPECT_EQ(Farbe(*bild_, 2, 2), Rgb(100, 100, 100));
    // ... unless a land colour could be taken for the sea: then the test is off.
    ArbeitsEinstellungen.LandFarbe = TFarbanteile{100, 105, 100};
    WasserEbeneEinsetzen(*bild_, paPlateCarree, blau, true, quHoch);
    EXPECT_EQ(Farbe(*bild_, 2, 2), Rgb(20, 20, 224));
    WasserEbeneFreigeben();
}

TEST_F(Wasser, MapOutlineEdgeIsLeftAlone) {
    // Row 3 of a Winkel map crosses the outline: coverage 0.5 at column 3, 1 from column 4, 0 from 8.
    Karte(10, 10, TGeoRechteck{-180, 180, -90, 90}, paWinkel, quMittel);
    for (int x = 0; x < 10; ++x)
        RandDeckungMerken(x, 3, paWinkel, x < 3 ? 0.0 : x == 3 ? 0.5 : x < 8 ? 1.0 : 0.0);
    UeberabtastungSetzen(quMittel, false, 8);
    ASSERT_TRUE(WasserEbeneAnlegen(Bild(), TPixelRechteck{0, 9, 2, 4}, false, false));
    WasserEbeneLeeren();
    FillRectRGB(WasserEbene->Canvas(), 0, 1, 10, 1, TFarbanteile{0, 0, 0}); // the layer's row of map row 3
    WasserEbeneEinsetzen(*bild_, paWinkel, TFarbanteile{0, 0, 255}, false, quMittel);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(Farbe(*bild_, x, 3), (x >= 4 && x < 8) ? Rgb(0, 0, 255) : 0) << x;
    WasserEbeneFreigeben();
}

} // namespace
