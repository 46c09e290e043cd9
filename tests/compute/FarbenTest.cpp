#include "compute/Farben.h"
#include "KartenTestHilfen.h"
#include "compute/Puffer.h"
#include "geodata/Hoehencode.h"
#include "model/Hilfen.h"
#include "platform/PixelGraphic.h"

#include <gtest/gtest.h>

namespace {

struct TFarbenTest : TBerechnungsTest {
    void SetUp() override {
        TBerechnungsTest::SetUp();
        KarteEinstellen(40, 20, {-180, 180, -90, 90}, paPlateCarree, quNiedrig);
        ArbeitsEinstellungen = AktuelleEinstellungen;
    }
};

const TVegZelle KeineZelle{};

TEST_F(TFarbenTest, HeightAndDepthBandsOfTheDefaults) {
    struct Fall {
        int16_t code;
        int32_t farbe;
    };
    const Fall land[] = {
        {125, Rgb(0, 255, 0)},    // the middle of band 2
        {0, Rgb(0, 242, 0)},      // lower half of band 2, t = 0.2 toward band 1
        {-1000, Rgb(0, 142, 0)},  // beyond band 1: t = 1.8
        {8000, Rgb(88, 0, 0)},    // above band 6, the last active one: t = 3.25 from band 5
        {-15100, Rgb(0, 232, 0)}, // a depression 100 m below sea level: t = 0.64 from band 1 to 2
        {1500, Rgb(192, 160, 128)}, {3500, Rgb(160, 96, 64)},
    };
    for (const Fall& f : land)
        EXPECT_EQ(LandHoehenFarbe(f.code), f.farbe) << f.code;
    const Fall see[] = {
        {-100, Rgb(64, 192, 255)},  // the middle of band 1
        {0, Rgb(70, 198, 255)},     // above band 1's middle: t = 1.2 from band 2
        {-3000, Rgb(0, 0, 255)},    // the middle of band 3
        {-7500, Rgb(196, 128, 255)} // the middle of band 4, the last active one
    };
    for (const Fall& f : see)
        EXPECT_EQ(WasserTiefenFarbe(f.code), f.farbe) << f.code;
}

TEST_F(TFarbenTest, BandSearchStaysWithinTheTenBands) {
    THoehenStufen& s = ArbeitsEinstellungen.LandStufen;
    for (int i = 1; i <= 10; ++i) {
        s[i].Aktiv = 1;
        s[i].Von = (i - 1) * 100.0;
        s[i].Bis = i * 100.0;
        s[i].Farbe = TFarbanteile{i * 20, 0, 0};
    }
    // Above band 10: extrapolated from the middles of bands 9 and 10 (850, 950), not from a band 11.
    EXPECT_EQ(LandHoehenFarbe(1050), Rgb(220, 0, 0));
    EXPECT_EQ(LandHoehenFarbe(950), Rgb(200, 0, 0));

    // One band: its colour for every height, on both sides of its middle.
    s[2].Aktiv = 0;
    EXPECT_EQ(LandHoehenFarbe(-500), Rgb(20, 0, 0));
    EXPECT_EQ(LandHoehenFarbe(5000), Rgb(20, 0, 0));
}

TEST_F(TFarbenTest, CoastBlendAndSources) {
    TKartenEinstellungen& e = ArbeitsEinstellungen;
    // Half land: the even mix of the land colour at 0 m (0, 242, 0) and the sea colour at 0 m.
    EXPECT_EQ(HoehenFarbe(15000, KeineZelle), Rgb(35, 220, 128));
    EXPECT_EQ(HoehenFarbe(20000, KeineZelle), Rgb(0, 242, 0));
    EXPECT_EQ(HoehenFarbe(10000, KeineZelle), Rgb(70, 198, 255));

    const TVegZelle zelle{{10, 100, 250}, {200, 30, 5}};
    e.LandQuelle = lfVegetation;
    e.LandHelligkeit = 35;
    EXPECT_EQ(HoehenFarbe(500, zelle), Rgb(20, 110, 255));
    e.LandQuelle = lfSatellit;
    EXPECT_EQ(HoehenFarbe(500, zelle), Rgb(210, 40, 15));
    e.LandQuelle = lfEinfarbig;
    e.LandFarbe = TFarbanteile{1, 2, 3};
    EXPECT_EQ(HoehenFarbe(500, zelle), Rgb(1, 2, 3));
    e.WasserQuelle = wfSatellit;
    e.WasserHelligkeit = 0;
    EXPECT_EQ(HoehenFarbe(-500, zelle), Rgb(175, 5, 0));
    e.WasserQuelle = wfEinfarbig;
    EXPECT_EQ(HoehenFarbe(-500, zelle), Rgb(70, 198, 255));
    EXPECT_EQ(FarbeAufhellen().B, 62);
}

TEST_F(TFarbenTest, Shading) {
    struct Fall {
        int32_t farbe, delta, ergebnis;
    };
    const Fall faelle[] = {
        {Rgb(200, 100, 0), 100, Rgb(255, 195, 45)}, // lifted past white by 45
        {Rgb(200, 100, 0), -100, Rgb(100, 50, 0)},  // scaled down in proportion
        {Rgb(0, 0, 0), -20, Rgb(0, 0, 0)},
        {Rgb(0, 0, 0), 30, Rgb(30, 30, 30)},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(FarbeSchattieren(f.farbe, f.delta), f.ergebnis);

    // Land takes the square of the strength (Round(30 / 3 * 3 * 3 / 3) = 30), the sea its plain value.
    TPixelGraphic bild(40, 20);
    EXPECT_EQ(PixelFarbe(125, 30, KeineZelle, 1.0, bild, 0, 0), Rgb(30, 255, 30));
    EXPECT_EQ(PixelFarbe(-100, 30, KeineZelle, 1.0, bild, 0, 0), Rgb(102, 245, 255));
    ArbeitsEinstellungen.LandSchattierung = ssSehrHoch; // Round(30 / 3 * 25 / 3) = 83
    EXPECT_EQ(PixelFarbe(125, 30, KeineZelle, 1.0, bild, 0, 0), FarbeSchattieren(Rgb(0, 255, 0), 83));
    ArbeitsEinstellungen.LandSchattierung = ssKeine;
    EXPECT_EQ(PixelFarbe(125, 30, KeineZelle, 1.0, bild, 0, 0), Rgb(0, 255, 0));
}

TEST_F(TFarbenTest, OutlineBlendAndGlobeBrightness) {
    TKartenEinstellungen& e = ArbeitsEinstellungen;
    e.LandSchattierung = ssKeine;
    e.HGFarbe = TFarbanteile{0, 0, 100};
    TPixelGraphic bild(400, 200);
    // Plate carree ignores the coverage.
    EXPECT_EQ(PixelFarbe(125, 0, KeineZelle, 0.0, bild, 5, 5), Rgb(0, 255, 0));
    e.Projektion = paWinkel;
    EXPECT_EQ(PixelFarbe(125, 0, KeineZelle, 0.0, bild, 5, 5), Rgb(0, 0, 100));
    EXPECT_EQ(PixelFarbe(125, 0, KeineZelle, 0.5, bild, 5, 5), Rgb(0, 128, 50));
    EXPECT_EQ(PixelFarbe(125, 0, KeineZelle, 1.0, bild, 5, 5), Rgb(0, 255, 0));

    // The globe at high quality: 1.4 at the quarter point, 1.0 at (W + H) / 1.5 * 0.4 from it.
    EXPECT_EQ(GlobusHelligkeit(bild, 100, 50, 1.0, Rgb(100, 100, 100)), Rgb(140, 140, 140));
    EXPECT_EQ(GlobusHelligkeit(bild, 100 + 160, 50, 1.0, Rgb(100, 100, 100)), Rgb(100, 100, 100));
    EXPECT_EQ(GlobusHelligkeit(bild, 100, 50, 0.0, Rgb(100, 100, 100)), Rgb(100, 100, 100));
    e.Projektion = paAzimutalOrthographisch;
    e.Qualitaet = quHoch;
    EXPECT_EQ(PixelFarbe(-3000, 0, KeineZelle, 1.0, bild, 100, 50), Rgb(0, 0, 255));
    EXPECT_EQ(PixelFarbe(1500, 0, KeineZelle, 1.0, bild, 100, 50), Rgb(255, 224, 179));
}

// The colours prepared once per map are those of PixelFarbe, for every height code and shade value.
TEST_F(TFarbenTest, MapContextGivesThePixelColours) {
    TKartenEinstellungen& e = ArbeitsEinstellungen;
    const TVegZelle zelle{{10, 100, 250}, {200, 30, 5}};
    struct Variante {
        TLandFaerbung land;
        TWasserFaerbung see;
        TProjektionsArt projektion;
        TQualitaet qualitaet;
    };
    const Variante varianten[] = {{lfRelief, wfTiefe, paPlateCarree, quNiedrig},
                                  {lfVegetation, wfTiefe, paWinkel, quMittel},
                                  {lfRelief, wfSatellit, paAzimutalOrthographisch, quHoch},
                                  {lfEinfarbig, wfEinfarbig, paTimes, quHoch}};
    TPixelGraphic bild(300, 200);
    for (const Variante& v : varianten) {
        e.LandQuelle = v.land;
        e.WasserQuelle = v.see;
        e.Projektion = v.projektion;
        e.Qualitaet = v.qualitaet;
        e.HGFarbe = TFarbanteile{9, 8, 7};
        const TFarbKontext k(300, 200);
        for (int32_t code = -32768; code <= 32767; code += 7) {
            const int16_t h = int16_t(code);
            const int16_t schatten = int16_t((code / 7) % 300 - 150); // beyond +-128 as well
            const double w = ((code / 7) % 5) / 4.0;
            ASSERT_EQ(k.PixelFarbe(h, schatten, zelle, w, 37, 11),
                      PixelFarbe(h, schatten, zelle, w, bild, 37, 11))
                << code;
        }
    }
}

TEST_F(TFarbenTest, ShadingKernelOverTheHeightBuffer) {
    // A 3 x 3 picture over 0.4 x 0.4 degrees: P1 = P2 = 2/15, so both roots are 1.
    TKartenEinstellungen& e = ArbeitsEinstellungen;
    e.Breite = 3;
    e.Hoehe = 3;
    e.Ausschnitt = TGeoRechteck{0, 0.4, 0, 0.4};
    TPixelGraphic bild(3, 3);
    HoehenPufferAnlegen(bild);
    auto block = [](const int16_t(&n)[3][3]) { // n[dy + 1][dx + 1]
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                HoehenPufferSchreiben(1 + dx, 1 + dy, n[dy + 1][dx + 1]);
        return Schattieren(1, 1);
    };
    // East column 1000 m higher: Round(0.005 * 7.5 * 3000 / 3) = Round(37.5) = 38.
    EXPECT_EQ(block({{0, 0, 1000}, {0, 0, 1000}, {0, 0, 1000}}), 38);
    // South row higher, north-west lower: both terms.
    EXPECT_EQ(block({{-400, 0, 0}, {0, 0, 0}, {0, 0, 400}}), 20);
    // Coast codes count as 0 m, depressions by their height.
    EXPECT_EQ(block({{0, 0, 15000}, {0, 0, 15000}, {0, 0, 15000}}), 0);
    EXPECT_EQ(block({{-14000 - 15000, 0, 0}, {-14000 - 15000, 0, 0}, {-14000 - 15000, 0, 0}}), 128);
    EXPECT_EQ(block({{9000, 0, 0}, {9000, 0, 0}, {9000, 0, 0}}), -128);
    // The map context takes the roots once and gives the same values.
    const TFarbKontext k(3, 3);
    EXPECT_EQ(k.Schattieren(1, 1), Schattieren(1, 1));
    HoehenPufferFreigeben();
}

TEST_F(TFarbenTest, DefaultBandTables) {
    THoehenStufen s;
    for (THoehenStufe& st : s)
        st = THoehenStufe{1, {}, 7.0, 8.0, {1, 2, 3}};
    LandStufenVorgabe(s);
    EXPECT_EQ(AktiveStufen(s), 6);
    EXPECT_EQ(double(s[6].Bis), 5000.0);
    EXPECT_FALSE(s[7].Aktiv);
    EXPECT_EQ(double(s[7].Von), 7.0); // inactive bands keep their other fields
    WasserStufenVorgabe(s);
    EXPECT_EQ(AktiveStufen(s), 4);
    EXPECT_EQ(double(s[4].Bis), -10000.0);
    EXPECT_EQ(s[4].Farbe.R, 196);
}

} // namespace
