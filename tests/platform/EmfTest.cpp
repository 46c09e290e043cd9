// The metafile player against pictures made with the writer: the mapping records, pens and brushes,
// the stretch into a target rectangle, the four default town symbols, and damaged files that must
// fail cleanly (every prefix of a file, single damaged fields, random damage).
#include "platform/Emf.h"
#include "platform/EmfSchreiber.h"
#include "platform/Fehler.h"
#include "platform/PixelGraphic.h"

#include "TestHilfen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <thread>
#include <unistd.h>

using namespace Emf;

namespace {
constexpr int32_t Rot = 0x0000FF;
constexpr int32_t Gruen = 0x00FF00;

TMetafile Laden(const TEmfSchreiber& s) {
    TMetafile m;
    m.LoadFromBytes(s.Bytes());
    return m;
}

TPixelGraphic Spielen(const TMetafile& m, int w, int h, const TRect& ziel, int32_t grund = clWhite) {
    TPixelGraphic b(w, h);
    b.Fill(grund);
    b.Canvas().StretchDraw(ziel, m);
    return b;
}

// Pixels of one colour inside and outside a rectangle.
bool NurInnen(const TPixelGraphic& b, const TRect& r, int32_t farbe, int32_t grund) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const bool innen = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
            if (b.Pixel(x, y) != (innen ? farbe : grund)) return false;
        }
    return true;
}

std::vector<TPoint> Quadrat(int32_t a, int32_t b) {
    return {Point(a, a), Point(b, a), Point(b, b), Point(a, b)};
}

void Setzen(std::vector<uint8_t>& d, std::size_t ab, uint32_t w) {
    for (int i = 0; i < 4; ++i)
        d[ab + i] = static_cast<uint8_t>(w >> (8 * i));
}
uint32_t Lesen(const std::vector<uint8_t>& d, std::size_t ab) {
    uint32_t w;
    std::memcpy(&w, d.data() + ab, 4);
    return w;
}

// Offsets of the records after the header.
std::vector<std::size_t> Versaetze(const std::vector<uint8_t>& d) {
    std::vector<std::size_t> v;
    for (std::size_t ab = Lesen(d, 4); ab + 8 <= d.size(); ab += Lesen(d, ab + 4))
        v.push_back(ab);
    return v;
}
} // namespace

TEST(Emf, SizeComesFromTheFrameOnTheReferenceDevice) {
    TEmfSchreiber s(37, 21);
    const TMetafile m = Laden(s);
    EXPECT_EQ(m.Width(), 37);
    EXPECT_EQ(m.Height(), 21);
    EXPECT_EQ(m.MMWidth(), 370); // 0.01 mm at 10 pixels per millimetre
    EXPECT_EQ(m.Kopf().GeraetX, 1000);
    EXPECT_FALSE(m.Empty());
    const TMetafile kopie = m; // copies share the immutable picture
    EXPECT_EQ(kopie.Width(), 37);
    EXPECT_TRUE(TMetafile().Empty());
    EXPECT_EQ(TMetafile().Width(), 0);
}

TEST(Emf, DrawsStretchedIntoTheTargetOverWhatIsThere) {
    TEmfSchreiber s(10, 10);
    s.SelectObject(STOCK | NULL_PEN);
    s.SelectObject(STOCK | BLACK_BRUSH);
    s.Polygon16(Quadrat(0, 10));
    const TMetafile m = Laden(s);
    EXPECT_TRUE(NurInnen(Spielen(m, 10, 10, Rect(0, 0, 10, 10), Rot), Rect(0, 0, 10, 10), clBlack, Rot));
    EXPECT_TRUE(NurInnen(Spielen(m, 20, 20, Rect(0, 0, 20, 20), Rot), Rect(0, 0, 20, 20), clBlack, Rot));
    EXPECT_TRUE(NurInnen(Spielen(m, 20, 20, Rect(5, 5, 15, 15), Rot), Rect(5, 5, 15, 15), clBlack, Rot));
    EXPECT_TRUE(NurInnen(Spielen(m, 20, 20, Rect(3, 4, 9, 17), Rot), Rect(3, 4, 9, 17), clBlack, Rot));
    // An empty target draws nothing.
    EXPECT_TRUE(NurInnen(Spielen(m, 5, 5, Rect(2, 2, 2, 4), Rot), Rect(0, 0, 0, 0), clBlack, Rot));

    // The canvas's own pen and brush are the same afterwards.
    TPixelGraphic b(10, 10);
    TCanvas& c = b.Canvas();
    c.Pen.Color = Gruen;
    c.Pen.Width = 3;
    c.Brush.Style = bsClear;
    c.PolyFillMode = pfWinding;
    c.MoveTo(7, 8);
    c.StretchDraw(Rect(0, 0, 10, 10), m);
    EXPECT_EQ(c.Pen.Color, Gruen);
    EXPECT_EQ(c.Pen.Width, 3);
    EXPECT_EQ(c.Brush.Style, bsClear);
    EXPECT_EQ(c.PolyFillMode, pfWinding);
    EXPECT_EQ(c.PenPos, Point(7, 8));
}

TEST(Emf, ShapesMatchTheCanvas) {
    // At 1:1 each record draws exactly what the canvas call draws.
    auto beide = [](auto emf, auto canvas) {
        TEmfSchreiber s(12, 12);
        emf(s);
        const TPixelGraphic a = Spielen(Laden(s), 12, 12, Rect(0, 0, 12, 12));
        TPixelGraphic b(12, 12);
        b.Fill(clWhite);
        canvas(b.Canvas());
        return BildZeilen(a) == BildZeilen(b) && BildZeilen(a) != BildZeilen(TPixelGraphic());
    };
    EXPECT_TRUE(beide([](TEmfSchreiber& s) { s.Rectangle(1, 2, 9, 11); },
                      [](TCanvas& c) { c.Rectangle(1, 2, 9, 11); }));
    EXPECT_TRUE(beide([](TEmfSchreiber& s) { s.Ellipse(0, 1, 12, 10); },
                      [](TCanvas& c) { c.Ellipse(0, 1, 12, 10); }));
    const std::vector<TPoint> p = {Point(1, 1), Point(10, 3), Point(4, 10)};
    EXPECT_TRUE(beide([&](TEmfSchreiber& s) { s.Polygon(p); }, [&](TCanvas& c) { c.Polygon(p); }));
    EXPECT_TRUE(beide([&](TEmfSchreiber& s) { s.Polyline16(p); }, [&](TCanvas& c) { c.Polyline(p); }));
    EXPECT_TRUE(beide([&](TEmfSchreiber& s) { s.Polyline(p); }, [&](TCanvas& c) { c.Polyline(p); }));
}

TEST(Emf, DeviceContextDefaultsObjectsAndStates) {
    struct TFall {
        const char* Name;
        void (*Aufnehmen)(TEmfSchreiber&);
        const char* Mitte; // row 4 of the 10 x 10 picture on a red ground
    };
    const TFall faelle[] = {
        {"defaults: black cosmetic pen, white brush", [](TEmfSchreiber&) {}, "r#......#r"},
        {"brush restored by RESTOREDC",
         [](TEmfSchreiber& s) {
             s.SaveDC();
             s.CreateBrushIndirect(1, BS_SOLID, Gruen);
             s.SelectObject(1);
             s.RestoreDC(-1);
         },
         "r#......#r"},
        {"RESTOREDC beyond the saved states does nothing",
         [](TEmfSchreiber& s) {
             s.CreateBrushIndirect(1, BS_SOLID, Gruen);
             s.SelectObject(1);
             s.RestoreDC(-1);
             s.RestoreDC(-5);
         },
         "r#gggggg#r"},
        {"null brush", [](TEmfSchreiber& s) { s.SelectObject(STOCK | NULL_BRUSH); }, "r#rrrrrr#r"},
        {"null pen, black brush",
         [](TEmfSchreiber& s) {
             s.SelectObject(STOCK | NULL_PEN);
             s.SelectObject(STOCK | BLACK_BRUSH);
         },
         "r#######rr"},
        {"white pen", [](TEmfSchreiber& s) { s.SelectObject(STOCK | WHITE_PEN); }, "r........r"},
        {"a deleted object cannot be selected",
         [](TEmfSchreiber& s) {
             s.CreateBrushIndirect(1, BS_SOLID, Gruen);
             s.DeleteObject(1);
             s.SelectObject(1);
         },
         "r#......#r"},
        {"selecting an object past the table does nothing",
         [](TEmfSchreiber& s) {
             s.CreateBrushIndirect(1, BS_SOLID, Gruen);
             s.SelectObject(7);
         },
         "r#......#r"},
        {"a pen of style null",
         [](TEmfSchreiber& s) {
             s.CreatePen(1, PS_NULL, 0, Gruen);
             s.SelectObject(1);
         },
         "r.......rr"},
        {"extended pen with a null brush draws nothing",
         [](TEmfSchreiber& s) {
             s.ExtCreatePen(1, PS_GEOMETRIC | PS_SOLID, 1, Gruen, BS_NULL);
             s.SelectObject(1);
         },
         "r.......rr"},
        {"solid extended pen",
         [](TEmfSchreiber& s) {
             s.ExtCreatePen(1, PS_SOLID, 1, Gruen);
             s.SelectObject(1);
         },
         "rg......gr"},
        {"unknown records are passed over",
         [](TEmfSchreiber& s) {
             const uint32_t kommentar[] = {8, 0x12345678, 0x9ABCDEF0};
             s.Datensatz(70, kommentar);
             s.Datensatz(250, {});
             s.SetBkMode(TRANSPARENT);
         },
         "r#......#r"},
    };
    for (const TFall& f : faelle) {
        TEmfSchreiber s(10, 10);
        f.Aufnehmen(s);
        s.Rectangle(1, 1, 9, 9);
        const TPixelGraphic b = Spielen(Laden(s), 10, 10, Rect(0, 0, 10, 10), Rot);
        EXPECT_EQ(BildZeilen(b)[4], f.Mitte) << f.Name;
        EXPECT_EQ(BildZeilen(b)[9], "rrrrrrrrrr") << f.Name;
    }
}

TEST(Emf, MappingModes) {
    struct TFall {
        const char* Name;
        void (*Abbilden)(TEmfSchreiber&);
        std::vector<TPoint> Punkte;
        TRect Erwartet;
    };
    const TFall faelle[] = {
        {"text", [](TEmfSchreiber&) {}, Quadrat(2, 6), Rect(2, 2, 6, 6)},
        {"text with origins",
         [](TEmfSchreiber& s) {
             s.SetWindowOrgEx(10, 10);
             s.SetViewportOrgEx(1, 2);
         },
         Quadrat(12, 16), Rect(3, 4, 7, 8)},
        {"extents are ignored in the text mode", [](TEmfSchreiber& s) { s.SetWindowExtEx(20, 20); },
         Quadrat(2, 6), Rect(2, 2, 6, 6)},
        {"anisotropic",
         [](TEmfSchreiber& s) {
             s.SetMapMode(MM_ANISOTROPIC);
             s.SetWindowExtEx(20, 40);
             s.SetViewportExtEx(10, 10);
             s.SetWindowOrgEx(10, 0);
         },
         std::vector<TPoint>{Point(10, 0), Point(20, 0), Point(20, 20), Point(10, 20)}, Rect(0, 0, 5, 5)},
        {"isotropic keeps the smaller scale",
         [](TEmfSchreiber& s) {
             s.SetMapMode(MM_ISOTROPIC);
             s.SetWindowExtEx(10, 20);
             s.SetViewportExtEx(10, 10);
         },
         Quadrat(0, 10), Rect(0, 0, 5, 5)},
        {"isotropic starts from the extents of the low metric mode",
         [](TEmfSchreiber& s) { s.SetMapMode(MM_ISOTROPIC); },
         std::vector<TPoint>{Point(0, 0), Point(5, 0), Point(5, -5), Point(0, -5)}, Rect(0, 0, 5, 5)},
        {"high metric: 0.01 mm, y upward",
         [](TEmfSchreiber& s) {
             s.SetMapMode(MM_HIMETRIC);
             s.SetViewportOrgEx(2, 3);
         },
         std::vector<TPoint>{Point(0, 0), Point(50, 0), Point(50, -50), Point(0, -50)}, Rect(2, 3, 7, 8)},
        {"low metric: 0.1 mm", [](TEmfSchreiber& s) { s.SetMapMode(MM_LOMETRIC); },
         std::vector<TPoint>{Point(0, 0), Point(5, 0), Point(5, -5), Point(0, -5)}, Rect(0, 0, 5, 5)},
        {"mapping restored by RESTOREDC",
         [](TEmfSchreiber& s) {
             s.SaveDC();
             s.SetMapMode(MM_HIMETRIC);
             s.SetWindowOrgEx(3, 3);
             s.RestoreDC(-1);
         },
         Quadrat(2, 6), Rect(2, 2, 6, 6)},
    };
    for (const TFall& f : faelle) {
        TEmfSchreiber s(10, 10);
        s.SelectObject(STOCK | NULL_PEN);
        s.SelectObject(STOCK | BLACK_BRUSH);
        f.Abbilden(s);
        s.Polygon(f.Punkte);
        EXPECT_TRUE(NurInnen(Spielen(Laden(s), 10, 10, Rect(0, 0, 10, 10)), f.Erwartet, clBlack, clWhite))
            << f.Name;
    }
}

TEST(Emf, PathsClipsAndWorldTransforms) {
    auto f32 = [](float v) {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        return w;
    };
    // A closed path of the square 2..8, recorded but not drawn until it is filled.
    auto quadratPfad = [](TEmfSchreiber& s) {
        s.Datensatz(EMR_BEGINPATH, {});
        const uint32_t a[] = {2, 2}, b[] = {8, 2}, c[] = {8, 8}, d[] = {2, 8};
        s.Datensatz(EMR_MOVETOEX, a);
        s.Datensatz(EMR_LINETO, b);
        s.Datensatz(EMR_LINETO, c);
        s.Datensatz(EMR_LINETO, d);
        s.Datensatz(EMR_CLOSEFIGURE, {});
        s.Datensatz(EMR_ENDPATH, {});
    };
    const uint32_t grenzen[] = {0, 0, 10, 10};
    struct TFall {
        const char* Name;
        std::function<void(TEmfSchreiber&)> Aufnehmen;
        const char* Zeile5;
    };
    const TFall faelle[] = {
        {"a filled path",
         [&](TEmfSchreiber& s) {
             quadratPfad(s);
             s.Datensatz(EMR_FILLPATH, grenzen);
         },
         "rr######rr"},
        {"a line drawn between ending a path and filling it leaves the path",
         [&](TEmfSchreiber& s) {
             quadratPfad(s);
             // POLYDRAW16: bounds, two points as 16-bit pairs, their types PT_MOVETO and PT_LINETO
             const uint32_t linie[] = {0, 0, 1, 0, 2, 0x00000000, 0x00000001, PT_MOVETO | PT_LINETO << 8};
             s.Datensatz(EMR_POLYDRAW16, linie);
             s.Datensatz(EMR_FILLPATH, grenzen);
         },
         "rr######rr"},
        {"an aborted path draws nothing",
         [&](TEmfSchreiber& s) {
             quadratPfad(s);
             s.Datensatz(EMR_ABORTPATH, {});
             s.Datensatz(EMR_FILLPATH, grenzen);
         },
         "rrrrrrrrrr"},
        {"the shapes inside a path are not drawn until it is",
         [&](TEmfSchreiber& s) {
             s.Datensatz(EMR_BEGINPATH, {});
             s.Rectangle(0, 0, 10, 10);
             s.Datensatz(EMR_ENDPATH, {});
         },
         "rrrrrrrrrr"},
        {"a clip rectangle",
         [&](TEmfSchreiber& s) {
             const uint32_t r[] = {4, 0, 7, 10};
             s.Datensatz(EMR_INTERSECTCLIPRECT, r);
             s.Rectangle(0, 0, 11, 11);
         },
         "rrrr###rrr"},
        {"an excluded rectangle",
         [&](TEmfSchreiber& s) {
             const uint32_t r[] = {4, 0, 7, 10};
             s.Datensatz(EMR_EXCLUDECLIPRECT, r);
             s.Rectangle(0, 0, 11, 11);
         },
         "####rrr###"},
        {"the clip comes back with RESTOREDC",
         [&](TEmfSchreiber& s) {
             s.SaveDC();
             const uint32_t r[] = {4, 0, 7, 10};
             s.Datensatz(EMR_INTERSECTCLIPRECT, r);
             s.RestoreDC(-1);
             s.Rectangle(0, 0, 11, 11);
         },
         "##########"},
        {"the path as the clip",
         [&](TEmfSchreiber& s) {
             quadratPfad(s);
             const uint32_t und[] = {RGN_AND};
             s.Datensatz(EMR_SELECTCLIPPATH, und);
             s.Rectangle(0, 0, 11, 11);
         },
         "rr######rr"},
        {"FILLRGN with the stock brushes, the device context's own one white",
         [&](TEmfSchreiber& s) {
             auto fuellen = [&](uint32_t pinsel, uint32_t l, uint32_t r) {
                 // bounds, region size, brush, RGNDATAHEADER, one rectangle
                 const uint32_t w[] = {0,  0, 10, 10, 48, STOCK | pinsel, 32, 1, 1, 16, l, 0, r,
                                       10, l, 0,  r,  10};
                 s.Datensatz(EMR_FILLRGN, w);
             };
             fuellen(BLACK_BRUSH, 1, 3);
             fuellen(DC_BRUSH, 3, 5);
             fuellen(NULL_BRUSH, 5, 7);
             fuellen(WHITE_BRUSH, 7, 8);
             fuellen(BLACK_PEN, 8, 9); // no brush: nothing
         },
         "r##..rr.rr"},
        {"a world transform moves and scales",
         [&](TEmfSchreiber& s) {
             const uint32_t t[] = {f32(0.5f), 0, 0, f32(1), f32(3), 0};
             s.Datensatz(EMR_SETWORLDTRANSFORM, t);
             s.Rectangle(0, 0, 8, 11);
         },
         "rrr###rrrr"}, // 3 to 7, less the right column, as GDI fills without a pen
    };
    for (const TFall& f : faelle) {
        TEmfSchreiber s(10, 10);
        s.SelectObject(STOCK | NULL_PEN);
        s.SelectObject(STOCK | BLACK_BRUSH);
        f.Aufnehmen(s);
        const TPixelGraphic b = Spielen(Laden(s), 10, 10, Rect(0, 0, 10, 10), Rot);
        EXPECT_EQ(BildZeilen(b)[5], f.Zeile5) << f.Name;
    }
}

TEST(Emf, FillModesAndPolyPolygons) {
    const std::vector<TPoint> zweifach = {Point(0, 0), Point(8, 0), Point(8, 8), Point(0, 8), Point(0, 0),
                                          Point(2, 2), Point(6, 2), Point(6, 6), Point(2, 6), Point(2, 2)};
    for (bool winding : {false, true}) {
        TEmfSchreiber s(10, 10);
        s.SelectObject(STOCK | NULL_PEN);
        s.SelectObject(STOCK | BLACK_BRUSH);
        if (winding) s.SetPolyFillMode(WINDING);
        s.Polygon16(zweifach);
        EXPECT_EQ(BildZeilen(Spielen(Laden(s), 10, 10, Rect(0, 0, 10, 10)))[3],
                  winding ? "########.." : "##....##..");
    }
    // Two polygons, outer and inner, filled together: the inner one stays open under alternate fill;
    // each is outlined.
    std::vector<TPoint> p = Quadrat(0, 8);
    for (TPoint q : Quadrat(3, 5))
        p.push_back(q);
    const int32_t n[] = {4, 4};
    TEmfSchreiber s(10, 10);
    s.CreateBrushIndirect(1, BS_SOLID, Rot);
    s.SelectObject(1);
    s.PolyPolygon16(p, n);
    EXPECT_EQ(
        BildZeilen(Spielen(Laden(s), 10, 10, Rect(0, 0, 10, 10))),
        (std::vector<std::string>{"#########.", "#rrrrrrr#.", "#rrrrrrr#.", "#rr###rr#.", "#rr#.#rr#.",
                                  "#rr###rr#.", "#rrrrrrr#.", "#rrrrrrr#.", "#########.", ".........."}));
}

TEST(Emf, PenWidthScalesWithThePicture) {
    auto dicke = [](int32_t breite, int faktor) {
        TEmfSchreiber s(10, 10);
        s.CreatePen(1, PS_SOLID, breite, clBlack);
        s.SelectObject(1);
        const TPoint p[] = {Point(1, 5), Point(9, 5)};
        s.Polyline(p);
        const TPixelGraphic b =
            Spielen(Laden(s), 10 * faktor, 10 * faktor, Rect(0, 0, 10 * faktor, 10 * faktor));
        int n = 0;
        for (int y = 0; y < b.Height(); ++y)
            n += b.Pixel(5 * faktor, y) == clBlack;
        return n;
    };
    EXPECT_EQ(dicke(0, 1), 1); // cosmetic: one pixel at any scale
    EXPECT_EQ(dicke(0, 3), 1);
    EXPECT_EQ(dicke(2, 1), 2);
    EXPECT_EQ(dicke(2, 2), 4);
    EXPECT_EQ(dicke(3, 4), 12);
}

TEST(Emf, DefaultTownSymbols) {
    TTempOrdner ordner;
    StandardSymboleSchreiben(ordner.Unter("Symbols"));
    TMetafile m[4];
    for (int i = 0; i < 4; ++i) {
        m[i].LoadFromFile(ordner.Unter("Symbols") + "/" + StandardSymbolNamen[i]);
        EXPECT_EQ(m[i].Width(), 100);
        EXPECT_EQ(m[i].Height(), 100);
    }
    // Red square: its edges lie on the target's first pixels and just short of its right and bottom.
    EXPECT_TRUE(NurInnen(Spielen(m[2], 12, 12, Rect(1, 1, 11, 11), Gruen), Rect(1, 1, 11, 11), Rot, Gruen));
    EXPECT_TRUE(
        NurInnen(Spielen(m[2], 224, 224, Rect(0, 0, 224, 224), clBlack), Rect(0, 0, 224, 224), Rot, clBlack));
    // With a border of a tenth of its width; the ground shows nowhere.
    EXPECT_EQ(
        BildZeilen(Spielen(m[0], 20, 20, Rect(0, 0, 20, 20), Gruen)),
        (std::vector<std::string>{
            "####################", "####################", "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##",
            "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##",
            "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##",
            "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##",
            "##rrrrrrrrrrrrrrrr##", "##rrrrrrrrrrrrrrrr##", "####################", "####################"}));
    // Circles at 1:1 on a green ground: the ground stays in the corners.
    const TPixelGraphic kreis = Spielen(m[3], 100, 100, Rect(0, 0, 100, 100), Gruen);
    for (auto [x, y] : {std::pair{0, 49}, {99, 49}, {49, 0}, {49, 99}, {15, 15}, {50, 50}})
        EXPECT_EQ(kreis.Pixel(x, y), Rot) << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}, {14, 14}})
        EXPECT_EQ(kreis.Pixel(x, y), Gruen) << x << "," << y;
    const TPixelGraphic rand = Spielen(m[1], 100, 100, Rect(0, 0, 100, 100), Gruen);
    // The border is ten pixels wide across the middle row and column.
    for (int i : {0, 9, 90, 99})
        EXPECT_EQ(rand.Pixel(i, 50), clBlack) << i;
    for (int i : {10, 50, 89})
        EXPECT_EQ(rand.Pixel(i, 50), Rot) << i;
    for (int i : {1, 10, 90, 99})
        EXPECT_EQ(rand.Pixel(50, i), clBlack) << i;
    for (int i : {11, 89})
        EXPECT_EQ(rand.Pixel(50, i), Rot) << i;
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}})
        EXPECT_EQ(rand.Pixel(x, y), Gruen);
    // Nothing but the symbol's colours and the ground.
    for (int i = 0; i < 4; ++i) {
        const TPixelGraphic b = Spielen(m[i], 37, 37, Rect(0, 0, 37, 37), Gruen);
        for (int y = 0; y < 37; ++y)
            for (int x = 0; x < 37; ++x) {
                const int32_t p = b.Pixel(x, y);
                EXPECT_TRUE(p == Rot || p == Gruen || (p == clBlack && i < 2)) << i << " " << x << "," << y;
            }
    }
}

TEST(Emf, DamagedFilesFailCleanly) {
    TEmfSchreiber s(10, 10);
    s.SelectObject(STOCK | BLACK_BRUSH);
    s.Polygon16(Quadrat(0, 5));
    std::vector<TPoint> p = Quadrat(0, 8);
    for (TPoint q : Quadrat(3, 5))
        p.push_back(q);
    const int32_t n[] = {4, 4};
    s.PolyPolygon16(p, n);
    s.ExtCreatePen(1, PS_SOLID, 1, Rot);
    const std::vector<uint8_t> gut = s.Bytes();
    const std::vector<std::size_t> v = Versaetze(gut);
    ASSERT_EQ(v.size(), 5u); // select, polygon, poly-polygon, pen, EOF
    TMetafile ok;
    ASSERT_NO_THROW(ok.LoadFromBytes(gut));

    // Every prefix of the file, with the header's length as it was and cut to the prefix.
    for (std::size_t laenge = 0; laenge < gut.size(); ++laenge) {
        std::vector<uint8_t> d(gut.begin(), gut.begin() + std::ptrdiff_t(laenge));
        TMetafile m;
        EXPECT_THROW(m.LoadFromBytes(d), EUngueltigeDatei) << laenge;
        if (laenge >= 88) {
            Setzen(d, 48, uint32_t(laenge));
            EXPECT_THROW(m.LoadFromBytes(d), EUngueltigeDatei) << laenge;
        }
        EXPECT_TRUE(m.Empty());
    }

    struct TFall {
        const char* Name;
        std::size_t Versatz;
        uint32_t Wert;
    };
    const TFall faelle[] = {
        {"not a header", 0, EMR_POLYGON},
        {"no signature", 40, 0x464D4521},
        {"header shorter than its fields", 4, 84},
        {"header size not a multiple of 4", 4, 90},
        {"header longer than the file", 4, 0x10000},
        {"file longer by its header", 48, uint32_t(gut.size() + 4)},
        {"reference device without pixels", 72, 0},
        {"reference device without millimetres", 84, uint32_t(-1)},
        {"frame without width", 32, 0},
        {"frame with negative height", 36, uint32_t(-50)},
        {"frame narrower than a pixel", 32, 4},
        {"frame too large", 32, 0x7FFFFFFF},
        {"record of size 0", v[0] + 4, 0},
        {"record of size 7", v[0] + 4, 7},
        {"record size not a multiple of 4", v[0] + 4, 10},
        {"record past the end", v[0] + 4, 0x7FFFFFF0},
        {"record too short for its type", v[0] + 4, 8},
        {"polygon with more points than bytes", v[1] + 24, 5},
        {"polygon with a giant count", v[1] + 24, 0xFFFFFFFF},
        {"poly-polygon with more polygons", v[2] + 24, 3},
        {"poly-polygon counts not adding up", v[2] + 32, 5},
        {"poly-polygon with a giant point count", v[2] + 28, 0x40000000},
        {"pen with dash entries beyond the record", v[3] + 48, 1},
        {"pen with a giant dash count", v[3] + 48, 0xFFFFFFFF},
        {"no EOF: the last record made unknown", v[4], 250},
    };
    for (const TFall& f : faelle) {
        std::vector<uint8_t> d = gut;
        Setzen(d, f.Versatz, f.Wert);
        TMetafile m = ok;
        try {
            m.LoadFromBytes(d);
            ADD_FAILURE() << f.Name << ": loaded";
        } catch (const EUngueltigeDatei& e) {
            EXPECT_NE(std::string(e.what()).find("Ungültige Datei"), std::string::npos) << f.Name;
        }
        EXPECT_EQ(m.Width(), 10) << f.Name; // a failed load keeps what was there
    }

    // A file beyond the size limit is refused before it is read.
    TTempOrdner ordner;
    const std::string gross = ordner.Schreiben("gross.emf", gut);
    ASSERT_EQ(::truncate(gross.c_str(), MaxEmfDateiGroesse + 1), 0);
    TMetafile m;
    EXPECT_THROW(m.LoadFromFile(gross), EUngueltigeDatei);
    EXPECT_THROW(m.LoadFromFile(ordner.Unter("fehlt.emf")), EInOutError);
    const std::string datei = ordner.Schreiben("gut.emf", gut);
    m.LoadFromFile(datei);
    EXPECT_EQ(m.Width(), 10);
}

TEST(Emf, RandomDamageNeverReadsOutOfBounds) {
    TEmfSchreiber s(20, 20);
    s.SetMapMode(MM_ANISOTROPIC);
    s.SetWindowExtEx(40, 40);
    s.SetViewportExtEx(20, 20);
    s.SaveDC();
    s.CreatePen(1, PS_SOLID, 3, Rot);
    s.CreateBrushIndirect(2, BS_SOLID, Gruen);
    s.SelectObject(1);
    s.SelectObject(2);
    s.Ellipse(2, 2, 38, 38);
    s.RestoreDC(-1);
    s.Polygon16(Quadrat(4, 30));
    std::vector<TPoint> p = Quadrat(0, 8);
    for (TPoint q : Quadrat(3, 5))
        p.push_back(q);
    const int32_t n[] = {4, 4};
    s.PolyPolygon16(p, n);
    const std::vector<uint8_t> gut = s.Bytes();
    std::mt19937 zufall(12345);
    int geladen = 0;
    for (int versuch = 0; versuch < 3000; ++versuch) {
        std::vector<uint8_t> d = gut;
        const int stellen = 1 + int(zufall() % 4);
        for (int k = 0; k < stellen; ++k) {
            const std::size_t ab = zufall() % d.size();
            d[ab] = zufall() % 3 == 0 ? uint8_t(0xFF) : static_cast<uint8_t>(zufall());
        }
        TMetafile m;
        try {
            m.LoadFromBytes(d);
        } catch (const EUngueltigeDatei&) {
            continue;
        }
        ++geladen;
        TPixelGraphic b(24, 24);
        b.Canvas().StretchDraw(Rect(-3, -3, 27, 27), m);
        b.Canvas().StretchDraw(Rect(0, 0, 1, 1), m);
    }
    EXPECT_GT(geladen, 100); // most damage hits coordinates and colours, which are still a picture
}

TEST(Emf, FarAwayShapesCostNoMoreThanThePicture) {
    // Coordinates at the ends of the 32-bit range, and a pen as wide as the range: drawn into a small
    // picture, only the picture's rows and columns are visited.
    constexpr int32_t lo = INT32_MIN, hi = INT32_MAX;
    TEmfSchreiber s(30, 30);
    s.CreatePen(1, PS_SOLID, hi, Rot);
    s.Rectangle(lo, lo, hi, hi);
    s.Ellipse(lo, lo, hi, hi);
    const TPoint p[] = {Point(lo, lo), Point(hi, 0), Point(0, hi)};
    s.Polygon(p);
    s.Polyline(p);
    s.SelectObject(1);
    s.Polyline(p);
    s.Rectangle(lo, lo, hi, hi);
    s.Ellipse(lo, lo, hi, hi);
    s.SelectObject(STOCK | BLACK_PEN);
    s.SetMapMode(MM_ANISOTROPIC);
    s.SetWindowExtEx(1, 1);
    s.SetViewportExtEx(hi, hi);
    s.Polygon(p);
    s.Rectangle(lo, lo, hi, hi);
    const TMetafile m = Laden(s);
    TPixelGraphic b(30, 30);
    b.Canvas().StretchDraw(Rect(0, 0, 30, 30), m);
    b.Canvas().StretchDraw(Rect(lo, lo, hi, hi), m);
    b.Canvas().CopyRect(Rect(lo, lo, hi, hi), b.Canvas(), Rect(0, 0, 30, 30));
    EXPECT_EQ(b.Width(), 30);
}

TEST(Emf, ThreadsDrawTheSameSymbolAtOnce) {
    TMetafile m;
    m.LoadFromBytes(StandardSymbol(1));
    const QImage vorlage = Spielen(m, 64, 64, Rect(0, 0, 64, 64), clBlack).Image();
    std::vector<std::thread> faeden;
    std::vector<int> fehler(4, 0);
    for (int t = 0; t < 4; ++t)
        faeden.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i)
                if (Spielen(m, 64, 64, Rect(0, 0, 64, 64), clBlack).Image() != vorlage) ++fehler[t];
        });
    for (std::thread& f : faeden)
        f.join();
    for (int f : fehler)
        EXPECT_EQ(f, 0);
}
