// The picture readers: the variants of each format that other programs write, and their refusal of
// damaged, truncated and oversized files.
#include "platform/Bilddatei.h"

#include "TestHilfen.h"

#include <QBuffer>
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

void U16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void U32(Bytes& b, uint32_t v) {
    U16(b, v & 0xffff);
    U16(b, v >> 16);
}
void Anhaengen(Bytes& b, std::initializer_list<int> werte) {
    for (int v : werte)
        b.push_back(static_cast<uint8_t>(v));
}
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TPixelGraphic Lesen(const Bytes& b, TBildDateiFormat format, int64_t maxPixel = BildLesenMaxPixel) {
    TPixelGraphic bild;
    BildAusSpeicherLaden(b.data(), b.size(), format, bild, maxPixel);
    return bild;
}

// The rows of a picture as colour values R + G*256 + B*65536.
std::vector<std::vector<int32_t>> Zeilen(const TPixelGraphic& bild) {
    std::vector<std::vector<int32_t>> r(static_cast<std::size_t>(bild.Height()));
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x)
            r[static_cast<std::size_t>(y)].push_back(bild.Pixel(x, y));
    return r;
}

constexpr int32_t Rot = 0x0000ff, Gruen = 0x00ff00, Blau = 0xff0000, Schwarz = 0, Weiss = 0xffffff;

// A BMP file: the headers, a palette of colour values and the rows as stored.
Bytes Bmp(int32_t w, int32_t h, int bits, const std::vector<int32_t>& palette, const Bytes& daten,
          uint32_t kompression = 0, uint32_t kopf = 40) {
    Bytes b = Text("BM");
    const uint32_t anfang = 14 + kopf + 4 * static_cast<uint32_t>(palette.size());
    U32(b, anfang + static_cast<uint32_t>(daten.size()));
    U32(b, 0);
    U32(b, anfang);
    U32(b, kopf);
    U32(b, static_cast<uint32_t>(w));
    U32(b, static_cast<uint32_t>(h));
    U16(b, 1);
    U16(b, static_cast<uint32_t>(bits));
    U32(b, kompression);
    U32(b, static_cast<uint32_t>(daten.size()));
    U32(b, 2835);
    U32(b, 2835);
    U32(b, static_cast<uint32_t>(palette.size()));
    U32(b, 0);
    b.resize(14 + kopf, 0);
    for (int32_t c : palette)
        Anhaengen(b, {c >> 16 & 255, c >> 8 & 255, c & 255, 0});
    b.insert(b.end(), daten.begin(), daten.end());
    return b;
}

Bytes TgaKopf(int art, int w, int h, int bits, int beschreibung, int idLaenge = 0, int palette = 0) {
    Bytes b;
    Anhaengen(b, {idLaenge, palette ? 1 : 0, art});
    U16(b, 0);
    U16(b, static_cast<uint32_t>(palette));
    b.push_back(palette ? 24 : 0);
    U16(b, 0);
    U16(b, 0);
    U16(b, static_cast<uint32_t>(w));
    U16(b, static_cast<uint32_t>(h));
    Anhaengen(b, {bits, beschreibung});
    return b;
}

TEST(BilddateiLesen, BmpVariants) {
    // 8 bits, bottom-up, a palette of three; index 7 lies beyond it and gives black.
    auto bild = Lesen(Bmp(3, 2, 8, {Rot, Gruen, Blau}, {0, 1, 2, 0, 2, 1, 7, 0}), bfBMP);
    EXPECT_EQ(Zeilen(bild), (std::vector<std::vector<int32_t>>{{Blau, Gruen, Schwarz}, {Rot, Gruen, Blau}}));
    // 24 bits, top-down (negative height), rows of 6 bytes padded to 8.
    bild = Lesen(Bmp(2, -2, 24, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 1, 2, 3, 9, 9}), bfBMP);
    EXPECT_EQ(Zeilen(bild), (std::vector<std::vector<int32_t>>{{Rot, Gruen}, {Blau, 0x010203}}));
    // 32 bits, the fourth byte ignored; a 124-byte header.
    bild = Lesen(Bmp(2, 1, 32, {}, {0, 0, 255, 77, 255, 255, 255, 0}, 0, 124), bfBMP);
    EXPECT_EQ(Zeilen(bild), (std::vector<std::vector<int32_t>>{{Rot, Weiss}}));
    // 1 bit, 10 pixels: two bytes and two of padding, the first pixel in the top bit.
    bild = Lesen(Bmp(10, 1, 1, {Schwarz, Weiss}, {0xaa, 0x80, 0, 0}), bfBMP);
    EXPECT_EQ(Zeilen(bild), (std::vector<std::vector<int32_t>>{{Weiss, Schwarz, Weiss, Schwarz, Weiss,
                                                                Schwarz, Weiss, Schwarz, Weiss, Schwarz}}));
    // 4 bits with the full palette of 16 (size field 0).
    std::vector<int32_t> palette16(16, Schwarz);
    palette16[1] = Rot;
    palette16[2] = Gruen;
    palette16[3] = Blau;
    Bytes b = Bmp(3, 1, 4, palette16, {0x12, 0x30, 0, 0});
    std::memset(&b[46], 0, 4);
    EXPECT_EQ(Zeilen(Lesen(b, bfBMP)), (std::vector<std::vector<int32_t>>{{Rot, Gruen, Blau}}));
}

TEST(BilddateiLesen, PnmVariants) {
    // 16-bit grey, scaled to 8 bits.
    Bytes b = Text("P5\n3 1\n65535\n");
    Anhaengen(b, {0xff, 0xff, 0x80, 0x00, 0, 0});
    EXPECT_EQ(Zeilen(Lesen(b, bfPGM)), (std::vector<std::vector<int32_t>>{{Weiss, 0x808080, Schwarz}}));
    // Comments in the header; a maximum of 15 scales up.
    b = Text("P6\n# von Hand\n2 1 # Breite Hoehe\n15\n");
    Anhaengen(b, {15, 0, 0, 0, 15, 15});
    EXPECT_EQ(Zeilen(Lesen(b, bfPPM)), (std::vector<std::vector<int32_t>>{{Rot, 0xffff00}}));
    // Bilevel, 10 pixels a row in two bytes, 1 is black.
    b = Text("P4 10 2\n");
    Anhaengen(b, {0x80, 0x40, 0xff, 0xc0});
    auto z = Zeilen(Lesen(b, bfPBM));
    EXPECT_EQ(z[0][0], Schwarz);
    EXPECT_EQ(z[0][1], Weiss);
    EXPECT_EQ(z[0][9], Schwarz);
    EXPECT_EQ(z[0][8], Weiss);
    EXPECT_EQ(z[1], std::vector<int32_t>(10, Schwarz));
}

TEST(BilddateiLesen, TgaVariants) {
    // Run-length coded, origin top left, a run that carries on into the next row.
    Bytes b = TgaKopf(10, 4, 2, 24, 0x20);
    Anhaengen(b, {0x85, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0});
    EXPECT_EQ(Zeilen(Lesen(b, bfTGA)),
              (std::vector<std::vector<int32_t>>{{Rot, Rot, Rot, Rot}, {Rot, Rot, Gruen, Blau}}));
    // Grey, origin bottom right: the stored order runs right to left, bottom to top.
    b = TgaKopf(3, 3, 2, 8, 0x10);
    Anhaengen(b, {10, 20, 30, 40, 50, 60});
    EXPECT_EQ(Zeilen(Lesen(b, bfTGA)), (std::vector<std::vector<int32_t>>{{0x3c3c3c, 0x323232, 0x282828},
                                                                          {0x1e1e1e, 0x141414, 0x0a0a0a}}));
    // 32 bits with an image ID and a colour map that the reader skips.
    b = TgaKopf(2, 2, 1, 32, 0x28, 3, 2);
    Anhaengen(b, {'I', 'D', '!', 1, 2, 3, 4, 5, 6, 255, 0, 0, 128, 0, 0, 0, 0});
    EXPECT_EQ(Zeilen(Lesen(b, bfTGA)), (std::vector<std::vector<int32_t>>{{Blau, Schwarz}}));
}

Bytes QtSchreiben(const QImage& bild, const char* format, int qualitaet = -1) {
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(bild.save(&puffer, format, qualitaet)) << format;
    return Bytes(daten.begin(), daten.end());
}

// PNG, TIFF and JPEG files of other colour types, as Qt writes them.
TEST(BilddateiLesen, LibraryFormatsInOtherColourTypes) {
    QImage farbig(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            farbig.setPixel(x, y, qRgba(x * 40, y * 60, (x * y * 17) % 256, 255 - x * 30));
    QImage grau = farbig.convertToFormat(QImage::Format_Grayscale8);
    QImage palette = farbig.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
    QImage mono = grau.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    QImage tief = farbig.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_RGBX64);
    struct Fall {
        const char* name;
        QImage bild;
        const char* qtFormat;
        TBildDateiFormat format;
        int toleranz;
    };
    const Fall faelle[] = {
        {"PNG RGBA", farbig, "png", bfPNG, 0},
        {"PNG grey", grau, "png", bfPNG, 0},
        {"PNG palette", palette, "png", bfPNG, 0},
        {"PNG mono", mono, "png", bfPNG, 0},
        {"PNG 16 bit", tief, "png", bfPNG, 1},
        {"TIFF RGB", farbig.convertToFormat(QImage::Format_RGB32), "tiff", bfTIF, 0},
        {"TIFF grey", grau, "tiff", bfTIF, 0},
        {"TIFF palette", palette, "tiff", bfTIF, 0},
        {"TIFF mono", mono, "tiff", bfTIF, 0},
        {"JPEG grey", grau, "jpg", bfJPG, 8},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TPixelGraphic bild = Lesen(QtSchreiben(f.bild, f.qtFormat, f.format == bfJPG ? 95 : -1), f.format);
        ASSERT_EQ(bild.Width(), 7);
        ASSERT_EQ(bild.Height(), 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const QRgb q = f.bild.pixel(x, y);
                const int32_t p = bild.Pixel(x, y);
                EXPECT_NEAR(p & 255, qRed(q), f.toleranz) << x << "," << y;
                EXPECT_NEAR(p >> 8 & 255, qGreen(q), f.toleranz) << x << "," << y;
                EXPECT_NEAR(p >> 16 & 255, qBlue(q), f.toleranz) << x << "," << y;
            }
    }
}

// A small picture written by our own writers, as bytes.
Bytes Geschrieben(TBildDateiFormat format, int w = 37, int h = 23) {
    TTempOrdner ordner;
    TPixelGraphic bild(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.SetPixel(x, y, (x * 7) | (y * 11) << 8 | ((x ^ y) * 5) << 16);
    const std::string pfad = ordner.Unter("k" + BildEndungAusFormat(format));
    BildSpeichern(bild, pfad);
    return LeseAlles(pfad);
}

const TBildDateiFormat alle[] = {bfBMP, bfJPG, bfPBM, bfPGM, bfPNG, bfPPM, bfTGA, bfTIF};

TEST(BilddateiLesen, TruncatedFilesAreRefused) {
    for (TBildDateiFormat format : alle) {
        const Bytes voll = Geschrieben(format);
        // Only the pixel data count: the TGA footer may be missing.
        const std::size_t ende = voll.size() - (format == bfTGA ? 26 : 0);
        for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(10),
                              std::size_t(17), std::size_t(40), voll.size() / 2, ende - 1}) {
            Bytes teil(voll.begin(), voll.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(Lesen(teil, format), EUngueltigeDatei) << BildEndungAusFormat(format) << " " << n;
        }
        EXPECT_NO_THROW(Lesen(Bytes(voll.begin(), voll.begin() + static_cast<std::ptrdiff_t>(ende)), format));
    }
}

TEST(BilddateiLesen, OversizedPicturesAreRefused) {
    // The 37 x 23 = 851 pixels of the test picture against the limit.
    for (TBildDateiFormat format : alle) {
        const Bytes b = Geschrieben(format);
        EXPECT_THROW(Lesen(b, format, 850), EUngueltigeDatei) << BildEndungAusFormat(format);
        EXPECT_EQ(Lesen(b, format, 851).Width(), 37);
    }
    // Headers claiming 10000 x 10000 pixels (within the limit) over a few bytes of data fail at once,
    // before a picture is allocated; larger ones fail on the limit.
    Bytes bmp = Bmp(10000, 10000, 24, {}, Bytes(64, 0));
    EXPECT_THROW(Lesen(bmp, bfBMP), EUngueltigeDatei);
    Bytes ppm = Text("P6\n10000 10000\n255\n");
    ppm.resize(200, 7);
    EXPECT_THROW(Lesen(ppm, bfPPM), EUngueltigeDatei);
    Bytes tga = TgaKopf(2, 10000, 10000, 24, 0);
    tga.resize(200, 7);
    EXPECT_THROW(Lesen(tga, bfTGA), EUngueltigeDatei);
    Bytes tgaRle = TgaKopf(10, 10000, 10000, 24, 0);
    tgaRle.resize(200, 0xff);
    EXPECT_THROW(Lesen(tgaRle, bfTGA), EUngueltigeDatei);
    EXPECT_THROW(Lesen(Text("P5 2000000 1 255\n"), bfPGM), EUngueltigeDatei);
    EXPECT_THROW(Lesen(Bmp(20000, 20000, 8, {}, Bytes(64, 0)), bfBMP), EUngueltigeDatei);
}

TEST(BilddateiLesen, DamagedHeadersAreRefused) {
    auto bmpMit = [](std::size_t stelle, std::initializer_list<int> werte) {
        Bytes b = Bmp(2, 2, 24, {}, Bytes(16, 0));
        for (int v : werte)
            b[stelle++] = static_cast<uint8_t>(v);
        return b;
    };
    Bytes png = Geschrieben(bfPNG, 3, 3);
    Bytes pngCrc = png;
    pngCrc[29] ^= 1; // the checksum of IHDR
    Bytes pngSignatur = png;
    pngSignatur[0] = 0;
    Bytes tiff = Geschrieben(bfTIF, 3, 3);
    Bytes tiffVerweis = tiff;
    tiffVerweis[4] = 0xf0; // the first directory beyond the end
    tiffVerweis[7] = 0x70;
    Bytes tiffKennung = tiff;
    tiffKennung[2] = 44;
    Bytes jpeg = Geschrieben(bfJPG, 3, 3);
    Bytes jpegNurKopf(jpeg.begin(), jpeg.begin() + 2);
    Bytes jpegFremd = jpeg;
    jpegFremd[3] = 0xc3; // a lossless frame in place of the JFIF header
    struct Fall {
        const char* name;
        Bytes daten;
        TBildDateiFormat format;
    };
    const Fall faelle[] = {
        {"BMP signature", bmpMit(0, {'M', 'B'}), bfBMP},
        {"BMP 7 bits", bmpMit(28, {7}), bfBMP},
        {"BMP RLE", bmpMit(30, {1}), bfBMP},
        {"BMP bitfields", bmpMit(30, {3}), bfBMP},
        {"BMP core header", bmpMit(14, {12}), bfBMP},
        {"BMP negative width", bmpMit(18, {0xfe, 0xff, 0xff, 0xff}), bfBMP},
        {"BMP height minimum", bmpMit(22, {0, 0, 0, 0x80}), bfBMP},
        {"BMP zero width", bmpMit(18, {0, 0, 0, 0}), bfBMP},
        {"BMP data inside header", bmpMit(10, {20, 0, 0, 0}), bfBMP},
        {"BMP data beyond end", bmpMit(10, {0, 0, 0, 1}), bfBMP},
        {"BMP two planes", bmpMit(26, {2}), bfBMP},
        {"BMP palette too large", Bmp(1, 1, 1, {1, 2, 3}, Bytes(4, 0)), bfBMP},
        {"PNM ASCII", Text("P3\n1 1\n255\n0 0 0\n"), bfPPM},
        {"PNM no magic", Text("Q6\n1 1\n255\n\0\0\0"), bfPPM},
        {"PNM negative", Text("P6\n-3 5\n255\n"), bfPPM},
        {"PNM zero max", Text("P5\n1 1\n0\n\1"), bfPGM},
        {"PNM max too large", Text("P5\n1 1\n70000\n\1\1"), bfPGM},
        {"PNM huge number", Text("P6\n99999999999 1\n255\n"), bfPPM},
        {"PNM no separator", Text("P5\n1 1\n255x"), bfPGM},
        {"PNM endless comment", Text("P5\n# ..."), bfPGM},
        {"PNM zero height", Text("P4\n8 0\n"), bfPBM},
        {"TGA colour mapped", TgaKopf(1, 1, 1, 8, 0), bfTGA},
        {"TGA 16 bits", TgaKopf(2, 1, 1, 16, 0), bfTGA},
        {"TGA grey 24 bits", TgaKopf(3, 1, 1, 24, 0), bfTGA},
        {"TGA zero width", TgaKopf(2, 0, 1, 24, 0), bfTGA},
        {"TGA map type 2",
         [] {
             Bytes b = TgaKopf(2, 1, 1, 24, 0);
             b[1] = 2;
             b.resize(21);
             return b;
         }(),
         bfTGA},
        {"TGA colour map beyond end",
         [] {
             Bytes b = TgaKopf(2, 1, 1, 24, 0, 0, 60000);
             b.resize(30);
             return b;
         }(),
         bfTGA},
        {"PNG signature", pngSignatur, bfPNG},
        {"PNG header checksum", pngCrc, bfPNG},
        {"TIFF directory beyond end", tiffVerweis, bfTIF},
        {"TIFF identifier", tiffKennung, bfTIF},
        {"TIFF text", Text(std::string("II*\0 nothing of value here", 26)), bfTIF},
        {"JPEG only start", jpegNurKopf, bfJPG},
        {"JPEG unknown marker", jpegFremd, bfJPG},
        {"JPEG text", Text("not a picture"), bfJPG},
    };
    for (const Fall& f : faelle)
        EXPECT_THROW(Lesen(f.daten, f.format), EUngueltigeDatei) << f.name;
}

// Damaged copies of every format: random bytes changed, the end cut off. Each must be read or
// refused with EUngueltigeDatei, nothing else (a crash, an out-of-bounds read under the sanitizer,
// another exception).
TEST(BilddateiLesen, DamagedDataIsReadOrRefused) {
    std::mt19937 zufall(1234);
    for (TBildDateiFormat format : alle) {
        const Bytes voll = Geschrieben(format, 13, 9);
        int abgelehnt = 0;
        for (int versuch = 0; versuch < 300; ++versuch) {
            Bytes b = voll;
            const int aenderungen = 1 + static_cast<int>(zufall() % 4);
            for (int i = 0; i < aenderungen; ++i)
                b[zufall() % b.size()] = static_cast<uint8_t>(zufall());
            if (versuch % 3 == 0) b.resize(zufall() % b.size());
            try {
                TPixelGraphic bild = Lesen(b, format, 1'000'000);
                EXPECT_GE(bild.Width(), 1);
                EXPECT_GE(bild.Height(), 1);
            } catch (const EUngueltigeDatei&) {
                ++abgelehnt;
            }
        }
        EXPECT_GT(abgelehnt, 0) << BildEndungAusFormat(format);
    }
}

} // namespace
