#include "platform/CanvasRaster.h"

#include "platform/Fehler.h"
#include "platform/SystemFarben.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {
using int128 = __int128;

// Quotient rounded toward plus infinity (b > 0).
int128 CeilDiv(int128 a, int128 b) {
    int128 q = a / b;
    if (a % b != 0 && a > 0) ++q;
    return q;
}
// p / q (q > 0) rounded to the nearest integer, halves toward minus infinity.
int64_t RundeHalbAb(int128 p, int128 q) {
    return static_cast<int64_t>(CeilDiv(2 * p - q, 2 * q));
}

// Pixel columns of a real span [lo, hi): ceil(lo) <= x < ceil(hi), held inside a range that cannot
// overflow when converted.
int64_t PixelGrenze(double v) {
    constexpr double grenze = 4.0e18;
    if (!(v > -grenze)) return static_cast<int64_t>(-grenze);
    if (v > grenze) return static_cast<int64_t>(grenze);
    return static_cast<int64_t>(std::ceil(v));
}

bool Ist32Bit(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}
bool IstMono(QImage::Format f) {
    return f == QImage::Format_Mono || f == QImage::Format_MonoLSB;
}

int32_t ArgbZuFarbe(uint32_t argb) {
    return static_cast<int32_t>(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
}

void MonoPalette(const QImage& bild, uint32_t palette[2]) {
    palette[0] = 0xFF000000u;
    palette[1] = 0xFFFFFFFFu;
    if (bild.colorCount() >= 2) {
        palette[0] = bild.color(0);
        palette[1] = bild.color(1);
    }
}

bool MonoBit(const uint8_t* zeile, int32_t x, QImage::Format f) {
    uint8_t b = zeile[x >> 3];
    return f == QImage::Format_Mono ? (b >> (7 - (x & 7))) & 1 : (b >> (x & 7)) & 1;
}

// The colour value of pixel x of a row in a format that FormatUnterstuetzt accepts; `palette` is a
// mono picture's two entries.
int32_t PixelDekodieren(const uint8_t* zeile, int32_t x, QImage::Format f, const uint32_t palette[2]) {
    switch (f) {
    case QImage::Format_BGR888: {
        const uint8_t* p = zeile + 3 * int64_t(x);
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }
    case QImage::Format_RGB888: {
        const uint8_t* p = zeile + 3 * int64_t(x);
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return ArgbZuFarbe(palette[MonoBit(zeile, x, f) ? 1 : 0]);
    default: {
        uint32_t v;
        std::memcpy(&v, zeile + 4 * int64_t(x), 4);
        return ArgbZuFarbe(v);
    }
    }
}
} // namespace

bool FormatUnterstuetzt(QImage::Format f) {
    return f == QImage::Format_BGR888 || f == QImage::Format_RGB888 || Ist32Bit(f) || IstMono(f);
}

int32_t BildPixelLesen(const QImage& bild, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= bild.width() || y >= bild.height()) return -1;
    const QImage::Format f = bild.format();
    if (!FormatUnterstuetzt(f)) return ArgbZuFarbe(bild.pixel(x, y));
    uint32_t palette[2] = {};
    if (IstMono(f)) MonoPalette(bild, palette);
    return PixelDekodieren(bild.constScanLine(y), x, f, palette);
}

TRasterZiel::TRasterZiel(QImage& bild, const TKlippBereich* klipp) : format_(bild.format()), klipp_(klipp) {
    if (bild.isNull()) return;
    if (!FormatUnterstuetzt(format_))
        throw Exception("Zeichenfläche: Bildformat " + std::to_string(int(format_)) +
                        " wird nicht unterstützt");
    bits_ = bild.bits(); // detaches from shared copies
    zeile_ = bild.bytesPerLine();
    breite_ = bild.width();
    hoehe_ = bild.height();
    if (IstMono(format_)) MonoPalette(bild, palette_);
}

TFarbCode TRasterZiel::Code(int32_t farbe) const {
    int32_t f = SystemFarbe(farbe);
    uint8_t r = static_cast<uint8_t>(f), g = static_cast<uint8_t>(f >> 8), b = static_cast<uint8_t>(f >> 16);
    TFarbCode c;
    switch (format_) {
    case QImage::Format_BGR888:
        c.Byte[0] = b, c.Byte[1] = g, c.Byte[2] = r;
        break;
    case QImage::Format_RGB888:
        c.Byte[0] = r, c.Byte[1] = g, c.Byte[2] = b;
        break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        // The nearer of the two palette entries; a tie goes to entry 0.
        auto abstand = [&](uint32_t p) {
            int dr = int((p >> 16) & 0xFF) - r, dg = int((p >> 8) & 0xFF) - g, db = int(p & 0xFF) - b;
            return dr * dr + dg * dg + db * db;
        };
        c.Byte[0] = abstand(palette_[1]) < abstand(palette_[0]) ? 1 : 0;
        break;
    }
    default: {
        uint32_t v = 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        std::memcpy(c.Byte, &v, 4);
        break;
    }
    }
    return c;
}

void TRasterZiel::Spanne(int64_t y, int64_t x0, int64_t x1, const TFarbCode& c) {
    if (y < 0 || y >= hoehe_) return;
    if (!klipp_) {
        Fuellen(y, x0, x1, c);
        return;
    }
    for (const auto& [k0, k1] : klipp_->Zeile(y)) {
        if (k0 >= x1) break;
        if (k1 > x0) Fuellen(y, std::max(x0, k0), std::min(x1, k1), c);
    }
}

void TRasterZiel::Fuellen(int64_t y, int64_t x0, int64_t x1, const TFarbCode& c) {
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, breite_);
    if (x0 >= x1) return;
    uint8_t* z = bits_ + y * zeile_;
    switch (format_) {
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
        for (uint8_t* p = z + 3 * x0; p < z + 3 * x1; p += 3) {
            p[0] = c.Byte[0];
            p[1] = c.Byte[1];
            p[2] = c.Byte[2];
        }
        break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        for (int64_t x = x0; x < x1; ++x) {
            uint8_t maske = format_ == QImage::Format_Mono ? uint8_t(0x80 >> (x & 7)) : uint8_t(1 << (x & 7));
            if (c.Byte[0])
                z[x >> 3] |= maske;
            else
                z[x >> 3] &= static_cast<uint8_t>(~maske);
        }
        break;
    default:
        for (uint8_t* p = z + 4 * x0; p < z + 4 * x1; p += 4)
            std::memcpy(p, c.Byte, 4);
        break;
    }
}

void TRasterZiel::Punkt(int64_t x, int64_t y, const TFarbCode& c) {
    Spanne(y, x, x + 1, c);
}

int32_t TRasterZiel::Lesen(int32_t x, int32_t y) const {
    return PixelDekodieren(bits_ + y * zeile_, x, format_, palette_);
}

void RasterLinie(TRasterZiel& z, TPoint a, TPoint b, const TFarbCode& c) {
    const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    if ((dx == 0 && dy == 0) || z.Leer()) return;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    // One pixel per step i = 0 .. n - 1 along the major axis; only the steps whose major coordinate
    // lies inside the picture are visited, so a long line costs no more than the picture's size.
    auto schritte = [](int64_t start, int64_t richtung, int64_t n, int64_t groesse, int64_t& i0,
                       int64_t& i1) {
        if (richtung > 0) {
            i0 = std::max<int64_t>(0, -start);
            i1 = std::min<int64_t>(n - 1, groesse - 1 - start);
        } else {
            i0 = std::max<int64_t>(0, start - (groesse - 1));
            i1 = std::min<int64_t>(n - 1, start);
        }
    };
    int64_t i0, i1;
    if (adx >= ady) {
        const int64_t sx = dx > 0 ? 1 : -1;
        schritte(a.X, sx, adx, z.Breite(), i0, i1);
        for (int64_t i = i0; i <= i1; ++i) {
            int64_t y = a.Y + RundeHalbAb(int128(i) * dy, adx);
            z.Punkt(a.X + i * sx, y, c);
        }
    } else {
        const int64_t sy = dy > 0 ? 1 : -1;
        schritte(a.Y, sy, ady, z.Hoehe(), i0, i1);
        for (int64_t i = i0; i <= i1; ++i) {
            int64_t x = a.X + RundeHalbAb(int128(i) * dx, ady);
            z.Punkt(x, a.Y + i * sy, c);
        }
    }
}

void RasterBreiteLinie(TRasterZiel& z, TPoint a, TPoint b, double breite, const TFarbCode& c) {
    if (a == b || z.Leer() || !(breite > 0)) return;
    const double ax = a.X, ay = a.Y, bx = b.X, by = b.Y, r = breite / 2;
    const double laenge = std::hypot(bx - ax, by - ay);
    const double nx = -(by - ay) / laenge * r, ny = (bx - ax) / laenge * r;
    // The band along the segment as a quadrilateral, the caps as two discs.
    const double qx[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
    const double qy[4] = {ay + ny, by + ny, by - ny, ay - ny};
    const double yMin = std::max(std::floor(std::min(ay, by) - r), 0.0);
    const double yMax = std::min(std::ceil(std::max(ay, by) + r), double(z.Hoehe() - 1));
    for (int64_t y = int64_t(yMin); y <= int64_t(yMax); ++y) {
        const double fy = double(y);
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (int k = 0; k < 2; ++k) {
            const double cx = k ? bx : ax, d = fy - (k ? by : ay);
            if (d * d < r * r) {
                const double hw = std::sqrt(r * r - d * d);
                lo = std::min(lo, cx - hw);
                hi = std::max(hi, cx + hw);
            }
        }
        for (int k = 0; k < 4; ++k) {
            const int m = (k + 1) % 4;
            if ((qy[k] <= fy && fy < qy[m]) || (qy[m] <= fy && fy < qy[k])) {
                const double x = qx[k] + (fy - qy[k]) * (qx[m] - qx[k]) / (qy[m] - qy[k]);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        if (lo < hi) z.Spanne(y, PixelGrenze(lo), PixelGrenze(hi), c);
    }
}

namespace {
struct TKante {
    int64_t YOben, YUnten; // rows YOben <= y < YUnten
    int64_t XOben, XUnten;
    int32_t Richtung; // +1 downward, -1 upward (for the winding rule)
};
} // namespace

namespace {
template <class F>
void Spannen(std::span<const TPoint> punkte, std::span<const int32_t> anzahlen, bool winding, int64_t hoehe,
             F&& spanne) {
    std::vector<TKante> kanten;
    kanten.reserve(punkte.size());
    std::size_t start = 0;
    for (int32_t n : anzahlen) {
        if (n <= 0 || start + std::size_t(n) > punkte.size()) break;
        for (int32_t i = 0; i < n && n >= 2; ++i) {
            TPoint p = punkte[start + i], q = punkte[start + (i + 1) % n];
            if (p.Y == q.Y) continue;
            if (p.Y < q.Y)
                kanten.push_back({p.Y, q.Y, p.X, q.X, +1});
            else
                kanten.push_back({q.Y, p.Y, q.X, p.X, -1});
        }
        start += std::size_t(n);
    }
    if (kanten.empty()) return;
    std::sort(kanten.begin(), kanten.end(),
              [](const TKante& a, const TKante& b) { return a.YOben < b.YOben; });
    int64_t yEnde = 0;
    for (const TKante& k : kanten)
        yEnde = std::max(yEnde, k.YUnten);
    yEnde = std::min<int64_t>(yEnde, hoehe);

    std::vector<std::size_t> aktiv;
    std::vector<std::pair<int64_t, int32_t>> schnitte;
    std::size_t naechste = 0;
    for (int64_t y = std::max<int64_t>(kanten.front().YOben, 0); y < yEnde; ++y) {
        while (naechste < kanten.size() && kanten[naechste].YOben <= y)
            aktiv.push_back(naechste++);
        std::erase_if(aktiv, [&](std::size_t i) { return kanten[i].YUnten <= y; });
        if (aktiv.empty()) {
            if (naechste == kanten.size()) break;
            y = kanten[naechste].YOben - 1;
            continue;
        }
        // The crossing of each edge with row y, as the first pixel right of it (or on it): ordering
        // by that pixel gives the same spans as ordering by the exact crossings.
        schnitte.clear();
        for (std::size_t i : aktiv) {
            const TKante& k = kanten[i];
            int128 x = int128(k.XOben) +
                       CeilDiv(int128(y - k.YOben) * (k.XUnten - k.XOben), int128(k.YUnten - k.YOben));
            schnitte.emplace_back(static_cast<int64_t>(x), k.Richtung);
        }
        std::sort(schnitte.begin(), schnitte.end());
        if (!winding) {
            for (std::size_t i = 0; i + 1 < schnitte.size(); i += 2)
                spanne(y, schnitte[i].first, schnitte[i + 1].first);
        } else {
            int32_t w = 0;
            int64_t anfang = 0;
            for (const auto& [x, richtung] : schnitte) {
                int32_t vorher = w;
                w += richtung;
                if (vorher == 0 && w != 0) anfang = x;
                if (vorher != 0 && w == 0) spanne(y, anfang, x);
            }
        }
    }
}
} // namespace

void RasterPolygone(TRasterZiel& z, std::span<const TPoint> punkte, std::span<const int32_t> anzahlen,
                    bool winding, const TFarbCode& c) {
    if (z.Leer()) return;
    Spannen(punkte, anzahlen, winding, z.Hoehe(),
            [&](int64_t y, int64_t x0, int64_t x1) { z.Spanne(y, x0, x1, c); });
}

void PolygonSpannen(std::span<const TPoint> punkte, std::span<const int32_t> anzahlen, bool winding,
                    int64_t hoehe, const std::function<void(int64_t, int64_t, int64_t)>& f) {
    Spannen(punkte, anzahlen, winding, hoehe, f);
}

const TKlippBereich::TSpannen& TKlippBereich::Zeile(int64_t y) const {
    static const TSpannen leer;
    if (y < 0 || y >= int64_t(zeilen_.size())) return leer;
    return zeilen_[std::size_t(y)];
}

TKlippBereich TKlippBereich::Rechteck(int32_t hoehe, int64_t l, int64_t t, int64_t r, int64_t b) {
    TKlippBereich k(hoehe);
    if (l >= r) return k;
    for (int64_t y = std::max<int64_t>(t, 0); y < std::min<int64_t>(b, hoehe); ++y)
        k.zeilen_[std::size_t(y)].emplace_back(l, r);
    return k;
}

void TKlippBereich::Hinzufuegen(int64_t y, int64_t x0, int64_t x1) {
    if (y < 0 || y >= int64_t(zeilen_.size()) || x0 >= x1) return;
    TSpannen& z = zeilen_[std::size_t(y)];
    z.emplace_back(x0, x1);
    // Kept sorted and merged, so that a row stays a short list however many spans come.
    std::size_t i = z.size() - 1;
    while (i > 0 && z[i - 1].first > z[i].first) {
        std::swap(z[i - 1], z[i]);
        --i;
    }
    std::size_t j = i > 0 ? i - 1 : 0;
    std::size_t aus = j;
    for (std::size_t k = j + 1; k < z.size(); ++k) {
        if (z[k].first <= z[aus].second)
            z[aus].second = std::max(z[aus].second, z[k].second);
        else
            z[++aus] = z[k];
    }
    z.resize(aus + 1);
}

TKlippBereich TKlippBereich::Verknuepft(const TKlippBereich& b, TVerknuepfung art) const {
    if (art == vkKopie) return b;
    TKlippBereich e(std::max(Hoehe(), b.Hoehe()));
    std::vector<std::pair<int64_t, int>> kanten;
    for (int32_t y = 0; y < e.Hoehe(); ++y) {
        const TSpannen &za = Zeile(y), &zb = b.Zeile(y);
        if (za.empty() && zb.empty()) continue;
        // Sweep over the span edges of both rows: bit 1 inside a, bit 2 inside b.
        kanten.clear();
        for (const auto& [x0, x1] : za) {
            kanten.emplace_back(x0, 1);
            kanten.emplace_back(x1, -1);
        }
        for (const auto& [x0, x1] : zb) {
            kanten.emplace_back(x0, 2);
            kanten.emplace_back(x1, -2);
        }
        std::sort(kanten.begin(), kanten.end());
        int ina = 0, inb = 0;
        bool drin = false;
        int64_t anfang = 0;
        TSpannen& aus = e.zeilen_[std::size_t(y)];
        for (std::size_t i = 0; i < kanten.size();) {
            const int64_t x = kanten[i].first;
            for (; i < kanten.size() && kanten[i].first == x; ++i) {
                const int k = kanten[i].second;
                if (k == 1 || k == -1)
                    ina += k;
                else
                    inb += k / 2;
            }
            const bool a = ina > 0, bb = inb > 0;
            const bool jetzt = art == vkUnd    ? (a && bb)
                               : art == vkOder ? (a || bb)
                               : art == vkXor  ? (a != bb)
                                               : (a && !bb);
            if (jetzt && !drin) anfang = x;
            if (!jetzt && drin && anfang < x) aus.emplace_back(anfang, x);
            drin = jetzt;
        }
    }
    return e;
}

bool TKlippBereich::Leer() const {
    for (const TSpannen& z : zeilen_)
        if (!z.empty()) return false;
    return true;
}

namespace {
// Pixels of row y inside the ellipse with centre (cx, cy) and semi-axes a, b: [x0, x1).
bool EllipsenSpanne(double cx, double cy, double a, double b, int64_t y, int64_t& x0, int64_t& x1) {
    if (!(a > 0) || !(b > 0)) return false;
    const double d = double(y) - cy;
    if (!(d * d < b * b)) return false;
    const double hw = a * std::sqrt(1 - (d * d) / (b * b));
    x0 = PixelGrenze(cx - hw);
    x1 = PixelGrenze(cx + hw);
    return x0 < x1;
}
} // namespace

void RasterEllipse(TRasterZiel& z, int32_t l, int32_t t, int32_t r, int32_t b, double penBreite,
                   const TFarbCode& pen, bool mitFuellung, const TFarbCode& fuellung) {
    if (z.Leer()) return;
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (r - int64_t(l) < 1 || b - int64_t(t) < 1) return;
    // Centre and semi-axes through the pixels l, r - 1, t and b - 1.
    const double cx = (double(l) + double(r) - 1) / 2, cy = (double(t) + double(b) - 1) / 2;
    const double a = (double(r) - double(l) - 1) / 2, bb = (double(b) - double(t) - 1) / 2;
    const double halb = penBreite > 0 ? penBreite / 2 : 0;
    const double aAussen = a + halb, bAussen = bb + halb, aInnen = a - halb, bInnen = bb - halb;
    const double yMin = std::max(std::floor(cy - bAussen), 0.0);
    const double yMax = std::min(std::ceil(cy + bAussen), double(z.Hoehe() - 1));
    for (int64_t y = int64_t(yMin); y <= int64_t(yMax); ++y) {
        int64_t i0 = 0, i1 = 0, o0 = 0, o1 = 0;
        const bool innen = EllipsenSpanne(cx, cy, aInnen, bInnen, y, i0, i1);
        if (mitFuellung && innen) z.Spanne(y, i0, i1, fuellung);
        if (penBreite > 0 && EllipsenSpanne(cx, cy, aAussen, bAussen, y, o0, o1)) {
            if (!innen) {
                z.Spanne(y, o0, o1, pen);
            } else {
                z.Spanne(y, o0, i0, pen);
                z.Spanne(y, i1, o1, pen);
            }
        }
    }
}
