// Maps computed from a generated data folder, compared with pixels worked out by hand.
#include "KartenTestHilfen.h"
#include "compute/Berechnung.h"
#include "compute/Puffer.h"
#include "compute/RandMaske.h"
#include "model/Hilfen.h"
#include "platform/Arith.h"
#include "platform/PGImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The earth in four quadrants: north-west land at 125 m, north-east sea 100 m deep, south-west land
// at 1500 m, south-east sea 3000 m deep. Between 50 and 40 degrees north the grid's shade is 30.
TTopoZelle Quadranten(int r, int c) {
    const bool nord = r <= 675, west = c <= 1350;
    const int16_t h = nord ? (west ? 125 : -100) : (west ? 1500 : -3000);
    return TTopoZelle{h, int16_t(r >= 300 && r <= 375 ? 30 : 0)};
}

TTopoZelle QuadrantenFlach(int r, int c) {
    return TTopoZelle{Quadranten(r, c).Hoehe, 0};
}

const int32_t NW = Rgb(0, 255, 0), NWschattiert = Rgb(30, 255, 30), NO = Rgb(64, 192, 255),
              NOschattiert = Rgb(102, 245, 255), SW = Rgb(192, 160, 128), SO = Rgb(0, 0, 255);

struct TKarteTest : TBerechnungsTest {
    TPGImage ziel;
    const TPixelGraphic& Bild() const { return ziel.Picture(); }
};

TEST_F(TKarteTest, PlateCarreeFromTheGridShades) {
    TKartenDaten daten(Quadranten);
    KarteEinstellen(40, 20, {-180, 180, -90, 90}, paPlateCarree, quNiedrig);
    KarteRechnen(ziel);
    ASSERT_EQ(Bild().Width(), 40);
    ASSERT_EQ(Bild().Height(), 20);
    // Pixel centres 9 degrees apart: column x lies in grid column Trunc(67.5 (x + 0.5)) + 1, row y in
    // grid row Trunc(67.5 (y + 0.5)) + 1; rows 4 and 5 fall into the shaded band.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool schatten = y == 4 || y == 5;
            const int32_t soll =
                y < 10 ? (x < 20 ? (schatten ? NWschattiert : NW) : (schatten ? NOschattiert : NO))
                       : (x < 20 ? SW : SO);
            ASSERT_EQ(Bild().Pixel(x, y), soll) << x << " " << y;
        }
    EXPECT_EQ(double(GezeichneterBereich.LonMin), -175.5);
    EXPECT_EQ(double(GezeichneterBereich.LonMax), 175.5);
    EXPECT_EQ(double(GezeichneterBereich.LatMin), -85.5);
    EXPECT_EQ(double(GezeichneterBereich.LatMax), 85.5);
    EXPECT_EQ(RandDeckung(3, 3), 1.0f); // no outline
    // 40 pixels wide: a report every 10000 div 40 rows, so only after row 0 (1 / 21 of the rows -1..20).
    EXPECT_EQ(Meldungen(), std::vector<std::string>{"(Terrain + shading) 4.762"});
}

// High quality with one pixel per grid cell or less: heights to the buffer, then the shading pass
// with the kernel over the buffered heights.
TEST_F(TKarteTest, PlateCarreeShadedFromTheBuffer) {
    TKartenDaten daten(Quadranten);
    KarteEinstellen(40, 20, {-180, 180, -90, 90}, paPlateCarree, quHoch);
    KarteRechnen(ziel);
    // Inside a quadrant every neighbour has the same height: no shade.
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 19; ++x) {
            ASSERT_EQ(Bild().Pixel(x, y), NW) << x << " " << y;
            ASSERT_EQ(Bild().Pixel(x + 20, y), NO) << x << " " << y;
            ASSERT_EQ(Bild().Pixel(x, y + 10), SW) << x << " " << y;
        }
    // Beside the sea to the east: Sx = 3 * -100 - 3 * 125 with 9-degree pixels, A = 67.5^(1/4):
    // Round(0.005 * 7.5 * -225 / A) = -3, for land Round(-3 / 3 * 9 / 3) = -3.
    const double A = std::sqrt(std::sqrt(7.5 * 9.0));
    ASSERT_EQ(Round(0.005 * 7.5 * (-675.0 / 3.0) / A), -3);
    for (int y = 1; y < 9; ++y)
        EXPECT_EQ(Bild().Pixel(19, y), Rgb(0, 252, 0)) << y;
    EXPECT_EQ(Meldungen(), (std::vector<std::string>{"(Terrain) 4.762", "(Shading) 0.000"}));
}

// Land coloured by the vegetation grid: the cell's own colour, at brightness 25 unchanged.
TEST_F(TKarteTest, VegetationColours) {
    TKartenDaten daten(QuadrantenFlach, [](int r, int c) {
        return TVegZelle{{uint8_t(r % 256), uint8_t(c % 256), 77}, {1, 2, 3}};
    });
    KarteEinstellen(40, 20, {-180, 180, -90, 90}, paPlateCarree, quNiedrig);
    AktuelleEinstellungen.LandQuelle = lfVegetation;
    KarteRechnen(ziel);
    for (int x : {0, 5, 19}) {
        const int zelle = int(67.5 * (x + 0.5)) + 1; // column and row of pixel (x, x)
        EXPECT_EQ(Bild().Pixel(x, x), Rgb(zelle % 256, zelle % 256, 77)) << x;
    }
    EXPECT_EQ(Bild().Pixel(25, 5), NO);
}

TEST_F(TKarteTest, OneRowHigh) {
    TKartenDaten daten(Quadranten);
    KarteEinstellen(40, 1, {-180, 180, -60, -50}, paPlateCarree, quHoch);
    KarteRechnen(ziel);
    ASSERT_EQ(Bild().Height(), 1);
    EXPECT_EQ(Bild().Pixel(5, 0), NW);
    // Its only shading row is the last one: 100 %.
    EXPECT_EQ(Meldungen().back(), "(Shading) 100.000");
}

// The orthographic hemisphere: pixels off the globe in the background colour, the rim blended with
// it by the pixel's coverage.
TEST_F(TKarteTest, OrthographicGlobe) {
    TKartenDaten daten(QuadrantenFlach);
    KarteEinstellen(40, 40, {-90, 90, -90, 90}, paAzimutalOrthographisch, quNiedrig);
    AktuelleEinstellungen.HGFarbe = TFarbanteile{0, 0, 0};
    KarteRechnen(ziel);
    ASSERT_EQ(Bild().Width(), 40);
    // The globe's disk has radius 90 about the centre; the coverage ramps over F = 1.2 * 4.5 at each
    // of the four distances of a pixel inside the outline.
    const double F = 1.2 * std::sqrt(4.5 * 4.5);
    int rand = 0, innen = 0, aussen = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const double px = -90 + 4.5 * (x + 0.5), py = -90 + 4.5 * (y + 0.5);
            const double xhi = SafeSqrt(8100 - py * py), h = SafeSqrt(8100 - px * px);
            const double d[4] = {px + xhi, xhi - px, py + h, h - py};
            double w = 1.0;
            for (double di : d)
                if (std::fabs(di) < F / 2) w = w * (di + F / 2) / F;
            for (double di : d)
                if (di < -F / 2) w = 0.0;
            // The inverse keeps the quadrant: west of the centre is west, north is north.
            TFarbanteile c;
            ColorToRGB(py < 0 ? (px < 0 ? NW : NO) : (px < 0 ? SW : SO), c);
            const int32_t soll = w >= 1 ? RGBToColor(c)
                                 : w <= 0
                                     ? 0
                                     : Rgb(int(Round(c.R * w)), int(Round(c.G * w)), int(Round(c.B * w)));
            ASSERT_EQ(Bild().Pixel(x, y), soll) << x << " " << y;
            if (w >= 1) ++innen;
            if (w <= 0) ++aussen;
            // The edge mask knows every pixel wholly on or off the globe.
            if (w > 0 && w < 1)
                ++rand;
            else
                EXPECT_EQ(RandDeckung(x, y), float(w)) << x << " " << y;
        }
    EXPECT_GT(rand, 50);
    EXPECT_GT(innen, 900);
    EXPECT_GT(aussen, 200);
}

// Pixels smaller than the grid: the tile pass over a tile substituted from the grid.
TEST_F(TKarteTest, TilePassOverOneTile) {
    TKartenDaten daten(Quadranten);
    // One tile in the middle of the north-east sea: 400 x 200 pixels over 10 by 5 degrees, s = 5.33
    // at medium quality.
    KarteEinstellen(400, 200, {50, 60, -45, -40}, paPlateCarree, quMittel);
    KarteRechnen(ziel);
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 400; x += 3)
            ASSERT_EQ(Bild().Pixel(x, y), NO) << x << " " << y;
    EXPECT_EQ(Meldungen().back(), "(Shading) 87.940"); // every 10000 div 400 rows, the last after row 175
    // The covered extent is relative to the centre, which moved to 60 degrees east; the border
    // pixels reach half a pixel beyond the extent.
    EXPECT_EQ(double(AktuelleEinstellungen.ZentrumLon), 60.0);
    EXPECT_NEAR(double(GezeichneterBereich.LonMin), -10.0125, 1e-9);
    EXPECT_NEAR(double(GezeichneterBereich.LonMax), 0.0125, 1e-9);

    // At high quality 30-second tiles, three smoothing passes and four samples per pixel.
    Meldungen().clear();
    KarteEinstellen(800, 400, {50, 60, -45, -40}, paPlateCarree, quHoch);
    KarteRechnen(ziel);
    for (int y = 0; y < 400; y += 11)
        for (int x = 0; x < 800; x += 13)
            ASSERT_EQ(Bild().Pixel(x, y), NO) << x << " " << y;
    EXPECT_NE(std::find(Meldungen().begin(), Meldungen().end(), "(Smoothing) 100.000"), Meldungen().end());
}

// A map whose left edge lies on a tile boundary: the tile beyond that edge only touches the map and
// covers no pixel column. Between the two rows of tiles (relative latitude 0, at row 201.5 of 403)
// the rounded pixel rectangles leave row 201 empty, which the second row of tiles must close although
// the touching tile came first in it.
TEST_F(TKarteTest, TilePassClosesTheRowGapBehindATouchingTile) {
    TKartenDaten daten(Quadranten);
    KarteEinstellen(800, 403, {50, 70, -45, -35}, paPlateCarree, quMittel);
    KarteRechnen(ziel);
    ASSERT_EQ(double(AktuelleEinstellungen.Ausschnitt.LonMin), -10.0);
    ASSERT_EQ(double(AktuelleEinstellungen.Ausschnitt.LatMin), -25.0);
    for (int y = 195; y <= 207; ++y)
        for (int x = 0; x < 800; x += 7)
            ASSERT_EQ(Bild().Pixel(x, y), NO) << x << " " << y;
}

} // namespace
