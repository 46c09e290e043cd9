// Lakes, rivers and borders drawn from generated data folders onto tiny maps, checked against the
// pixels that the rules give by hand. A 40 x 20 world map in Plate carree has 9 degrees per pixel:
// longitude l lies at pixel x = (l + 180) / 9, latitude b at y = (b + 90) / 9.
#include "EbenenTestHilfen.h"
#include "compute/Puffer.h"
#include "geodata/Datendateien.h"
#include "layers/Grenzen.h"
#include "layers/PunktDateien.h"
#include "layers/WasserEbene.h"

#include <gtest/gtest.h>

namespace {

const int32_t Hintergrund = Rgb(0, 160, 0);
const int32_t SeeBlau = Rgb(0, 0, 255);
const int32_t FlussBlau = Rgb(0, 128, 255);
const int32_t GrenzRot = Rgb(255, 0, 0);

// A rectangle of longitudes and latitudes as an outline of five points.
TPunkte Rechteck(double lon1, double lon2, double lat1, double lat2) {
    return {{lon1, lat1}, {lon2, lat1}, {lon2, lat2}, {lon1, lat2}, {lon1, (lat1 + lat2) / 2}};
}

// The pixels of the colour inside the rectangle x1..x2 by y1..y2 (inclusive), and outside it.
void Flaeche(const TPixelGraphic& bild, int32_t farbe, int x1, int x2, int y1, int y2, int64_t& innen,
             int64_t& aussen) {
    innen = aussen = 0;
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x)
            if (bild.Pixel(x, y) == farbe) ((x >= x1 && x <= x2 && y >= y1 && y <= y2) ? innen : aussen)++;
}

class Gewaesser : public TEbenenTest {};

TEST_F(Gewaesser, LakeWithIslandOnAWorldMap) {
    // The lake from 90 W to 0 and 45 N to 0: pixels 10..20 by 5..10 (fill and one-pixel outline).
    See(12, Rechteck(-90, 0, -45, 0), 1000, 0, true);
    // Its island from 63 W to 27 W and 36 N to 18 N: pixels 13..17 by 6..8, cut out in white.
    See(30, Rechteck(-63, -27, -36, -18), 0, 12, false, 1000);
    ArbeitsEinstellungen.SeenSichtbar = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    Ansehen(bild, "See");
    int64_t innen, aussen;
    Flaeche(bild, SeeBlau, 10, 20, 5, 10, innen, aussen);
    EXPECT_EQ(innen, 11 * 6 - 5 * 3);
    EXPECT_EQ(aussen, 0);
    for (int x = 13; x <= 17; ++x)
        for (int y = 6; y <= 8; ++y)
            EXPECT_EQ(Farbe(bild, x, y), Hintergrund) << x << "," << y;
    EXPECT_EQ(FortschrittText, "(Lakes)");
}

TEST_F(Gewaesser, IslandsAndSmallLakesFollowTheirSizeTests) {
    // The island is too small for the map (0.03 * 540 * 0.08 = 1.296): the lake is whole.
    See(12, Rechteck(-90, 0, -45, 0), 1000, 0, true);
    See(30, Rechteck(-63, -27, -36, -18), 0, 12, false, 1.29);
    // A lake too small to be drawn, and an island record on its own: neither is drawn.
    See(13, Rechteck(90, 126, 18, 36), 1.29);
    See(14, Rechteck(90, 126, -36, -18), 1000, 99);
    ArbeitsEinstellungen.SeenSichtbar = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    int64_t innen, aussen;
    Flaeche(bild, SeeBlau, 10, 20, 5, 10, innen, aussen);
    EXPECT_EQ(innen, 11 * 6);
    EXPECT_EQ(aussen, 0);
}

TEST_F(Gewaesser, LakeBeyondTheDateLineIsDrawnAtBothEdges) {
    // Relative longitudes 170..190: drawn as read (pixels 38..39 of 40) and shifted by -360 (0..1).
    See(3, Rechteck(170, 190, -9, 9), 1000);
    ArbeitsEinstellungen.SeenSichtbar = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    Ansehen(bild, "Datumsgrenze");
    EXPECT_EQ(Farbe(bild, 39, 10), SeeBlau);
    EXPECT_EQ(Farbe(bild, 38, 10), SeeBlau);
    EXPECT_EQ(Farbe(bild, 0, 10), SeeBlau);
    EXPECT_EQ(Farbe(bild, 1, 10), SeeBlau);
    EXPECT_EQ(Farbe(bild, 2, 10), Hintergrund);
    EXPECT_EQ(Farbe(bild, 37, 10), Hintergrund);
}

TEST_F(Gewaesser, LakeNumberedZeroTakesNoOtherLakeForItsIsland) {
    // Islands are the records whose Eltern names the lake; a lake numbered 0 must not take every lake
    // of its own (Eltern 0) for an island, which would open a second layer inside the first.
    See(0, Rechteck(-90, 0, -45, 0), 1000, 0, true);
    See(5, Rechteck(90, 126, 18, 36), 1000);
    // An island of lake 8 with an island record that names itself as its lake: the chain of islands
    // inside islands ends.
    See(8, Rechteck(-171, -135, 18, 54), 1000, 0, true);
    See(9, Rechteck(-162, -144, 27, 45), 0, 8, true, 1000);
    See(9, Rechteck(-162, -144, 27, 45), 0, 9, true, 1000);
    ArbeitsEinstellungen.SeenSichtbar = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    int64_t innen, aussen;
    Flaeche(bild, SeeBlau, 10, 20, 5, 10, innen, aussen);
    EXPECT_EQ(innen, 11 * 6);
    Flaeche(bild, SeeBlau, 30, 34, 12, 14, innen, aussen);
    EXPECT_EQ(innen, 5 * 3);
    EXPECT_FALSE(EbeneAktiv);
}

TEST_F(Gewaesser, IslandsThatNameTheirOwnNumberTwiceEndQuickly) {
    // Island 9 of lake 7, and two damaged records numbered 9 that are islands of 9 themselves: every
    // level of islands would draw both again, doubling the drawings down the whole chain.
    See(7, Rechteck(-90, 0, -45, 0), 1000, 0, true);
    See(9, Rechteck(-63, -27, -36, -18), 0, 7, true, 1000);
    See(9, Rechteck(-63, -27, -36, -18), 0, 9, true, 1000);
    See(9, Rechteck(-63, -27, -36, -18), 0, 9, true, 1000);
    ArbeitsEinstellungen.SeenSichtbar = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    int64_t innen, aussen;
    Flaeche(bild, SeeBlau, 10, 20, 5, 10, innen, aussen);
    EXPECT_EQ(innen, 11 * 6 - 5 * 3);
    EXPECT_EQ(aussen, 0);
    EXPECT_FALSE(EbeneAktiv);
}

TEST_F(Gewaesser, RiverAreaIslandsByNumberEvenAtTheEndsOfTheRange) {
    // River areas 7 and INT32_MIN, each with an island record naming minus its number (for INT32_MIN
    // a number no river can have): only river 7 gets its island cut out.
    Fluss(7, Rechteck(-90, 0, -45, 0), 1000, true);
    See(30, Rechteck(-63, -27, -36, -18), 0, -7, false, 1000);
    Fluss(INT32_MIN, Rechteck(45, 135, 0, 45), 1000, true);
    See(31, Rechteck(72, 108, 9, 27), 0, INT32_MIN, false, 1000);
    ArbeitsEinstellungen.FlussSichtbar = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    Ansehen(bild, "FlussInseln");
    int64_t innen, aussen;
    Flaeche(bild, FlussBlau, 10, 20, 5, 10, innen, aussen);
    EXPECT_EQ(innen, 11 * 6 - 5 * 3);
    Flaeche(bild, FlussBlau, 25, 35, 10, 15, innen, aussen);
    EXPECT_EQ(innen, 11 * 6);
    EXPECT_EQ(Anzahl(bild, FlussBlau), 2 * 11 * 6 - 5 * 3);
    EXPECT_FALSE(EbeneAktiv);
}

TEST_F(Gewaesser, PolylinesAcrossTheDateLine) {
    // A border from 171 E to 189 E along the equator, on a map centred at 0: drawn as read (pixel 39;
    // 40 and 41 lie outside) and shifted by -360 (from pixel -1 to 1: pixel 0; a line leaves out its
    // last pixel).
    Grenze(17, {{171, 0.5}, {180, 0.5}, {189, 0.5}});
    ArbeitsEinstellungen.GrenzenSichtbar = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(Farbe(bild, 39, 10), GrenzRot);
    EXPECT_EQ(Farbe(bild, 0, 10), GrenzRot);
    EXPECT_EQ(Anzahl(bild, GrenzRot), 2);
    // A river from 171 W to 135 W on a map centred at 20 E lies at relative -191 .. -155, beyond
    // -180: as read pixels -1 .. 2, repeated 360 to the east at 169 .. 205, pixels 38 .. 42.
    Karte(40, 20, TGeoRechteck{-180, 180, -90, 90}, paPlateCarree, quNiedrig, 20, 0);
    ArbeitsEinstellungen.FlussSichtbar = true;
    Fluss(4, {{-171, 0.5}, {-135, 0.5}});
    TPixelGraphic& b2 = Bild(Hintergrund);
    EbenenTreiber(Thread(), b2);
    int64_t innen, aussen;
    Flaeche(b2, FlussBlau, 0, 1, 10, 10, innen, aussen);
    EXPECT_EQ(innen, 2);
    Flaeche(b2, FlussBlau, 38, 39, 10, 10, innen, aussen);
    EXPECT_EQ(innen, 2);
    EXPECT_EQ(aussen, 2);
}

TEST_F(Gewaesser, RiverLineOnePixelWide) {
    // Without increasing width the line is Round(f * 0.8) = 1 pixel: from pixel 10 to 29 of row 10.
    Fluss(4, {{-90, 0}, {0, 0}, {90, 0}});
    ArbeitsEinstellungen.FlussSichtbar = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    int64_t innen, aussen;
    Flaeche(bild, FlussBlau, 10, 29, 10, 10, innen, aussen);
    EXPECT_EQ(innen, 20);
    EXPECT_EQ(aussen, 0);
    EXPECT_EQ(FortschrittText, "(Small rivers)");
}

TEST_F(Gewaesser, SeriesDrawsItsMembersOnceWithGrowingWidth) {
    // A 200 x 100 world map: 1.8 degrees per pixel, width base 300. The series starts at length 1800:
    // Z = sqrt(1800 * 3 / 540) + 0.25 = 3.41, W = 2.0 * 3.41 * 0.3 = 2.05 (class 4), halved 1.02: a core
    // of one pixel and a grey line of two, both in the river colour at factor 1.
    Karte(200, 100, TGeoRechteck{-180, 180, -90, 90});
    ArbeitsEinstellungen.FlussSichtbar = true;
    ArbeitsEinstellungen.FlussZunahme = true;
    ArbeitsEinstellungen.FlussBreite = dsSehrHoch;
    const int32_t f = Fluss(5, {{-90, 0.9}, {90, 0.9}}, 10);
    FlussDaten[f].Halbiert = true;
    // A lake member, drawn in the lake colour although lakes are off.
    See(7, Rechteck(-36, 36, 36, 72), 1000);
    TSerieEintrag& s = SerieDaten[1];
    s.Mitglieder[1] = 5;
    s.Mitglieder[2] = 0;
    s.Mitglieder[3] = 77; // no river of this number: nothing drawn
    s.Mitglieder[4] = -7;
    s.EigenLaenge = 10;
    s.StartLaenge = 1800;
    s.Bereich = TGeoRechteck{-90, 90, 0, 72};
    // A series whose first member is -1 is empty, whatever it holds.
    SerieDaten[2].Mitglieder[1] = -1;
    SerieDaten[2].Mitglieder[2] = 5;
    SerieDaten[2].EigenLaenge = 1e6;
    SerieDaten[2].Bereich = s.Bereich;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    Ansehen(bild, "Serie");
    int fluss = 0;
    for (int y = 0; y < 100; ++y)
        if (Farbe(bild, 100, y) == FlussBlau) ++fluss;
    // Drawn again by the small-rivers layer it would be 2.05 wide: three pixels.
    EXPECT_EQ(fluss, 2);
    EXPECT_TRUE(FlussDaten[f].Gezeichnet);
    EXPECT_EQ(Farbe(bild, 100, 80), SeeBlau);
    EXPECT_TRUE(SeeDaten[SeeDaten.Erster].Gezeichnet);
}

TEST_F(Gewaesser, BordersOfFixedWidthCutAtTheirBox) {
    // A 100 x 50 world map (3.6 degrees per pixel): a border from pixel 20 to 80 along row 25.
    Karte(100, 50, TGeoRechteck{-180, 180, -90, 90});
    Grenze(17, {{-108, 0.9}, {0, 0.9}, {108, 0.9}});
    ArbeitsEinstellungen.GrenzenSichtbar = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    int64_t innen, aussen;
    Flaeche(bild, GrenzRot, 20, 79, 25, 25, innen, aussen);
    EXPECT_EQ(innen, 60);
    EXPECT_EQ(aussen, 0);
    // Width 10: the layer reaches one pixel beyond the line's extreme points, rows 24..26.
    ArbeitsEinstellungen.GrenzenBreite = 10;
    Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    Flaeche(bild, GrenzRot, 19, 81, 24, 26, innen, aussen);
    EXPECT_GT(innen, 60 * 3 - 6);
    EXPECT_EQ(aussen, 0);
    // A width from a damaged record is brought into 1..100.
    ArbeitsEinstellungen.GrenzenBreite = 2000000000;
    Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    Flaeche(bild, GrenzRot, 19, 81, 24, 26, innen, aussen);
    EXPECT_EQ(aussen, 0);
}

TEST_F(Gewaesser, SmoothBorderIsASoftLineOfAboutOnePixel) {
    Karte(100, 50, TGeoRechteck{-180, 180, -90, 90}, paPlateCarree, quHoch);
    Grenze(17, {{-108, 0.9}, {108, 0.9}});
    ArbeitsEinstellungen.GrenzenSichtbar = true;
    ArbeitsEinstellungen.GrenzenGlatt = true;
    TPixelGraphic& bild = Bild(Rgb(0, 0, 0));
    EbenenTreiber(Thread(), bild);
    Ansehen(bild, "GrenzeGlatt");
    double deckung = 0;
    int zeilen = 0;
    for (int y = 0; y < 50; ++y) {
        const int32_t c = Farbe(bild, 50, y);
        EXPECT_EQ(c & 0xFFFF00, 0); // only red
        if (c) ++zeilen;
        deckung += (c & 0xFF) / 255.0;
    }
    EXPECT_NEAR(deckung, 1.0, 0.1);
    EXPECT_LE(zeilen, 3);
}

TEST_F(Gewaesser, HandEditedPointFilesNeverStopTheMap) {
    // The same border with a damaged line, an empty line, a value far outside the earth and CR LF
    // line ends draws exactly as the clean one.
    Karte(100, 50, TGeoRechteck{-180, 180, -90, 90});
    ArbeitsEinstellungen.GrenzenSichtbar = true;
    Grenze(17, {{-108, 0.9}, {0, 0.9}, {108, 0.9}});
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    const TPixelGraphic sauber = bild;
    DateiText(GrenzDateiPfad(17), "-108;0.9\r\n12;xx\r\n\r\n0;1e999\r\n9999;0\r\n0;0.9\r\n108;0.9\r\n");
    Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(AnzahlAnders(bild, Hintergrund), AnzahlAnders(sauber, Hintergrund));
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(Farbe(bild, x, 25), Farbe(sauber, x, 25)) << x;
    // A file of nothing but garbage, a binary file and a missing file draw nothing and fail nothing.
    DateiText(GrenzDateiPfad(17), std::string("\0\xff\x01;;;\n\n\r", 8) + std::string(5000, 'x'));
    Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(AnzahlAnders(bild, Hintergrund), 0);
}

TEST_F(Gewaesser, EditingModeColoursAndNumbersEveryBorder) {
    Karte(200, 100, TGeoRechteck{-180, 180, -90, 90});
    ArbeitsEinstellungen.GrenzenSichtbar = true;
    Grenze(17, {{-108, 0.9}, {108, 0.9}});
    Grenze(18, {{-108, 45.9}, {108, 45.9}});
    FlussEditModus = true;
    TPixelGraphic& bild = Bild(Rgb(255, 255, 255));
    EbenenTreiber(Thread(), bild);
    FlussEditModus = false;
    Ansehen(bild, "EditModus");
    const int32_t a = Farbe(bild, 150, 50), b = Farbe(bild, 150, 75);
    EXPECT_NE(a, Rgb(255, 255, 255));
    EXPECT_NE(b, Rgb(255, 255, 255));
    EXPECT_NE(a, GrenzRot);
    EXPECT_NE(a, b);
    // The number is written at the first point (pixel 40, 50), above the line's start.
    int nummer = 0;
    for (int y = 50; y < 70; ++y)
        for (int x = 40; x < 60; ++x)
            if (Farbe(bild, x, y) == a) ++nummer;
    EXPECT_GT(nummer, 20);
}

TEST_F(Gewaesser, PreviewsDrawNoBorders) {
    ArbeitsEinstellungen.GrenzenSichtbar = true;
    Grenze(17, {{-108, 0.9}, {108, 0.9}});
    Vorschau = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(AnzahlAnders(bild, Hintergrund), 0);
    EXPECT_EQ(FortschrittText, "(Borders)");
}

TEST_F(Gewaesser, NoOverlayNoReport) {
    FortschrittText = "before";
    See(12, Rechteck(-90, 0, -45, 0), 1000);
    FlussDaten[FlussDaten.Erster].Gezeichnet = true;
    TPixelGraphic& bild = Bild(Hintergrund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(FortschrittText, "before");
    EXPECT_EQ(AnzahlAnders(bild, Hintergrund), 0);
    // With lakes on the drawn flags are cleared first.
    ArbeitsEinstellungen.SeenSichtbar = true;
    EbenenTreiber(Thread(), bild);
    EXPECT_FALSE(FlussDaten[FlussDaten.Erster].Gezeichnet);
}

} // namespace
