// The work picture: row strides of a device-independent bitmap, top-down rows in blue, green, red,
// the exchange with canvases, and the pictures without pixels.
#include "smooth/FastBMP.h"
#include "platform/Fehler.h"
#include "platform/PixelGraphic.h"

#include <gtest/gtest.h>

TEST(FastBMP, ZeilenWieEinGeraeteunabhaengigesBild) {
    struct Fall {
        int32_t breite, zeile, rand;
    };
    for (const Fall& f : {Fall{1, 4, 1}, Fall{2, 8, 2}, Fall{3, 12, 3}, Fall{4, 12, 0}, Fall{5, 16, 1},
                          Fall{7, 24, 3}, Fall{100, 300, 0}}) {
        TFastBMP b(f.breite, 3);
        EXPECT_EQ(b.RowSize, f.zeile) << f.breite;
        EXPECT_EQ(b.RowPadding, f.rand) << f.breite;
        EXPECT_EQ(b.RowSize % 4, 0) << f.breite;
        EXPECT_EQ(b.TotalSize, 3 * f.zeile);
    }
    TFastBMP b(5, 2);
    EXPECT_EQ(b.RowSize, 16);
    EXPECT_EQ(b.RowPadding, 1);
    EXPECT_EQ(b.TotalSize, 32);
    ASSERT_EQ(b.Rows.size(), 2u);
    EXPECT_EQ(b.Rows[1] - b.Rows[0], 16);
    EXPECT_EQ(b.Rows[0], b.Bits);
}

TEST(FastBMP, BytesUndCanvasSindDasselbeBild) {
    TFastBMP b(5, 2);
    TPixelGraphic ziel(5, 2);
    ziel.Fill(clWhite);
    // Fresh: black everywhere.
    BitBlt(ziel.Canvas(), 0, 0, 5, 2, b.DC(), 0, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(ziel.Pixel(x, y), clBlack);
    // Bytes blue, green, red: (0, 0, 255) at the start of row 0 is a red top-left pixel.
    b.Rows[0][2] = 255;
    b.Rows[1][3 * 4 + 0] = 255; // blue at the bottom-right
    BitBlt(ziel.Canvas(), 0, 0, 5, 2, b.DC(), 0, 0);
    EXPECT_EQ(ziel.Pixel(0, 0), clRed);
    EXPECT_EQ(ziel.Pixel(4, 1), 0xFF0000);
    EXPECT_EQ(ziel.Pixel(1, 0), clBlack);
    // And back: what the canvas draws lands in the bytes.
    ziel.SetPixel(3, 0, 0x123456);
    BitBlt(b.DC(), 0, 0, 5, 2, ziel.Canvas(), 0, 0);
    EXPECT_EQ(b.Rows[0][9], 0x12);
    EXPECT_EQ(b.Rows[0][10], 0x34);
    EXPECT_EQ(b.Rows[0][11], 0x56);
}

TEST(FastBMP, OhnePixelUndZuGross) {
    TFastBMP leer(0, 24);
    EXPECT_EQ(leer.TotalSize, 0);
    EXPECT_EQ(leer.Bits, nullptr);
    EXPECT_EQ(leer.Rows.size(), 24u);
    TPixelGraphic bild(4, 4);
    bild.Fill(clWhite);
    BitBlt(leer.DC(), 0, 0, 4, 4, bild.Canvas(), 0, 0);
    BitBlt(bild.Canvas(), 0, 0, 4, 4, leer.DC(), 0, 0);
    EXPECT_EQ(bild.Pixel(0, 0), clWhite);
    TFastBMP flach(7, 0);
    EXPECT_EQ(flach.Rows.size(), 0u);

    EXPECT_THROW(TFastBMP(-1, 2), ERangeError);
    EXPECT_THROW(TFastBMP(800000000, 1), EIntOverflow);
    EXPECT_THROW(TFastBMP(40000, 40000), EIntOverflow);
}
