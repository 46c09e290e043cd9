// Draws a few shapes through libEMF's GDI calls into enhanced metafiles.
#include <libEMF/emf.h>
#include <cstdio>
#include <cstring>

// Each block in main opens a file-backed metafile DC here, records its GDI calls into it and
// closes it. The frame is 73 by 68 mm, and the literal's own terminator supplies the second NUL
// that ends the description.
static HDC Anfang(const char* name) {
    RECT r = {0, 0, 7300, 6800}; // 0.01 mm
    return CreateEnhMetaFileA(0, name, &r, const_cast<char*>("libEMF\0fixture\0"));
}

int main() {
    {   // polygons, a pie, an arc, a chord, a rounded rectangle
        HDC dc = Anfang("libemf-formen.emf");
        HPEN stift = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
        HBRUSH rot = CreateSolidBrush(RGB(220, 30, 30));
        SelectObject(dc, stift);
        SelectObject(dc, rot);
        POINT p[] = {{20, 20}, {110, 40}, {80, 120}, {30, 100}};
        Polygon(dc, p, 4);
        HBRUSH blau = CreateSolidBrush(RGB(30, 60, 200));
        SelectObject(dc, blau);
        Ellipse(dc, 130, 10, 220, 100);
        // A closed path: an arc-to and lines, filled and outlined.
        BeginPath(dc);
        // Starts at the ellipse's centre, so ArcTo first adds a line to (110, 165), then the upper
        // half, and CloseFigure returns here.
        MoveToEx(dc, 65, 165, 0);
        ArcTo(dc, 20, 130, 110, 200, 110, 165, 20, 165);
        CloseFigure(dc);
        EndPath(dc);
        StrokeAndFillPath(dc);
        SaveDC(dc);
        // A rotation of about 36.9 degrees plus a shift: corner (-30, -20) maps to (163, 126).
        XFORM t = {0.8f, 0.6f, -0.6f, 0.8f, 175, 160};
        SetWorldTransform(dc, &t);
        Rectangle(dc, -30, -20, 30, 20);
        RestoreDC(dc, -1);
        Arc(dc, 100, 60, 160, 140, 160, 100, 100, 100);
        HENHMETAFILE m = CloseEnhMetaFile(dc);
        // Frees only the handle; the file on disk stays.
        DeleteEnhMetaFile(m);
    }
    {   // move-to and line-to, poly-Béziers, a poly-polygon, text
        HDC dc = Anfang("libemf-linien.emf");
        LOGBRUSH lb = {BS_SOLID, RGB(0, 120, 0), 0};
        HPEN stift = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 6, &lb, 0, 0);
        SelectObject(dc, stift);
        MoveToEx(dc, 10, 10, 0);
        LineTo(dc, 100, 10);
        LineTo(dc, 100, 60);
        // One curve: start, two control points, end.
        POINT b[] = {{10, 180}, {40, 80}, {90, 220}, {120, 110}};
        PolyBezier(dc, b, 4);
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, CreateSolidBrush(RGB(200, 150, 0)));
        // Both squares run the same way round, so only ALTERNATE leaves the inner one as a hole;
        // WINDING would fill it.
        SetPolyFillMode(dc, ALTERNATE);
        POINT q[] = {{140, 20}, {220, 20}, {220, 100}, {140, 100}, {160, 40}, {200, 40}, {200, 80}, {160, 80}};
        INT n[] = {4, 4};
        PolyPolygon(dc, q, n, 2);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        // A negative height sets the character height, not the cell height.
        HFONT f = CreateFontA(-48, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        SelectObject(dc, f);
        TextOutA(dc, 130, 120, "Kg", 2);
        HENHMETAFILE m = CloseEnhMetaFile(dc);
        DeleteEnhMetaFile(m);
    }
    return 0;
}
