// The Qt side of the font objects: Windows names to installed families, the em height from Height
// and Size, the style bits, Windows-1252 characters, and text that renders the same each time.
#include "platform/Arith.h"
#include "platform/Canvas.h"
#include "platform/PixelGraphic.h"
#include "platform/SchriftQt.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <limits>

TEST(Schrift, WindowsNamesResolveToTheLiberationFonts) {
    struct TFall {
        const char* Name;
        const char* Familie;
    };
    const TFall faelle[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"}, // the default face of a new font
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"  Courier New  ", "Liberation Mono"},
        {"No Such Face \xE4", "Liberation Sans"},
        {"", "Liberation Sans"},
    };
    for (const TFall& f : faelle) {
        EXPECT_EQ(SchriftFamilie(f.Name).toStdString(), f.Familie) << f.Name;
        TFont s;
        s.Name = f.Name;
        // The font the canvas renders with really is that family, not a substitute of fontconfig's.
        const QFontInfo info(SchriftAlsQFont(s));
        EXPECT_EQ(info.family().toStdString(), f.Familie) << f.Name;
    }
    // An installed face that is no Windows name is used as it is.
    if (QFontDatabase::families().contains("DejaVu Sans")) {
        EXPECT_EQ(SchriftFamilie("DejaVu Sans").toStdString(), "DejaVu Sans");
    }
}

TEST(Schrift, HeightSizeAndStyle) {
    struct TFall {
        int32_t Height, Size, EmPixel;
    };
    const TFall faelle[] = {
        {-11, 8, 11},               // the default: character height without internal leading
        {-40, 30, 40}, {0, 12, 16}, // only a size: points at 96 pixels per inch
        {0, 0, 11},    {std::numeric_limits<int32_t>::min(), 0, MaxSchriftPixel},
    };
    for (const TFall& f : faelle) {
        TFont s;
        s.Name = "Arial";
        s.Height = f.Height;
        s.Size = f.Size;
        EXPECT_EQ(SchriftEmPixel(s), f.EmPixel) << f.Height << " " << f.Size;
        EXPECT_EQ(SchriftAlsQFont(s).pixelSize(), f.EmPixel);
    }
    // A positive Height is the cell: ascent plus descent.
    for (int32_t zelle : {13, 20, 37, 100}) {
        TPixelGraphic b(10, 10);
        b.Canvas().Font.Name = "Times New Roman";
        b.Canvas().Font.Height = zelle;
        EXPECT_NEAR(b.Canvas().TextHeight("X"), zelle, 1) << zelle;
    }
    TFont s;
    s.Style = fsBold | fsItalic | fsUnderline | fsStrikeOut;
    const QFont f = SchriftAlsQFont(s);
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic() && f.underline() && f.strikeOut());
    s.Style = 0;
    const QFont g = SchriftAlsQFont(s);
    EXPECT_FALSE(g.bold() || g.italic() || g.underline() || g.strikeOut());
    // Aliased and unhinted, whatever the machine's font settings say.
    EXPECT_EQ(g.hintingPreference(), QFont::PreferNoHinting);
    EXPECT_TRUE(g.styleStrategy() & QFont::NoAntialias);
    EXPECT_FALSE(g.kerning());
}

TEST(Schrift, TextRendersAlikeEachTime) {
    auto zeichnen = [](const std::string& text, uint8_t stil) {
        TPixelGraphic b(200, 60);
        b.Fill(clWhite);
        TCanvas& c = b.Canvas();
        c.Font.Name = "Arial";
        c.Font.SetHeight(-13 * 16); // the size of a glyph rendered for smooth text
        c.Font.Style = stil;
        c.Brush.Style = bsClear;
        c.TextOut(-20, -150, text);
        return b.Image();
    };
    const QImage a = zeichnen("Wg\xB0", 0), b = zeichnen("Wg\xB0", 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, zeichnen("Wg\xB0", fsBold));
}

TEST(Schrift, CharactersAreWindows1252) {
    TPixelGraphic b(100, 30);
    TCanvas& c = b.Canvas();
    c.Font.Name = "Arial";
    c.Font.SetHeight(-20);
    // The euro sign (0x80), the degree sign (0xB0) and a-umlaut (0xE4) measure and draw as themselves.
    QFont f = SchriftAlsQFont(c.Font);
    const QFontMetricsF m(f);
    for (auto [code, unicode] : {std::pair{'\x80', u'\u20AC'}, {'\xB0', u'\u00B0'}, {'\xE4', u'\u00E4'}}) {
        EXPECT_EQ(c.TextWidth(std::string(1, code)), SatRound(m.horizontalAdvance(QChar(unicode))))
            << int(code);
        b.Fill(clWhite);
        c.Brush.Style = bsClear;
        c.TextOut(5, 2, std::string(1, code));
        bool tinte = false;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                tinte = tinte || b.Pixel(x, y) != clWhite;
        EXPECT_TRUE(tinte) << int(code);
    }
    EXPECT_EQ(c.TextWidth(""), 0);
}
