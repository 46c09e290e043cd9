// Smooth text: the blend of glyph coverage over the background, alignment and clipping at the canvas
// edges, the glyph cache with its round-robin eviction and memory rule, and real renderings of
// "London" whose ink lies where the metrics say.
#include "smooth/SmoothText.h"

#include "platform/PixelGraphic.h"
#include "platform/SchriftQt.h"
#include "platform/SystemFarben.h"

#include "GlattTestHilfen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
TFont Schrift(const std::string& name, int32_t punkte, uint8_t stil = 0) {
    TFont f;
    f.Name = name;
    f.SetSize(punkte);
    f.Style = stil;
    f.Color = clBlack;
    return f;
}

std::string FontName(int i) {
    std::string s = std::to_string(i);
    s.insert(s.begin(), 'F');
    return s;
}

int32_t Belegt() {
    int32_t n = 0;
    for (bool b : ZeichensatzBelegt)
        n += b;
    return n;
}

// A cache with one set for the font whose glyph `code` is given by hand (w x h bytes).
void HandGlyph(const TFont& font, unsigned char code, int32_t w, int32_t h,
               const std::vector<uint8_t>& bytes) {
    const int32_t slot = ZeichensatzHolen(font);
    TGlyph& g = Zeichensaetze[slot]->Glyphen[code];
    g.Width = w;
    g.Height = h;
    g.Bits = bytes;
}

struct TInk {
    int links = INT32_MAX, rechts = -1, oben = INT32_MAX, unten = -1, grau = 0, dunkel = 0;
};
// Where the picture differs from its white ground.
TInk Tinte(const TPixelGraphic& b) {
    TInk t;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const int32_t p = b.Pixel(x, y);
            if (p == clWhite) continue;
            t.links = std::min(t.links, x);
            t.rechts = std::max(t.rechts, x);
            t.oben = std::min(t.oben, y);
            t.unten = std::max(t.unten, y);
            if (p != clBlack) ++t.grau;
            if ((p & 0xFF) < 100) ++t.dunkel;
        }
    return t;
}

class SmoothText : public ::testing::Test {
protected:
    void SetUp() override { ZeichensatzCacheLeeren(); }
    void TearDown() override { ZeichensatzCacheLeeren(); }
};
} // namespace

TEST_F(SmoothText, MischungDerDeckung) {
    const TFont font = Schrift("Arial", 8);
    HandGlyph(font, 'a', 4, 1, {255, 128, 1, 0});
    struct Fall {
        const char* name;
        int32_t farbe, grund;
        bool pinsel;
        int32_t erwartet[4];
    };
    const Fall faelle[] = {
        // White on white, black ink: 255 leaves the pixel, 0 sets the colour, else (d v) shr 8.
        {"schwarz auf weiss", clBlack, clWhite, true, {clWhite, 0x7F7F7F, 0x000000, clBlack}},
        // (100 * 128 + 255 * 127) shr 8 = 176 in red, (100 * 128) shr 8 = 50 in the others.
        {"rot auf grau", clRed, 0x646464, false, {0x646464, 0x3232B0, 0x0000FD, clRed}},
        {"Systemfarbe",
         clWindowText,
         clWhite,
         true,
         {clWhite, 0x7F7F7F, 0x000000, SystemFarbe(clWindowText)}},
        // A system colour is named by all 31 bits below the top one: an index beyond the table is
        // black, for the ink as for a solid background (not the entry of its low byte).
        {"Systemfarbe ausserhalb",
         int32_t(0x8000010Eu),
         clWhite,
         true,
         {clWhite, 0x7F7F7F, 0x000000, clBlack}},
        {"Hintergrund ausserhalb", clRed, int32_t(0x80000105u), true, {clBlack, 0x00007E, 0x0000FD, clRed}},
    };
    for (const Fall& f : faelle) {
        TPixelGraphic bild(6, 3);
        bild.Fill(f.pinsel ? 0x00FF00 : f.grund);
        TCanvas& c = bild.Canvas();
        c.Font = font;
        c.Font.Color = f.farbe;
        c.Brush.Color = f.grund;
        c.Brush.Style = f.pinsel ? bsSolid : bsClear;
        SmoothTextOut(c, 1, 1, "a", 0);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bild.Pixel(1 + x, 1), f.erwartet[x]) << f.name << " " << x;
        const int32_t rand = f.pinsel ? 0x00FF00 : f.grund;
        EXPECT_EQ(bild.Pixel(0, 1), rand) << f.name;
        EXPECT_EQ(bild.Pixel(5, 1), rand) << f.name;
        EXPECT_EQ(bild.Pixel(2, 0), rand) << f.name;
        EXPECT_EQ(bild.Pixel(2, 2), rand) << f.name;
    }
}

TEST_F(SmoothText, AusrichtungUndRaender) {
    const TFont font = Schrift("Arial", 8);
    HandGlyph(font, 'b', 7, 11, std::vector<uint8_t>(77, 0));
    struct Fall {
        int32_t x, y;
        uint8_t ausrichtung;
        int32_t links, oben; // expected top-left of the ink (may lie outside)
    };
    const Fall faelle[] = {
        {20, 20, 0, 20, 20},
        {20, 20, 1, 13, 20},
        {20, 20, 2, 17, 15},
        {20, 20, 9, 20, 20},
        // At and beyond the edges: labels above and left of the map, and past its other sides.
        {-3, -4, 0, -3, -4},
        {2, 0, 2, -1, -5},
        {36, 28, 0, 36, 28},
        {45, 5, 1, 38, 5},
        {-30, 5, 0, -30, 5},
        {5, -20, 0, 5, -20},
        {5, 40, 0, 5, 40},
    };
    for (const Fall& f : faelle) {
        TPixelGraphic bild(40, 32);
        bild.Fill(clWhite);
        TCanvas& c = bild.Canvas();
        c.Font = font;
        c.Brush.Style = bsClear;
        SmoothTextOut(c, f.x, f.y, "b", f.ausrichtung);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool innen = x >= f.links && x < f.links + 7 && y >= f.oben && y < f.oben + 11;
                ASSERT_EQ(bild.Pixel(x, y), innen ? clBlack : clWhite)
                    << f.x << "," << f.y << "/" << int(f.ausrichtung) << " at " << x << "," << y;
            }
    }
}

TEST_F(SmoothText, LeererText) {
    TPixelGraphic bild(30, 30);
    bild.Fill(0x123456);
    TCanvas& c = bild.Canvas();
    c.Font = Schrift("Arial", 8);
    c.Brush.Color = clWhite;
    EXPECT_EQ(SmoothTextWidth(c, ""), 0);
    EXPECT_EQ(SmoothTextHeight(c, ""), SmoothTextHeight(c, "X"));
    EXPECT_EQ(SmoothTextHeight(c, ""), c.TextHeight("X"));
    SmoothTextOut(c, 3, 3, "", 2);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(bild.Pixel(x, y), 0x123456);
}

TEST_F(SmoothText, FaktorNachHoehe) {
    struct Fall {
        int32_t hoehe, faktor;
    };
    for (const Fall& f : {Fall{11, 16}, Fall{50, 16}, Fall{51, 8}, Fall{100, 8}, Fall{101, 4}, Fall{400, 4}})
        EXPECT_EQ(GlyphFaktor(f.hoehe), f.faktor) << f.hoehe;
}

TEST_F(SmoothText, VerdraengenReihum) {
    TCanvas c;
    auto neu = [&](int i) {
        c.Font = Schrift(FontName(i), 8);
        SmoothTextWidth(c, ""); // the lookup alone: a set without rendered glyphs
    };
    for (int i = 1; i <= ZeichensatzPlaetze; ++i)
        neu(i);
    EXPECT_EQ(Belegt(), ZeichensatzPlaetze);
    EXPECT_EQ(ErsetzungsZeiger, 0);
    EXPECT_EQ(Zeichensaetze[1]->Font.Name, "F1");
    // Known fonts are found without eviction, in any colour.
    c.Font = Schrift("F500", 8);
    c.Font.Color = clRed;
    SmoothTextWidth(c, "");
    EXPECT_EQ(ErsetzungsZeiger, 0);
    // The 1001st font takes slot 1, the next slot 2.
    neu(1001);
    EXPECT_EQ(ErsetzungsZeiger, 1);
    EXPECT_EQ(Zeichensaetze[1]->Font.Name, "F1001");
    neu(1002);
    EXPECT_EQ(ErsetzungsZeiger, 2);
    EXPECT_EQ(Zeichensaetze[2]->Font.Name, "F1002");
    // From the last slot round to the first.
    ErsetzungsZeiger = ZeichensatzPlaetze;
    neu(1003);
    EXPECT_EQ(ErsetzungsZeiger, 1);
    EXPECT_EQ(Zeichensaetze[1]->Font.Name, "F1003");
    EXPECT_EQ(Zeichensaetze[ZeichensatzPlaetze]->Font.Name, "F1000");
    EXPECT_EQ(Belegt(), ZeichensatzPlaetze);
}

TEST_F(SmoothText, SpeicherRegel) {
    TCanvas c;
    for (int i = 1; i <= 3; ++i) {
        c.Font = Schrift(FontName(i), 8);
        SmoothTextWidth(c, "");
    }
    // Exactly at the limit a free slot is taken.
    HandGlyph(Schrift("F2", 8), 'a', 1000, 1000, std::vector<uint8_t>(1000000, 255));
    EXPECT_EQ(GlyphSpeicher(), MaxGlyphSpeicher);
    c.Font = Schrift("F4", 8);
    SmoothTextWidth(c, "");
    EXPECT_EQ(Belegt(), 4);
    EXPECT_EQ(ErsetzungsZeiger, 0);
    // Above it, the next slot in round-robin order goes although slots are free.
    HandGlyph(Schrift("F3", 8), 'a', 1, 1, {255});
    c.Font = Schrift("F5", 8);
    SmoothTextWidth(c, "");
    EXPECT_EQ(Belegt(), 4);
    EXPECT_EQ(ErsetzungsZeiger, 1);
    EXPECT_EQ(Zeichensaetze[1]->Font.Name, "F5");
    c.Font = Schrift("F6", 8);
    SmoothTextWidth(c, "");
    EXPECT_EQ(ErsetzungsZeiger, 2);
    EXPECT_EQ(Zeichensaetze[2]->Font.Name, "F6"); // the large set is gone ...
    EXPECT_EQ(GlyphSpeicher(), 1);
    c.Font = Schrift("F7", 8);
    SmoothTextWidth(c, "");
    EXPECT_EQ(Belegt(), 5); // ... and the next font takes a free slot again
    EXPECT_EQ(Zeichensaetze[5]->Font.Name, "F7");
    EXPECT_EQ(ErsetzungsZeiger, 2);
}

TEST_F(SmoothText, GlyphenWerdenEinmalGerendert) {
    TCanvas c;
    c.Font = Schrift("Arial", 10);
    const int32_t w = SmoothTextWidth(c, "Lon");
    EXPECT_EQ(Belegt(), 1);
    const TSmoothZeichensatz& satz = *Zeichensaetze[1];
    EXPECT_TRUE(satz.Glyphen['L'].Gerendert());
    EXPECT_TRUE(satz.Glyphen['n'].Gerendert());
    EXPECT_FALSE(satz.Glyphen['d'].Gerendert());
    EXPECT_EQ(w, satz.Glyphen['L'].Width + satz.Glyphen['o'].Width + satz.Glyphen['n'].Width);
    EXPECT_EQ(GlyphSpeicher(), int64_t(satz.Glyphen['L'].Height) * w);
    // The colour does not make another set.
    c.Font.Color = clRed;
    EXPECT_EQ(SmoothTextWidth(c, "Lon"), w);
    EXPECT_EQ(Belegt(), 1);
    c.Font.Style = fsBold;
    SmoothTextWidth(c, "Lon");
    EXPECT_EQ(Belegt(), 2);
}

TEST_F(SmoothText, LondonInArial) {
    struct Fall {
        int32_t punkte;
        int zoom;
    };
    for (const Fall& f : {Fall{8, 12}, Fall{40, 3}, Fall{90, 1}}) {
        const TFont font = Schrift("Arial", f.punkte);
        TPixelGraphic bild(f.punkte * 6, f.punkte * 3);
        bild.Fill(clWhite);
        TCanvas& c = bild.Canvas();
        c.Font = font;
        c.Brush.Style = bsClear;
        const int32_t w = SmoothTextWidth(c, "London"), h = SmoothTextHeight(c, "London");
        const int32_t x0 = f.punkte / 2, y0 = f.punkte / 2;
        SmoothTextOut(c, x0, y0, "London", 0);
        BildAblegen("london_" + std::to_string(f.punkte), bild, f.zoom);

        // The measures are the canvas's: the height of "X", the width within a pixel per character.
        const auto m = SchriftMetrikErzeugen(font);
        EXPECT_EQ(h, m->Aufstieg + m->Abstieg) << f.punkte;
        EXPECT_NEAR(w, c.TextWidth("London"), 6) << f.punkte;
        // The ink: grey edges, inside the measured box, from the left edge down to the baseline.
        const TInk t = Tinte(bild);
        EXPECT_GT(t.grau, 10) << f.punkte;
        EXPECT_GT(t.dunkel, f.punkte) << f.punkte;
        EXPECT_GE(t.links, x0) << f.punkte;
        EXPECT_LE(t.links, x0 + 1 + f.punkte / 8) << f.punkte;
        EXPECT_LT(t.rechts, x0 + w) << f.punkte;
        EXPECT_GE(t.rechts, x0 + w - 2 - f.punkte / 8) << f.punkte;
        EXPECT_GE(t.oben, y0) << f.punkte;
        // "London" has no descenders: its ink ends on the baseline.
        const int32_t grundlinie = y0 + m->Aufstieg;
        EXPECT_GE(t.unten, grundlinie - 2) << f.punkte;
        EXPECT_LE(t.unten, grundlinie) << f.punkte;
        // The cap height of "L": about seven tenths of the em.
        const int32_t em = SchriftEmPixel(font);
        EXPECT_NEAR(grundlinie - t.oben, 0.72 * em, 1.5 + em * 0.03) << f.punkte;

        // The same text drawn plainly by the canvas lies over the smooth one.
        TPixelGraphic glatt(bild.Width(), bild.Height());
        glatt.Fill(clWhite);
        glatt.Canvas().Font = font;
        glatt.Canvas().Brush.Style = bsClear;
        glatt.Canvas().TextOut(x0, y0, "London");
        const TInk p = Tinte(glatt);
        EXPECT_NEAR(p.links, t.links, 1 + f.punkte / 10) << f.punkte;
        EXPECT_NEAR(p.oben, t.oben, 1 + f.punkte / 10) << f.punkte;
        EXPECT_NEAR(p.unten, t.unten, 1 + f.punkte / 10) << f.punkte;
        EXPECT_NEAR(p.rechts, t.rechts, 2 + f.punkte / 10) << f.punkte;
    }
}

TEST_F(SmoothText, UnterstreichungDurchgehend) {
    TPixelGraphic bild(200, 40);
    bild.Fill(clWhite);
    TCanvas& c = bild.Canvas();
    c.Font = Schrift("Arial", 14, fsUnderline);
    c.Brush.Style = bsClear;
    const int32_t w = SmoothTextWidth(c, "Wolga"), h = SmoothTextHeight(c, "Wolga");
    SmoothTextOut(c, 5, 5, "Wolga", 0);
    BildAblegen("unterstrichen", bild, 6);
    bool durchgehend = false;
    for (int y = 5; y < 5 + h && !durchgehend; ++y) {
        int dunkel = 0;
        for (int x = 5; x < 5 + w; ++x)
            dunkel += (bild.Pixel(x, y) & 0xFF) < 160;
        durchgehend = dunkel == w;
    }
    EXPECT_TRUE(durchgehend);
}

TEST_F(SmoothText, RiesigeSchriftWirdBegrenzt) {
    TCanvas c;
    c.Font = Schrift("Arial", 8);
    c.Font.SetHeight(-10000);
    const int32_t h = SmoothTextHeight(c, "Wg");
    EXPECT_GT(h, MaxGlattSchriftPixel);
    EXPECT_LT(h, 2 * MaxGlattSchriftPixel);
    EXPECT_GT(SmoothTextWidth(c, "Wg"), MaxGlattSchriftPixel);
    // Neither size given: drawn at the size the canvas shows.
    TFont ohne = Schrift("Arial", 8);
    ohne.Size = 0;
    ohne.Height = 0;
    c.Font = ohne;
    EXPECT_EQ(SmoothTextHeight(c, "X"), c.TextHeight("X"));
}
