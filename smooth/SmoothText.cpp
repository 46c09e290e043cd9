#include "smooth/SmoothText.h"

#include "model/Hilfen.h"
#include "platform/Arith.h"
#include "platform/SchriftQt.h"
#include "platform/SystemFarben.h"
#include "smooth/FontCache.h"
#include "smooth/RGBZeichnen.h"

#include <algorithm>

TFeld<std::unique_ptr<TSmoothZeichensatz>, 1, ZeichensatzPlaetze> Zeichensaetze;
TFeld<bool, 1, ZeichensatzPlaetze> ZeichensatzBelegt{};
int32_t ErsetzungsZeiger = 0;

std::unique_ptr<TFastBMP> TextMaskeBMP;
std::unique_ptr<TFastBMP> TextAusgabeBMP;
int32_t TextBreite = 0;
int32_t TextHoehe = 0;

namespace {
const TFarbanteile Weiss{255, 255, 255};

// The copy of a font that a set keeps: every field as it stands, so that the copy is equal to the
// font it was made from (the lookup compares them).
TFont SchriftKopieren(const TFont& q) {
    TFont f;
    f.Name = q.Name;
    f.Height = q.Height;
    f.Size = q.Size;
    f.Color = q.Color;
    f.Style = q.Style;
    return f;
}

// The glyphs of the text rendered where needed.
TSmoothZeichensatz& GlyphenBereit(int32_t slot, const std::string& text) {
    TSmoothZeichensatz& satz = *Zeichensaetze[slot];
    for (unsigned char c : text)
        if (!satz.Glyphen[c].Gerendert()) GlyphRendern(satz, c);
    return satz;
}

int32_t Breite(const TSmoothZeichensatz& satz, const std::string& text) {
    int64_t summe = 0;
    for (unsigned char c : text)
        summe = AddChecked<int64_t>(summe, satz.Glyphen[c].Width);
    return Int32(summe);
}

int32_t Hoehe(const TSmoothZeichensatz& satz, const std::string& text) {
    int64_t summe = 0;
    for (unsigned char c : text)
        summe = AddChecked<int64_t>(summe, satz.Glyphen[c].Height);
    return RoundInt(double(summe) / double(text.size()));
}

// A colour value of the blend: a system colour (top bit set) is named by the low 31 bits, so that an
// index beyond the system's colours gives black, as the system's colour query answers for it.
int32_t MischFarbe(int32_t farbe) {
    if (farbe >= 0) return farbe;
    return SystemFarbWert(farbe & 0x7FFFFFFF);
}

// The range [a, e) of offsets i in [0, n) with 0 <= start + i < grenze.
void Schnitt(int64_t start, int64_t n, int64_t grenze, int64_t& a, int64_t& e) {
    a = std::max<int64_t>(0, -start);
    e = std::min<int64_t>(n, grenze - start);
}
} // namespace

int64_t GlyphSpeicher() {
    int64_t summe = 0;
    for (int32_t i = 1; i <= ZeichensatzPlaetze; ++i) {
        if (!ZeichensatzBelegt[i]) continue;
        for (const TGlyph& g : Zeichensaetze[i]->Glyphen)
            if (g.Gerendert()) summe += int64_t(g.Width) * g.Height;
    }
    return summe;
}

bool ZeichensatzVorhanden(const TFont& Font) {
    for (int32_t i = 1; i <= ZeichensatzPlaetze && ZeichensatzBelegt[i]; ++i)
        if (GleicheSchrift(Zeichensaetze[i]->Font, Font)) return true;
    return false;
}

int32_t ZeichensatzSuchen(const TFont& Font) {
    for (int32_t i = 1; i <= ZeichensatzPlaetze; ++i)
        if (!ZeichensatzBelegt[i] || GleicheSchrift(Zeichensaetze[i]->Font, Font)) return i;
    return ZeichensatzPlaetze;
}

int32_t ZeichensatzVerdraengen() {
    auto weiter = [] {
        ErsetzungsZeiger = ErsetzungsZeiger >= ZeichensatzPlaetze ? 1 : ErsetzungsZeiger + 1;
    };
    weiter();
    for (int32_t n = 0; !ZeichensatzBelegt[ErsetzungsZeiger]; ++n) {
        if (n >= ZeichensatzPlaetze) throw ERangeError(); // no used slot at all
        weiter();
    }
    const int32_t slot = ErsetzungsZeiger;
    CacheAuslagern(slot);
    Zeichensaetze[slot].reset();
    ZeichensatzBelegt[slot] = false;
    return slot;
}

void ZeichensatzAnlegen(const TFont& Font) {
    const int64_t speicher = GlyphSpeicher();
    int32_t slot = 0;
    if (speicher <= MaxGlyphSpeicher)
        for (int32_t i = 1; i <= ZeichensatzPlaetze && slot == 0; ++i)
            if (!ZeichensatzBelegt[i]) slot = i;
    // Over the limit, or all slots used: the next set in round-robin order makes room.
    if (slot == 0) slot = ZeichensatzVerdraengen();
    auto satz = std::make_unique<TSmoothZeichensatz>();
    satz->Font = SchriftKopieren(Font);
    Zeichensaetze[slot] = std::move(satz);
    ZeichensatzBelegt[slot] = true;
    CacheEinlesen(slot);
}

int32_t ZeichensatzHolen(const TFont& Font) {
    if (!ZeichensatzVorhanden(Font)) ZeichensatzAnlegen(Font);
    return ZeichensatzSuchen(Font);
}

void ZeichensatzCacheLeeren() {
    for (int32_t i = 1; i <= ZeichensatzPlaetze; ++i) {
        Zeichensaetze[i].reset();
        ZeichensatzBelegt[i] = false;
    }
    ErsetzungsZeiger = 0;
}

int32_t GlyphFaktor(int32_t XHoehe) {
    int32_t f = 16;
    if (XHoehe > 50) f = 8;
    if (XHoehe > 100) f = 4;
    return f;
}

void GlyphRendern(TSmoothZeichensatz& Satz, uint8_t Code) {
    // The canvas that measures: the set's font at its normal size.
    TCanvas mass;
    mass.Font = Satz.Font;
    TFont& font = mass.Font;
    if (font.Size > 0)
        font.SetSize(font.Size);
    else if (font.Height != 0)
        font.SetHeight(font.Height);
    else
        font.SetHeight(-SchriftEmPixel(font)); // neither size set: the size the canvas shows
    if (SchriftEmPixel(font) > MaxGlattSchriftPixel) font.SetHeight(-MaxGlattSchriftPixel);
    const std::string x = "X";
    const int32_t f = GlyphFaktor(mass.TextHeight(x));
    font.Color = clBlack;
    const int32_t h = mass.TextHeight(x);
    if (font.Size > 0)
        font.SetSize(MulChecked(font.Size, f));
    else
        font.SetHeight(MulChecked(font.Height, f));
    const std::string zeichen(1, char(Code));
    const int32_t t = mass.TextWidth(zeichen);
    const int32_t w = TruncInt(double(t) / f + 0.9);

    const int32_t bw = MulChecked(w, f), bh = MulChecked(h, f);
    TFastBMP gross(bw, bh);
    TCanvas& b = gross.DC();
    b.Font = font;
    FillRectRGB(b, 0, 0, bw, bh, Weiss);
    // An underline runs on to the cell's right edge, so that the underlines of neighbours join.
    if (font.Style & fsUnderline) b.TextOut(bw - b.TextWidth(" ") / 2, 0, " ");
    b.TextOut(0, 0, zeichen);

    TGlyph& g = Satz.Glyphen[Code];
    g.Bits.assign(std::size_t(w) * std::size_t(h), 0);
    const int64_t proben = int64_t(f) * f;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t xk = 0; xk < w; ++xk) {
            int64_t summe[3] = {0, 0, 0};
            for (int32_t sy = 0; sy < f; ++sy) {
                const uint8_t* p = gross.Rows[std::size_t(y * f + sy)] + 3 * int64_t(xk) * f;
                for (int32_t sx = 0; sx < f; ++sx, p += 3)
                    for (int k = 0; k < 3; ++k)
                        summe[k] += p[k];
            }
            const int64_t blau = summe[0] / proben, gruen = summe[1] / proben, rot = summe[2] / proben;
            g.Bits[std::size_t(y) * std::size_t(w) + std::size_t(xk)] =
                static_cast<uint8_t>((blau + gruen + rot) / 3);
        }
    g.Width = w;
    g.Height = h;
}

int32_t SmoothTextWidth(TCanvas& Canvas, const std::string& Text) {
    return Breite(GlyphenBereit(ZeichensatzHolen(Canvas.Font), Text), Text);
}

int32_t SmoothTextHeight(TCanvas& Canvas, const std::string& Text) {
    const std::string text = Text.empty() ? std::string("X") : Text;
    return Hoehe(GlyphenBereit(ZeichensatzHolen(Canvas.Font), text), text);
}

void FastBMPFuellen(TFastBMP& Bild, int32_t X, int32_t Y, int32_t W, int32_t H, const TFarbanteile& Farbe) {
    int64_t x0, x1, y0, y1;
    Schnitt(X, W, Bild.Width, x0, x1);
    Schnitt(Y, H, Bild.Height, y0, y1);
    const uint8_t b = static_cast<uint8_t>(Farbe.B), g = static_cast<uint8_t>(Farbe.G),
                  r = static_cast<uint8_t>(Farbe.R);
    for (int64_t j = y0; j < y1; ++j) {
        uint8_t* p = Bild.Rows[std::size_t(Y + j)] + 3 * (X + x0);
        for (int64_t i = x0; i < x1; ++i, p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

void SmoothTextOut(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Text, uint8_t Ausrichtung) {
    // The work pictures.
    if (!TextMaskeBMP) TextMaskeBMP = std::make_unique<TFastBMP>(100, 24);
    if (!TextAusgabeBMP)
        TextAusgabeBMP = std::make_unique<TFastBMP>(TextMaskeBMP->Width, TextMaskeBMP->Height);

    // The text's size; the work pictures grow to hold it.
    const int32_t slot = ZeichensatzHolen(Canvas.Font);
    const TSmoothZeichensatz& satz = GlyphenBereit(slot, Text);
    TextHoehe = Text.empty() ? 0 : Hoehe(satz, Text);
    TextBreite = Breite(satz, Text);
    if (TextMaskeBMP->Width < TextBreite || TextMaskeBMP->Height < TextHoehe) {
        const int32_t w = std::max(TextMaskeBMP->Width, TextBreite),
                      h = std::max(TextMaskeBMP->Height, TextHoehe);
        TextMaskeBMP.reset();
        TextAusgabeBMP.reset();
        TextMaskeBMP = std::make_unique<TFastBMP>(w, h);
        TextAusgabeBMP = std::make_unique<TFastBMP>(w, h);
    }

    // The glyphs side by side.
    FastBMPFuellen(*TextMaskeBMP, 0, 0, TextBreite, TextHoehe, Weiss);
    int64_t xg = 0;
    for (unsigned char c : Text) {
        const TGlyph& g = satz.Glyphen[c];
        for (int32_t y = 0; y < g.Height && y < TextMaskeBMP->Height; ++y) {
            uint8_t* p = TextMaskeBMP->Rows[std::size_t(y)] + 3 * xg;
            const uint8_t* q = g.Bits.data() + std::size_t(y) * std::size_t(g.Width);
            for (int32_t x = 0; x < g.Width; ++x, p += 3)
                p[0] = p[1] = p[2] = q[x];
        }
        xg += g.Width;
    }

    // Alignment.
    if (Ausrichtung == 1) {
        X = SubChecked(X, TextBreite);
    } else if (Ausrichtung == 2) {
        X = SubChecked(X, TextBreite / 2);
        Y = SubChecked(Y, TextHoehe / 2);
    }

    // The blended range: the text's rectangle, cut to the work picture and to the canvas (labels are
    // drawn partly above and beside the map).
    int64_t x0, x1, y0, y1;
    Schnitt(X, std::min(TextBreite, TextAusgabeBMP->Width), Canvas.Width(), x0, x1);
    Schnitt(Y, std::min(TextHoehe, TextAusgabeBMP->Height), Canvas.Height(), y0, y1);
    if (x0 >= x1 || y0 >= y1) return;

    // The background.
    if (Canvas.Brush.Style == bsSolid) {
        TFarbanteile hg;
        ColorToRGB(MischFarbe(Canvas.Brush.Color), hg);
        FastBMPFuellen(*TextAusgabeBMP, 0, 0, TextBreite, TextHoehe, hg);
    } else {
        BitBlt(TextAusgabeBMP->DC(), 0, 0, TextBreite, TextHoehe, Canvas, X, Y);
    }

    // The ink over it.
    TFarbanteile c;
    ColorToRGB(MischFarbe(Canvas.Font.Color), c);
    const int32_t kanal[3] = {c.B, c.G, c.R};
    for (int64_t j = y0; j < y1; ++j) {
        uint8_t* d = TextAusgabeBMP->Rows[std::size_t(j)] + 3 * x0;
        const uint8_t* m = TextMaskeBMP->Rows[std::size_t(j)] + 3 * x0;
        for (int64_t i = x0; i < x1; ++i, d += 3, m += 3) {
            const int32_t v = m[0];
            if (v == 255) continue;
            for (int k = 0; k < 3; ++k)
                d[k] = v == 0 ? static_cast<uint8_t>(kanal[k])
                              : static_cast<uint8_t>((d[k] * v + kanal[k] * (255 - v)) >> 8);
        }
    }
    BitBlt(Canvas, int32_t(X + x0), int32_t(Y + y0), int32_t(x1 - x0), int32_t(y1 - y0), TextAusgabeBMP->DC(),
           int32_t(x0), int32_t(y0));
}
