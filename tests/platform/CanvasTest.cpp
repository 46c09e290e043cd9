// The canvas's pixel rules against small pictures computed by hand: lines without their last pixel and
// with GDI's choice at half-way points, round caps of wide pens, polygon fill without right and
// bottom edges in both fill modes, rectangles and ellipses, clipped copies, text boxes, system colours.
#include "platform/Canvas.h"
#include "platform/PixelGraphic.h"
#include "platform/SystemFarben.h"

#include "TestHilfen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
constexpr int32_t Rot = 0x0000FF;
constexpr int32_t Gruen = 0x00FF00;

std::set<std::pair<int, int>> Schwarze(const TPixelGraphic& b) {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) == clBlack) s.insert({x, y});
    return s;
}

TPixelGraphic Weiss(int w, int h) {
    TPixelGraphic b(w, h);
    b.Fill(clWhite);
    return b;
}
} // namespace

TEST(Canvas, CosmeticLinesLeaveOutTheirLastPixel) {
    struct TFall {
        const char* Name;
        TPoint A, B;
        int32_t Breite;
        std::set<std::pair<int, int>> Pixel;
    };
    const std::vector<TFall> faelle = {
        {"horizontal", {1, 1}, {5, 1}, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"horizontal leftward", {5, 1}, {1, 1}, 1, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {"vertical", {2, 2}, {2, 6}, 1, {{2, 2}, {2, 3}, {2, 4}, {2, 5}}},
        {"diagonal", {0, 0}, {4, 4}, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"width 0 is one pixel wide", {0, 0}, {4, 4}, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        // Half-way between two rows the upper pixel is lit, whichever way the line runs.
        {"x-major half-way", {0, 0}, {4, 1}, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {"x-major half-way backward", {4, 1}, {0, 0}, 1, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        // Half-way between two columns the left pixel is lit.
        {"y-major half-way", {0, 0}, {1, 4}, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {"y-major half-way upward", {1, 4}, {0, 0}, 1, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},
        {"shallow",
         {0, 2},
         {9, 5},
         1,
         {{0, 2}, {1, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 4}, {6, 4}, {7, 4}, {8, 5}}},
        {"zero length", {3, 3}, {3, 3}, 1, {}},
        {"clipped at both ends",
         {-5, -5},
         {20, 20},
         1,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
        {"far outside",
         {-2000000000, 3},
         {2000000000, 3},
         1,
         {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}},
    };
    for (const TFall& f : faelle) {
        TPixelGraphic b = Weiss(10, 10);
        TCanvas& c = b.Canvas();
        c.Pen.Width = f.Breite;
        c.MoveTo(f.A.X, f.A.Y);
        c.LineTo(f.B.X, f.B.Y);
        EXPECT_EQ(Schwarze(b), f.Pixel) << f.Name;
        EXPECT_EQ(c.PenPos, f.B) << f.Name;
    }
}

TEST(Canvas, PolylineDrawsEveryCornerButTheLastPoint) {
    TPixelGraphic b = Weiss(6, 6);
    const TPoint p[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    b.Canvas().Polyline(p);
    EXPECT_EQ(BildZeilen(b),
              (std::vector<std::string>{"......", ".####.", "....#.", "....#.", "..###.", "......"}));
    b.Fill(clWhite);
    b.Canvas().Pen.Style = psClear;
    b.Canvas().Polyline(p);
    EXPECT_TRUE(Schwarze(b).empty());
}

TEST(Canvas, WidePenHasRoundCaps) {
    // Width 5 from (3, 5) to (7, 5): all points within 2.5 of the segment, the cap reaching 2 pixels
    // beyond each end, its corners cut off.
    TPixelGraphic b = Weiss(11, 11);
    TCanvas& c = b.Canvas();
    c.Pen.Width = 5;
    c.MoveTo(3, 5);
    c.LineTo(7, 5);
    EXPECT_EQ(BildZeilen(b),
              (std::vector<std::string>{"...........", "...........", "...........", "..#######..",
                                        ".#########.", ".#########.", ".#########.", "..#######..",
                                        "...........", "...........", "..........."}));
    // A vertical line of width 2 covers the column left of it and its own (the area's left edge
    // counts, its right edge does not); its caps add nothing on the rows beyond its ends.
    b.Fill(clWhite);
    c.Pen.Width = 2;
    c.MoveTo(5, 3);
    c.LineTo(5, 7);
    std::set<std::pair<int, int>> erwartet;
    for (int y = 3; y <= 7; ++y)
        erwartet.insert({4, y}), erwartet.insert({5, y});
    EXPECT_EQ(Schwarze(b), erwartet);
}

TEST(Canvas, PolygonFillLeavesOutRightAndBottomEdges) {
    TPixelGraphic b = Weiss(10, 10);
    TCanvas& c = b.Canvas();
    c.Pen.Style = psClear;
    c.Brush.Color = clBlack;
    // Right triangle: row y holds the pixels 0 .. 7 - y (the slanted edge is a right edge).
    const TPoint dreieck[] = {{0, 0}, {8, 0}, {0, 8}};
    c.Polygon(dreieck);
    EXPECT_EQ(BildZeilen(b), (std::vector<std::string>{"########..", "#######...", "######....", "#####.....",
                                                       "####......", "###.......", "##........", "#.........",
                                                       "..........", ".........."}));
    // Crossings between pixels: x = 3.5 y down to (7, 2), then back; pixel 3 lies left of 3.5.
    b.Fill(clWhite);
    const TPoint spitz[] = {{0, 0}, {7, 2}, {0, 4}};
    c.Polygon(spitz);
    EXPECT_EQ(BildZeilen(b), (std::vector<std::string>{"..........", "####......", "#######...", "####......",
                                                       "..........", "..........", "..........", "..........",
                                                       "..........", ".........."}));
}

TEST(Canvas, PolygonFillModes) {
    // One outline around an outer and an inner square, both clockwise: alternate leaves the inner one
    // open, winding fills it.
    const TPoint p[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
    TPixelGraphic b = Weiss(10, 10);
    TCanvas& c = b.Canvas();
    c.Pen.Style = psClear;
    c.Brush.Color = clBlack;
    c.Polygon(p);
    EXPECT_EQ(BildZeilen(b), (std::vector<std::string>{"########..", "########..", "##....##..", "##....##..",
                                                       "##....##..", "##....##..", "########..", "########..",
                                                       "..........", ".........."}));
    b.Fill(clWhite);
    c.PolyFillMode = pfWinding;
    c.Polygon(p);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(BildZeilen(b)[y], y < 8 ? "########.." : "..........");
}

TEST(Canvas, PolygonWithPenAndBrush) {
    TPixelGraphic b = Weiss(8, 8);
    TCanvas& c = b.Canvas();
    c.Brush.Color = Rot;
    const TPoint p[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    c.Polygon(p);
    EXPECT_EQ(BildZeilen(b), (std::vector<std::string>{"........", ".######.", ".#rrrr#.", ".#rrrr#.",
                                                       ".#rrrr#.", ".#rrrr#.", ".######.", "........"}));
    b.Fill(clWhite);
    c.Brush.Style = bsClear;
    c.Polygon(p);
    EXPECT_EQ(BildZeilen(b)[3], ".#....#.");
}

TEST(Canvas, RectanglesAndEllipses) {
    TPixelGraphic b = Weiss(8, 7);
    TCanvas& c = b.Canvas();
    c.Brush.Color = Rot;
    c.Rectangle(1, 1, 6, 5);
    const std::vector<std::string> mitStift = {"........", ".#####..", ".#rrr#..", ".#rrr#..",
                                               ".#####..", "........", "........"};
    EXPECT_EQ(BildZeilen(b), mitStift);
    b.Fill(clWhite);
    c.Rectangle(6, 5, 1, 1); // corners in either order
    EXPECT_EQ(BildZeilen(b), mitStift);
    // Without a pen one pixel less in each direction.
    b.Fill(clWhite);
    c.Pen.Style = psClear;
    c.Rectangle(1, 1, 6, 5);
    EXPECT_EQ(BildZeilen(b), (std::vector<std::string>{"........", ".rrrr...", ".rrrr...", ".rrrr...",
                                                       "........", "........", "........"}));
    // FillRect covers Left..Right-1, Top..Bottom-1.
    b.Fill(clWhite);
    c.FillRect(Rect(1, 1, 6, 5));
    EXPECT_EQ(BildZeilen(b), (std::vector<std::string>{"........", ".rrrrr..", ".rrrrr..", ".rrrrr..",
                                                       ".rrrrr..", "........", "........"}));
    b.Fill(clWhite);
    c.Brush.Style = bsClear;
    c.FillRect(Rect(1, 1, 6, 5));
    EXPECT_EQ(BildZeilen(b)[2], "........");

    // The ellipse of the box 0..10 with a cosmetic pen: its outline through the pixels 0 and 9.
    TPixelGraphic e = Weiss(10, 10);
    TCanvas& k = e.Canvas();
    k.Brush.Color = Rot;
    k.Ellipse(0, 0, 10, 10);
    EXPECT_EQ(BildZeilen(e), (std::vector<std::string>{"...####...", ".##rrrr##.", ".#rrrrrr#.", "#rrrrrrrr#",
                                                       "#rrrrrrrr#", "#rrrrrrrr#", "#rrrrrrrr#", ".#rrrrrr#.",
                                                       ".##rrrr##.", "...####..."}));
}

TEST(Canvas, CopiesAreClippedToBothPictures) {
    // A 4 x 4 source of distinct greys.
    TPixelGraphic q(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            q.SetPixel(x, y, 0x010101 * (10 * y + x + 1));
    auto grau = [](int sx, int sy) { return 0x010101 * (10 * sy + sx + 1); };
    struct TFall {
        const char* Name;
        int32_t X, Y, W, H, QX, QY;
    };
    const TFall faelle[] = {
        {"past the top-left corner", -1, -1, 4, 4, 0, 0},
        {"past the bottom-right corner", 4, 4, 4, 4, 0, 0},
        {"source rectangle beyond the source", 0, 0, 4, 4, 2, 2},
        {"source rectangle before the source", 3, 3, 3, 3, -1, -1},
        {"wider than both", -3, -3, 20, 20, -2, -2},
    };
    for (const TFall& f : faelle) {
        TPixelGraphic z = Weiss(6, 6);
        BitBlt(z.Canvas(), f.X, f.Y, f.W, f.H, q.Canvas(), f.QX, f.QY);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const int sx = x - f.X + f.QX, sy = y - f.Y + f.QY;
                const bool innen = x >= f.X && x < f.X + f.W && y >= f.Y && y < f.Y + f.H && sx >= 0 &&
                                   sx < 4 && sy >= 0 && sy < 4;
                EXPECT_EQ(z.Pixel(x, y), innen ? grau(sx, sy) : clWhite) << f.Name << " at " << x << "," << y;
            }
        // CopyRect of equal sizes is the same copy.
        TPixelGraphic z2 = Weiss(6, 6);
        z2.Canvas().CopyRect(Rect(f.X, f.Y, f.X + f.W, f.Y + f.H), q.Canvas(),
                             Rect(f.QX, f.QY, f.QX + f.W, f.QY + f.H));
        EXPECT_EQ(z2.Image(), z.Image()) << f.Name;
    }
    // Within one picture, overlapping: as if through a buffer.
    TPixelGraphic s = q;
    BitBlt(s.Canvas(), 1, 1, 3, 3, s.Canvas(), 0, 0);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(s.Pixel(x, y), grau(x - 1, y - 1));
    EXPECT_EQ(q.Pixel(1, 1), grau(1, 1)); // the copy it came from is untouched
    // Scaled by two: every pixel becomes a 2 x 2 block.
    TPixelGraphic g = Weiss(8, 8);
    g.Canvas().CopyRect(Rect(0, 0, 8, 8), q.Canvas(), Rect(0, 0, 4, 4));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(g.Pixel(x, y), grau(x / 2, y / 2));
}

TEST(Canvas, TextBoxHoldsItsInk) {
    TPixelGraphic b = Weiss(120, 40);
    TCanvas& c = b.Canvas();
    c.Font.Name = "Arial";
    c.Font.SetHeight(-16);
    c.Font.Color = clBlack;
    c.Brush.Style = bsClear;
    const std::string text = "Hxgl 12";
    const int32_t w = c.TextWidth(text), h = c.TextHeight(text);
    EXPECT_GT(w, 0);
    EXPECT_GE(h, 16);
    EXPECT_EQ(h, c.TextHeight("")); // ascent plus descent, for any text
    int32_t summe = 0;
    for (char z : text)
        summe += c.TextWidth(std::string(1, z));
    EXPECT_EQ(w, summe);
    c.TextOut(10, 5, text);
    EXPECT_EQ(c.PenPos, Point(10 + w, 5));
    int tinte = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            if (b.Pixel(x, y) == clWhite) continue;
            EXPECT_EQ(b.Pixel(x, y), clBlack); // aliased: no grey
            EXPECT_TRUE(x >= 10 && x < 10 + w && y >= 5 && y < 5 + h) << x << "," << y;
            ++tinte;
        }
    EXPECT_GT(tinte, 40);

    // A solid brush fills the box; the font colour may be a system colour.
    b.Fill(clWhite);
    c.Brush.Style = bsSolid;
    c.Brush.Color = Gruen;
    c.Font.Color = clWindowText;
    c.TextOut(10, 5, text);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const bool innen = x >= 10 && x < 10 + w && y >= 5 && y < 5 + h;
            if (innen) {
                EXPECT_TRUE(b.Pixel(x, y) == Gruen || b.Pixel(x, y) == clBlack);
            } else {
                EXPECT_EQ(b.Pixel(x, y), clWhite);
            }
        }

    // An underline runs unbroken across the whole text.
    b.Fill(clWhite);
    c.Brush.Style = bsClear;
    c.Font.Style = fsUnderline;
    c.TextOut(10, 5, "ii ii");
    const int32_t wu = c.TextWidth("ii ii");
    bool durchgehend = false;
    for (int y = 5; y < 5 + h && !durchgehend; ++y) {
        bool zeile = true;
        for (int x = 10; x < 10 + wu; ++x)
            zeile = zeile && b.Pixel(x, y) == clBlack;
        durchgehend = zeile;
    }
    EXPECT_TRUE(durchgehend);
}

TEST(Canvas, SystemColours) {
    struct TFall {
        int32_t Wert, Rgb;
    };
    const TFall faelle[] = {
        {clWindowText, 0x000000}, {clWindow, 0xFFFFFF},
        {clBtnFace, 0xC0C0C0},    {clBtnShadow, 0x808080},
        {clHighlight, 0x800000},  {clInfoBk, 0xE1FFFF},
        {SystemFarbBit | 200, 0}, {int32_t(0x80000108u), 0x000000}, // the low byte names the entry
        {0x123456, 0x123456},     {0, 0},
        {clWhite, clWhite},
    };
    for (const TFall& f : faelle)
        EXPECT_EQ(SystemFarbe(f.Wert), f.Rgb) << std::hex << f.Wert;
    EXPECT_EQ(SystemFarbWert(15), 0xC0C0C0);
    EXPECT_EQ(SystemFarbWert(-1), 0);

    TPixelGraphic b = Weiss(3, 3);
    b.Canvas().Brush.Color = clBtnFace;
    b.Canvas().FillRect(Rect(0, 0, 3, 3));
    EXPECT_EQ(b.Pixel(1, 1), 0xC0C0C0);
}

TEST(Canvas, PixelsAndOtherPictureFormats) {
    TPixelGraphic b = Weiss(4, 4);
    TCanvas& c = b.Canvas();
    c.SetPixel(2, 1, Rot);
    c.SetPixel(9, 9, Rot); // outside: ignored
    EXPECT_EQ(c.Pixel(2, 1), Rot);
    EXPECT_EQ(c.Pixel(-1, 0), -1);
    EXPECT_EQ(b.Pixel(2, 1), Rot);

    // A copy of the picture has its own canvas and its own pixels once drawn into.
    TPixelGraphic kopie = b;
    kopie.Canvas().SetPixel(0, 0, clBlack);
    EXPECT_EQ(kopie.Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Pixel(0, 0), clWhite);

    // A 1-bit picture with a black and white palette: colours go to the nearer entry.
    QImage mono(10, 3, QImage::Format_Mono);
    mono.setColorCount(2);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    mono.fill(0);
    TCanvas m(&mono);
    m.Brush.Color = clWhite;
    m.FillRect(Rect(2, 0, 9, 2));
    m.SetPixel(0, 2, 0x909090); // light grey: white
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(m.Pixel(x, 1), x >= 2 && x < 9 ? clWhite : clBlack) << x;
    EXPECT_EQ(m.Pixel(0, 2), clWhite);
    EXPECT_EQ(mono.pixelIndex(5, 0), 1);

    // 32-bit pictures.
    QImage argb(5, 5, QImage::Format_ARGB32);
    argb.fill(Qt::white);
    TCanvas a(&argb);
    a.MoveTo(0, 2);
    a.LineTo(5, 2);
    EXPECT_EQ(argb.pixel(4, 2), qRgb(0, 0, 0));
    EXPECT_EQ(a.Pixel(4, 1), clWhite);

    // No picture: nothing happens.
    TCanvas leer;
    leer.LineTo(5, 5);
    leer.Rectangle(0, 0, 3, 3);
    EXPECT_EQ(leer.Pixel(0, 0), -1);
}
