// Drawing at a multiple of the map's resolution: the tent weights, the reduction of 8 x 8 blocks and
// of plain blocks, enlargement and reduction as inverses, and the part copies.
#include "smooth/Ueberabtastung.h"

#include "platform/Fehler.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// A picture whose three bytes of each pixel are set by the function.
TPixelGraphic Bild(int w, int h, const std::function<uint8_t(int, int)>& wert) {
    TPixelGraphic b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                b.ScanLine(y)[3 * x + k] = wert(x, y);
    return b;
}

int Reduziert(const TPixelGraphic& fein, int f) {
    TPixelGraphic ziel(1, 1);
    ReduceBitmap(fein, ziel, 1, 1, f);
    EXPECT_EQ(ziel.ScanLine(0)[0], ziel.ScanLine(0)[1]);
    EXPECT_EQ(ziel.ScanLine(0)[0], ziel.ScanLine(0)[2]);
    return ziel.ScanLine(0)[0];
}
} // namespace

TEST(Ueberabtastung, ZeltGewichte) {
    const double ersteZeile[8] = {0.25, 0.5, 0.75, 1.0, 1.0, 0.75, 0.5, 0.25};
    double summe = 0;
    for (int i = 1; i <= 8; ++i) {
        EXPECT_DOUBLE_EQ(SampleWeight(8, i, 1), ersteZeile[i - 1]);
        for (int j = 1; j <= 8; ++j)
            summe += SampleWeight(8, i, j);
    }
    EXPECT_DOUBLE_EQ(summe, 64.0);
    EXPECT_DOUBLE_EQ(SampleWeight(8, 4, 5), 1.75);
    EXPECT_DOUBLE_EQ(SampleWeight(8, 8, 8), 0.25);
    EXPECT_DOUBLE_EQ(SampleWeight(4, 1, 1), 1.0);
    EXPECT_DOUBLE_EQ(SampleWeight(2, 2, 1), 1.0);
}

TEST(Ueberabtastung, ReduktionEinesBlocks) {
    struct Fall {
        const char* name;
        int f;
        std::function<uint8_t(int, int)> wert;
        int erwartet;
    };
    const Fall faelle[] = {
        {"linke Haelfte", 8, [](int x, int) { return x < 4 ? 255 : 0; }, 127},
        {"Viertel oben links", 8, [](int x, int y) { return x < 4 && y < 4 ? 255 : 0; }, 63},
        {"eine Probe in der Mitte", 8, [](int x, int y) { return x == 3 && y == 4 ? 255 : 0; }, 6},
        {"eine Probe in der Ecke", 8, [](int x, int y) { return x == 7 && y == 0 ? 255 : 0; }, 1},
        {"eine Probe bei 4", 4, [](int x, int y) { return x == 1 && y == 2 ? 255 : 0; }, 15},
        {"zwei von vier bei 2", 2, [](int x, int) { return x == 0 ? 255 : 0; }, 127},
        {"Mittel bei 3", 3, [](int x, int y) { return uint8_t(10 * x + y); }, 11},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Reduziert(Bild(f.f, f.f, f.wert), f.f), f.erwartet) << f.name;
}

TEST(Ueberabtastung, GleichmaessigerBlockBehaeltSeinenWert) {
    for (int v = 0; v <= 255; ++v)
        for (int f : {2, 4, 8})
            EXPECT_EQ(Reduziert(Bild(f, f, [v](int, int) { return uint8_t(v); }), f), v) << v << " " << f;
}

TEST(Ueberabtastung, VergroessernUndVerkleinernHebenSichAuf) {
    const TPixelGraphic teil = Bild(5, 3, [](int x, int y) { return uint8_t(x * 50 + y * 17 + 3); });
    for (int f : {1, 2, 3, 4, 8, 16}) {
        TPixelGraphic fein(5 * f, 3 * f), zurueck(5, 3);
        EnlargeBitmap(teil, fein, 5, 3, f);
        EXPECT_EQ(fein.Pixel(2 * f + f - 1, f), teil.Pixel(2, 1)) << f;
        ReduceBitmap(fein, zurueck, 5, 3, f);
        EXPECT_EQ(zurueck.Image(), teil.Image()) << f;
    }
}

TEST(Ueberabtastung, TeilbildHolenUndEinsetzen) {
    TPixelGraphic karte = Bild(10, 8, [](int x, int y) { return uint8_t(x + 10 * y); });
    TPixelGraphic teil(3, 2);
    TeilbildHolen(karte, teil, 4, 5);
    EXPECT_EQ(teil.Pixel(0, 0), karte.Pixel(4, 5));
    EXPECT_EQ(teil.Pixel(2, 1), karte.Pixel(6, 6));
    teil.Fill(0x0000FF);
    TeilbildEinsetzen(teil, karte, 7, 6);
    EXPECT_EQ(karte.Pixel(7, 6), 0x0000FF);
    EXPECT_EQ(karte.Pixel(9, 7), 0x0000FF);
    EXPECT_NE(karte.Pixel(6, 6), 0x0000FF);
    // Parts reaching beyond the map copy only what lies on it.
    TeilbildEinsetzen(teil, karte, -2, -1);
    EXPECT_EQ(karte.Pixel(0, 0), 0x0000FF);
    EXPECT_NE(karte.Pixel(1, 1), 0x0000FF);
}

TEST(Ueberabtastung, ZuKleineBilderWerdenAbgewiesen) {
    TPixelGraphic klein(4, 4), fein(31, 32);
    EXPECT_THROW(EnlargeBitmap(klein, fein, 4, 4, 8), ERangeError);
    EXPECT_THROW(ReduceBitmap(fein, klein, 4, 4, 8), ERangeError);
    EXPECT_THROW(ReduceBitmap(fein, klein, 5, 1, 1), ERangeError);
    EXPECT_THROW(ReduceBitmap(fein, klein, 1, 1, 0), ERangeError);
}
