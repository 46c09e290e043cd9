#include "platform/Canvas.h"

#include "platform/Ansi.h"
#include "platform/Arith.h"
#include "platform/CanvasRaster.h"
#include "platform/Emf.h"
#include "platform/SchriftQt.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
bool Kosmetisch(const TPen& pen) {
    return pen.Width <= 1;
}

// Bytes per pixel of the formats whose pixels can be copied byte for byte; 0 for the 1-bit ones.
int BytesProPixel(QImage::Format f) {
    switch (f) {
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
        return 3;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return 4;
    default:
        return 0;
    }
}

// The range of offsets i in [0, n) for which both a + i lies in [0, na) and b + i in [0, nb).
void Ueberlappung(int64_t a, int64_t na, int64_t b, int64_t nb, int64_t n, int64_t& i0, int64_t& i1) {
    i0 = std::max<int64_t>({0, -a, -b});
    i1 = std::min<int64_t>({n, na - a, nb - b});
}
} // namespace

void TCanvas::MoveTo(int32_t x, int32_t y) {
    PenPos = Point(x, y);
}

void TCanvas::LineTo(int32_t x, int32_t y) {
    const TPoint ziel = Point(x, y);
    if (bild_ && Pen.Style != psClear) {
        TRasterZiel z(*bild_, Klipp.get());
        if (Kosmetisch(Pen))
            RasterLinie(z, PenPos, ziel, z.Code(Pen.Color));
        else
            RasterBreiteLinie(z, PenPos, ziel, Pen.Width, z.Code(Pen.Color));
    }
    PenPos = ziel;
}

void TCanvas::Umriss(std::span<const TPoint> punkte, bool geschlossen) {
    if (!bild_ || Pen.Style == psClear || punkte.size() < 2) return;
    TRasterZiel z(*bild_, Klipp.get());
    const TFarbCode c = z.Code(Pen.Color);
    const std::size_t n = punkte.size(), kanten = geschlossen ? n : n - 1;
    for (std::size_t i = 0; i < kanten; ++i) {
        const TPoint a = punkte[i], b = punkte[(i + 1) % n];
        if (Kosmetisch(Pen))
            RasterLinie(z, a, b, c);
        else
            RasterBreiteLinie(z, a, b, Pen.Width, c);
    }
}

void TCanvas::Polyline(std::span<const TPoint> punkte) {
    Umriss(punkte, false);
}

void TCanvas::Polygon(std::span<const TPoint> punkte) {
    const int32_t n = static_cast<int32_t>(std::min<std::size_t>(punkte.size(), INT32_MAX));
    PolyPolygon(punkte.first(std::size_t(n)), std::span<const int32_t>(&n, 1));
}

void TCanvas::PolyPolygon(std::span<const TPoint> punkte, std::span<const int32_t> anzahlen) {
    if (!bild_) return;
    if (Brush.Style == bsSolid) {
        TRasterZiel z(*bild_, Klipp.get());
        RasterPolygone(z, punkte, anzahlen, PolyFillMode == pfWinding, z.Code(Brush.Color));
    }
    std::size_t start = 0;
    for (int32_t n : anzahlen) {
        if (n <= 0 || start + std::size_t(n) > punkte.size()) break;
        Umriss(punkte.subspan(start, std::size_t(n)), true);
        start += std::size_t(n);
    }
}

void TCanvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!bild_) return;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right == left || bottom == top) return;
    TRasterZiel z(*bild_, Klipp.get());
    const int64_t l = left, t = top, r = right, b = bottom;
    // Rows outside the picture are not visited: a rectangle may reach far beyond it.
    const int64_t y0 = std::max<int64_t>(t, -1), y1 = std::min<int64_t>(b, z.Hoehe() + 1);
    const bool fuellen = Brush.Style == bsSolid;
    const TFarbCode fuellung = z.Code(Brush.Color);
    if (Pen.Style == psClear || !Kosmetisch(Pen)) {
        // The area of the corners (l, t) and (r - 1, b - 1): its right column and bottom row stay out.
        if (fuellen)
            for (int64_t y = std::max(t, y0); y < std::min(b - 1, y1); ++y)
                z.Spanne(y, l, r - 1, fuellung);
        if (Pen.Style == psClear) return;
        const TPoint ecken[4] = {Point(left, top), Point(right - 1, top), Point(right - 1, bottom - 1),
                                 Point(left, bottom - 1)};
        Umriss(ecken, true);
        return;
    }
    if (fuellen)
        for (int64_t y = std::max(t + 1, y0); y < std::min(b - 1, y1); ++y)
            z.Spanne(y, l + 1, r - 1, fuellung);
    const TFarbCode pen = z.Code(Pen.Color);
    z.Spanne(t, l, r, pen);
    if (b - 1 > t) z.Spanne(b - 1, l, r, pen);
    for (int64_t y = std::max(t + 1, y0); y < std::min(b - 1, y1); ++y) {
        z.Punkt(l, y, pen);
        z.Punkt(r - 1, y, pen);
    }
}

void TCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!bild_) return;
    TRasterZiel z(*bild_, Klipp.get());
    const double penBreite = Pen.Style == psClear ? 0.0 : double(std::max(Pen.Width, 1));
    RasterEllipse(z, left, top, right, bottom, penBreite, z.Code(Pen.Color), Brush.Style == bsSolid,
                  z.Code(Brush.Color));
}

void TCanvas::FillRect(const TRect& r) {
    if (!bild_ || Brush.Style != bsSolid) return;
    TRasterZiel z(*bild_, Klipp.get());
    const TFarbCode c = z.Code(Brush.Color);
    const int64_t y0 = std::max<int64_t>(r.Top, 0), y1 = std::min<int64_t>(r.Bottom, z.Hoehe());
    for (int64_t y = y0; y < y1; ++y)
        z.Spanne(y, r.Left, r.Right, c);
}

void BitBlt(TCanvas& ziel, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& quelle, int32_t qx,
            int32_t qy) {
    if (!ziel.Bild() || !quelle.Bild() || w <= 0 || h <= 0) return;
    const QImage* q = quelle.Bild();
    int64_t i0, i1, j0, j1;
    Ueberlappung(x, ziel.Width(), qx, q->width(), w, i0, i1);
    Ueberlappung(y, ziel.Height(), qy, q->height(), h, j0, j1);
    if (i0 >= i1 || j0 >= j1) return;
    // A copy within one picture goes through a buffer of the source rectangle.
    QImage puffer;
    int64_t px = qx, py = qy;
    if (q == ziel.Bild() || q->constBits() == ziel.Bild()->constBits()) {
        puffer = q->copy(int(qx + i0), int(qy + j0), int(i1 - i0), int(j1 - j0));
        q = &puffer;
        px = -i0;
        py = -j0;
    }
    TRasterZiel z(*ziel.Bild(), ziel.Klipp.get());
    const int bpp = BytesProPixel(q->format());
    if (bpp > 0 && q->format() == ziel.Bild()->format() && !ziel.Klipp) {
        uint8_t* bits = ziel.Bild()->bits();
        const int64_t zeile = ziel.Bild()->bytesPerLine();
        for (int64_t j = j0; j < j1; ++j)
            std::memcpy(bits + (y + j) * zeile + (x + i0) * bpp,
                        q->constScanLine(int(py + j)) + (px + i0) * bpp, std::size_t((i1 - i0) * bpp));
        return;
    }
    for (int64_t j = j0; j < j1; ++j)
        for (int64_t i = i0; i < i1; ++i)
            z.Punkt(x + i, y + j, z.Code(BildPixelLesen(*q, int32_t(px + i), int32_t(py + j))));
}

void TCanvas::CopyRect(const TRect& ziel, const TCanvas& quelle, const TRect& q) {
    const int64_t zw = ziel.Width(), zh = ziel.Height(), qw = q.Width(), qh = q.Height();
    if (!bild_ || !quelle.Bild() || zw <= 0 || zh <= 0 || qw <= 0 || qh <= 0) return;
    if (zw == qw && zh == qh && zw <= INT32_MAX && zh <= INT32_MAX) {
        BitBlt(*this, ziel.Left, ziel.Top, int32_t(zw), int32_t(zh), quelle, q.Left, q.Top);
        return;
    }
    // Scaled: each target pixel takes the source pixel under its centre.
    QImage quellBild = *quelle.Bild(); // a shared copy keeps the source as it is while the target changes
    TRasterZiel z(*bild_, Klipp.get());
    const int64_t x0 = std::max<int64_t>(ziel.Left, 0), x1 = std::min<int64_t>(ziel.Right, z.Breite());
    const int64_t y0 = std::max<int64_t>(ziel.Top, 0), y1 = std::min<int64_t>(ziel.Bottom, z.Hoehe());
    for (int64_t y = y0; y < y1; ++y) {
        const int64_t sy = q.Top + int64_t((__int128(y - ziel.Top) * 2 + 1) * qh / (2 * zh));
        if (sy < 0 || sy >= quellBild.height()) continue;
        for (int64_t x = x0; x < x1; ++x) {
            const int64_t sx = q.Left + int64_t((__int128(x - ziel.Left) * 2 + 1) * qw / (2 * zw));
            if (sx < 0 || sx >= quellBild.width()) continue;
            z.Punkt(x, y, z.Code(BildPixelLesen(quellBild, int32_t(sx), int32_t(sy))));
        }
    }
}

void TCanvas::StretchDraw(const TRect& ziel, const TMetafile& bild) {
    EmfAbspielen(*this, ziel, bild);
}

const TSchriftMetrik& TCanvas::Metrik() {
    if (!metrik_ || !GleicheSchrift(metrik_->Schluessel, Font)) metrik_ = SchriftMetrikErzeugen(Font);
    return *metrik_;
}

int32_t TCanvas::TextWidth(const std::string& text) {
    const TSchriftMetrik& m = Metrik();
    int64_t summe = 0;
    for (unsigned char c : text)
        summe += m.Breite[c];
    return Int32(summe);
}

int32_t TCanvas::TextHeight(const std::string&) {
    const TSchriftMetrik& m = Metrik();
    return m.Aufstieg + m.Abstieg;
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    const int32_t breite = TextWidth(text);
    const TSchriftMetrik& m = Metrik();
    const int64_t hoehe = int64_t(m.Aufstieg) + m.Abstieg, grundlinie = int64_t(y) + m.Aufstieg;
    if (bild_ && !bild_->isNull()) {
        if (Brush.Style == bsSolid) {
            TRasterZiel z(*bild_, Klipp.get());
            const TFarbCode c = z.Code(Brush.Color);
            for (int64_t j = std::max<int64_t>(y, 0); j < std::min<int64_t>(y + hoehe, z.Hoehe()); ++j)
                z.Spanne(j, x, int64_t(x) + breite, c);
        }
        // The glyphs are drawn one by one at whole-pixel positions (so that the text is as wide as the
        // sum of its characters) into a work picture that covers their ink where it meets the canvas,
        // then set in the font colour wherever they left ink.
        const QFontMetrics fm(m.Font);
        QString zeichen;
        std::vector<int64_t> xPos;
        QRect tinte;
        int64_t xi = x;
        for (unsigned char c : text) {
            const QChar u(static_cast<char16_t>(AnsiZeichenZuUnicode(c)));
            const QRect r = fm.boundingRect(u);
            if (!r.isEmpty()) {
                // The glyph's ink box with a margin, cut to the picture.
                const int64_t l = std::max<int64_t>(xi + r.left() - 2, 0);
                const int64_t o = std::max<int64_t>(grundlinie + r.top() - 2, 0);
                const int64_t re = std::min<int64_t>(xi + r.left() + r.width() + 2, bild_->width());
                const int64_t u = std::min<int64_t>(grundlinie + r.top() + r.height() + 2, bild_->height());
                if (l < re && o < u) tinte = tinte.united(QRect(int(l), int(o), int(re - l), int(u - o)));
            }
            zeichen += u;
            xPos.push_back(xi);
            xi += m.Breite[c];
        }
        TRasterZiel z(*bild_, Klipp.get());
        const TFarbCode farbe = z.Code(Font.Color);
        if (!tinte.isEmpty()) {
            QImage arbeit(tinte.size(), QImage::Format_ARGB32_Premultiplied);
            arbeit.fill(Qt::transparent);
            {
                QPainter p(&arbeit);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setRenderHint(QPainter::TextAntialiasing, false);
                p.setFont(m.Font);
                p.setPen(QColor(255, 255, 255));
                for (qsizetype i = 0; i < zeichen.size(); ++i)
                    p.drawText(
                        QPoint(int(xPos[std::size_t(i)] - tinte.left()), int(grundlinie - tinte.top())),
                        QString(zeichen[i]));
            }
            for (int j = 0; j < arbeit.height(); ++j) {
                const uint32_t* zeile = reinterpret_cast<const uint32_t*>(arbeit.constScanLine(j));
                for (int i = 0; i < arbeit.width(); ++i)
                    if ((zeile[i] >> 24) >= 128) z.Punkt(tinte.left() + i, tinte.top() + j, farbe);
            }
        }
        auto linie = [&](int64_t oben) {
            for (int64_t j = oben; j < oben + m.LinienDicke; ++j)
                z.Spanne(j, x, int64_t(x) + breite, farbe);
        };
        if (m.Unterstrichen) linie(grundlinie + m.UnterstrichY);
        if (m.Durchgestrichen) linie(grundlinie - m.DurchstrichY);
    }
    PenPos = Point(SatRound(double(x) + breite), y);
}

int32_t TCanvas::Pixel(int32_t x, int32_t y) const {
    if (!bild_) return -1;
    return BildPixelLesen(*bild_, x, y);
}

void TCanvas::SetPixel(int32_t x, int32_t y, int32_t farbe) {
    if (!bild_) return;
    TRasterZiel z(*bild_, Klipp.get());
    z.Punkt(x, y, z.Code(farbe));
}
