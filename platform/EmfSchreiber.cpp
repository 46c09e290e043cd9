#include "platform/EmfSchreiber.h"

#include "platform/Arith.h"
#include "platform/Datei.h"

#include <algorithm>

using namespace Emf;

namespace {
constexpr int32_t GeraetPixel = 1000;
constexpr int32_t GeraetMillimeter = 100;

void Wort(std::vector<uint8_t>& d, uint32_t w) {
    for (int i = 0; i < 4; ++i)
        d.push_back(static_cast<uint8_t>(w >> (8 * i)));
}

uint32_t U(int32_t v) {
    return static_cast<uint32_t>(v);
}

uint32_t Kurz(int32_t x, int32_t y) {
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) throw ERangeError();
    return uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16);
}
} // namespace

TEmfSchreiber::TEmfSchreiber(int32_t breite, int32_t hoehe) : breite_(breite), hoehe_(hoehe) {
    if (breite <= 0 || hoehe <= 0) throw ERangeError();
}

void TEmfSchreiber::Datensatz(uint32_t typ, std::span<const uint32_t> woerter) {
    Wort(inhalt_, typ);
    Wort(inhalt_, static_cast<uint32_t>(8 + 4 * woerter.size()));
    for (uint32_t w : woerter)
        Wort(inhalt_, w);
    ++datensaetze_;
}

void TEmfSchreiber::Index(uint32_t index) {
    if (!(index & STOCK)) handles_ = std::max(handles_, index + 1);
}

void TEmfSchreiber::SetMapMode(uint32_t modus) {
    const uint32_t w[] = {modus};
    Datensatz(EMR_SETMAPMODE, w);
}
void TEmfSchreiber::SetWindowExtEx(int32_t cx, int32_t cy) {
    const uint32_t w[] = {U(cx), U(cy)};
    Datensatz(EMR_SETWINDOWEXTEX, w);
}
void TEmfSchreiber::SetWindowOrgEx(int32_t x, int32_t y) {
    const uint32_t w[] = {U(x), U(y)};
    Datensatz(EMR_SETWINDOWORGEX, w);
}
void TEmfSchreiber::SetViewportExtEx(int32_t cx, int32_t cy) {
    const uint32_t w[] = {U(cx), U(cy)};
    Datensatz(EMR_SETVIEWPORTEXTEX, w);
}
void TEmfSchreiber::SetViewportOrgEx(int32_t x, int32_t y) {
    const uint32_t w[] = {U(x), U(y)};
    Datensatz(EMR_SETVIEWPORTORGEX, w);
}
void TEmfSchreiber::SaveDC() {
    Datensatz(EMR_SAVEDC, {});
}
void TEmfSchreiber::RestoreDC(int32_t relativ) {
    const uint32_t w[] = {U(relativ)};
    Datensatz(EMR_RESTOREDC, w);
}
void TEmfSchreiber::SetPolyFillMode(uint32_t modus) {
    const uint32_t w[] = {modus};
    Datensatz(EMR_SETPOLYFILLMODE, w);
}
void TEmfSchreiber::SetBkMode(uint32_t modus) {
    const uint32_t w[] = {modus};
    Datensatz(EMR_SETBKMODE, w);
}

void TEmfSchreiber::CreatePen(uint32_t index, uint32_t stil, int32_t breite, int32_t farbe) {
    Index(index);
    const uint32_t w[] = {index, stil, U(breite), 0, U(farbe)};
    Datensatz(EMR_CREATEPEN, w);
}

void TEmfSchreiber::ExtCreatePen(uint32_t index, uint32_t stil, uint32_t breite, int32_t farbe,
                                 uint32_t pinselStil) {
    Index(index);
    // No bitmap for the brush (offsets and sizes 0), no dash entries.
    const uint32_t w[] = {index, 0, 0, 0, 0, stil, breite, pinselStil, U(farbe), 0, 0};
    Datensatz(EMR_EXTCREATEPEN, w);
}

void TEmfSchreiber::CreateBrushIndirect(uint32_t index, uint32_t stil, int32_t farbe, uint32_t schraffur) {
    Index(index);
    const uint32_t w[] = {index, stil, U(farbe), schraffur};
    Datensatz(EMR_CREATEBRUSHINDIRECT, w);
}

void TEmfSchreiber::SelectObject(uint32_t index) {
    const uint32_t w[] = {index};
    Datensatz(EMR_SELECTOBJECT, w);
}

void TEmfSchreiber::DeleteObject(uint32_t index) {
    const uint32_t w[] = {index};
    Datensatz(EMR_DELETEOBJECT, w);
}

void TEmfSchreiber::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const uint32_t w[] = {U(left), U(top), U(right), U(bottom)};
    Datensatz(EMR_RECTANGLE, w);
}

void TEmfSchreiber::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const uint32_t w[] = {U(left), U(top), U(right), U(bottom)};
    Datensatz(EMR_ELLIPSE, w);
}

// The bounds (inclusive) and the points of a poly record.
void TEmfSchreiber::Woerter(std::vector<uint32_t>& w, std::span<const TPoint> punkte, bool kurz) {
    int32_t l = 0, t = 0, r = -1, b = -1;
    for (std::size_t i = 0; i < punkte.size(); ++i) {
        const TPoint p = punkte[i];
        if (i == 0) {
            l = r = p.X;
            t = b = p.Y;
        }
        l = std::min(l, p.X), r = std::max(r, p.X), t = std::min(t, p.Y), b = std::max(b, p.Y);
    }
    w.insert(w.begin(), {U(l), U(t), U(r), U(b)});
    for (const TPoint& p : punkte) {
        if (kurz) {
            w.push_back(Kurz(p.X, p.Y));
        } else {
            w.push_back(U(p.X));
            w.push_back(U(p.Y));
        }
    }
}

void TEmfSchreiber::Poly(uint32_t typ, std::span<const TPoint> punkte, bool kurz) {
    std::vector<uint32_t> w{static_cast<uint32_t>(punkte.size())};
    Woerter(w, punkte, kurz);
    Datensatz(typ, w);
}

void TEmfSchreiber::Polygon(std::span<const TPoint> punkte) {
    Poly(EMR_POLYGON, punkte, false);
}
void TEmfSchreiber::Polyline(std::span<const TPoint> punkte) {
    Poly(EMR_POLYLINE, punkte, false);
}
void TEmfSchreiber::Polygon16(std::span<const TPoint> punkte) {
    Poly(EMR_POLYGON16, punkte, true);
}
void TEmfSchreiber::Polyline16(std::span<const TPoint> punkte) {
    Poly(EMR_POLYLINE16, punkte, true);
}

void TEmfSchreiber::PolyPolygon16(std::span<const TPoint> punkte, std::span<const int32_t> anzahlen) {
    std::vector<uint32_t> w{static_cast<uint32_t>(anzahlen.size()), static_cast<uint32_t>(punkte.size())};
    for (int32_t n : anzahlen)
        w.push_back(U(n));
    std::vector<uint32_t> p;
    Woerter(p, punkte, true);
    // Bounds first, then the counts, then the points.
    std::vector<uint32_t> alle(p.begin(), p.begin() + 4);
    alle.insert(alle.end(), w.begin(), w.end());
    alle.insert(alle.end(), p.begin() + 4, p.end());
    Datensatz(EMR_POLYPOLYGON16, alle);
}

std::vector<uint8_t> TEmfSchreiber::Bytes() const {
    constexpr uint32_t kopf = 108, ende = 20;
    std::vector<uint8_t> d;
    d.reserve(kopf + inhalt_.size() + ende);
    const int64_t hundertstel = 100LL * GeraetMillimeter / GeraetPixel; // 0.01 mm per pixel
    Wort(d, EMR_HEADER);
    Wort(d, kopf);
    for (uint32_t w : {0u, 0u, U(breite_ - 1), U(hoehe_ - 1)})
        Wort(d, w); // bounds, inclusive
    for (uint32_t w : {0u, 0u, U(Int32(breite_ * hundertstel)), U(Int32(hoehe_ * hundertstel))})
        Wort(d, w);
    Wort(d, Signatur);
    Wort(d, Version);
    Wort(d, static_cast<uint32_t>(kopf + inhalt_.size() + ende));
    Wort(d, datensaetze_ + 2);
    Wort(d, handles_ & 0xFFFF); // handles, reserved
    Wort(d, 0);                 // description: none
    Wort(d, 0);
    Wort(d, 0); // palette entries
    for (uint32_t w : {U(GeraetPixel), U(GeraetPixel), U(GeraetMillimeter), U(GeraetMillimeter)})
        Wort(d, w);
    for (uint32_t w : {0u, 0u, 0u})
        Wort(d, w); // pixel format, OpenGL
    Wort(d, U(GeraetMillimeter * 1000));
    Wort(d, U(GeraetMillimeter * 1000));
    d.insert(d.end(), inhalt_.begin(), inhalt_.end());
    for (uint32_t w : {EMR_EOF, ende, 0u, 16u, ende})
        Wort(d, w);
    return d;
}

void TEmfSchreiber::SaveToFile(const std::string& pfad) const {
    const std::vector<uint8_t> d = Bytes();
    DateiSchreibenSicher(pfad, d.data(), d.size());
}

std::vector<uint8_t> StandardSymbol(int i) {
    constexpr int32_t groesse = 100, rand = 10;
    const bool mitRand = i == 0 || i == 1, kreis = i == 1 || i == 3;
    TEmfSchreiber s(groesse, groesse);
    auto quadrat = [](int32_t a, int32_t b) {
        return std::vector<TPoint>{Point(a, a), Point(b, a), Point(b, b), Point(a, b)};
    };
    if (!kreis) {
        // Filled polygons without a pen cover exactly their corners' span at every scale.
        s.SelectObject(STOCK | NULL_PEN);
        if (mitRand) {
            s.SelectObject(STOCK | BLACK_BRUSH);
            s.Polygon16(quadrat(0, groesse));
        }
        s.CreateBrushIndirect(1, BS_SOLID, clRed);
        s.SelectObject(1);
        s.Polygon16(quadrat(mitRand ? rand : 0, mitRand ? groesse - rand : groesse));
    } else {
        // The pen is centred on the ellipse's outline through the box's first and last pixels: a pen as
        // wide as the border in a box inset by half of it reaches the picture's edges.
        if (mitRand)
            s.CreatePen(1, PS_SOLID, rand, clBlack);
        else
            s.CreatePen(1, PS_SOLID, 0, clRed);
        s.CreateBrushIndirect(2, BS_SOLID, clRed);
        s.SelectObject(1);
        s.SelectObject(2);
        const int32_t innen = mitRand ? rand / 2 : 0;
        s.Ellipse(innen, innen, groesse - innen + (mitRand ? 1 : 0), groesse - innen + (mitRand ? 1 : 0));
    }
    s.SelectObject(STOCK | BLACK_PEN);
    s.SelectObject(STOCK | WHITE_BRUSH);
    s.DeleteObject(1);
    if (kreis) s.DeleteObject(2);
    return s.Bytes();
}

void StandardSymboleSchreiben(const std::string& ordner) {
    if (!ForceDirectories(ordner)) throw EInOutError("Ordner kann nicht angelegt werden", ordner);
    for (int i = 0; i < 4; ++i) {
        const std::vector<uint8_t> d = StandardSymbol(i);
        DateiSchreibenSicher(IncludeTrailingPathDelimiter(ordner) + StandardSymbolNamen[i], d.data(),
                             d.size());
    }
}
