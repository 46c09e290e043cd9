#pragma once
// The pixel rules of the canvas, on the bytes of a picture. Everything is aliased and computed in
// exact integer arithmetic where GDI is exact:
// - Pixel (x, y) is the point (x, y) of the coordinate grid.
// - A cosmetic line (pen width 0 or 1) lights one pixel per step of its major axis, as GDI's
//   diamond rule does for integer end points: where the line passes exactly half-way between two
//   pixels, the upper one (x-major lines) or the left one (y-major lines) is lit. The first pixel is
//   drawn, the last one is not.
// - A filled area (polygon, the fill of a rectangle or an ellipse, a wide line) covers the pixels
//   whose point lies inside it, a point on a left or top edge counting as inside and one on a right or
//   bottom edge as outside: on each row y the pixels x with left <= x < right.
// - A wide line is the area within half the pen width of the segment: round caps, and round joins
//   where lines meet.
#include "platform/Canvas.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

// A clip region in pixels of one picture (GDI's clip region): per row the columns x0 <= x < x1 that may
// be drawn, as sorted spans that neither touch nor overlap. Rows outside 0..Hoehe-1 hold nothing.
class TKlippBereich {
public:
    using TSpannen = std::vector<std::pair<int64_t, int64_t>>;
    enum TVerknuepfung : uint8_t { vkUnd, vkOder, vkXor, vkOhne, vkKopie };

    TKlippBereich() = default;
    explicit TKlippBereich(int32_t hoehe) : zeilen_(std::size_t(std::max(hoehe, 0))) {}
    // The rectangle l <= x < r, t <= y < b (cut to the rows).
    static TKlippBereich Rechteck(int32_t hoehe, int64_t l, int64_t t, int64_t r, int64_t b);
    int32_t Hoehe() const { return static_cast<int32_t>(zeilen_.size()); }
    const TSpannen& Zeile(int64_t y) const;
    // Adds a span to a row of a region being built (the spans of a row may come in any order).
    void Hinzufuegen(int64_t y, int64_t x0, int64_t x1);
    // This region combined with another of the same height, as GDI's CombineRgn.
    TKlippBereich Verknuepft(const TKlippBereich& b, TVerknuepfung art) const;
    bool Leer() const;

private:
    std::vector<TSpannen> zeilen_;
};

// A colour in the byte form of one picture format.
struct TFarbCode {
    uint8_t Byte[4] = {0, 0, 0, 0};
};

// Write and read access to the pixels of one picture (detached from any copies that share it).
class TRasterZiel {
public:
    // Drawing is kept to the clip region when one is given (it must outlive the object).
    explicit TRasterZiel(QImage& bild, const TKlippBereich* klipp = nullptr);
    int32_t Breite() const { return breite_; }
    int32_t Hoehe() const { return hoehe_; }
    bool Leer() const { return breite_ <= 0 || hoehe_ <= 0; }

    // The byte form of a colour value (system colours resolved).
    TFarbCode Code(int32_t farbe) const;
    // Pixels x0 <= x < x1 of row y, cut to the picture.
    void Spanne(int64_t y, int64_t x0, int64_t x1, const TFarbCode& c);
    void Punkt(int64_t x, int64_t y, const TFarbCode& c);
    // Colour value of a pixel inside the picture.
    int32_t Lesen(int32_t x, int32_t y) const;

private:
    QImage::Format format_;
    uint8_t* bits_ = nullptr;
    int64_t zeile_ = 0;
    int32_t breite_ = 0;
    int32_t hoehe_ = 0;
    uint32_t palette_[2] = {0xFF000000u, 0xFFFFFFFFu};
    const TKlippBereich* klipp_ = nullptr;
    void Fuellen(int64_t y, int64_t x0, int64_t x1, const TFarbCode& c);
};

// Whether the canvas can draw into pictures of this format.
bool FormatUnterstuetzt(QImage::Format f);
// Colour value of a pixel of any supported picture (no detach); -1 outside the picture.
int32_t BildPixelLesen(const QImage& bild, int32_t x, int32_t y);

// A cosmetic line from a to b without its last pixel.
void RasterLinie(TRasterZiel& z, TPoint a, TPoint b, const TFarbCode& c);
// A line of the given width (at least 2) with round caps.
void RasterBreiteLinie(TRasterZiel& z, TPoint a, TPoint b, double breite, const TFarbCode& c);
// The filled area of one or more closed polygons: the points of all of them in a row, anzahlen
// holding the count of each; winding selects the nonzero rule, else alternate (even-odd).
void RasterPolygone(TRasterZiel& z, std::span<const TPoint> punkte, std::span<const int32_t> anzahlen,
                    bool winding, const TFarbCode& c);
// The spans of the same area, rows 0 <= y < hoehe, handed to f(y, x0, x1) instead of being drawn.
void PolygonSpannen(std::span<const TPoint> punkte, std::span<const int32_t> anzahlen, bool winding,
                    int64_t hoehe, const std::function<void(int64_t, int64_t, int64_t)>& f);
// The ellipse of the box (l, t, r, b) drawn as GDI does: its outline through the pixels l and r - 1,
// t and b - 1; penBreite 0 for no pen, else the pen's width (1 for a cosmetic pen), centred on the
// outline; the fill inside the pen (or the whole ellipse without a pen) when mitFuellung.
void RasterEllipse(TRasterZiel& z, int32_t l, int32_t t, int32_t r, int32_t b, double penBreite,
                   const TFarbCode& pen, bool mitFuellung, const TFarbCode& fuellung);
