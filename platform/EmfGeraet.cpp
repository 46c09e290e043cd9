/*
 * Draws the calls of a device context onto a TCanvas. Points pass from logical units through the
 * world transform and the window-to-viewport mapping (Matrix, Ziel) into target pixels held as
 * doubles, and are rounded just before rasterising. A figure goes through the canvas's own
 * routines where WieCanvas allows it, otherwise as TFigur lists through Form to Fuellen and
 * Ziehen. Between PfadBeginnen and PfadBeenden figures are gathered in pfad_ instead; filling,
 * stroking or clipping with a path uses it up. TZustand holds what Speichern and Wiederherstellen
 * cover, while the path and the cached matrix lie outside it. The canvas settings found at
 * construction are put back by the destructor.
 */
#include "platform/EmfGeraet.h"

#include "platform/Ansi.h"
#include "platform/Arith.h"
#include "platform/EmfFormat.h"
#include "platform/SchriftQt.h"

#include <QPainterPath>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using namespace Emf;

namespace EmfSpiel {

namespace {
constexpr double Pi = std::numbers::pi;
// Glyph outlines are taken at this em size and scaled; unhinted outlines do not depend on it.
constexpr int GlyphenBezug = 256;
// A figure never takes more points than this from one curve, however large it is drawn.
constexpr int MaxKurvenSchritte = 1024;

// A count of steps from a measure that may be of any size (or no number at all).
int Schritte(double v, int mindestens, int hoechstens) {
    // Both tests are negated because a NaN fails every comparison: it takes the lower bound here
    // instead of reaching the cast, which is undefined for it. Schritte(20.7, 8, 128) gives 20, a
    // NaN gives 8 and 1e300 gives 128.
    if (!(v > mindestens)) return mindestens;
    if (!(v < hoechstens)) return hoechstens;
    return int(v);
}

TPoint Gerundet(TPunktD p) {
    return Point(SatRound(p.X), SatRound(p.Y));
}

// A circle as a polygon, for round caps, round joins and dots. The corners grow with the radius: r
// = 10 gives 28, and from r = 60 on it stays at 128.
std::vector<TPunktD> Scheibe(TPunktD m, double r) {
    const int n = Schritte(r * 2 + 8, 8, 128);
    std::vector<TPunktD> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        p[std::size_t(i)] = {m.X + r * std::cos(2 * Pi * i / n), m.Y + r * std::sin(2 * Pi * i / n)};
    return p;
}

// Colour of a hatch pattern at a pixel: period p and line thickness t in target pixels.
bool Schraffiert(int32_t stil, int64_t x, int64_t y, int64_t p, int64_t t) {
    // The % of C++ keeps the sign of its left side, and x - y goes negative. The second % folds it
    // into 0..p-1: with p = 8 and t = 1, v = -1 becomes 7 and is off, where a plain % would give
    // -1 and switch it on.
    auto auf = [&](int64_t v) { return ((v % p) + p) % p < t; };
    switch (stil) {
    case HS_HORIZONTAL:
        return auf(y);
    case HS_VERTICAL:
        return auf(x);
    // x - y is constant along lines that fall to the right, as y grows downward; x + y along lines
    // that rise.
    case HS_FDIAGONAL:
        return auf(x - y);
    case HS_BDIAGONAL:
        return auf(x + y);
    case HS_CROSS:
        return auf(x) || auf(y);
    default:
        return auf(x - y) || auf(x + y);
    }
}

// Little-endian and byte by byte, so ab need not be aligned. The caller must have made sure that
// ab + 3 lies inside d.
uint32_t Wort(std::span<const uint8_t> d, std::size_t ab) {
    return uint32_t(d[ab]) | (uint32_t(d[ab + 1]) << 8) | (uint32_t(d[ab + 2]) << 16) |
           (uint32_t(d[ab + 3]) << 24);
}

// The 8-bit value of a colour channel under a bit mask.
uint32_t Kanal(uint32_t v, uint32_t maske) {
    // Without this return the search for the lowest set bit below would find none and shift past
    // the width of the word.
    if (maske == 0) return 0;
    int schieben = 0;
    while (!((maske >> schieben) & 1))
        ++schieben;
    // Scales the channel so that its full value becomes 255. For the mask 0x7C00 the shift is 10
    // and m is 31: a channel value of 31 gives 255, 16 gives 131. The product is taken in 64 bits
    // because a wide mask would overflow 32.
    const uint32_t m = maske >> schieben, w = (v & maske) >> schieben;
    return uint32_t(uint64_t(w) * 255 / m);
}
} // namespace

// The styles PS_USERSTYLE and PS_ALTERNATE lie outside the range that turns solid, so they keep
// their pattern at any width. PS_DASH with width 1 stays dashed, with width 5 it becomes PS_SOLID.
TStift StiftAus(uint32_t stil, int32_t breite, uint32_t farbe) {
    TStift s;
    const uint32_t art = stil & PS_STYLE_MASK;
    s.Leer = art == PS_NULL;
    s.Farbe = int32_t(farbe & 0xFFFFFF);
    // Zero stands for a cosmetic pen, which is drawn one pixel wide at any scale; a negative width
    // is taken the same way.
    s.Breite = breite > 0 ? double(breite) : 0.0;
    // Dashes belong to thin pens; a wider one draws solid.
    s.Stil = breite > 1 && art >= PS_DASH && art <= PS_DASHDOTDOT ? PS_SOLID : art;
    s.Ende = stil & PS_ENDCAP_MASK;
    s.Ecke = stil & PS_JOIN_MASK;
    return s;
}

// Only BS_NULL makes an empty brush; any other style fills in farbe. A hatch index beyond
// HS_DIAGCROSS leaves Schraffur at its default.
TPinsel PinselAus(uint32_t stil, uint32_t farbe, uint32_t schraffur) {
    TPinsel p;
    p.Leer = stil == BS_NULL;
    p.Farbe = int32_t(farbe & 0xFFFFFF);
    if (stil == BS_HATCHED && schraffur <= HS_DIAGCROSS) p.Schraffur = int32_t(schraffur);
    return p;
}

// nummer is the index without the STOCK bit. The table follows the order WHITE_BRUSH to
// BLACK_BRUSH, so the number serves as its index. False means that the number names no brush, for
// instance a pen.
bool StandardPinsel(uint32_t nummer, TPinsel& p) {
    // The device context's own brush is white until a program sets its colour, which a metafile
    // does not record.
    static constexpr int32_t Farben[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    // The reset comes before the number is tested, so p is overwritten even when the result is
    // false. DC_BRUSH keeps this default brush.
    p = TPinsel();
    if (nummer <= BLACK_BRUSH)
        p.Farbe = Farben[nummer];
    else if (nummer == NULL_BRUSH)
        p.Leer = true;
    else if (nummer != DC_BRUSH)
        return false;
    return true;
}

namespace {
// Where the colour table of a BITMAPINFO begins (after the bit masks of a 40-byte header), and how
// many entries it has.
std::size_t FarbTabelle(std::span<const uint8_t> info) {
    const uint32_t kopf = Wort(info, 0);
    // Compression 3 means bit masks. A 40-byte header has its three masks behind it, so the table
    // starts at 52; a longer header holds them inside, so the table follows the header directly.
    // The caller must supply at least 20 bytes.
    return std::size_t(kopf) + (Wort(info, 16) == 3 && kopf == 40 ? 12 : 0);
}
uint32_t Farbanzahl(std::span<const uint8_t> info) {
    // The bit count is the upper half of this word; the lower half is the number of planes.
    const uint32_t bpp = Wort(info, 12) >> 16;
    if (bpp > 8) return 0;
    const uint32_t n = Wort(info, 32);
    // Zero means a full table, and a count too large for the depth is treated alike: 8 bits with 0
    // give 256 entries, 4 bits with 300 give 16.
    return n == 0 || n > (1u << bpp) ? 1u << bpp : n;
}
} // namespace

bool PackedDibLesen(std::span<const uint8_t> dib, TDib& bild) {
    // The two helpers read words up to offset 35 without checking, so this test has to come first.
    if (dib.size() < 40) return false;
    // Header, masks and colour table in front, the pixels directly behind. An 8-bit picture with a
    // full table splits at 40 + 4 * 256 = 1064. A header size that runs past the data is caught by
    // the comparison that follows.
    const uint64_t info = FarbTabelle(dib) + 4 * uint64_t(Farbanzahl(dib));
    if (info > dib.size()) return false;
    return DibLesen(dib.first(info), dib.subspan(info), bild);
}

// All checks come before the first write to dib, so on false it keeps what it held. Pixel is
// filled from the top row down, one 0xRRGGBB value per pixel, whichever way the source runs.
bool DibLesen(std::span<const uint8_t> info, std::span<const uint8_t> bits, TDib& dib) {
    if (info.size() < 40) return false;
    const uint32_t kopf = Wort(info, 0);
    if (kopf < 40 || kopf > info.size()) return false;
    const int32_t breite = int32_t(Wort(info, 4)), hoeheRoh = int32_t(Wort(info, 8));
    const uint32_t bpp = Wort(info, 12) >> 16, kompression = Wort(info, 16);
    // A negative height marks rows stored from the top down. INT32_MIN is refused because its
    // magnitude does not fit the int32_t of dib.Hoehe.
    if (breite <= 0 || hoeheRoh == 0 || hoeheRoh == INT32_MIN) return false;
    const int64_t hoehe = hoeheRoh < 0 ? -int64_t(hoeheRoh) : hoeheRoh;
    constexpr int64_t MaxDibPixel = int64_t(4096) * 4096;
    // Multiplied in 64 bits, where two 32-bit sizes cannot overflow. The bound of 16777216 pixels
    // keeps Pixel at 64 MiB or less.
    if (int64_t(breite) * hoehe > MaxDibPixel) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    const bool felder = kompression == 3;
    if (kompression != 0 && !(felder && (bpp == 16 || bpp == 32))) return false;
    uint32_t rot = 0xFF0000, gruen = 0x00FF00, blau = 0x0000FF;
    // Without masks of its own a 16-bit picture has five bits per channel, the top bit unused.
    if (bpp == 16) rot = 0x7C00, gruen = 0x03E0, blau = 0x001F;
    if (felder) {
        // The three masks take the bytes 40 to 51, whether they belong to a longer header or
        // follow a short one.
        if (info.size() < 52) return false;
        rot = Wort(info, 40), gruen = Wort(info, 44), blau = Wort(info, 48);
    }
    const std::size_t tabelle = FarbTabelle(info);
    std::vector<uint32_t> farben;
    // The table may be shorter than the header says; reading stops at the last complete entry. An
    // entry's bytes are blue, green, red and a spare one, which as a little-endian word gives
    // 0xRRGGBB once the top byte is masked off.
    for (uint32_t i = 0, n = Farbanzahl(info); i < n && tabelle + 4 * (i + 1) <= info.size(); ++i)
        farben.push_back(Wort(info, tabelle + 4 * i) & 0xFFFFFF);
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    const int64_t zeile = (int64_t(breite) * bpp + 31) / 32 * 4;
    if (int64_t(bits.size()) < zeile * hoehe) return false;
    dib.Breite = breite;
    dib.Hoehe = int32_t(hoehe);
    // The pixels are turned over while reading, but source rectangles still count from the bottom
    // of such a picture; Bild needs the flag to convert them.
    dib.VonUnten = hoeheRoh > 0;
    dib.Pixel.assign(std::size_t(breite) * std::size_t(hoehe), 0);
    for (int64_t y = 0; y < hoehe; ++y) {
        // For a picture stored from the bottom up, row 0 of the result is the last one in the
        // data: with a height of 10, y = 0 reads row 9.
        const uint8_t* q = bits.data() + (hoeheRoh < 0 ? y : hoehe - 1 - y) * zeile;
        uint32_t* z = dib.Pixel.data() + y * breite;
        for (int64_t x = 0; x < breite; ++x) {
            uint32_t v;
            if (bpp <= 8) {
                const int64_t bit = x * bpp;
                // The leftmost pixel sits in the highest bits. With 4 bits, x = 1 starts at bit 4
                // and is shifted by 8 - 4 - 4 = 0, the low half of byte 0; with 1 bit, x = 10 is
                // in byte 1 under a shift of 5.
                const uint32_t index = (q[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index beyond the entries that were read becomes black instead of reaching
                // past the table.
                v = index < farben.size() ? farben[index] : 0;
            } else if (bpp == 16) {
                const uint32_t w = q[2 * x] | (uint32_t(q[2 * x + 1]) << 8);
                v = (Kanal(w, rot) << 16) | (Kanal(w, gruen) << 8) | Kanal(w, blau);
            } else if (bpp == 24) {
                v = (uint32_t(q[3 * x + 2]) << 16) | (uint32_t(q[3 * x + 1]) << 8) | q[3 * x];
            } else {
                const uint32_t w = uint32_t(q[4 * x]) | (uint32_t(q[4 * x + 1]) << 8) |
                                   (uint32_t(q[4 * x + 2]) << 16) | (uint32_t(q[4 * x + 3]) << 24);
                v = (Kanal(w, rot) << 16) | (Kanal(w, gruen) << 8) | Kanal(w, blau);
            }
            z[x] = v;
        }
    }
    return true;
}

// The transform that applies this one first and b after it, so the order matters: doubling and
// then shifting by 10 takes 3 to 16, shifting and then doubling takes it to 26.
TAffin TAffin::Dann(const TAffin& b) const {
    TAffin e;
    e.M11 = M11 * b.M11 + M12 * b.M21;
    e.M12 = M11 * b.M12 + M12 * b.M22;
    e.M21 = M21 * b.M11 + M22 * b.M21;
    e.M22 = M21 * b.M12 + M22 * b.M22;
    e.Dx = Dx * b.M11 + Dy * b.M21 + b.Dx;
    e.Dy = Dx * b.M12 + Dy * b.M22 + b.Dy;
    return e;
}

// The part of the device that is saved and restored as a whole, by plain copying. The clip region
// is held by a pointer to const, so copies share it and a change must put a new region in its
// place.
struct TGeraet::TZustand {
    TStift Stift;
    TPinsel Pinsel;
    TSchriftDef Schrift;
    uint32_t MapMode = MM_TEXT;
    // Window and viewport: origin and extent of each. The window extents are divisors in Matrix
    // and must not be zero.
    double FensterX = 0, FensterY = 0, FensterB = 1, FensterH = 1;
    double AnsichtX = 0, AnsichtY = 0, AnsichtB = 1, AnsichtH = 1;
    TAffin Welt;
    bool Winding = false;
    uint32_t BkMode = OPAQUE;
    int32_t BkFarbe = 0xFFFFFF;
    int32_t TextFarbe = 0x000000;
    uint32_t TextAusrichtung = 0;
    double Gehrung = 10;
    bool Gegenuhrzeigersinn = true;
    TPunktD Position; // logical
    std::shared_ptr<const TKlippBereich> Klipp;
};

// Keeps a long run of save records from growing the stack without limit.
constexpr std::size_t MaxGespeicherteZustaende = 10000;

// The rectangle given in reference device pixels is mapped onto ziel, so geraetB and geraetH must
// not be zero. For a device width of 200 from 0 and a target from 50 of width 100, kx_ is 0.5 and
// dx_ is 50; device x = 100 lands on 100.
TGeraet::TGeraet(TCanvas& c, const TRect& ziel, double geraetX, double geraetY, double geraetB,
                 double geraetH)
    : c_(c), z_(std::make_unique<TZustand>()), altPen_(c.Pen), altBrush_(c.Brush), altFuell_(c.PolyFillMode),
      altPos_(c.PenPos), altKlipp_(c.Klipp) {
    kx_ = double(ziel.Width()) / geraetB;
    ky_ = double(ziel.Height()) / geraetH;
    dx_ = ziel.Left - geraetX * kx_;
    dy_ = ziel.Top - geraetY * ky_;
}

// CanvasVorbereiten overwrites these settings and LineTo moves the pen. Restoring them here also
// covers leaving by an exception; the canvas has to outlive this object.
TGeraet::~TGeraet() {
    c_.Pen = altPen_;
    c_.Brush = altBrush_;
    c_.PolyFillMode = altFuell_;
    c_.PenPos = altPos_;
    c_.Klipp = altKlipp_;
}

// ---- Mapping ----

const TAffin& TGeraet::Matrix() {
    // The matrix is computed on demand and kept. Whatever changes the mapping mode, an origin, an
    // extent or the world transform must set matrixAlt_, or drawing goes on with the old mapping.
    if (!matrixAlt_) return matrix_;
    const TZustand& z = *z_;
    double sx = z.AnsichtB / z.FensterB, sy = z.AnsichtH / z.FensterH;
    // Both axes take the smaller of the two scales and keep their own directions: 2 and -0.5
    // become 0.5 and -0.5.
    if (z.MapMode == MM_ISOTROPIC) {
        const double m = std::min(std::fabs(sx), std::fabs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
    }
    TAffin seite;
    seite.M11 = sx * kx_;
    seite.M22 = sy * ky_;
    // This is ((x - FensterX) * sx + AnsichtX) * kx_ + dx_ multiplied out. With window origin 100
    // and sx = 0.5, logical 300 becomes 100 on the reference device before kx_ and dx_ apply.
    seite.Dx = (z.AnsichtX - z.FensterX * sx) * kx_ + dx_;
    seite.Dy = (z.AnsichtY - z.FensterY * sy) * ky_ + dy_;
    // The world transform works on logical units and therefore comes first, the page mapping after
    // it.
    matrix_ = z.Welt.Dann(seite);
    matrixAlt_ = false;
    return matrix_;
}

TPunktD TGeraet::Ziel(double x, double y) {
    const TAffin& m = Matrix();
    return {x * m.M11 + y * m.M21 + m.Dx, x * m.M12 + y * m.M22 + m.Dy};
}

// Scaling and mirroring pass. A quarter turn does not, though it keeps rectangles upright; such
// figures are drawn as polygons.
bool TGeraet::Achsenparallel() {
    const TAffin& m = Matrix();
    return m.M12 == 0 && m.M21 == 0;
}

// mmX, mmY and pixelX, pixelY are the size of the reference device in both units. An unknown mode
// changes nothing, and the origins stay as they are in all modes.
void TGeraet::MapMode(uint32_t modus, double mmX, double mmY, double pixelX, double pixelY) {
    if (modus < MM_TEXT || modus > MM_ANISOTROPIC) return;
    TZustand& z = *z_;
    const uint32_t vorher = z.MapMode;
    z.MapMode = modus;
    matrixAlt_ = true;
    // The anisotropic mode keeps the extents it finds; every other mode sets its own, the isotropic
    // one those of the low metric mode.
    if (modus == MM_ANISOTROPIC || (modus == MM_ISOTROPIC && vorher == MM_ISOTROPIC)) return;
    if (modus == MM_TEXT) {
        z.FensterB = z.FensterH = z.AnsichtB = z.AnsichtH = 1;
        return;
    }
    // Logical units per millimetre; the last case is MM_TWIPS with 1440 to the inch. A device of
    // 320 mm and 1280 pixels in MM_LOMETRIC gets a window of 3200 to 1280 pixels, so 100 units,
    // which are 10 mm, cover 40 pixels.
    const double proMm = modus == MM_LOMETRIC || modus == MM_ISOTROPIC ? 10.0
                         : modus == MM_HIMETRIC                        ? 100.0
                         : modus == MM_LOENGLISH                       ? 100.0 / 25.4
                         : modus == MM_HIENGLISH                       ? 1000.0 / 25.4
                                                                       : 1440.0 / 25.4;
    z.FensterB = mmX * proMm;
    z.FensterH = mmY * proMm;
    z.AnsichtB = pixelX;
    // The minus sign makes y grow upward in these modes.
    z.AnsichtH = -pixelY;
}

void TGeraet::FensterAusdehnung(double cx, double cy) {
    TZustand& z = *z_;
    // The fixed modes own their extents and ignore the call. Zero is refused because Matrix
    // divides by the window extent.
    if ((z.MapMode != MM_ISOTROPIC && z.MapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0) return;
    z.FensterB = cx;
    z.FensterH = cy;
    matrixAlt_ = true;
}
void TGeraet::AnsichtAusdehnung(double cx, double cy) {
    TZustand& z = *z_;
    if ((z.MapMode != MM_ISOTROPIC && z.MapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0) return;
    z.AnsichtB = cx;
    z.AnsichtH = cy;
    matrixAlt_ = true;
}
void TGeraet::FensterUrsprung(double x, double y) {
    z_->FensterX = x;
    z_->FensterY = y;
    matrixAlt_ = true;
}
void TGeraet::AnsichtUrsprung(double x, double y) {
    z_->AnsichtX = x;
    z_->AnsichtY = y;
    matrixAlt_ = true;
}
void TGeraet::FensterSkalieren(double xNum, double xDen, double yNum, double yDen) {
    if (xNum == 0 || xDen == 0 || yNum == 0 || yDen == 0) return;
    // Going through FensterAusdehnung keeps its rule on the mapping modes here as well.
    FensterAusdehnung(z_->FensterB * xNum / xDen, z_->FensterH * yNum / yDen);
}
void TGeraet::AnsichtSkalieren(double xNum, double xDen, double yNum, double yDen) {
    if (xNum == 0 || xDen == 0 || yNum == 0 || yDen == 0) return;
    AnsichtAusdehnung(z_->AnsichtB * xNum / xDen, z_->AnsichtH * yNum / yDen);
}
void TGeraet::FensterVerschieben(double dx, double dy) {
    FensterUrsprung(z_->FensterX + dx, z_->FensterY + dy);
}

void TGeraet::Welt(const TAffin& t) {
    // A transform that would map everything onto a line or carries no numbers draws nothing
    // sensible; GDI refuses it.
    const double det = t.M11 * t.M22 - t.M12 * t.M21;
    // The determinant does not contain Dx and Dy, so they need tests of their own. On a refusal
    // the former transform stays in force.
    if (!std::isfinite(det) || det == 0 || !std::isfinite(t.Dx) || !std::isfinite(t.Dy)) return;
    z_->Welt = t;
    matrixAlt_ = true;
}

void TGeraet::WeltAendern(const TAffin& t, uint32_t modus) {
    switch (modus) {
    case MWT_IDENTITY:
        z_->Welt = TAffin();
        matrixAlt_ = true;
        break;
    // Left means that t works before the present transform, right that it works after it. With a
    // present doubling and a t that shifts by 10, left gives 2x + 20 and right gives 2x + 10. Both
    // go through Welt, so a degenerate product is refused too.
    case MWT_LEFTMULTIPLY:
        Welt(t.Dann(z_->Welt));
        break;
    case MWT_RIGHTMULTIPLY:
        Welt(z_->Welt.Dann(t));
        break;
    case MWT_SET:
        Welt(t);
        break;
    default:
        break;
    }
}

void TGeraet::Speichern() {
    // Beyond the limit a save is dropped without notice.
    if (stapel_.size() < MaxGespeicherteZustaende) stapel_.push_back(*z_);
}

void TGeraet::Wiederherstellen(int32_t relativ) {
    // Widened so that the negation below cannot overflow for INT32_MIN.
    const int64_t r = relativ;
    if (r < 0 && -r <= int64_t(stapel_.size())) {
        // -1 means the state saved last. With three saved and -2 the state at index 1 comes back
        // and one remains: the restored state and the newer ones leave the stack. Zero, positive
        // values and steps beyond the bottom are ignored.
        const std::size_t rest = stapel_.size() - std::size_t(-r);
        *z_ = stapel_[rest];
        stapel_.resize(rest);
        matrixAlt_ = true;
    }
}

// ---- Simple state ----

void TGeraet::Stift(const TStift& s) {
    z_->Stift = s;
}
void TGeraet::Pinsel(const TPinsel& p) {
    z_->Pinsel = p;
}
void TGeraet::Schrift(const TSchriftDef& s) {
    z_->Schrift = s;
}
void TGeraet::FuellModus(uint32_t modus) {
    // An unknown mode leaves the present one in force.
    if (modus == ALTERNATE || modus == WINDING) z_->Winding = modus == WINDING;
}
void TGeraet::HintergrundModus(uint32_t modus) {
    if (modus == TRANSPARENT || modus == OPAQUE) z_->BkMode = modus;
}
void TGeraet::HintergrundFarbe(int32_t farbe) {
    z_->BkFarbe = farbe & 0xFFFFFF;
}
void TGeraet::TextFarbe(int32_t farbe) {
    z_->TextFarbe = farbe & 0xFFFFFF;
}
void TGeraet::TextAusrichtung(uint32_t ausrichtung) {
    z_->TextAusrichtung = ausrichtung;
}
void TGeraet::GehrungsGrenze(double grenze) {
    // Ziehen compares the limit with 1 / cosHalb, which is never below 1, so a smaller limit has
    // no use. A NaN fails the comparison as well.
    if (grenze >= 1 && grenze < 1e6) z_->Gehrung = grenze;
}
void TGeraet::BogenRichtung(uint32_t richtung) {
    if (richtung == AD_COUNTERCLOCKWISE || richtung == AD_CLOCKWISE)
        z_->Gegenuhrzeigersinn = richtung == AD_COUNTERCLOCKWISE;
}

// ---- Pens and brushes on the canvas ----

double TGeraet::StiftBreite() {
    // The root of the determinant is the mean scale of both axes: at scales of 4 and 1 a pen of
    // width 3 becomes 6 pixels wide. A cosmetic pen gives 0, which callers raise to one pixel.
    const TAffin& m = Matrix();
    return z_->Stift.Breite * std::sqrt(std::fabs(m.M11 * m.M22 - m.M12 * m.M21));
}

// Decides whether the canvas's own pen and brush can show the present state. Hatches, dashes and
// wide pens with other than round caps and joins cannot, and go through Fuellen and Ziehen
// instead.
bool TGeraet::WieCanvas() {
    const TStift& s = z_->Stift;
    if (z_->Pinsel.Schraffur >= 0 && !z_->Pinsel.Leer) return false;
    if (s.Leer) return true;
    const bool durchgehend = s.Stil == PS_SOLID || s.Stil == PS_INSIDEFRAME;
    if (!durchgehend) return false;
    // On a line of one pixel caps and joins do not show, so their styles do not count.
    const bool kosmetisch = s.Breite <= 0 || SatRound(StiftBreite()) <= 1;
    return kosmetisch || (s.Ende == PS_ENDCAP_ROUND && s.Ecke == PS_JOIN_ROUND);
}

// Copies pen, brush, fill mode and clip of the present state to the canvas. It has to run before
// each drawing call on c_, since the state may have changed since the last one.
void TGeraet::CanvasVorbereiten() {
    const TStift& s = z_->Stift;
    c_.Pen.Mode = pmCopy;
    c_.Pen.Style = s.Leer ? psClear : psSolid;
    c_.Pen.Color = s.Farbe;
    c_.Pen.Width = s.Breite > 0 ? std::max(1, SatRound(StiftBreite())) : 1;
    c_.Brush.Style = z_->Pinsel.Leer ? bsClear : bsSolid;
    c_.Brush.Color = z_->Pinsel.Farbe;
    c_.PolyFillMode = z_->Winding ? pfWinding : pfAlternate;
    c_.Klipp = z_->Klipp;
}

// ---- Figures ----

void TGeraet::Form(std::vector<TFigur> figuren, bool fuellen, bool ziehen) {
    // In a path the figures are only gathered, and fuellen and ziehen have no effect. The figure
    // counts as finished, so a following LineTo begins a new one at the pen position.
    if (imPfad_) {
        for (TFigur& f : figuren)
            if (!f.P.empty()) pfad_.push_back(std::move(f));
        figurOffen_ = false;
        return;
    }
    // Filled first, so that the outline lies on top.
    if (fuellen && !z_->Pinsel.Leer) Fuellen(figuren, z_->Pinsel);
    if (ziehen && !z_->Stift.Leer) Ziehen(figuren);
}

void TGeraet::Fuellen(const std::vector<TFigur>& figuren, const TPinsel& p) {
    if (!c_.Bild() || p.Leer) return;
    std::vector<TPoint> punkte;
    std::vector<int32_t> anzahlen;
    for (const TFigur& f : figuren) {
        // Fewer than three points enclose no area. An open figure with three or more is filled as
        // if closed, since Geschlossen is not looked at.
        if (f.P.size() < 3) continue;
        for (TPunktD q : f.P)
            punkte.push_back(Gerundet(q));
        anzahlen.push_back(int32_t(f.P.size()));
    }
    if (anzahlen.empty()) return;
    TRasterZiel z(*c_.Bild(), z_->Klipp.get());
    if (p.Schraffur < 0) {
        // All figures go in one call, so that the fill mode can make one figure a hole in another.
        RasterPolygone(z, punkte, anzahlen, z_->Winding, z.Code(p.Farbe));
        return;
    }
    // A hatch of 8 pixels of the reference device, drawn as the picture is scaled.
    const double massstab = std::sqrt(std::fabs(kx_ * ky_));
    // The period is at least 2, so the bounds of the clamp below stay in order. At a scale of 2 it
    // is 16 with lines of 2 pixels; at 0.1 it is 2 with lines of 1.
    const int64_t periode = std::max<int64_t>(2, SatRound(8 * massstab));
    const int64_t dicke = std::clamp<int64_t>(SatRound(massstab), 1, periode - 1);
    // The background colour is laid first and shows between the hatch lines; in the transparent
    // mode the canvas stays visible there.
    if (z_->BkMode == OPAQUE) RasterPolygone(z, punkte, anzahlen, z_->Winding, z.Code(z_->BkFarbe));
    const TFarbCode farbe = z.Code(p.Farbe);
    const int64_t breite = z.Breite();
    PolygonSpannen(punkte, anzahlen, z_->Winding, z.Hoehe(), [&](int64_t y, int64_t x0, int64_t x1) {
        // The span is cut to the picture before the loop, so a figure reaching far outside costs
        // no steps there. The hatch counts from pixel 0,0 of the canvas, so neighbouring areas
        // continue each other's lines.
        for (int64_t x = std::max<int64_t>(x0, 0); x < std::min(x1, breite); ++x)
            if (Schraffiert(p.Schraffur, x, y, periode, dicke)) z.Punkt(x, y, farbe);
    });
}

namespace {
// The dash pattern of a pen, in target pixels; empty for a solid line.
std::vector<double> Strichmuster(const TStift& s, double breite, double einheit, double massstab) {
    std::vector<double> m;
    // The entries are lengths in turn of a dash and a gap. For a wide pen the unit is its width,
    // for a thin one a pixel of the reference device: a thin PS_DASH at einheit 2 gives 36 on and
    // 12 off.
    const bool geometrisch = breite > 1;
    const double e = geometrisch ? breite : einheit;
    switch (s.Stil) {
    case PS_DASH:
        m = geometrisch ? std::vector<double>{3, 1} : std::vector<double>{18, 6};
        break;
    case PS_DOT:
        m = geometrisch ? std::vector<double>{1, 1} : std::vector<double>{3, 3};
        break;
    case PS_DASHDOT:
        m = geometrisch ? std::vector<double>{3, 1, 1, 1} : std::vector<double>{9, 6, 3, 6};
        break;
    case PS_DASHDOTDOT:
        m = geometrisch ? std::vector<double>{3, 1, 1, 1, 1, 1} : std::vector<double>{9, 3, 3, 3, 3, 3};
        break;
    case PS_ALTERNATE:
        m = {1, 1};
        break;
    case PS_USERSTYLE: {
        double summe = 0;
        for (double v : s.Muster) {
            // A dash of no length is drawn as a dot.
            m.push_back(std::clamp(v * massstab, 0.5, 1e9));
            summe += m.back();
        }
        if (m.size() % 2) m.insert(m.end(), m.begin(), m.end());
        // A pattern that would cut a line into too many pieces is drawn solid.
        if (!(summe > 0.25)) m.clear();
        return m;
    }
    default:
        return m;
    }
    for (double& v : m)
        v *= e;
    return m;
}

// The part t0..t1 of the segment a-b inside the rectangle r (left, top, right, bottom).
bool Innerhalb(TPunktD a, TPunktD b, const double r[4], double& t0, double& t1) {
    return StreckeImRechteck(a, b, r[0], r[1], r[2], r[3], t0, t1);
}

// Cuts a line into its dashes; only the dashes that reach into the rectangle are made (the pattern
// runs on over the parts outside it).
std::vector<std::vector<TPunktD>> Striche(const std::vector<TPunktD>& p, const std::vector<double>& muster,
                                          const double sicht[4]) {
    std::vector<std::vector<TPunktD>> aus;
    // A solid pen passes its line on in one piece, without cutting it to the view.
    if (muster.empty()) {
        aus.push_back(p);
        return aus;
    }
    double periode = 0;
    for (double v : muster)
        periode += v;
    constexpr std::size_t MaxStriche = 200000;
    std::size_t i = 0, schritte = 0;
    double rest = muster[0];
    bool an = true;
    std::vector<TPunktD> strich{p[0]};
    // Advances the pattern over a length without making dashes.
    auto weiter = [&](double laenge) {
        // Whole periods can be left out because a pattern has an even number of entries: after one
        // period both the entry and the on or off state are as before. Length 23 on {3, 1} is
        // advanced as 3.
        laenge = std::fmod(laenge, periode);
        while (laenge > rest) {
            laenge -= rest;
            an = !an;
            i = (i + 1) % muster.size();
            rest = muster[i];
        }
        rest -= laenge;
    };
    for (std::size_t k = 0; k + 1 < p.size() && aus.size() < MaxStriche; ++k) {
        TPunktD a = p[k];
        TPunktD b = p[k + 1];
        const double ganz = std::hypot(b.X - a.X, b.Y - a.Y);
        double t0, t1;
        // An unseen segment ends the current dash, moves the pattern on by its length and starts
        // again at its end point, so the dashes behind it sit where they would have been. An
        // endless length cannot be counted and is left out.
        if (!std::isfinite(ganz) || !Innerhalb(a, b, sicht, t0, t1)) {
            if (an && strich.size() >= 2) aus.push_back(std::move(strich));
            if (std::isfinite(ganz)) weiter(ganz);
            strich = {b};
            continue;
        }
        // The segment enters the view part way: the pattern runs on over the hidden start without
        // making dashes, and the work goes on from the entry point.
        if (t0 > 0) {
            if (an && strich.size() >= 2) aus.push_back(std::move(strich));
            weiter(ganz * t0);
            a = {a.X + (b.X - a.X) * t0, a.Y + (b.Y - a.Y) * t0};
            strich = {a};
        }
        const TPunktD ende{p[k].X + (b.X - p[k].X) * t1, p[k].Y + (b.Y - p[k].Y) * t1};
        double laenge = ganz * (t1 - t0);
        // Takes one pattern entry per round. On a segment of 10 with {3, 1} the dashes are 0 to 3
        // and 4 to 7; the one begun at 8 has 1 left at the end. The two counters bound the work on
        // very long lines.
        while (laenge > rest && aus.size() < MaxStriche && ++schritte < 2 * MaxStriche) {
            const double t = rest / laenge;
            a = {a.X + (ende.X - a.X) * t, a.Y + (ende.Y - a.Y) * t};
            laenge -= rest;
            if (an) {
                strich.push_back(a);
                aus.push_back(std::move(strich));
            }
            strich = {a};
            an = !an;
            i = (i + 1) % muster.size();
            rest = muster[i];
        }
        rest -= laenge;
        // The dash stays open here and runs on around the corner into the next segment. In a gap
        // points are collected as well, but they are dropped because an is false when the piece
        // ends.
        strich.push_back(ende);
        // The segment leaves the view before its end: the visible dash is closed and the hidden
        // rest only moves the pattern on.
        if (t1 < 1) {
            if (an && strich.size() >= 2) aus.push_back(std::move(strich));
            weiter(ganz * (1 - t1));
            strich = {b};
        }
    }
    if (an && strich.size() >= 2) aus.push_back(std::move(strich));
    return aus;
}
} // namespace

// Strokes figures given in target pixels. Each line is freed of repeated points, cut into dashes
// and then drawn in one of three ways: thin lines pixel by pixel, round pens by the wide-line
// routine, other pens as bands, joins and caps.
void TGeraet::Ziehen(const std::vector<TFigur>& figuren) {
    if (!c_.Bild()) return;
    const TStift& s = z_->Stift;
    const double breite = s.Breite > 0 ? std::max(1.0, StiftBreite()) : 1.0;
    // Judged after rounding, so a pen of up to about one and a half pixels takes the thin way and
    // is dashed by the thin patterns.
    const bool kosmetisch = SatRound(breite) <= 1;
    const TAffin& m = Matrix();
    const double massstab = std::sqrt(std::fabs(m.M11 * m.M22 - m.M12 * m.M21));
    const std::vector<double> muster =
        Strichmuster(s, kosmetisch ? 1.0 : breite, std::max(1.0, std::sqrt(std::fabs(kx_ * ky_))), massstab);
    TRasterZiel z(*c_.Bild(), z_->Klipp.get());
    const TFarbCode farbe = z.Code(s.Farbe);
    const bool rund = s.Ende == PS_ENDCAP_ROUND && s.Ecke == PS_JOIN_ROUND;
    const double h = breite / 2;
    // What lies farther from the picture than the pen reaches draws nothing.
    const double rand = h + 2;
    const double sicht[4] = {-rand, -rand, c_.Width() + rand, c_.Height() + rand};
    auto draussen = [&](TPunktD a, TPunktD b) {
        double t0, t1;
        return !Innerhalb(a, b, sicht, t0, t1);
    };
    // Each piece is filled on its own: rounded to whole pixels, a thin one may turn over, and
    // filled together by the winding rule it would cut a hole into its neighbours.
    std::vector<TPoint> punkte;
    auto stueck = [&](const std::vector<TPunktD>& q) {
        punkte.clear();
        for (TPunktD v : q)
            punkte.push_back(Gerundet(v));
        const int32_t n[] = {int32_t(punkte.size())};
        RasterPolygone(z, punkte, n, true, farbe);
    };
    for (const TFigur& f : figuren) {
        std::vector<TPunktD> linie;
        // Repeated points are removed because a segment of no length has no direction and so no
        // normal, which the bands and joins need.
        for (TPunktD q : f.P)
            if (linie.empty() || q.X != linie.back().X || q.Y != linie.back().Y) linie.push_back(q);
        if (linie.empty()) continue;
        // With two different points left, closing would only draw the same segment back again.
        // Otherwise the first point is repeated at the end, which the joins below rely on.
        const bool geschlossen = f.Geschlossen && linie.size() > 2;
        if (geschlossen) linie.push_back(linie.front());
        for (const std::vector<TPunktD>& strich : Striche(linie, muster, sicht)) {
            if (kosmetisch) {
                for (std::size_t k = 0; k + 1 < strich.size(); ++k)
                    if (!draussen(strich[k], strich[k + 1]))
                        RasterLinie(z, Gerundet(strich[k]), Gerundet(strich[k + 1]), farbe);
                continue;
            }
            if (rund) {
                for (std::size_t k = 0; k + 1 < strich.size(); ++k)
                    RasterBreiteLinie(z, Gerundet(strich[k]), Gerundet(strich[k + 1]), SatRound(breite),
                                      farbe);
                // A dash that shrinks to one pixel still leaves a dot as wide as the pen.
                if (strich.size() == 1 || (strich.size() == 2 && Gerundet(strich[0]) == Gerundet(strich[1])))
                    stueck(Scheibe(strich[0], h));
                continue;
            }
            // Bands along the segments, the joins between them and the caps at the ends.
            const bool ring = geschlossen && muster.empty();
            const std::size_t n = strich.size();
            // The normal of segment k, as long as half the pen width; k + 1 must be below n. For
            // (0,0) to (10,0) and h = 2 it is (0,2). A segment of no length gives (0,0), which
            // marks it to be skipped.
            auto normale = [&](std::size_t k) {
                const double dx = strich[k + 1].X - strich[k].X, dy = strich[k + 1].Y - strich[k].Y;
                const double l = std::hypot(dx, dy);
                return l > 0 ? TPunktD{-dy / l * h, dx / l * h} : TPunktD{0, 0};
            };
            for (std::size_t k = 0; k + 1 < n; ++k) {
                TPunktD a = strich[k], b = strich[k + 1];
                const TPunktD nn = normale(k);
                if ((nn.X == 0 && nn.Y == 0) || draussen(a, b)) continue;
                // Where another band follows, the two overlap by a pixel, so that no pixel of the
                // line between them falls out of both.
                const double ux = nn.Y / h * 0.75, uy = -nn.X / h * 0.75;
                // Free ends are not extended, or a line with flat caps would come out too long.
                if (k > 0 || ring) a = {a.X - ux, a.Y - uy};
                if (k + 2 < n || ring) b = {b.X + ux, b.Y + uy};
                stueck({{a.X + nn.X, a.Y + nn.Y},
                        {b.X + nn.X, b.Y + nn.Y},
                        {b.X - nn.X, b.Y - nn.Y},
                        {a.X - nn.X, a.Y - nn.Y}});
            }
            // Inner points only, and for a ring also the start point: a closed triangle has n = 4,
            // and k = 3 joins segment 2 with segment 0 at strich[0].
            for (std::size_t k = 1; k + 1 < n || (ring && k < n); ++k) {
                const std::size_t vor = k - 1, nach = k + 1 < n ? k : 0;
                const TPunktD v = strich[k < n - 1 ? k : 0], n0 = normale(vor), n1 = normale(nach);
                if ((n0.X == 0 && n0.Y == 0) || (n1.X == 0 && n1.Y == 0) || draussen(v, v)) continue;
                if (s.Ecke == PS_JOIN_ROUND) {
                    stueck(Scheibe(v, h));
                    continue;
                }
                // Turns the normals back into the directions of the two segments, each of length
                // h.
                const double d0x = n0.Y, d0y = -n0.X, d1x = n1.Y, d1y = -n1.X;
                const double kreuz = d0x * d1y - d0y * d1x;
                // The gap between two bands opens on the outer side of the turn. Going right and
                // then down gives a positive cross product with n0 = (0,h) and n1 = (-h,0), so the
                // sign -1 puts a above the corner and b to its right.
                const double seite = kreuz > 0 ? -1 : 1;
                const TPunktD a{v.X + seite * n0.X, v.Y + seite * n0.Y},
                    b{v.X + seite * n1.X, v.Y + seite * n1.Y};
                if (s.Ecke == PS_JOIN_MITER) {
                    // The miter point lies on the bisector at h / cos(half the turn).
                    const double cosHalb =
                        std::sqrt(std::max(0.0, (1 + (n0.X * n1.X + n0.Y * n1.Y) / (h * h)) / 2));
                    // 1 / cosHalb is the miter length in pen widths. A right angle gives 1.41 and
                    // passes the default limit of 10; a sharper turn beyond the limit falls
                    // through to the bevel.
                    if (cosHalb > 0 && 1 / cosHalb <= z_->Gehrung) {
                        const double mx = (a.X + b.X) / 2 - v.X, my = (a.Y + b.Y) / 2 - v.Y;
                        const double ml = std::hypot(mx, my);
                        // Where the line turns straight back, a and b lie on opposite sides and
                        // there is no bisector to follow.
                        if (ml > 0) {
                            const double l = h / cosHalb;
                            stueck({v, a, {v.X + mx / ml * l, v.Y + my / ml * l}, b});
                            continue;
                        }
                    }
                }
                // The bevel: a triangle closing the gap. It also serves joins whose miter was
                // refused.
                stueck({v, a, b});
            }
            if (ring) continue;
            // A flat cap needs nothing, as the band ends at the point itself.
            for (int ende = 0; ende < 2; ++ende) {
                const TPunktD p = ende ? strich[n - 1] : strich[0];
                if (draussen(p, p)) continue;
                if (s.Ende == PS_ENDCAP_ROUND) {
                    stueck(Scheibe(p, h));
                } else if (s.Ende == PS_ENDCAP_SQUARE && n >= 2) {
                    const TPunktD nn = normale(ende ? n - 2 : 0);
                    // The outward direction along the line, of length h: forward at the end,
                    // backward at the start. With nn = (0,2) at the end this is (2,0), half a pen
                    // width past the point.
                    const double sx = ende ? nn.Y : -nn.Y, sy = ende ? -nn.X : nn.X;
                    stueck({{p.X + nn.X, p.Y + nn.Y},
                            {p.X + nn.X + sx, p.Y + nn.Y + sy},
                            {p.X - nn.X + sx, p.Y - nn.Y + sy},
                            {p.X - nn.X, p.Y - nn.Y}});
                }
            }
        }
    }
}

// A move directly after another replaces the lone start point, so a run of moves leaves no figures
// of a single point in the path.
void TGeraet::FigurBeginnen(TPunktD ziel) {
    if (!figurOffen_ || pfad_.empty()) {
        pfad_.push_back(TFigur{{ziel}, false});
    } else if (pfad_.back().P.size() == 1) {
        pfad_.back().P[0] = ziel;
    } else {
        pfad_.push_back(TFigur{{ziel}, false});
    }
    figurOffen_ = true;
}

// ziel is already in target pixels. With no open figure, as after closing one, a new figure starts
// at the pen position.
void TGeraet::Anhaengen(TPunktD ziel) {
    if (!figurOffen_ || pfad_.empty()) FigurBeginnen(Ziel(z_->Position));
    pfad_.back().P.push_back(ziel);
}

void TGeraet::MoveTo(double x, double y) {
    // Kept in logical units, so a later change of the mapping moves the position on the picture
    // along with it.
    z_->Position = {x, y};
    if (imPfad_) FigurBeginnen(Ziel(x, y));
}

void TGeraet::LineTo(double x, double y) {
    if (imPfad_) {
        Anhaengen(Ziel(x, y));
    } else if (!z_->Stift.Leer) {
        const TPunktD a = Ziel(z_->Position), b = Ziel(x, y);
        if (WieCanvas()) {
            CanvasVorbereiten();
            c_.MoveTo(Gerundet(a).X, Gerundet(a).Y);
            c_.LineTo(Gerundet(b).X, Gerundet(b).Y);
        } else {
            Ziehen({TFigur{{a, b}, false}});
        }
    }
    // The position moves even when an empty pen draws nothing.
    z_->Position = {x, y};
}

void TGeraet::Polygone(std::span<const TPunktD> p, std::span<const uint32_t> anzahlen, bool geschlossen) {
    uint64_t summe = 0;
    for (uint32_t n : anzahlen)
        summe += n;
    // The counts are summed in 64 bits, so large ones cannot wrap around and pass. When they ask
    // for more points than there are, nothing is drawn.
    if (summe > p.size()) return;
    if (!imPfad_ && WieCanvas()) {
        // Integer points through the canvas, as GDI draws them.
        std::vector<TPoint> q;
        q.reserve(p.size());
        for (TPunktD v : p)
            q.push_back(Gerundet(Ziel(v)));
        CanvasVorbereiten();
        std::size_t ab = 0;
        if (geschlossen) {
            std::vector<int32_t> n(anzahlen.begin(), anzahlen.end());
            // All polygons in one call, so that the fill mode applies across them; polylines have
            // no area and are drawn one by one.
            c_.PolyPolygon(q, n);
        } else {
            for (uint32_t n : anzahlen) {
                c_.Polyline(std::span<const TPoint>(q).subspan(ab, n));
                ab += n;
            }
        }
        return;
    }
    std::vector<TFigur> figuren;
    std::size_t ab = 0;
    for (uint32_t n : anzahlen) {
        TFigur f;
        f.Geschlossen = geschlossen;
        for (std::size_t i = 0; i < n; ++i)
            f.P.push_back(Ziel(p[ab + i]));
        ab += n;
        figuren.push_back(std::move(f));
    }
    Form(std::move(figuren), geschlossen, true);
}

void TGeraet::PolylineTo(std::span<const TPunktD> p) {
    if (p.empty()) return;
    if (imPfad_) {
        for (TPunktD v : p)
            Anhaengen(Ziel(v));
    } else {
        // The pen position becomes the first point of the line. Polygone leaves the position
        // alone, so it is set below.
        std::vector<TPunktD> q{z_->Position};
        q.insert(q.end(), p.begin(), p.end());
        const uint32_t n[] = {uint32_t(q.size())};
        Polygone(q, n, false);
    }
    z_->Position = p.back();
}

// Appends the curve without its start point, which the caller already has in aus. The points are
// taken by value: PolyBezier passes aus.back(), and a growing vector would invalidate a reference
// to it.
void TGeraet::BezierAnhaengen(std::vector<TPunktD>& aus, TPunktD a, TPunktD b, TPunktD c, TPunktD d) {
    const double laenge = std::hypot(b.X - a.X, b.Y - a.Y) + std::hypot(c.X - b.X, c.Y - b.Y) +
                          std::hypot(d.X - c.X, d.Y - c.Y);
    // About one step per three pixels of the control polygon, which is never shorter than the
    // curve: 30 pixels give 11 steps.
    const int n = Schritte(laenge / 3 + 1, 1, MaxKurvenSchritte);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        aus.push_back({w0 * a.X + w1 * b.X + w2 * c.X + w3 * d.X, w0 * a.Y + w1 * b.Y + w2 * c.Y + w3 * d.Y});
    }
}

void TGeraet::PolyBezier(std::span<const TPunktD> p, bool vonPosition) {
    // From the pen position: p holds 3 points per curve; else the first point and 3 per curve.
    std::vector<TPunktD> q;
    std::size_t ab = 0;
    if (vonPosition) {
        q.push_back(Ziel(z_->Position));
    } else {
        if (p.empty()) return;
        q.push_back(Ziel(p[0]));
        ab = 1;
    }
    // Points left over after the last full group of three are ignored: 7 points from the pen
    // position make two curves and the seventh is dropped.
    for (; ab + 3 <= p.size(); ab += 3)
        BezierAnhaengen(q, q.back(), Ziel(p[ab]), Ziel(p[ab + 1]), Ziel(p[ab + 2]));
    if (vonPosition && ab > 0) z_->Position = p[ab - 1];
    if (imPfad_) {
        if (vonPosition) {
            for (std::size_t i = 1; i < q.size(); ++i)
                Anhaengen(q[i]);
        } else {
            // Without the pen position the curve starts a figure of its own, even if another one
            // is open.
            FigurBeginnen(q[0]);
            for (std::size_t i = 1; i < q.size(); ++i)
                Anhaengen(q[i]);
        }
        return;
    }
    Form({TFigur{std::move(q), false}}, false, true);
}

void TGeraet::PolyDraw(std::span<const TPunktD> p, std::span<const uint8_t> typen) {
    const bool warImPfad = imPfad_;
    // Outside a path the figures are gathered as a path of their own and drawn at once; a path that
    // was ended but not yet filled or drawn stays for the records that use it.
    std::vector<TFigur> beendeterPfad;
    const bool warOffen = figurOffen_;
    if (!warImPfad) {
        beendeterPfad = std::exchange(pfad_, {});
        // From here MoveTo, LineTo and PolyBezier gather points instead of drawing, which gives
        // the line its joins across the single calls.
        PfadBeginnen();
    }
    for (std::size_t i = 0; i < p.size() && i < typen.size(); ++i) {
        // The closing flag may be combined with a type: 3 is a line that also closes its figure.
        const uint8_t t = typen[i] & ~PT_CLOSEFIGURE;
        if (t == PT_MOVETO) {
            MoveTo(p[i].X, p[i].Y);
        } else if (t == PT_LINETO) {
            LineTo(p[i].X, p[i].Y);
        } else if (t == PT_BEZIERTO && i + 2 < p.size()) {
            PolyBezier(p.subspan(i, 3), true);
            i += 2;
        }
        // After a curve i stands on its third point, and it is this one's flag that counts. The
        // std::min keeps the index valid when there are fewer types than points.
        if (typen[std::min(i, typen.size() - 1)] & PT_CLOSEFIGURE) FigurSchliessen();
    }
    if (!warImPfad) {
        // The path has to be ended first, since PfadZiehen does nothing while one is open.
        // PfadZiehen also empties pfad_, so the set-aside path can move back in.
        PfadBeenden();
        PfadZiehen();
        pfad_ = std::move(beendeterPfad);
        figurOffen_ = warOffen;
    }
}

void TGeraet::Rechteck(double l, double t, double r, double b) {
    if (!imPfad_ && WieCanvas() && Achsenparallel()) {
        const TPoint a = Gerundet(Ziel(l, t)), e = Gerundet(Ziel(r, b));
        CanvasVorbereiten();
        c_.Rectangle(a.X, a.Y, e.X, e.Y);
        return;
    }
    // The corners are mapped one by one, so a rotated or sheared rectangle keeps its true shape.
    Form({TFigur{{Ziel(l, t), Ziel(r, t), Ziel(r, b), Ziel(l, b)}, true}}, true, true);
}

std::vector<TPunktD> TGeraet::EllipsenBogen(double l, double t, double r, double b, double von, double bis) {
    const double cx = (l + r) / 2, cy = (t + b) / 2, a = (r - l) / 2, bb = (b - t) / 2;
    const TPunktD m = Ziel(cx, cy), ex = Ziel(cx + a, cy), ey = Ziel(cx, cy + bb);
    const double radius = std::max(std::hypot(ex.X - m.X, ex.Y - m.Y), std::hypot(ey.X - m.X, ey.Y - m.Y));
    const double spanne = std::fabs(bis - von);
    // The number of steps follows the larger radius on the target, about one point per two pixels:
    // radius 100 over a full turn gives 100 * 6.28 / 2 + 8, so 322. The result has n + 1 points
    // with both ends included.
    const int n = Schritte(radius * spanne / 2 + 8, 8, MaxKurvenSchritte);
    std::vector<TPunktD> p;
    p.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double w = von + (bis - von) * i / n;
        p.push_back(Ziel(cx + a * std::cos(w), cy + bb * std::sin(w)));
    }
    return p;
}

void TGeraet::Ellipse(double l, double t, double r, double b) {
    if (!imPfad_ && WieCanvas() && Achsenparallel()) {
        const TPoint a = Gerundet(Ziel(l, t)), e = Gerundet(Ziel(r, b));
        CanvasVorbereiten();
        c_.Ellipse(a.X, a.Y, e.X, e.Y);
        return;
    }
    std::vector<TPunktD> p = EllipsenBogen(l, t, r, b, 0, 2 * Pi);
    // The last point of a full turn repeats the first, and the closed figure joins them anyway.
    p.pop_back();
    Form({TFigur{std::move(p), true}}, true, true);
}

void TGeraet::RundesRechteck(double l, double t, double r, double b, double w, double h) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    // w and h are the full axes of the corner ellipse. They are limited to the sides, so the
    // corners cannot overlap: w = 30 on a width of 10 gives rx = 5.
    const double rx = std::min(std::fabs(w) / 2, (r - l) / 2), ry = std::min(std::fabs(h) / 2, (b - t) / 2);
    std::vector<TPunktD> p;
    auto ecke = [&](double cx, double cy, double von) {
        const std::vector<TPunktD> q = EllipsenBogen(cx - rx, cy - ry, cx + rx, cy + ry, von, von + Pi / 2);
        p.insert(p.end(), q.begin(), q.end());
    };
    // Quarter turns from the top left over the top right and bottom right to the bottom left; the
    // straight sides come from joining the end of one to the start of the next.
    ecke(l + rx, t + ry, Pi);
    ecke(r - rx, t + ry, 1.5 * Pi);
    ecke(r - rx, b - ry, 0);
    ecke(l + rx, b - ry, 0.5 * Pi);
    Form({TFigur{std::move(p), true}}, true, true);
}

double TGeraet::Winkel(double l, double t, double r, double b, TPunktD p) {
    const double cx = (l + r) / 2, cy = (t + b) / 2, a = (r - l) / 2, bb = (b - t) / 2;
    // The angle in the ellipse's own parameter, with both arguments multiplied by a * bb to avoid
    // dividing by an axis of zero. The point need not lie on the ellipse: with axes 20 and 10, a
    // point 20 right and 10 below the centre gives 45 degrees. Neither axis may be negative, which
    // Bogen ensures.
    return std::atan2((p.Y - cy) * a, (p.X - cx) * bb);
}

double TGeraet::BogenVorzeichen() {
    // Counterclockwise as seen on the picture: with the y axis growing downward on both sides the
    // angle of the ellipse falls.
    const TAffin& m = Matrix();
    // A negative determinant means the mapping mirrors once, as in the metric modes where y grows
    // upward, and the sense of rotation turns over.
    const double det = m.M11 * m.M22 - m.M12 * m.M21;
    const double richtung = det > 0 ? -1 : 1;
    return z_->Gegenuhrzeigersinn ? richtung : -richtung;
}

void TGeraet::Bogen(double l, double t, double r, double b, TPunktD start, TPunktD ende, TBogenArt art) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    const double von = Winkel(l, t, r, b, start);
    double bis = Winkel(l, t, r, b, ende);
    // Moves the end angle to the proper side of the start by full turns. With the sign -1, from 0
    // to a quarter turn becomes 0 to minus three quarters. Equal angles give the whole ellipse.
    if (BogenVorzeichen() < 0) {
        while (bis >= von)
            bis -= 2 * Pi;
    } else {
        while (bis <= von)
            bis += 2 * Pi;
    }
    std::vector<TPunktD> p = EllipsenBogen(l, t, r, b, von, bis);
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    switch (art) {
    case baBogen:
        Form({TFigur{std::move(p), false}}, false, true);
        break;
    case baBogenTo: {
        // The position becomes the arc's own end point on the ellipse, not the given point, which
        // only sets the direction.
        const TPunktD endeLogisch{cx + (r - l) / 2 * std::cos(bis), cy + (b - t) / 2 * std::sin(bis)};
        if (imPfad_) {
            for (TPunktD q : p)
                Anhaengen(q);
        } else {
            // Adds the straight line from the pen position to the start of the arc.
            p.insert(p.begin(), Ziel(z_->Position));
            Form({TFigur{std::move(p), false}}, false, true);
        }
        z_->Position = endeLogisch;
        break;
    }
    case baSehne:
        Form({TFigur{std::move(p), true}}, true, true);
        break;
    case baTorte:
        // With the centre as first point, closing the figure yields both radii.
        p.insert(p.begin(), Ziel(cx, cy));
        Form({TFigur{std::move(p), true}}, true, true);
        break;
    }
}

void TGeraet::WinkelBogen(double x, double y, double radius, double start, double spanne) {
    const double a = start * Pi / 180, s = spanne * Pi / 180;
    if (!std::isfinite(a) || !std::isfinite(s)) return;
    // Counterclockwise from the x axis, as the angles of the record mean it.
    const double sy = Matrix().M22 < 0 ? 1 : -1;
    // Sixteen steps per radian and eight more: 90 degrees give 33.
    const int n = Schritte(std::fabs(s) * 16 + 8, 8, MaxKurvenSchritte);
    std::vector<TPunktD> p;
    const TPunktD ab = z_->Position;
    p.push_back(Ziel(ab));
    for (int i = 0; i <= n; ++i) {
        const double w = a + s * i / n;
        p.push_back(Ziel(x + radius * std::cos(w), y + sy * radius * std::sin(w)));
    }
    z_->Position = {x + radius * std::cos(a + s), y + sy * radius * std::sin(a + s)};
    if (imPfad_) {
        for (std::size_t i = 1; i < p.size(); ++i)
            Anhaengen(p[i]);
        return;
    }
    Form({TFigur{std::move(p), false}}, false, true);
}

void TGeraet::Pixel(double x, double y, int32_t farbe) {
    if (!c_.Bild() || imPfad_) return;
    const TPunktD p = Ziel(x, y);
    TRasterZiel z(*c_.Bild(), z_->Klipp.get());
    // A pixel of the reference device becomes a square that grows with the picture and never
    // vanishes: at a scale of 0.3 its side is 1, at 3.2 it is 3.
    const int64_t s = std::max<int64_t>(1, SatRound(std::sqrt(std::fabs(kx_ * ky_))));
    const TPoint q = Gerundet(p);
    for (int64_t j = 0; j < s; ++j)
        z.Spanne(q.Y + j, q.X, q.X + s, z.Code(farbe & 0xFFFFFF));
}

// ---- Paths ----

void TGeraet::PfadBeginnen() {
    imPfad_ = true;
    // A path that was ended but not yet used is lost here.
    pfad_.clear();
    figurOffen_ = false;
}
void TGeraet::PfadBeenden() {
    // Only the gathering stops; pfad_ stays for the call that fills, strokes or clips with it.
    imPfad_ = false;
    figurOffen_ = false;
}
void TGeraet::FigurSchliessen() {
    if (!pfad_.empty()) pfad_.back().Geschlossen = true;
    // The next point begins a new figure instead of lengthening the closed one.
    figurOffen_ = false;
}
void TGeraet::PfadVerwerfen() {
    imPfad_ = false;
    pfad_.clear();
    figurOffen_ = false;
}
void TGeraet::PfadFuellen() {
    // A path still being gathered cannot be filled. Otherwise it is used up, even when the brush
    // is empty and nothing shows.
    if (imPfad_) return;
    Fuellen(pfad_, z_->Pinsel);
    pfad_.clear();
}
void TGeraet::PfadZiehen() {
    if (imPfad_) return;
    if (!z_->Stift.Leer) Ziehen(pfad_);
    pfad_.clear();
}
void TGeraet::PfadZiehenUndFuellen() {
    if (imPfad_) return;
    // The filling comes first, as half of the outline's width lies over it.
    Fuellen(pfad_, z_->Pinsel);
    if (!z_->Stift.Leer) Ziehen(pfad_);
    pfad_.clear();
}

// ---- Clipping ----

std::shared_ptr<const TKlippBereich> TGeraet::KlippVon(const TKlippBereich& neu, uint32_t modus) {
    if (modus == RGN_COPY) return std::make_shared<const TKlippBereich>(neu);
    const int32_t h = c_.Height();
    // No clip region means the whole canvas, so a combination needs that rectangle to start from.
    const TKlippBereich alle = TKlippBereich::Rechteck(h, 0, 0, c_.Width(), h);
    const TKlippBereich& alt = z_->Klipp ? *z_->Klipp : alle;
    const TKlippBereich::TVerknuepfung art = modus == RGN_AND   ? TKlippBereich::vkUnd
                                             : modus == RGN_OR  ? TKlippBereich::vkOder
                                             : modus == RGN_XOR ? TKlippBereich::vkXor
                                                                : TKlippBereich::vkOhne;
    // A new region is made instead of changing the old one, which saved states may still share.
    return std::make_shared<const TKlippBereich>(alt.Verknuepft(neu, art));
}

void TGeraet::KlippSetzen(std::shared_ptr<const TKlippBereich> k) {
    z_->Klipp = std::move(k);
}

void TGeraet::KlippRechteck(double l, double t, double r, double b, bool ausschliessen) {
    const int32_t h = c_.Height();
    TKlippBereich neu(h);
    if (Achsenparallel()) {
        const TPoint a = Gerundet(Ziel(l, t)), e = Gerundet(Ziel(r, b));
        // A mirroring mapping swaps the sides, so they are put in order first.
        neu = TKlippBereich::Rechteck(h, std::min(a.X, e.X), std::min(a.Y, e.Y), std::max(a.X, e.X),
                                      std::max(a.Y, e.Y));
    } else {
        // A rotated rectangle is entered as the spans of its mapped four corners.
        const TPoint p[] = {Gerundet(Ziel(l, t)), Gerundet(Ziel(r, t)), Gerundet(Ziel(r, b)),
                            Gerundet(Ziel(l, b))};
        const int32_t n[] = {4};
        PolygonSpannen(p, n, false, h,
                       [&](int64_t y, int64_t x0, int64_t x1) { neu.Hinzufuegen(y, x0, x1); });
    }
    KlippSetzen(KlippVon(neu, ausschliessen ? RGN_DIFF : RGN_AND));
}

void TGeraet::KlippBereich(std::span<const std::array<int32_t, 4>> rechtecke, uint32_t modus, bool keiner) {
    if (modus < RGN_AND || modus > RGN_COPY) return;
    if (keiner) {
        // Copying no region lifts the clipping. In the other modes a missing region changes
        // nothing.
        if (modus == RGN_COPY) KlippSetzen(nullptr);
        return;
    }
    const int32_t h = c_.Height();
    TKlippBereich neu(h);
    for (const std::array<int32_t, 4>& r : rechtecke) {
        // The rectangles are in pixels of the reference device, so only the scale and offset to
        // the target apply, neither the window nor the world transform.
        const int64_t l = SatRound(r[0] * kx_ + dx_), t = SatRound(r[1] * ky_ + dy_);
        const int64_t re = SatRound(r[2] * kx_ + dx_), u = SatRound(r[3] * ky_ + dy_);
        // Rows outside the canvas are left out, so a huge rectangle costs no more than the canvas
        // is high. The lower edge is exclusive.
        for (int64_t y = std::max<int64_t>(t, 0); y < std::min<int64_t>(u, h); ++y)
            neu.Hinzufuegen(y, l, re);
    }
    KlippSetzen(KlippVon(neu, modus));
}

void TGeraet::PfadAlsKlipp(uint32_t modus) {
    // A path that is still open is ignored and stays as it is. Otherwise its figures count as
    // closed, the polygon fill mode decides what is inside, and the path is used up.
    if (imPfad_ || modus < RGN_AND || modus > RGN_COPY) return;
    const int32_t h = c_.Height();
    TKlippBereich neu(h);
    std::vector<TPoint> punkte;
    std::vector<int32_t> anzahlen;
    for (const TFigur& f : pfad_) {
        for (TPunktD q : f.P)
            punkte.push_back(Gerundet(q));
        anzahlen.push_back(int32_t(f.P.size()));
    }
    PolygonSpannen(punkte, anzahlen, z_->Winding, h,
                   [&](int64_t y, int64_t x0, int64_t x1) { neu.Hinzufuegen(y, x0, x1); });
    pfad_.clear();
    KlippSetzen(KlippVon(neu, modus));
}

// The rectangles are in pixels of the reference device and filled with the brush p handed in, not
// the selected one.
void TGeraet::BereichFuellen(std::span<const std::array<int32_t, 4>> rechtecke, const TPinsel& p) {
    std::vector<TFigur> figuren;
    for (const std::array<int32_t, 4>& r : rechtecke) {
        const double l = r[0] * kx_ + dx_, t = r[1] * ky_ + dy_, re = r[2] * kx_ + dx_, u = r[3] * ky_ + dy_;
        figuren.push_back(TFigur{{{l, t}, {re, t}, {re, u}, {l, u}}, true});
    }
    Fuellen(figuren, p);
}

// ---- Text ----

void TGeraet::Text(double x, double y, const std::u16string& text, std::span<const double> dx, bool opak,
                   const std::array<double, 4>& rechteck) {
    if (!c_.Bild()) return;
    TZustand& z = *z_;
    // The background rectangle is painted before the text is looked at, so an empty text can serve
    // to fill a rectangle.
    if (opak && !imPfad_) {
        TPinsel grund;
        grund.Farbe = z.BkFarbe;
        Fuellen({TFigur{{Ziel(rechteck[0], rechteck[1]), Ziel(rechteck[2], rechteck[1]),
                         Ziel(rechteck[2], rechteck[3]), Ziel(rechteck[0], rechteck[3])},
                        true}},
                grund);
    }
    if (text.empty()) return;
    const TSchriftDef& s = z.Schrift;
    QFont font = SchriftAlsQFont(TFont{});
    font.setFamilies({SchriftFamilie(Utf8ToAnsi(s.Name))});
    font.setPixelSize(GlyphenBezug);
    font.setWeight(s.Gewicht >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(s.Kursiv);
    const QRawFont roh = QRawFont::fromFont(font);
    if (!roh.isValid()) return;
    const double zelle = (roh.ascent() + roh.descent()) / GlyphenBezug;
    // A negative height is the em size itself, a positive one the cell from ascent to descent and
    // so divided by the cell's share. -20 gives 20; 24 with a cell of 1.2 em gives 20 too. Zero
    // falls back to 12.
    double em = s.Hoehe < 0 ? -s.Hoehe : s.Hoehe > 0 ? s.Hoehe / (zelle > 0 ? zelle : 1) : 12;
    if (!std::isfinite(em) || em <= 0) return;
    const double k = em / GlyphenBezug;
    double quer = 1; // horizontal stretch of a font with its own average width
    // A given width is compared with the font's average at this size. The limits keep an odd width
    // from flattening or stretching the text beyond use.
    if (s.Breite > 0 && roh.averageCharWidth() > 0)
        quer = std::clamp(s.Breite / (roh.averageCharWidth() * k), 0.05, 20.0);
    const QString q = QString::fromStdU16String(text);
    const QList<quint32> glyphen = roh.glyphIndexesForString(q);
    const QList<QPointF> vor = roh.advancesForGlyphIndexes(glyphen);
    // Pen positions along the baseline in logical units.
    std::vector<double> stellen;
    double laenge = 0;
    for (qsizetype i = 0; i < glyphen.size(); ++i) {
        stellen.push_back(laenge);
        // A distance from the record takes precedence; glyphs beyond the end of dx advance by the
        // font's own width. After the loop laenge is the width of the whole text.
        laenge += std::size_t(i) < dx.size() ? dx[std::size_t(i)] : vor[i].x() * k * quer;
    }
    const uint32_t ta = z.TextAusrichtung;
    TPunktD ref{x, y};
    if (ta & TA_UPDATECP) ref = z.Position;
    // TA_CENTER contains the bit of TA_RIGHT, so the whole mask is compared; testing the single
    // bit would take centred text for right-aligned. TA_BASELINE and TA_BOTTOM below stand in the
    // same relation.
    const double verschiebung = (ta & TA_CENTER) == TA_CENTER  ? -laenge / 2
                                : (ta & TA_CENTER) == TA_RIGHT ? -laenge
                                                               : 0;
    const double grundlinie = (ta & TA_BASELINE) == TA_BASELINE ? 0
                              : (ta & TA_BASELINE) == TA_BOTTOM ? -roh.descent() * k
                                                                : roh.ascent() * k;
    // Text space: a along the baseline, b downward on the picture; rotated by the escapement.
    const TAffin& m = Matrix();
    // The sign that makes b run downward on the picture, also where logical y grows upward;
    // without it the letters would stand on their heads there.
    const double unten = (m.M22 < 0 || (m.M22 == 0 && m.M21 < 0)) ? -1 : 1;
    // The angle is in tenths of a degree, counterclockwise: 900 makes the text run straight up.
    const double w = s.Winkel / 10.0 * Pi / 180, cw = std::cos(w), sw = std::sin(w);
    auto logisch = [&](double a, double b) {
        const double lx = a * cw + b * sw, ly = -a * sw + b * cw;
        return TPunktD{ref.X + lx, ref.Y + unten * ly};
    };
    std::vector<TFigur> figuren;
    for (qsizetype i = 0; i < glyphen.size(); ++i) {
        const QPainterPath weg = roh.pathForGlyph(glyphen[i]);
        // Each closed contour of a glyph becomes a figure of its own, holes included; the winding
        // rule used for filling below leaves the holes open.
        for (const QPolygonF& teil : weg.toSubpathPolygons()) {
            TFigur f;
            f.Geschlossen = true;
            for (const QPointF& g : teil)
                f.P.push_back(Ziel(logisch(verschiebung + stellen[std::size_t(i)] + g.x() * k * quer,
                                           grundlinie + g.y() * k)));
            figuren.push_back(std::move(f));
        }
    }
    // A bar along the whole text, with oben measured downward from the baseline. It joins the
    // glyph figures and so turns, scales and fills with them.
    auto linie = [&](double oben, double dicke) {
        figuren.push_back(TFigur{{Ziel(logisch(verschiebung, grundlinie + oben)),
                                  Ziel(logisch(verschiebung + laenge, grundlinie + oben)),
                                  Ziel(logisch(verschiebung + laenge, grundlinie + oben + dicke)),
                                  Ziel(logisch(verschiebung, grundlinie + oben + dicke))},
                                 true});
    };
    const double dicke = std::max(roh.lineThickness() * k, em / 20);
    if (s.Unterstrichen) linie(roh.underlinePosition() * k, dicke);
    if (s.Durchgestrichen) linie(-roh.xHeight() * k / 2, dicke);
    if (ta & TA_UPDATECP) z.Position = {ref.X + laenge, ref.Y};
    if (imPfad_) {
        // In a path the outlines of the glyphs are added and no ink is laid.
        Form(std::move(figuren), true, false);
        return;
    }
    const bool winding = z.Winding;
    // Fuellen reads the fill mode from the state, so it is borrowed here and put back after. By
    // the alternate rule overlapping contours, such as an underline crossing a letter, would
    // cancel out.
    z.Winding = true;
    TPinsel tinte;
    tinte.Farbe = z.TextFarbe;
    Fuellen(figuren, tinte);
    z.Winding = winding;
}

// ---- Pictures ----

void TGeraet::Bild(double x, double y, double w, double h, const TDib& dib, double sx, double sy, double sw,
                   double sh) {
    if (!c_.Bild() || dib.Breite <= 0 || dib.Hoehe <= 0 || w == 0 || h == 0 || sw == 0 || sh == 0 || imPfad_)
        return;
    // Source rows count from the bottom in such a picture, while Pixel starts at the top: height
    // 100, sy = 10 and sh = 30 give 60.
    if (dib.VonUnten) sy = dib.Hoehe - sy - sh;
    const TPunktD o = Ziel(x, y), ex = Ziel(x + w, y), ey = Ziel(x, y + h);
    // The two edges of the target parallelogram. The loops below go over target pixels and look
    // back into the source, so rotation and enlargement leave no holes.
    const double ax = ex.X - o.X, ay = ex.Y - o.Y, bx = ey.X - o.X, by = ey.Y - o.Y;
    const double det = ax * by - ay * bx;
    // The edges enclose no area, and the division below would have no use.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return;
    TRasterZiel z(*c_.Bild(), z_->Klipp.get());
    const double xs[] = {o.X, ex.X, ey.X, ex.X + bx}, ys[] = {o.Y, ex.Y, ey.Y, ex.Y + by};
    // The box around the four corners, cut to the canvas, bounds the work however large the
    // picture is drawn.
    const int64_t x0 = std::max<int64_t>(0, SatRound(*std::min_element(xs, xs + 4)));
    const int64_t x1 = std::min<int64_t>(z.Breite(), SatRound(*std::max_element(xs, xs + 4)));
    const int64_t y0 = std::max<int64_t>(0, SatRound(*std::min_element(ys, ys + 4)));
    const int64_t y1 = std::min<int64_t>(z.Hoehe(), SatRound(*std::max_element(ys, ys + 4)));
    for (int64_t py = y0; py < y1; ++py) {
        for (int64_t px = x0; px < x1; ++px) {
            // The pixel's centre in the unit square of the picture.
            const double qx = px + 0.5 - o.X, qy = py + 0.5 - o.Y;
            // Solves q = u * a + v * b for the shares along both edges. The range includes 0 but
            // not 1, so of two pictures side by side only one takes a pixel on their common edge.
            const double u = (qx * by - qy * bx) / det, v = (ax * qy - ay * qx) / det;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            // Takes the one source pixel at that place, without smoothing: sx = 0, sw = 4 and u =
            // 0.6 give 2.4, so column 2. A negative sw runs backward and mirrors the picture.
            const double fx = std::floor(sx + u * sw), fy = std::floor(sy + v * sh);
            // Where the source rectangle reaches beyond the picture the canvas stays as it is.
            if (fx < 0 || fy < 0 || fx >= dib.Breite || fy >= dib.Hoehe) continue;
            const uint32_t f = dib.Pixel[std::size_t(fy) * std::size_t(dib.Breite) + std::size_t(fx)];
            // 0xRRGGBB to a Windows colour value.
            z.Punkt(px, py, z.Code(int32_t(((f >> 16) & 0xFF) | (f & 0xFF00) | ((f & 0xFF) << 16))));
        }
    }
}

void TGeraet::RechteckMitRop(double x, double y, double w, double h, uint32_t rop) {
    if (imPfad_) return;
    // PATCOPY fills with the selected brush, hatch included; the two constant operations replace
    // it with plain black or white, and any other operation draws nothing.
    TPinsel p = z_->Pinsel;
    if (rop == BLACKNESS)
        p = TPinsel{false, 0x000000, -1};
    else if (rop == WHITENESS)
        p = TPinsel{false, 0xFFFFFF, -1};
    else if (rop != PATCOPY)
        return;
    Fuellen({TFigur{{Ziel(x, y), Ziel(x + w, y), Ziel(x + w, y + h), Ziel(x, y + h)}, true}}, p);
}

} // namespace EmfSpiel
