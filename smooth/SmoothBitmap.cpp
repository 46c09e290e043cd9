#include "smooth/SmoothBitmap.h"

#include "model/Einstellungen.h"
#include "platform/Arith.h"
#include "platform/Datei.h"

#include <QImage>

#include <string>

namespace {
void SymbolGroessePruefen(int64_t w, int64_t h) {
    if (!SymbolGroesseErlaubt(w, h)) throw ERangeError();
}

void BildGroessePruefen(const TFastBMP& bild, int64_t w, int64_t h) {
    if (w < 0 || h < 0 || w > bild.Width || h > bild.Height) throw ERangeError();
}

int32_t LeseInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

void SchreibeInt32(std::vector<uint8_t>& d, int32_t v) {
    for (int i = 0; i < 4; ++i)
        d.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
}
} // namespace

bool SymbolGroesseErlaubt(int64_t Width, int64_t Height) {
    return Width >= 0 && Height >= 0 && Width <= MaxSymbolPixel && Height <= MaxSymbolPixel &&
           Width * Height <= MaxSymbolFlaeche;
}

int32_t SmoothFaktor(uint8_t Qualitaet) {
    switch (Qualitaet) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 8;
    default:
        return 16;
    }
}

namespace {
// Per output pixel of W x H: the covered samples of its f x f block and their mean colour.
// Probe(zeile, spalte) gives whether the sample is covered and its bytes blue, green, red.
template <class F>
void Reduzieren(TFastBMP& Farbe, TFastBMP& Maske, int32_t W, int32_t H, int32_t f, F&& Probe) {
    const int64_t proben = MulChecked<int64_t>(f, f);
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            int64_t anzahl = 0, r = 0, g = 0, b = 0;
            for (int32_t sy = 0; sy < f; ++sy) {
                const int64_t zeile = int64_t(y) * f + sy;
                for (int32_t sx = 0; sx < f; ++sx) {
                    const uint8_t* s = Probe(zeile, int64_t(x) * f + sx);
                    if (!s) continue;
                    ++anzahl;
                    b += s[0];
                    g += s[1];
                    r += s[2];
                }
            }
            if (anzahl > 0) {
                uint8_t* p = Farbe.Rows[std::size_t(y)] + 3 * int64_t(x);
                p[0] = static_cast<uint8_t>(b / anzahl);
                p[1] = static_cast<uint8_t>(g / anzahl);
                p[2] = static_cast<uint8_t>(r / anzahl);
            }
            const uint8_t a = static_cast<uint8_t>(anzahl * 255 / proben);
            uint8_t* m = Maske.Rows[std::size_t(y)] + 3 * int64_t(x);
            m[0] = m[1] = m[2] = a;
        }
    }
}
} // namespace

void RenderSmooth(TFastBMP& Farbe, TFastBMP& Maske, const TMetafile& Bild, uint8_t Qualitaet, double SkalaX,
                  double SkalaY) {
    int32_t f = SmoothFaktor(Qualitaet);
    const int64_t W = Round(Bild.Width() * SkalaX), H = Round(Bild.Height() * SkalaY);
    SymbolGroessePruefen(W, H);
    while (f > 1 && MulChecked<int64_t>(W * f, H * f) > MaxSymbolAbtastungen)
        f /= 2;
    const int32_t fw = Int32(W * f), fh = Int32(H * f);
    BildGroessePruefen(Farbe, W, H);
    BildGroessePruefen(Maske, W, H);
    // The player draws every pixel in a colour of its own, whatever lies beneath. So one rendering
    // over a ground that no drawing leaves (alpha 0) is the rendering on black and the one on red at
    // once: a sample that kept the ground would have stayed black on black and red on red.
    QImage wiedergabe(fw, fh, QImage::Format_ARGB32);
    if (wiedergabe.isNull() && fw > 0 && fh > 0)
        throw ESpeicherMangel("Nicht genug Speicher für ein Symbol von " + std::to_string(W) + " x " +
                              std::to_string(H) + " Pixeln");
    wiedergabe.fill(0);
    TCanvas c(&wiedergabe);
    c.StretchDraw(Rect(0, 0, fw, fh), Bild);
    Reduzieren(Farbe, Maske, int32_t(W), int32_t(H), f, [&](int64_t zeile, int64_t spalte) -> const uint8_t* {
        // ARGB32 in memory: blue, green, red, alpha.
        const uint8_t* s = wiedergabe.constScanLine(int(zeile)) + 4 * spalte;
        return s[3] != 0 ? s : nullptr;
    });
}

void TSmoothBitmap::GetMetaFile(const TMetafile& Bild, uint8_t Qualitaet) {
    GetStretchedMetaFile(Bild, Bild.Width(), Bild.Height(), Qualitaet);
}

void TSmoothBitmap::GetStretchedMetaFile(const TMetafile& Bild, int32_t Width, int32_t Height,
                                         uint8_t Qualitaet) {
    // A metafile without size cannot be scaled (an empty one; a loaded one always has a size).
    if (Bild.Width() == 0 || Bild.Height() == 0) throw EZeroDivide();
    SymbolGroessePruefen(Width, Height);
    auto farbe = std::make_unique<TFastBMP>(Width, Height);
    auto maske = std::make_unique<TFastBMP>(Width, Height);
    RenderSmooth(*farbe, *maske, Bild, Qualitaet, double(Width) / Bild.Width(),
                 double(Height) / Bild.Height());
    ColorBMP = std::move(farbe);
    MaskBMP = std::move(maske);
    this->Width = Width;
    this->Height = Height;
}

void TSmoothBitmap::Draw(TCanvas& Canvas, int32_t X, int32_t Y) const {
    if (!ColorBMP || !MaskBMP) return;
    const int32_t W = ColorBMP->Width, H = ColorBMP->Height;
    TFastBMP arbeit(W, H);
    BitBlt(arbeit.DC(), 0, 0, W, H, Canvas, X, Y);
    BlendCoverage(arbeit, *ColorBMP, *MaskBMP, W, H);
    BitBlt(Canvas, X, Y, W, H, arbeit.DC(), 0, 0);
}

void BlendCoverage(TFastBMP& Arbeit, const TFastBMP& Farbe, const TFastBMP& Maske, int32_t W, int32_t H) {
    BildGroessePruefen(Arbeit, W, H);
    BildGroessePruefen(Farbe, W, H);
    BildGroessePruefen(Maske, W, H);
    for (int32_t y = 0; y < H; ++y) {
        uint8_t* d = Arbeit.Rows[std::size_t(y)];
        const uint8_t* c = Farbe.Rows[std::size_t(y)];
        const uint8_t* m = Maske.Rows[std::size_t(y)];
        for (int32_t x = 0; x < W; ++x, d += 3, c += 3, m += 3) {
            const int32_t a = m[2];
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>(d[k] * (255 - a) / 255 + c[k] * a / 255);
        }
    }
}

std::vector<uint8_t> TSmoothBitmap::SaveToBytes() const {
    const int32_t W = ColorBMP ? ColorBMP->Width : 0, H = ColorBMP ? ColorBMP->Height : 0;
    const int64_t n = MulChecked<int64_t>(W, H);
    std::vector<uint8_t> d;
    d.reserve(std::size_t(8 + 4 * n));
    SchreibeInt32(d, W);
    SchreibeInt32(d, H);
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* p = ColorBMP->Rows[std::size_t(y)];
        for (int32_t x = 0; x < W; ++x, p += 3) {
            d.push_back(p[2]);
            d.push_back(p[1]);
            d.push_back(p[0]);
        }
    }
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* m = MaskBMP ? MaskBMP->Rows[std::size_t(y)] : nullptr;
        for (int32_t x = 0; x < W; ++x)
            d.push_back(m ? m[3 * x + 2] : 0);
    }
    return d;
}

void TSmoothBitmap::SaveToFile(const std::string& Datei) const {
    const std::vector<uint8_t> d = SaveToBytes();
    DateiSchreibenSicher(Datei, d.data(), d.size());
}

void TSmoothBitmap::LoadFromFile(const std::string& Datei) {
    TDateiStrom f(Datei, TDateiStrom::fmOpenRead);
    const int64_t groesse = f.Size();
    // The largest file a symbol of the largest size needs; anything longer is read no further.
    const int64_t hoechstens = 8 + 4 * MaxSymbolFlaeche;
    std::vector<uint8_t> daten(std::size_t(std::min(groesse, hoechstens)));
    if (!daten.empty()) f.ReadBuffer(daten.data(), daten.size());
    f.Close();
    LoadFromBytes(daten, Datei);
}

void TSmoothBitmap::LoadFromBytes(std::span<const uint8_t> Daten, const std::string& Name) {
    if (Daten.size() < 8) throw EUngueltigeDatei("zu kurz für die Größe eines geglätteten Symbols", Name);
    const int32_t W = LeseInt32(Daten.data()), H = LeseInt32(Daten.data() + 4);
    if (!SymbolGroesseErlaubt(W, H))
        throw EUngueltigeDatei("ungültige Größe " + std::to_string(W) + " x " + std::to_string(H) +
                                   " eines geglätteten Symbols",
                               Name);
    const std::size_t n = std::size_t(W) * std::size_t(H);
    if (Daten.size() - 8 < 4 * n)
        throw EUngueltigeDatei("abgeschnitten: " + std::to_string(Daten.size()) + " von " +
                                   std::to_string(8 + 4 * n) + " Bytes eines geglätteten Symbols",
                               Name);
    auto farbe = std::make_unique<TFastBMP>(W, H);
    auto maske = std::make_unique<TFastBMP>(W, H);
    const uint8_t* q = Daten.data() + 8;
    for (int32_t y = 0; y < H; ++y) {
        uint8_t* p = farbe->Rows[std::size_t(y)];
        for (int32_t x = 0; x < W; ++x, p += 3, q += 3) {
            p[0] = q[2];
            p[1] = q[1];
            p[2] = q[0];
        }
    }
    for (int32_t y = 0; y < H; ++y) {
        uint8_t* m = maske->Rows[std::size_t(y)];
        for (int32_t x = 0; x < W; ++x, m += 3, ++q)
            m[0] = m[1] = m[2] = *q;
    }
    ColorBMP = std::move(farbe);
    MaskBMP = std::move(maske);
    Width = W;
    Height = H;
}
