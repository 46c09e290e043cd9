#pragma once
// A Windows-style canvas over a picture in memory (a QImage): pen, brush and font, lines, polygons,
// rectangles, ellipses, text, pixels, rectangle copies and metafiles, with the pixel rules of Windows
// GDI (CanvasRaster.h): aliased, exact integer geometry, lines without their last pixel, filled
// areas without their right and bottom edges. Colours are Windows colour values
// R + G*256 + B*65536; a value with the top bit set names a system colour (SystemFarben.h).
//
// The canvas draws into 24-bit pictures (BGR888, the picture of TPixelGraphic, and RGB888), 32-bit
// pictures (RGB32, ARGB32, ARGB32 premultiplied, alpha set to opaque) and 1-bit pictures with a
// two-entry palette (Mono, MonoLSB; a colour becomes the nearer palette entry, as GDI maps colours
// into a two-colour bitmap). A canvas without a picture, or with an empty one, draws nothing.
//
// A canvas is used by one thread at a time; canvases of different pictures share no state, so that
// any number of threads may draw at once.
#include "platform/Schrift.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Right and Bottom lie just outside the rectangle, as in Windows.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int64_t Width() const { return int64_t(Right) - Left; }
    int64_t Height() const { return int64_t(Bottom) - Top; }
    bool operator==(const TRect&) const = default;
};

inline TPoint Point(int32_t x, int32_t y) {
    return TPoint{x, y};
}
inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return TRect{left, top, right, bottom};
}

enum TPenStyle : uint8_t { psSolid, psClear };
enum TPenMode : uint8_t { pmCopy };
enum TBrushStyle : uint8_t { bsSolid, bsClear };
// The polygon fill modes of GDI: alternate (even-odd, the default) and winding (nonzero).
enum TPolyFillMode : uint8_t { pfAlternate, pfWinding };

// Width 0 and 1 draw cosmetic lines one pixel wide; wider pens have round caps and joins.
struct TPen {
    int32_t Color = clBlack;
    int32_t Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TBrush {
    int32_t Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TMetafile;
class TKlippBereich;
struct TSchriftMetrik;

class TCanvas {
public:
    TCanvas() = default;
    explicit TCanvas(QImage* bild) : bild_(bild) {}
    // The picture drawn into; it must outlive the canvas or be replaced before it goes.
    void SetBild(QImage* bild) { bild_ = bild; }
    QImage* Bild() const { return bild_; }
    int32_t Width() const { return bild_ ? bild_->width() : 0; }
    int32_t Height() const { return bild_ ? bild_->height() : 0; }

    TPen Pen;
    TBrush Brush;
    TFont Font; // a copy: a later change of the source font does not reach the canvas
    TPoint PenPos;
    TPolyFillMode PolyFillMode = pfAlternate;
    // GDI's clip region: when set, only its pixels are drawn (CanvasRaster.h); none, the whole picture.
    std::shared_ptr<const TKlippBereich> Klipp;

    void MoveTo(int32_t x, int32_t y);
    // A line from PenPos to (x, y) without the end pixel (cosmetic pens); PenPos becomes (x, y).
    void LineTo(int32_t x, int32_t y);
    // Lines through the points; the last point is not drawn by a cosmetic pen. PenPos is unchanged.
    void Polyline(std::span<const TPoint> punkte);
    // The polygon closed from the last point to the first, filled with the brush by PolyFillMode and
    // outlined with the pen.
    void Polygon(std::span<const TPoint> punkte);
    // Several polygons filled together (overlaps follow PolyFillMode), each outlined.
    void PolyPolygon(std::span<const TPoint> punkte, std::span<const int32_t> anzahlen);
    // Brush inside, pen on the border; a cosmetic pen's border lies on the pixels Left..Right-1 and
    // Top..Bottom-1; without a pen the fill covers Left..Right-2 and Top..Bottom-2, as in GDI.
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // The ellipse in the same box as Rectangle.
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // The pixels Left..Right-1 by Top..Bottom-1 in the brush (nothing with a clear brush).
    void FillRect(const TRect& r);

    // Copies the rectangle q of the picture of quelle into the rectangle ziel of this picture; of
    // equal sizes pixel for pixel, else scaled by nearest pixels. Only pixels that lie inside both
    // pictures are copied; rectangles of no or negative size copy nothing.
    void CopyRect(const TRect& ziel, const TCanvas& quelle, const TRect& q);
    // Plays the metafile stretched into the rectangle, over what is there (Emf.h).
    void StretchDraw(const TRect& ziel, const TMetafile& bild);

    // Text (Windows-1252) with its top-left corner at (x, y), in Font and Font.Color; a solid brush
    // fills the text's box (TextWidth by TextHeight) first. PenPos becomes (x + TextWidth, y).
    void TextOut(int32_t x, int32_t y, const std::string& text);
    // The sum of the characters' advance widths.
    int32_t TextWidth(const std::string& text);
    // The font's ascent plus descent (the same for every text).
    int32_t TextHeight(const std::string& text);

    // Colour value of a pixel; -1 outside the picture.
    int32_t Pixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, int32_t farbe);

private:
    const TSchriftMetrik& Metrik();
    void Umriss(std::span<const TPoint> punkte, bool geschlossen);

    QImage* bild_ = nullptr;
    std::shared_ptr<const TSchriftMetrik> metrik_;
};

// The picture exchange of GDI (SRCCOPY): w by h pixels from (qx, qy) of quelle to (x, y) of ziel,
// cut to both pictures. The two may be the same picture; overlapping areas are copied as if through
// a buffer.
void BitBlt(TCanvas& ziel, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& quelle, int32_t qx,
            int32_t qy);
