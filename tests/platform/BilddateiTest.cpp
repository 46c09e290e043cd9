#include "platform/Bilddatei.h"

#include "TestHilfen.h"

#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/resource.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelRgb(const TPixelGraphic& bild, int x, int y) {
    const uint8_t* p = bild.ScanLine(y) + 3 * x;
    return {p[2], p[1], p[0]};
}

void SetzeRgb(TPixelGraphic& bild, int x, int y, Rgb c) {
    uint8_t* p = bild.ScanLine(y) + 3 * x;
    p[0] = static_cast<uint8_t>(c.b);
    p[1] = static_cast<uint8_t>(c.g);
    p[2] = static_cast<uint8_t>(c.r);
}

// A picture of varied colours: gradients in red and green, a finer pattern in blue, and in the first
// row a few greys and black and white.
TPixelGraphic Testbild(int w = 37, int h = 23) {
    TPixelGraphic bild(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetzeRgb(bild, x, y, {x * 255 / (w - 1), y * 255 / (h - 1), (x * 37 + y * 91) % 256});
    SetzeRgb(bild, 0, 0, {127, 127, 127});
    SetzeRgb(bild, 1, 0, {128, 128, 128});
    SetzeRgb(bild, 2, 0, {0, 0, 0});
    SetzeRgb(bild, 3, 0, {255, 255, 255});
    return bild;
}

TPixelGraphic Rauschen(int w, int h) {
    TPixelGraphic bild(w, h);
    std::mt19937 zufall(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            bild.ScanLine(y)[x] = static_cast<uint8_t>(zufall());
    return bild;
}

// What a pixel becomes in a format: grey for PGM, itself otherwise (PBM is dithered, see below).
Rgb Erwartet(const Rgb& c, TBildDateiFormat format) {
    const int grau = BildGrauwert(c.r, c.g, c.b);
    if (format == bfPGM) return {grau, grau, grau};
    return c;
}

TPixelGraphic Einfarbig(int w, int h, Rgb c) {
    TPixelGraphic bild(w, h);
    bild.Fill(c.r | c.g << 8 | c.b << 16);
    return bild;
}

// The mean grey of a rectangle of a picture.
double MittelGrau(const TPixelGraphic& bild, int x0, int y0, int x1, int y1) {
    double summe = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = PixelRgb(bild, x, y);
            summe += BildGrauwert(c.r, c.g, c.b);
        }
    return summe / (double(x1 - x0) * (y1 - y0));
}

// Largest and mean absolute difference per sample between a picture and what it should become.
struct Abweichung {
    int max = 0;
    double mittel = 0;
};

template <typename Lesen>
Abweichung Vergleichen(const TPixelGraphic& original, TBildDateiFormat format, Lesen gelesen) {
    Abweichung a;
    int64_t summe = 0;
    for (int y = 0; y < original.Height(); ++y)
        for (int x = 0; x < original.Width(); ++x) {
            const Rgb e = Erwartet(PixelRgb(original, x, y), format);
            const Rgb g = gelesen(x, y);
            for (int d : {std::abs(e.r - g.r), std::abs(e.g - g.g), std::abs(e.b - g.b)}) {
                a.max = std::max(a.max, d);
                summe += d;
            }
        }
    a.mittel = double(summe) / (3.0 * original.Width() * original.Height());
    return a;
}

struct Format {
    const char* endung;
    TBildDateiFormat format;
    int toleranz;  // JPEG is lossy: the largest difference of a sample ...
    double mittel; // ... and the mean one (the blue pattern of the test picture is nearly noise)
};
const Format alleFormate[] = {{".bmp", bfBMP, 0, 0}, {".jpg", bfJPG, 40, 7}, {".pbm", bfPBM, 0, 0},
                              {".pgm", bfPGM, 0, 0}, {".png", bfPNG, 0, 0},  {".ppm", bfPPM, 0, 0},
                              {".tga", bfTGA, 0, 0}, {".tif", bfTIF, 0, 0}};

TEST(Bilddatei, FilterListAndExtensions) {
    const char* texte[] = {"BMP - Bitmap (*.bmp)",
                           "JPG - JPEG (JFIF compliant) (*.jpg)",
                           "PBM - Portable Bitmap (*.pbm)",
                           "PGM - Portable Graymap (*.pgm)",
                           "PNG - Portable Network Graphics (*.png)",
                           "PPM - Portable Pixelmap (*.ppm)",
                           "TGA - Truevision Targa (*.tga)",
                           "TIF - Tagged Image File Format (*.tif)",
                           "All files (*)",
                           "All picture files (*.bmp *.jpg *.pbm *.pgm *.png *.ppm *.tga *.tif)"};
    auto speichern = BildSpeicherFilterTexte();
    auto oeffnen = BildOeffnenFilterTexte();
    ASSERT_EQ(speichern.size(), 8u);
    ASSERT_EQ(oeffnen.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(oeffnen[i], texte[i]);
        if (i < 8) {
            EXPECT_EQ(speichern[i], texte[i]);
        }
    }
    EXPECT_STREQ(BildOeffnenFilter[BildOeffnenFilterStart - 1].Text, "All picture files");
    EXPECT_STREQ(BildOeffnenFilter[9].Muster, "*.bmp; *.jpg; *.pbm; *.pgm; *.png; *.ppm; *.tga; *.tif;");

    // The filter index of each format, both ways, without regard to case.
    for (const Format& f : alleFormate) {
        EXPECT_EQ(BildEndungAusFormat(f.format), f.endung);
        EXPECT_EQ(BildFormatAusEndung(f.endung), f.format);
        EXPECT_EQ(BildFormatAusEndung(f.endung + 1), f.format);
        EXPECT_EQ(BildFormatAusPfad(std::string("Maps/World") + f.endung), f.format);
        std::string gross = f.endung;
        for (char& c : gross)
            c = static_cast<char>(std::toupper(c));
        EXPECT_EQ(BildFormatAusEndung(gross), f.format) << gross;
    }
    EXPECT_EQ(BildFormatAusEndung(".JpEg"), bfJPG);
    EXPECT_EQ(BildFormatAusEndung(".Tiff"), bfTIF);
    for (const char* p : {"Karte", "Karte.gif", "Karte.", "Karte.bmp.gz", "Maps.png/Karte"})
        EXPECT_EQ(BildFormatAusPfad(p), bfUnbekannt) << p;
    EXPECT_EQ(BildEndungAusFormat(0), "");
    EXPECT_EQ(BildEndungAusFormat(9), "");

    EXPECT_EQ(BildEndungErgaenzen("/m/Karte", 5), "/m/Karte.png");
    EXPECT_EQ(BildEndungErgaenzen("/m/Karte.v2", 2), "/m/Karte.v2.jpg");
    EXPECT_EQ(BildEndungErgaenzen("/m/Karte.TIF", 1), "/m/Karte.TIF");
}

TEST(Bilddatei, EveryFormatRoundTrips) {
    TTempOrdner ordner;
    const TPixelGraphic original = Testbild();
    for (const Format& f : alleFormate) {
        SCOPED_TRACE(f.endung);
        const std::string pfad = ordner.Unter(std::string("Karte") + f.endung);
        BildSpeichern(original, pfad);
        TPixelGraphic gelesen;
        BildLaden(pfad, gelesen);
        ASSERT_EQ(gelesen.Width(), 37);
        ASSERT_EQ(gelesen.Height(), 23);
        // An independent decoder (Qt's) reads the same pixels.
        QImage qt(QString::fromStdString(pfad));
        ASSERT_FALSE(qt.isNull());
        ASSERT_EQ(qt.size(), QSize(37, 23));
        auto qtPixel = [&](int x, int y) {
            QRgb p = qt.pixel(x, y);
            return Rgb{qRed(p), qGreen(p), qBlue(p)};
        };
        if (f.format == bfPBM) {
            // Black and white only, the same for both decoders; the greys are the dithering test's.
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x) {
                    const Rgb c = PixelRgb(gelesen, x, y), q = qtPixel(x, y);
                    EXPECT_TRUE(c.r == c.g && c.g == c.b && (c.r == 0 || c.r == 255)) << x << "," << y;
                    EXPECT_EQ(q.r, c.r);
                }
        } else {
            Abweichung a =
                Vergleichen(original, f.format, [&](int x, int y) { return PixelRgb(gelesen, x, y); });
            EXPECT_LE(a.max, f.toleranz);
            EXPECT_LE(a.mittel, f.mittel);
            a = Vergleichen(original, f.format, qtPixel);
            EXPECT_LE(a.max, f.toleranz);
        }

        // The same bytes from memory give the same picture.
        std::vector<uint8_t> bytes = LeseAlles(pfad);
        TPixelGraphic ausSpeicher;
        BildAusSpeicherLaden(bytes.data(), bytes.size(), f.format, ausSpeicher);
        ASSERT_EQ(ausSpeicher.Height(), 23);
        for (int y = 0; y < 23; ++y)
            EXPECT_EQ(std::memcmp(ausSpeicher.ScanLine(y), gelesen.ScanLine(y), 3 * 37), 0);
    }
}

// One bit a pixel keeps the picture's greys as the share of white pixels around each place, not as
// a cut at half grey (which made the dark sea of a map one black area).
TEST(Bilddatei, PbmIsDitheredToTheGreysOfThePicture) {
    TTempOrdner ordner;
    const std::string pfad = ordner.Unter("Karte.pbm");
    // Even greys and colours: the mean of the dithered picture is the grey of the colour.
    const Rgb farben[] = {{0, 0, 0},       {20, 20, 20},    {64, 64, 64},    {100, 100, 100},
                          {127, 127, 127}, {128, 128, 128}, {200, 200, 200}, {250, 250, 250},
                          {255, 255, 255}, {0, 0, 128},     {30, 90, 170},   {170, 200, 120}};
    for (const Rgb& c : farben) {
        const int grau = BildGrauwert(c.r, c.g, c.b);
        SCOPED_TRACE(grau);
        BildSpeichern(Einfarbig(96, 64, c), pfad);
        TPixelGraphic gelesen;
        BildLaden(pfad, gelesen);
        ASSERT_EQ(gelesen.Width(), 96);
        EXPECT_NEAR(MittelGrau(gelesen, 0, 0, 96, 64), grau, 2.0);
        // ... in every part of it, not only on the whole.
        for (int y = 0; y < 64; y += 32)
            for (int x = 0; x < 96; x += 32)
                EXPECT_NEAR(MittelGrau(gelesen, x, y, x + 32, y + 32), grau, 8.0) << x << "," << y;
        // Black and white stay as they are, every other grey mixes both.
        int weiss = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x)
                weiss += gelesen.Pixel(x, y) == 0xffffff;
        const int soll = grau == 0 ? 0 : grau == 255 ? 96 * 64 : -1;
        if (soll >= 0) {
            EXPECT_EQ(weiss, soll);
        } else {
            EXPECT_TRUE(weiss > 0 && weiss < 96 * 64) << weiss;
        }
    }
    // A gradient from black to white: each band of columns as grey as the picture there.
    TPixelGraphic verlauf(256, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 256; ++x)
            SetzeRgb(verlauf, x, y, {x, x, x});
    BildSpeichern(verlauf, pfad);
    TPixelGraphic gelesen;
    BildLaden(pfad, gelesen);
    for (int x = 0; x < 256; x += 32)
        EXPECT_NEAR(MittelGrau(gelesen, x, 0, x + 32, 48), MittelGrau(verlauf, x, 0, x + 32, 48), 10.0) << x;
}

TEST(Bilddatei, FileLayouts) {
    TTempOrdner ordner;
    const TPixelGraphic bild = Testbild();
    auto schreiben = [&](const std::string& name) {
        BildSpeichern(bild, ordner.Unter(name));
        return LeseAlles(ordner.Unter(name));
    };
    auto u32 = [](const std::vector<uint8_t>& d, std::size_t i) {
        return uint32_t(d[i] | d[i + 1] << 8 | d[i + 2] << 16 | uint32_t(d[i + 3]) << 24);
    };
    // BMP: rows of 111 bytes padded to 112, bottom-up, 96 dpi.
    auto bmp = schreiben("a.BMP");
    ASSERT_EQ(bmp.size(), 54u + 112 * 23);
    EXPECT_EQ(u32(bmp, 2), bmp.size());
    EXPECT_EQ(u32(bmp, 10), 54u);
    EXPECT_EQ(u32(bmp, 14), 40u);
    EXPECT_EQ(u32(bmp, 22), 23u);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(u32(bmp, 38), 3780u);
    EXPECT_EQ(std::memcmp(&bmp[54], bild.ScanLine(22), 111), 0); // first row stored: the bottom one
    EXPECT_EQ(bmp[54 + 111], 0);
    // JPEG: JFIF at 96 dpi.
    auto jpg = schreiben("a.Jpg");
    EXPECT_EQ(std::string(jpg.begin() + 6, jpg.begin() + 11), std::string("JFIF\0", 5));
    EXPECT_EQ(jpg[13], 1);
    EXPECT_EQ(jpg[14] << 8 | jpg[15], 96);
    // PNG, TIFF (little-endian), PNM headers.
    auto png = schreiben("a.pNg");
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    auto tif = schreiben("a.TIFF");
    EXPECT_EQ(std::string(tif.begin(), tif.begin() + 4), std::string("II*\0", 4));
    auto ppm = schreiben("a.PPM");
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + 13), "P6\n37 23\n255\n");
    EXPECT_EQ(ppm.size(), 13u + 3 * 37 * 23);
    EXPECT_EQ(schreiben("a.pgm").size(), 13u + 37 * 23);
    auto pbm = schreiben("a.pbm");
    EXPECT_EQ(std::string(pbm.begin(), pbm.begin() + 9), "P4\n37 23\n");
    EXPECT_EQ(pbm.size(), 9u + 5 * 23);
    // TGA: type 2, 24 bits, origin lower left, bottom row first, then the TGA 2.0 footer.
    auto tga = schreiben("a.Tga");
    ASSERT_EQ(tga.size(), 18u + 111 * 23 + 26);
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(tga[12] | tga[13] << 8, 37);
    EXPECT_EQ(tga[16], 24);
    EXPECT_EQ(tga[17], 0);
    EXPECT_EQ(std::memcmp(&tga[18], bild.ScanLine(22), 111), 0);
    EXPECT_EQ(std::string(tga.end() - 18, tga.end()), std::string("TRUEVISION-XFILE.\0", 18));
}

// The chunks of a PNG file, each checked against its CRC, and the image data inflated by zlib (which
// checks the stream's Adler-32).
struct TPngInhalt {
    std::vector<std::string> Chunks;
    int Idat = 0;
    std::vector<uint8_t> Rohdaten;
};

TPngInhalt PngZerlegen(const std::vector<uint8_t>& d, std::size_t rohLaenge) {
    TPngInhalt r;
    std::vector<uint8_t> idat;
    auto u32 = [&](std::size_t i) {
        return uint32_t(d[i]) << 24 | d[i + 1] << 16 | d[i + 2] << 8 | d[i + 3];
    };
    std::size_t i = 8;
    while (i + 12 <= d.size()) {
        const uint32_t n = u32(i);
        if (i + 12 + n > d.size()) break;
        const std::string typ(d.begin() + long(i) + 4, d.begin() + long(i) + 8);
        EXPECT_EQ(uint32_t(crc32(0, &d[i + 4], n + 4)), u32(i + 8 + n)) << typ;
        r.Chunks.push_back(typ);
        if (typ == "IDAT") {
            ++r.Idat;
            idat.insert(idat.end(), d.begin() + long(i) + 8, d.begin() + long(i + 8 + n));
        }
        i += 12 + n;
    }
    EXPECT_EQ(i, d.size());
    r.Rohdaten.resize(rohLaenge + 1);
    uLongf laenge = uLongf(r.Rohdaten.size());
    EXPECT_EQ(uncompress(r.Rohdaten.data(), &laenge, idat.data(), uLong(idat.size())), Z_OK);
    r.Rohdaten.resize(laenge);
    return r;
}

// TIFF strips and the bands of PNG rows are compressed on several threads: the files are the same
// for any number of them, standard (Qt's decoders read them) and hold the picture exactly, also where
// a PNG band is a single row or its window reaches back over many rows.
TEST(Bilddatei, CompressedFormatsAreTheSameOnAnyNumberOfThreads) {
    TTempOrdner ordner;
    struct TFall {
        const char* Name;
        TPixelGraphic Bild;
    };
    TPixelGraphic gemischt = Testbild(700, 900);
    const TPixelGraphic rauschen = Rauschen(700, 300);
    for (int y = 0; y < 300; ++y)
        std::memcpy(gemischt.ScanLine(300 + y), rauschen.ScanLine(y), 3 * 700);
    const TFall faelle[] = {{"mixed", gemischt},
                            {"narrow", Testbild(5, 70000)},
                            {"wide", Testbild(200000, 3)},
                            {"one pixel", Testbild(2, 2)}};
    const int alteKerne = BildSchreibKerne;
    for (const TFall& f : faelle) {
        for (const char* endung : {".tif", ".png"}) {
            SCOPED_TRACE(std::string(f.Name) + endung);
            std::vector<uint8_t> erste;
            for (int kerne : {1, 7}) {
                BildSchreibKerne = kerne;
                const std::string pfad = ordner.Unter(std::string("Karte") + endung);
                BildSpeichern(f.Bild, pfad);
                std::vector<uint8_t> datei = LeseAlles(pfad);
                if (erste.empty()) {
                    erste = datei;
                } else {
                    EXPECT_TRUE(datei == erste) << kerne << " threads";
                }
            }
            BildSchreibKerne = alteKerne;
            const std::string pfad = ordner.Unter(std::string("Karte") + endung);
            TPixelGraphic gelesen;
            BildLaden(pfad, gelesen);
            ASSERT_EQ(gelesen.Width(), f.Bild.Width());
            ASSERT_EQ(gelesen.Height(), f.Bild.Height());
            QImage qt(QString::fromStdString(pfad));
            ASSERT_EQ(qt.size(), QSize(f.Bild.Width(), f.Bild.Height()));
            qt = qt.convertToFormat(QImage::Format_BGR888);
            int falsch = 0;
            for (int y = 0; y < f.Bild.Height(); ++y) {
                falsch += std::memcmp(gelesen.ScanLine(y), f.Bild.ScanLine(y),
                                      3 * std::size_t(f.Bild.Width())) != 0;
                falsch += std::memcmp(qt.constScanLine(y), f.Bild.ScanLine(y),
                                      3 * std::size_t(f.Bild.Width())) != 0;
            }
            EXPECT_EQ(falsch, 0);
            if (std::string(endung) == ".png") {
                const std::size_t roh = std::size_t(f.Bild.Height()) * (1 + 3 * std::size_t(f.Bild.Width()));
                const TPngInhalt png = PngZerlegen(erste, roh);
                EXPECT_EQ(png.Rohdaten.size(), roh);
                ASSERT_GE(png.Chunks.size(), 4u);
                EXPECT_EQ(png.Chunks.front(), "IHDR");
                EXPECT_EQ(png.Chunks.back(), "IEND");
                // The larger pictures take more than one band, each in a chunk of its own.
                EXPECT_EQ(png.Idat > 1, f.Bild.Width() * int64_t(f.Bild.Height()) > 100000) << png.Idat;
            }
        }
    }
}

TEST(Bilddatei, SizeLimitsOfTheFormats) {
    struct Fall {
        TBildDateiFormat format;
        int64_t breite, hoehe;
        bool passt;
    };
    const Fall faelle[] = {
        // BMP: 54 + row * height must stay within 4 GiB - 1; a row of 65536 pixels has 196608 bytes.
        {bfBMP, 65536, 21845, true},
        {bfBMP, 65536, 21846, false},
        {bfBMP, 50000, 50000, false},
        {bfBMP, 37000, 38000, true},
        {bfBMP, 1431655746, 1, true},
        {bfBMP, 1431655747, 1, false},
        {bfBMP, 0x80000000LL, 1, false},
        {bfJPG, 65500, 65500, true},
        {bfJPG, 65501, 10, false},
        {bfJPG, 10, 65501, false},
        {bfTGA, 65535, 65535, true},
        {bfTGA, 65536, 1, false},
        {bfPNG, 1000000, 1000000, true},
        {bfPNG, 1000001, 1, false},
        {bfTIF, 50000, 50000, true},
        {bfPPM, 50000, 50000, true},
        {bfPBM, 1, 1, true},
        {bfPGM, 0, 5, false},
        {bfPNG, 5, 0, false},
    };
    for (const Fall& f : faelle) {
        if (f.passt) {
            EXPECT_NO_THROW(BildGroessePruefen(f.format, f.breite, f.hoehe)) << f.format << " " << f.breite;
        } else {
            EXPECT_THROW(BildGroessePruefen(f.format, f.breite, f.hoehe), EBildFormatFehler)
                << f.format << " " << f.breite << " x " << f.hoehe;
        }
    }
    try {
        BildGroessePruefen(bfBMP, 50000, 50000);
    } catch (const EBildFormatFehler& e) {
        EXPECT_NE(std::string(e.what()).find("50000 x 50000"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("BMP"), std::string::npos) << e.what();
    }
}

// Every file in a folder with its content.
std::map<std::string, std::vector<uint8_t>> Inhalt(const std::string& ordner) {
    std::map<std::string, std::vector<uint8_t>> r;
    for (const auto& e : fs::directory_iterator(ordner))
        r[e.path().filename().string()] =
            fs::is_regular_file(e.path()) ? LeseAlles(e.path().string()) : std::vector<uint8_t>{};
    return r;
}

TEST(Bilddatei, RefusedSaveWritesNothing) {
    TTempOrdner ordner;
    const std::string alt = ordner.Schreiben("Karte.tga", std::string("alte Karte"));
    ordner.Schreiben("Karte.gif", std::string("alte Karte"));
    const auto vorher = Inhalt(ordner.Pfad());
    // Too wide for TGA: refused before the file is touched.
    EXPECT_THROW(BildSpeichern(TPixelGraphic(65536, 1), alt), EBildFormatFehler);
    // No format for the extension, or none at all.
    EXPECT_THROW(BildSpeichern(Testbild(), ordner.Unter("Karte.gif")), EBildFormatFehler);
    EXPECT_THROW(BildSpeichern(Testbild(), ordner.Unter("Karte")), EBildFormatFehler);
    // An empty picture.
    EXPECT_THROW(BildSpeichern(TPixelGraphic(), ordner.Unter("Karte.tga")), EBildFormatFehler);
    EXPECT_EQ(Inhalt(ordner.Pfad()), vorher);
}

TEST(Bilddatei, FailedWriteLeavesTheOldFile) {
    TTempOrdner ordner;
    const TPixelGraphic bild = Rauschen(700, 400); // several strips and bands, more than the limit
    const int alteKerne = BildSchreibKerne;
    for (const Format& f : alleFormate) {
        SCOPED_TRACE(f.endung);
        const std::string pfad = ordner.Schreiben(std::string("Karte") + f.endung, std::string("alte Karte"));
        const std::string probe = ordner.Unter(std::string("Probe") + f.endung);
        BildSpeichern(bild, probe);
        const rlim_t groesse = LeseAlles(probe).size();
        const auto vorher = Inhalt(ordner.Pfad());
        // The disk fills at once or half-way through, with one thread or several.
        for (rlim_t grenze : {rlim_t(4096), groesse / 2})
            for (int kerne : {1, 7}) {
                BildSchreibKerne = kerne;
                TDateigrenze begrenzt(grenze);
                EXPECT_THROW(BildSpeichern(bild, pfad), EInOutError)
                    << grenze << " bytes, " << kerne << " threads";
                EXPECT_EQ(Inhalt(ordner.Pfad()), vorher); // old file as it was, no temporary left
            }
        BildSchreibKerne = alteKerne;
        // Without the limit the same save succeeds and replaces the old file.
        BildSpeichern(bild, pfad);
        TPixelGraphic gelesen;
        BildLaden(pfad, gelesen);
        EXPECT_EQ(gelesen.Width(), 700);
    }
    // A folder in the target's place cannot be replaced.
    fs::create_directory(ordner.Unter("Ordner.png"));
    const auto vorher = Inhalt(ordner.Pfad());
    EXPECT_THROW(BildSpeichern(bild, ordner.Unter("Ordner.png")), EInOutError);
    EXPECT_EQ(Inhalt(ordner.Pfad()), vorher);
    // A missing folder.
    EXPECT_THROW(BildSpeichern(bild, ordner.Unter("fehlt/Karte.png")), EInOutError);
}

TEST(Bilddatei, LoadRefusesUnknownAndMissing) {
    TTempOrdner ordner;
    TPixelGraphic bild = Testbild(5, 5);
    ordner.Schreiben("a.gif", std::string("GIF89a"));
    EXPECT_THROW(BildLaden(ordner.Unter("a.gif"), bild), EBildFormatFehler);
    EXPECT_THROW(BildLaden(ordner.Unter("fehlt.png"), bild), EInOutError);
    EXPECT_EQ(bild.Width(), 5); // unchanged
}

} // namespace
