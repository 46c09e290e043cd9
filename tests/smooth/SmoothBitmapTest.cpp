// Smooth bitmaps: the coverage and colour of the samples, the blend, the four default town symbols,
// metafiles that cannot be rendered, and the smooth-bitmap file with a reader that refuses damaged
// files.
#include "smooth/SmoothBitmap.h"

#include "platform/EmfSchreiber.h"
#include "platform/Fehler.h"
#include "smooth/Symbole.h"

#include "GlattTestHilfen.h"
#include "TestHilfen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Emf;

namespace {
constexpr int32_t Rot = 0x0000FF;

TMetafile Laden(const std::vector<uint8_t>& d) {
    TMetafile m;
    m.LoadFromBytes(d);
    return m;
}

// A black disc without pen on an empty ground, 10 x 10.
std::vector<uint8_t> SchwarzeScheibe() {
    TEmfSchreiber s(10, 10);
    s.SelectObject(STOCK | NULL_PEN);
    s.SelectObject(STOCK | BLACK_BRUSH);
    s.Ellipse(0, 0, 10, 10);
    return s.Bytes();
}

void Setzen(TFastBMP& b, int x, int y, uint8_t r, uint8_t g, uint8_t bl) {
    uint8_t* p = b.Rows[std::size_t(y)] + 3 * x;
    p[0] = bl;
    p[1] = g;
    p[2] = r;
}

int Maske(const TSmoothBitmap& s, int x, int y) {
    return PixelBytes(*s.MaskBMP, x, y)[2];
}

int64_t MaskenSumme(const TSmoothBitmap& s) {
    int64_t summe = 0;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            summe += Maske(s, x, y);
    return summe;
}
} // namespace

TEST(SmoothBitmap, FaktorDerQualitaet) {
    const int faktoren[] = {1, 2, 4, 8, 16, 16, 16};
    for (int q = 0; q < 7; ++q)
        EXPECT_EQ(SmoothFaktor(uint8_t(q == 6 ? 255 : q)), faktoren[q]) << q;
}

TEST(SmoothBitmap, DeckungUndFarbeDerProben) {
    // One output pixel of 2 x 2 samples: a 2 x 2 picture drawn at half its size with the factor 2,
    // each sample a pixel of the picture or left undrawn.
    struct Probe {
        bool gezeichnet;
        uint8_t f[3]; // red, green, blue
    };
    const Probe hg{false, {}};
    const Probe grau{true, {10, 20, 30}};
    const Probe grau2{true, {11, 21, 31}};
    const Probe schwarz{true, {0, 0, 0}};
    const Probe rot{true, {255, 0, 0}};
    struct Fall {
        const char* name;
        Probe p[4];
        int maske;
        int farbe[3]; // -1: not written
    };
    const Fall faelle[] = {
        {"leer", {hg, hg, hg, hg}, 0, {-1, -1, -1}},
        {"zwei von vier", {grau, hg, grau, hg}, 127, {10, 20, 30}},
        {"eine von vier", {hg, hg, hg, grau}, 63, {10, 20, 30}},
        {"Mittel abgeschnitten", {grau, grau2, hg, hg}, 127, {10, 20, 30}},
        {"reines Schwarz deckt", {schwarz, hg, hg, hg}, 63, {0, 0, 0}},
        {"reines Rot deckt", {rot, rot, rot, rot}, 255, {255, 0, 0}},
    };
    for (const Fall& f : faelle) {
        TEmfSchreiber s(2, 2);
        for (uint32_t i = 0; i < 4; ++i) {
            const Probe& p = f.p[i];
            const uint32_t pixel[] = {i % 2, i / 2, uint32_t(p.f[0] | p.f[1] << 8 | p.f[2] << 16)};
            if (p.gezeichnet) s.Datensatz(EMR_SETPIXELV, pixel);
        }
        TFastBMP farbe(1, 1), maske(1, 1);
        Setzen(farbe, 0, 0, 7, 7, 7);
        RenderSmooth(farbe, maske, Laden(s.Bytes()), 1, 0.5, 0.5);
        const uint8_t* m = PixelBytes(maske, 0, 0);
        EXPECT_EQ(m[0], f.maske) << f.name;
        EXPECT_EQ(m[1], f.maske) << f.name;
        EXPECT_EQ(m[2], f.maske) << f.name;
        const uint8_t* c = PixelBytes(farbe, 0, 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(c[2 - k], f.farbe[k] < 0 ? 7 : f.farbe[k]) << f.name << " " << k;
    }
}

TEST(SmoothBitmap, MischungNachDeckung) {
    struct Fall {
        uint8_t d, c, a, erwartet;
    };
    // d (255 - a) div 255 + c a div 255, each quotient truncated on its own.
    for (const Fall& f :
         {Fall{200, 100, 0, 200}, Fall{200, 100, 255, 100}, Fall{200, 100, 128, 149}, Fall{255, 0, 1, 254},
          Fall{100, 0, 128, 49}, Fall{255, 255, 128, 255}, Fall{0, 255, 127, 127}}) {
        TFastBMP arbeit(1, 1), farbe(1, 1), maske(1, 1);
        Setzen(arbeit, 0, 0, f.d, f.d, f.d);
        Setzen(farbe, 0, 0, f.c, f.c, f.c);
        Setzen(maske, 0, 0, f.a, f.a, f.a);
        BlendCoverage(arbeit, farbe, maske, 1, 1);
        EXPECT_EQ(PixelBytes(arbeit, 0, 0)[1], f.erwartet) << int(f.d) << " " << int(f.c) << " " << int(f.a);
    }
}

TEST(SmoothBitmap, SchwarzeScheibeAufWeiss) {
    const TMetafile m = Laden(SchwarzeScheibe());
    for (uint8_t q : {uint8_t(0), uint8_t(2)}) {
        TSmoothBitmap s;
        s.GetStretchedMetaFile(m, 10, 10, q);
        ASSERT_EQ(s.Width, 10);
        ASSERT_EQ(s.Height, 10);
        TPixelGraphic bild(12, 12);
        bild.Fill(clWhite);
        s.Draw(bild.Canvas(), 1, 1);
        int grau = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool innen = x >= 1 && x < 11 && y >= 1 && y < 11;
                const int a = innen ? Maske(s, x - 1, y - 1) : 0;
                if (q == 0) {
                    EXPECT_TRUE(a == 0 || a == 255) << x << "," << y;
                }
                const int v = 255 * (255 - a) / 255;
                EXPECT_EQ(bild.Pixel(x, y), v | (v << 8) | (v << 16)) << x << "," << y;
                if (a > 0 && a < 255) ++grau;
            }
        EXPECT_EQ(Maske(s, 0, 0), 0);
        EXPECT_EQ(Maske(s, 5, 5), 255);
        if (q == 2) {
            EXPECT_GT(grau, 12);
        } // the rim is grey all round
        BildAblegen("scheibe_q" + std::to_string(q), bild, 16);
    }
}

TEST(SmoothBitmap, LeeresMetafileDecktNichts) {
    const TMetafile m = Laden(TEmfSchreiber(8, 8).Bytes());
    TSmoothBitmap s;
    s.GetMetaFile(m, 3);
    EXPECT_EQ(s.Width, 8);
    EXPECT_EQ(MaskenSumme(s), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelBytes(*s.ColorBMP, x, y)[2], 0);
    TPixelGraphic bild(10, 10);
    bild.Fill(0x336699);
    s.Draw(bild.Canvas(), 1, 1);
    s.Draw(bild.Canvas(), -4, 7); // partly outside
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(bild.Pixel(x, y), 0x336699);
}

TEST(SmoothBitmap, DieVierStandardSymbole) {
    TTempOrdner ordner;
    StandardSymboleSchreiben(ordner.Unter("Symbols"));
    auto pfad = [&](int i) { return ordner.Unter("Symbols") + "/" + StandardSymbolNamen[i]; };
    TPixelGraphic tafel(4 * 24, 24);
    tafel.Fill(clWhite);

    // Squares fill their whole cell; the border is a tenth of the width, black.
    for (int i : {0, 2}) {
        TSmoothBitmap s;
        SymbolLaden(s, 20, pfad(i), quHoch);
        ASSERT_EQ(s.Height, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                EXPECT_EQ(Maske(s, x, y), 255) << i << ": " << x << "," << y;
                const bool rand = i == 0 && (x < 2 || x >= 18 || y < 2 || y >= 18);
                const uint8_t* c = PixelBytes(*s.ColorBMP, x, y);
                EXPECT_EQ(c[2], rand ? 0 : 255) << i << ": " << x << "," << y;
                EXPECT_EQ(c[1], 0);
                EXPECT_EQ(c[0], 0);
            }
        s.Draw(tafel.Canvas(), 24 * i + 2, 2);
    }

    // Circles, 14 pixels wide at factor 16: the coverage is the disc's area per pixel.
    for (int i : {1, 3}) {
        TSmoothBitmap s;
        SymbolLaden(s, 14, pfad(i), quHoch);
        ASSERT_EQ(s.Width, 14);
        ASSERT_EQ(s.Height, 14);
        EXPECT_NEAR(double(MaskenSumme(s)) / 255, M_PI * 49, 3.0) << i;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) {
                // The area of pixel (x, y) inside the circle of radius 7 about (7, 7), by sampling.
                int innen = 0;
                for (int v = 0; v < 32; ++v)
                    for (int u = 0; u < 32; ++u) {
                        const double px = x + (u + 0.5) / 32 - 7, py = y + (v + 0.5) / 32 - 7;
                        innen += px * px + py * py < 49;
                    }
                EXPECT_NEAR(Maske(s, x, y), innen * 255 / 1024, 40) << i << ": " << x << "," << y;
                // The bordered circle's outline lies half a unit of its 100 off the centre.
                const int schief = i == 1 ? 40 : 0;
                EXPECT_NEAR(Maske(s, x, y), Maske(s, 13 - x, y), schief) << i << ": " << x << "," << y;
                EXPECT_NEAR(Maske(s, x, y), Maske(s, x, 13 - y), schief) << i << ": " << x << "," << y;
            }
        EXPECT_EQ(Maske(s, 0, 0), 0);
        EXPECT_EQ(Maske(s, 7, 7), 255);
        const uint8_t* mitte = PixelBytes(*s.ColorBMP, 7, 7);
        EXPECT_EQ(mitte[2], 255);
        EXPECT_EQ(mitte[1], 0);
        // With its border the rim is black.
        const uint8_t* rand = PixelBytes(*s.ColorBMP, 0, 7);
        if (i == 1) {
            EXPECT_LT(rand[2], 60);
        }
        if (i == 3) {
            EXPECT_EQ(rand[2], 255);
        }
        s.Draw(tafel.Canvas(), 24 * i + 5, 5);
    }
    BildAblegen("standardsymbole", tafel, 8);
}

TEST(SmoothBitmap, MetafilesDieNichtGehen) {
    TTempOrdner ordner;
    const std::vector<uint8_t> gut = StandardSymbol(3);
    TSmoothBitmap s;
    SymbolLaden(s, 10, ordner.Schreiben("gut.emf", gut), quHoch);
    const std::vector<uint8_t> vorher = s.SaveToBytes();

    // Cut short, damaged, empty, and with a frame of no width: refused as no valid metafile.
    std::vector<uint8_t> kurz(gut.begin(), gut.begin() + std::ptrdiff_t(gut.size() / 2));
    std::vector<uint8_t> kaputt = gut;
    kaputt[1] ^= 0x40;
    std::vector<uint8_t> ohneBreite = gut;
    std::copy_n(ohneBreite.begin() + 24, 4, ohneBreite.begin() + 32); // frame right := left
    for (const auto& [name, d] : {std::pair{"kurz", kurz},
                                  {"kaputt", kaputt},
                                  {"leer", std::vector<uint8_t>{}},
                                  {"ohneBreite", ohneBreite}}) {
        const std::string p = ordner.Schreiben(std::string(name) + ".emf", d);
        EXPECT_THROW(SymbolLaden(s, 10, p, quHoch), EUngueltigeDatei) << name;
    }
    EXPECT_THROW(SymbolLaden(s, 10, ordner.Unter("fehlt.emf"), quHoch), EInOutError);

    // Sizes beyond the bound, and a metafile without size.
    const TMetafile m = Laden(gut);
    EXPECT_THROW(SymbolLaden(s, MaxSymbolPixel + 1, ordner.Unter("gut.emf"), quHoch), ERangeError);
    EXPECT_THROW(SymbolLaden(s, -3, ordner.Unter("gut.emf"), quNiedrig), ERangeError);
    EXPECT_THROW(s.GetStretchedMetaFile(m, 10, MaxSymbolPixel + 1, 0), ERangeError);
    EXPECT_THROW(s.GetStretchedMetaFile(m, 5000, 5000, 0), ERangeError); // more pixels than samples
    EXPECT_THROW(s.GetStretchedMetaFile(TMetafile(), 10, 10, 0), EZeroDivide);
    TEmfSchreiber schmal(1, 5000);
    EXPECT_THROW(SymbolLaden(s, 20, ordner.Schreiben("schmal.emf", schmal.Bytes()), quHoch), ERangeError);
    EXPECT_EQ(s.SaveToBytes(), vorher); // every failure left the symbol as it was

    // Beyond the old bound of 1000 pixels; the largest symbol at the finest factor keeps to the bound
    // of samples and still renders.
    SymbolLaden(s, 1500, ordner.Unter("gut.emf"), quHoch);
    EXPECT_EQ(s.Width, 1500);
    TSmoothBitmap gross;
    gross.GetStretchedMetaFile(m, 4096, 4096, 4);
    EXPECT_EQ(Maske(gross, 2048, 2048), 255);
    EXPECT_EQ(Maske(gross, 0, 0), 0);
}

TEST(SmoothBitmap, DateiSchreibenUndLesen) {
    TTempOrdner ordner;
    TSmoothBitmap s;
    s.ColorBMP = std::make_unique<TFastBMP>(2, 1);
    s.MaskBMP = std::make_unique<TFastBMP>(2, 1);
    s.Width = 2;
    s.Height = 1;
    Setzen(*s.ColorBMP, 0, 0, 1, 2, 3);
    Setzen(*s.ColorBMP, 1, 0, 4, 5, 6);
    Setzen(*s.MaskBMP, 0, 0, 9, 9, 9);
    Setzen(*s.MaskBMP, 1, 0, 200, 200, 200);
    const std::string pfad = ordner.Unter("s.sbm");
    s.SaveToFile(pfad);
    EXPECT_EQ(LeseAlles(pfad), (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 9, 200}));

    // A rendered symbol round trip, byte for byte.
    TSmoothBitmap symbol;
    symbol.GetStretchedMetaFile(Laden(StandardSymbol(1)), 9, 9, 3);
    symbol.SaveToFile(pfad);
    const std::vector<uint8_t> datei = LeseAlles(pfad);
    EXPECT_EQ(datei.size(), 8u + 4 * 81);
    TSmoothBitmap geladen;
    geladen.LoadFromFile(pfad);
    EXPECT_EQ(geladen.Width, 9);
    EXPECT_EQ(geladen.Height, 9);
    EXPECT_EQ(PixelBytes(*geladen.MaskBMP, 4, 4)[0], 255);
    geladen.SaveToFile(ordner.Unter("t.sbm"));
    EXPECT_EQ(LeseAlles(ordner.Unter("t.sbm")), datei);

    EXPECT_THROW(geladen.LoadFromFile(ordner.Unter("fehlt.sbm")), EInOutError);
}

TEST(SmoothBitmap, LeserWeistBeschaedigteDateienAb) {
    TSmoothBitmap symbol;
    symbol.GetStretchedMetaFile(Laden(StandardSymbol(0)), 5, 3, 2);
    const std::vector<uint8_t> gut = symbol.SaveToBytes();
    TSmoothBitmap s;
    s.LoadFromBytes(gut);
    // Every shorter prefix is refused, and the object keeps the symbol it held.
    for (std::size_t n = 0; n < gut.size(); ++n)
        EXPECT_THROW(s.LoadFromBytes(std::span(gut.data(), n)), EUngueltigeDatei) << n;
    EXPECT_EQ(s.SaveToBytes(), gut);
    // Sizes negative, beyond the bound or larger than the file; one longer than needed is read.
    auto mitGroesse = [&](int32_t w, int32_t h) {
        std::vector<uint8_t> d = gut;
        for (int i = 0; i < 4; ++i) {
            d[std::size_t(i)] = uint8_t(uint32_t(w) >> (8 * i));
            d[std::size_t(4 + i)] = uint8_t(uint32_t(h) >> (8 * i));
        }
        return d;
    };
    for (auto [w, h] : {std::pair{-1, 3},
                        {5, -3},
                        {MaxSymbolPixel + 1, 0},
                        {0, INT32_MAX},
                        {INT32_MIN, INT32_MIN},
                        {6, 3},
                        {65536, 65536}})
        EXPECT_THROW(s.LoadFromBytes(mitGroesse(w, h)), EUngueltigeDatei) << w << " x " << h;
    s.LoadFromBytes(mitGroesse(2, 3));
    EXPECT_EQ(s.Width, 2);
    s.LoadFromBytes(mitGroesse(0, 7));
    EXPECT_EQ(s.Width, 0);
    EXPECT_EQ(s.Height, 7);
    // Random damage: either a clean refusal or a symbol of the size the file says.
    std::mt19937 zufall(17);
    for (int runde = 0; runde < 2000; ++runde) {
        std::vector<uint8_t> d = gut;
        for (int k = 0; k < 3; ++k)
            d[zufall() % 10] = uint8_t(zufall());
        d.resize(zufall() % (gut.size() + 8));
        try {
            s.LoadFromBytes(d);
            EXPECT_GE(d.size(), 8u + 4u * std::size_t(s.Width) * std::size_t(s.Height));
        } catch (const EUngueltigeDatei&) {
        }
    }
}
