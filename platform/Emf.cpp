#include "platform/Emf.h"

#include "platform/Ansi.h"
#include "platform/Arith.h"
#include "platform/Datei.h"
#include "platform/EmfFormat.h"
#include "platform/EmfGeraet.h"
#include "platform/EmfIntern.h"
#include "platform/Fehler.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

using namespace Emf;
using namespace EmfSpiel;

namespace {
// Bounds-checked little-endian reads of one record (or of the header).
class TLeser {
public:
    TLeser(const uint8_t* p, uint64_t n, const std::string& name) : p_(p), n_(n), name_(name) {}
    uint64_t Groesse() const { return n_; }
    uint32_t U32(uint64_t ab) const {
        Brauche(ab, 4);
        return uint32_t(p_[ab]) | (uint32_t(p_[ab + 1]) << 8) | (uint32_t(p_[ab + 2]) << 16) |
               (uint32_t(p_[ab + 3]) << 24);
    }
    int32_t I32(uint64_t ab) const { return static_cast<int32_t>(U32(ab)); }
    int16_t I16(uint64_t ab) const {
        Brauche(ab, 2);
        return static_cast<int16_t>(uint16_t(p_[ab] | (p_[ab + 1] << 8)));
    }
    TRect Rechteck(uint64_t ab) const { return Rect(I32(ab), I32(ab + 4), I32(ab + 8), I32(ab + 12)); }
    float F32(uint64_t ab) const {
        const uint32_t w = U32(ab);
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    uint8_t U8(uint64_t ab) const {
        Brauche(ab, 1);
        return p_[ab];
    }
    // n bytes from ab.
    std::span<const uint8_t> Bytes(uint64_t ab, uint64_t n) const {
        Brauche(ab, n);
        return std::span<const uint8_t>(p_ + ab, std::size_t(n));
    }

private:
    void Brauche(uint64_t ab, uint64_t n) const {
        if (ab > n_ || n > n_ - ab) throw EUngueltigeDatei("EMF-Datensatz kürzer als sein Inhalt", name_);
    }
    const uint8_t* p_;
    uint64_t n_;
    const std::string& name_;
};

[[noreturn]] void Ungueltig(const std::string& grund, const std::string& name) {
    throw EUngueltigeDatei(grund, name);
}

TEmfKopf KopfLesen(const std::vector<uint8_t>& d, const std::string& name) {
    if (d.size() < KopfMindestGroesse) Ungueltig("zu kurz für den Kopf eines Enhanced Metafile", name);
    const TLeser l(d.data(), d.size(), name);
    if (l.U32(0) != EMR_HEADER || l.U32(40) != Signatur)
        Ungueltig("kein Enhanced Metafile (EMF-Kopf mit Signatur \" EMF\" fehlt)", name);
    TEmfKopf k;
    k.KopfGroesse = l.U32(4);
    if (k.KopfGroesse < KopfMindestGroesse || k.KopfGroesse % 4 != 0 || k.KopfGroesse > d.size())
        Ungueltig("EMF-Kopf mit ungültiger Größe " + std::to_string(k.KopfGroesse), name);
    k.Bounds = l.Rechteck(8);
    k.Frame = l.Rechteck(24);
    k.Bytes = l.U32(48);
    k.Handles = static_cast<uint16_t>(l.U32(56) & 0xFFFF);
    k.GeraetX = l.I32(72);
    k.GeraetY = l.I32(76);
    k.MillimeterX = l.I32(80);
    k.MillimeterY = l.I32(84);
    if (k.Bytes > d.size())
        Ungueltig("abgeschnitten: " + std::to_string(d.size()) + " von " + std::to_string(k.Bytes) + " Bytes",
                  name);
    if (k.Bytes < k.KopfGroesse) Ungueltig("Dateilänge im EMF-Kopf kleiner als der Kopf", name);
    if (k.GeraetX <= 0 || k.GeraetY <= 0 || k.MillimeterX <= 0 || k.MillimeterY <= 0)
        Ungueltig("Bezugsgerät ohne Größe im EMF-Kopf", name);
    if (int64_t(k.Frame.Right) - k.Frame.Left > INT32_MAX ||
        int64_t(k.Frame.Bottom) - k.Frame.Top > INT32_MAX)
        Ungueltig("Bildrahmen zu groß", name);
    return k;
}

// The frame's extent in pixels of the reference device.
double RahmenPixel(int64_t hundertstelMm, int32_t geraet, int32_t millimeter) {
    return double(hundertstelMm) * geraet / (double(millimeter) * 100.0);
}

int32_t Groesse(int64_t hundertstelMm, int32_t geraet, int32_t millimeter, const std::string& name) {
    const double pixel = RahmenPixel(hundertstelMm, geraet, millimeter);
    if (!(pixel < MaxEmfPixel + 0.5))
        Ungueltig("Bild größer als " + std::to_string(MaxEmfPixel) + " Pixel", name);
    const int64_t g = Round(pixel);
    if (g < 1) Ungueltig("Bildrahmen ohne Breite oder Höhe", name);
    return static_cast<int32_t>(g);
}

// Whether a record of this type is long enough for what the player reads of it.
void DatensatzPruefen(uint32_t typ, const TLeser& l, uint64_t nummer, const std::string& name) {
    auto mindestens = [&](uint64_t n) {
        if (l.Groesse() < n)
            Ungueltig("EMF-Datensatz " + std::to_string(nummer) + " (Typ " + std::to_string(typ) +
                          ") zu kurz",
                      name);
    };
    auto punkte = [&](uint64_t breite) {
        mindestens(28);
        mindestens(28 + breite * uint64_t(l.U32(24)));
    };
    auto polyPoly = [&](uint64_t breite) {
        mindestens(32);
        const uint64_t polygone = l.U32(24), anzahl = l.U32(28);
        mindestens(32 + 4 * polygone + breite * anzahl);
        uint64_t summe = 0;
        for (uint64_t i = 0; i < polygone; ++i)
            summe += l.U32(32 + 4 * i);
        if (summe != anzahl)
            Ungueltig("EMF-Datensatz " + std::to_string(nummer) + ": Punktzahlen der Polygone passen nicht",
                      name);
    };
    switch (typ) {
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_RESTOREDC:
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_SETARCDIRECTION:
    case EMR_SETMITERLIMIT:
    case EMR_SELECTCLIPPATH:
        mindestens(12);
        break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_MOVETOEX:
    case EMR_LINETO:
    case EMR_EXTSELECTCLIPRGN:
        mindestens(16);
        break;
    case EMR_SETPIXELV:
        mindestens(20);
        break;
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT:
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX:
        mindestens(24);
        break;
    case EMR_CREATEPEN:
    case EMR_ANGLEARC:
        mindestens(28);
        break;
    case EMR_SETWORLDTRANSFORM:
    case EMR_ROUNDRECT:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
        mindestens(32);
        break;
    case EMR_MODIFYWORLDTRANSFORM:
        mindestens(36);
        break;
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE:
        mindestens(40);
        break;
    case EMR_EXTCREATEPEN:
        mindestens(52);
        mindestens(52 + 4 * uint64_t(l.U32(48)));
        break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        mindestens(76);
        break;
    case EMR_STRETCHDIBITS:
        mindestens(80);
        break;
    case EMR_BITBLT:
        mindestens(100);
        break;
    case EMR_STRETCHBLT:
        mindestens(108);
        break;
    case EMR_EXTCREATEFONTINDIRECTW:
        mindestens(104);
        break;
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        punkte(8);
        break;
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIER16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        punkte(4);
        break;
    case EMR_POLYDRAW:
        punkte(9);
        break;
    case EMR_POLYDRAW16:
        punkte(5);
        break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE:
        polyPoly(8);
        break;
    case EMR_POLYPOLYGON16:
    case EMR_POLYPOLYLINE16:
        polyPoly(4);
        break;
    default:
        break;
    }
}

// Walks the records after the header up to EOF; f(type, reader) for each, EOF included.
template <class F>
void Durchgehen(const std::vector<uint8_t>& d, const TEmfKopf& k, const std::string& name, F&& f) {
    uint64_t ab = k.KopfGroesse, nummer = 1;
    while (ab < k.Bytes) {
        ++nummer;
        if (k.Bytes - ab < 8) Ungueltig("EMF-Datensatz " + std::to_string(nummer) + " abgeschnitten", name);
        const TLeser kopf(d.data() + ab, 8, name);
        const uint32_t typ = kopf.U32(0), groesse = kopf.U32(4);
        if (groesse < 8 || groesse % 4 != 0)
            Ungueltig("EMF-Datensatz " + std::to_string(nummer) + " mit ungültiger Größe " +
                          std::to_string(groesse),
                      name);
        if (groesse > k.Bytes - ab)
            Ungueltig("EMF-Datensatz " + std::to_string(nummer) + " abgeschnitten", name);
        const TLeser l(d.data() + ab, groesse, name);
        f(typ, l, nummer);
        if (typ == EMR_EOF) return;
        ab += groesse;
    }
    Ungueltig("das Ende (EOF-Datensatz) fehlt", name);
}

// ---- Playing ----

// The objects of the table: pens, brushes and fonts.
struct TObjekt {
    enum TArt : uint8_t { stift, pinsel, schrift } Art = stift;
    TStift Stift;
    TPinsel Pinsel;
    TSchriftDef Schrift;
};

// The colour a pattern brush shows from afar: the mean of its picture.
TPinsel MusterPinsel(const TDib& dib) {
    uint64_t r = 0, g = 0, b = 0;
    for (uint32_t v : dib.Pixel) {
        r += (v >> 16) & 0xFF;
        g += (v >> 8) & 0xFF;
        b += v & 0xFF;
    }
    const uint64_t n = std::max<uint64_t>(dib.Pixel.size(), 1);
    TPinsel p;
    p.Farbe = int32_t((r / n) | ((g / n) << 8) | ((b / n) << 16));
    return p;
}

class TSpieler {
public:
    TSpieler(TCanvas& c, const TRect& ziel, const TMetafile::TDaten& d)
        : d_(d),
          g_(c, ziel, RahmenPixel(d.Kopf.Frame.Left, d.Kopf.GeraetX, d.Kopf.MillimeterX),
             RahmenPixel(d.Kopf.Frame.Top, d.Kopf.GeraetY, d.Kopf.MillimeterY),
             RahmenPixel(int64_t(d.Kopf.Frame.Right) - d.Kopf.Frame.Left, d.Kopf.GeraetX, d.Kopf.MillimeterX),
             RahmenPixel(int64_t(d.Kopf.Frame.Bottom) - d.Kopf.Frame.Top, d.Kopf.GeraetY,
                         d.Kopf.MillimeterY)) {}

    void Abspielen() {
        Durchgehen(d_.Bytes, d_.Kopf, std::string(), [this](uint32_t typ, const TLeser& l, uint64_t) {
            try {
                Datensatz(typ, l);
            } catch (const EUngueltigeDatei&) {
                // A record whose parts (a text, a picture) lie outside it is passed over.
            }
        });
    }

private:
    static std::vector<TPunktD> Punkte(const TLeser& l, uint64_t ab, uint64_t anzahl, bool kurz) {
        std::vector<TPunktD> p;
        p.reserve(anzahl);
        for (uint64_t i = 0; i < anzahl; ++i) {
            if (kurz)
                p.push_back({double(l.I16(ab + 4 * i)), double(l.I16(ab + 4 * i + 2))});
            else
                p.push_back({double(l.I32(ab + 8 * i)), double(l.I32(ab + 8 * i + 4))});
        }
        return p;
    }

    TObjekt* Eintrag(uint32_t index) {
        if (index == 0 || index >= d_.Kopf.Handles) return nullptr;
        return &objekte_[index];
    }

    void Waehlen(uint32_t index) {
        if (index & STOCK) {
            TPinsel p;
            if (StandardPinsel(index & ~STOCK, p)) {
                g_.Pinsel(p);
                return;
            }
            TStift s;
            switch (index & ~STOCK) {
            case WHITE_PEN:
                s.Farbe = 0xFFFFFF;
                g_.Stift(s);
                break;
            case BLACK_PEN:
            case DC_PEN:
                g_.Stift(s);
                break;
            case NULL_PEN:
                s.Leer = true;
                g_.Stift(s);
                break;
            case 10: // the stock fonts
            case 11:
            case 12:
            case 13:
            case 14:
            case 16:
            case 17:
                g_.Schrift(TSchriftDef());
                break;
            default: // palettes: nothing the player draws with
                break;
            }
            return;
        }
        auto o = objekte_.find(index);
        if (o == objekte_.end() || index == 0 || index >= d_.Kopf.Handles) return;
        if (o->second.Art == TObjekt::stift) g_.Stift(o->second.Stift);
        if (o->second.Art == TObjekt::pinsel) g_.Pinsel(o->second.Pinsel);
        if (o->second.Art == TObjekt::schrift) g_.Schrift(o->second.Schrift);
    }

    // The picture of a record from the offsets and sizes of its BITMAPINFO and bits.
    static bool Dib(const TLeser& l, uint64_t info, uint64_t infoGroesse, uint64_t bits, uint64_t bitsGroesse,
                    TDib& dib) {
        if (infoGroesse == 0) return false;
        return DibLesen(l.Bytes(info, infoGroesse), l.Bytes(bits, bitsGroesse), dib);
    }

    std::vector<std::array<int32_t, 4>> Bereich(const TLeser& l, uint64_t ab, uint64_t groesse) {
        std::vector<std::array<int32_t, 4>> r;
        if (groesse < 32) return r;
        const uint64_t n = std::min<uint64_t>(l.U32(ab + 8), (groesse - 32) / 16);
        r.reserve(n);
        for (uint64_t i = 0; i < n; ++i) {
            const uint64_t q = ab + 32 + 16 * i;
            r.push_back({l.I32(q), l.I32(q + 4), l.I32(q + 8), l.I32(q + 12)});
        }
        return r;
    }

    void Text(const TLeser& l, bool breit) {
        const uint32_t n = l.U32(44), versatz = l.U32(48), optionen = l.U32(52);
        if (optionen & ETO_GLYPH_INDEX) return; // glyph numbers of a font we do not have
        std::array<double, 4> r{};
        uint64_t dxAb = 56;
        if (!(optionen & ETO_NO_RECT)) {
            const TRect q = l.Rechteck(56);
            r = {double(q.Left), double(q.Top), double(q.Right), double(q.Bottom)};
            dxAb = 72;
        }
        const uint32_t dxVersatz = l.U32(dxAb);
        std::u16string text;
        const std::span<const uint8_t> b = l.Bytes(versatz, uint64_t(n) * (breit ? 2 : 1));
        for (uint32_t i = 0; i < n; ++i)
            text.push_back(breit ? char16_t(b[2 * i] | (b[2 * i + 1] << 8))
                                 : char16_t(AnsiZeichenZuUnicode(b[i])));
        std::vector<double> dx;
        if (dxVersatz != 0) {
            const uint64_t schritt = (optionen & ETO_PDY) ? 8 : 4;
            for (uint32_t i = 0; i < n; ++i)
                dx.push_back(l.I32(dxVersatz + schritt * i));
        }
        g_.Text(l.I32(36), l.I32(40), text, dx, (optionen & ETO_OPAQUE) != 0, r);
    }

    TAffin Affin(const TLeser& l, uint64_t ab) {
        return TAffin{l.F32(ab),      l.F32(ab + 4),  l.F32(ab + 8),
                      l.F32(ab + 12), l.F32(ab + 16), l.F32(ab + 20)};
    }

    void Datensatz(uint32_t typ, const TLeser& l) {
        const TEmfKopf& k = d_.Kopf;
        switch (typ) {
        case EMR_SETMAPMODE:
            g_.MapMode(l.U32(8), k.MillimeterX, k.MillimeterY, k.GeraetX, k.GeraetY);
            break;
        case EMR_SETWINDOWEXTEX:
            g_.FensterAusdehnung(l.I32(8), l.I32(12));
            break;
        case EMR_SETVIEWPORTEXTEX:
            g_.AnsichtAusdehnung(l.I32(8), l.I32(12));
            break;
        case EMR_SETWINDOWORGEX:
            g_.FensterUrsprung(l.I32(8), l.I32(12));
            break;
        case EMR_SETVIEWPORTORGEX:
            g_.AnsichtUrsprung(l.I32(8), l.I32(12));
            break;
        case EMR_SCALEWINDOWEXTEX:
            g_.FensterSkalieren(l.I32(8), l.I32(12), l.I32(16), l.I32(20));
            break;
        case EMR_SCALEVIEWPORTEXTEX:
            g_.AnsichtSkalieren(l.I32(8), l.I32(12), l.I32(16), l.I32(20));
            break;
        case EMR_SETWORLDTRANSFORM:
            g_.Welt(Affin(l, 8));
            break;
        case EMR_MODIFYWORLDTRANSFORM:
            g_.WeltAendern(Affin(l, 8), l.U32(32));
            break;
        case EMR_SAVEDC:
            g_.Speichern();
            break;
        case EMR_RESTOREDC:
            g_.Wiederherstellen(l.I32(8));
            break;
        case EMR_SETPOLYFILLMODE:
            g_.FuellModus(l.U32(8));
            break;
        case EMR_SETBKMODE:
            g_.HintergrundModus(l.U32(8));
            break;
        case EMR_SETBKCOLOR:
            g_.HintergrundFarbe(int32_t(l.U32(8)));
            break;
        case EMR_SETTEXTCOLOR:
            g_.TextFarbe(int32_t(l.U32(8)));
            break;
        case EMR_SETTEXTALIGN:
            g_.TextAusrichtung(l.U32(8));
            break;
        case EMR_SETARCDIRECTION:
            g_.BogenRichtung(l.U32(8));
            break;
        case EMR_SETMITERLIMIT: {
            // An integer by the format, a float as some writers have it.
            const uint32_t w = l.U32(8);
            g_.GehrungsGrenze(w < 0x10000 ? double(w) : double(l.F32(8)));
            break;
        }
        case EMR_CREATEPEN:
            if (TObjekt* o = Eintrag(l.U32(8)))
                *o = TObjekt{TObjekt::stift, StiftAus(l.U32(12), l.I32(16), l.U32(24)), {}, {}};
            break;
        case EMR_EXTCREATEPEN:
            if (TObjekt* o = Eintrag(l.U32(8))) {
                const uint32_t stil = l.U32(28), breite = l.U32(32), pinselStil = l.U32(36);
                const bool geometrisch = (stil & PS_TYPE_MASK) == PS_GEOMETRIC;
                TStift s;
                s.Leer = (stil & PS_STYLE_MASK) == PS_NULL || pinselStil == BS_NULL;
                s.Farbe = int32_t(l.U32(40) & 0xFFFFFF);
                s.Breite = geometrisch && breite > 0 && breite <= uint32_t(INT32_MAX) ? double(breite) : 0.0;
                s.Stil = stil & PS_STYLE_MASK;
                s.Ende = geometrisch ? stil & PS_ENDCAP_MASK : PS_ENDCAP_ROUND;
                s.Ecke = geometrisch ? stil & PS_JOIN_MASK : PS_JOIN_ROUND;
                if (s.Stil == PS_USERSTYLE)
                    for (uint32_t i = 0, n = std::min<uint32_t>(l.U32(48), 16); i < n; ++i)
                        s.Muster.push_back(l.U32(52 + 4 * i));
                *o = TObjekt{TObjekt::stift, s, {}, {}};
            }
            break;
        case EMR_CREATEBRUSHINDIRECT:
            if (TObjekt* o = Eintrag(l.U32(8)))
                *o = TObjekt{TObjekt::pinsel, {}, PinselAus(l.U32(12), l.U32(16), l.U32(20)), {}};
            break;
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT:
            if (TObjekt* o = Eintrag(l.U32(8))) {
                TDib dib;
                TPinsel p;
                if (Dib(l, l.U32(16), l.U32(20), l.U32(24), l.U32(28), dib)) p = MusterPinsel(dib);
                *o = TObjekt{TObjekt::pinsel, {}, p, {}};
            }
            break;
        case EMR_EXTCREATEFONTINDIRECTW:
            if (TObjekt* o = Eintrag(l.U32(8))) {
                TSchriftDef f;
                f.Hoehe = l.I32(12);
                f.Breite = std::abs(double(l.I32(16)));
                f.Winkel = l.I32(20);
                f.Gewicht = l.I32(28);
                f.Kursiv = l.U8(32) != 0;
                f.Unterstrichen = l.U8(33) != 0;
                f.Durchgestrichen = l.U8(34) != 0;
                QString name;
                for (uint64_t i = 0; i < 32; ++i) {
                    const char16_t c = char16_t(uint16_t(l.I16(40 + 2 * i)));
                    if (c == 0) break;
                    name += QChar(c);
                }
                f.Name = name.toStdString();
                *o = TObjekt{TObjekt::schrift, {}, {}, f};
            }
            break;
        case EMR_SELECTOBJECT:
            Waehlen(l.U32(8));
            break;
        case EMR_DELETEOBJECT:
            objekte_.erase(l.U32(8));
            break;
        case EMR_MOVETOEX:
            g_.MoveTo(l.I32(8), l.I32(12));
            break;
        case EMR_LINETO:
            g_.LineTo(l.I32(8), l.I32(12));
            break;
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYGON16:
        case EMR_POLYLINE16: {
            const bool kurz = typ == EMR_POLYGON16 || typ == EMR_POLYLINE16;
            const std::vector<TPunktD> p = Punkte(l, 28, l.U32(24), kurz);
            const uint32_t n[] = {uint32_t(p.size())};
            g_.Polygone(p, n, typ == EMR_POLYGON || typ == EMR_POLYGON16);
            break;
        }
        case EMR_POLYLINETO:
        case EMR_POLYLINETO16:
            g_.PolylineTo(Punkte(l, 28, l.U32(24), typ == EMR_POLYLINETO16));
            break;
        case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16:
        case EMR_POLYBEZIERTO:
        case EMR_POLYBEZIERTO16: {
            const bool kurz = typ == EMR_POLYBEZIER16 || typ == EMR_POLYBEZIERTO16;
            g_.PolyBezier(Punkte(l, 28, l.U32(24), kurz),
                          typ == EMR_POLYBEZIERTO || typ == EMR_POLYBEZIERTO16);
            break;
        }
        case EMR_POLYDRAW:
        case EMR_POLYDRAW16: {
            const bool kurz = typ == EMR_POLYDRAW16;
            const uint64_t n = l.U32(24);
            const std::vector<TPunktD> p = Punkte(l, 28, n, kurz);
            const std::span<const uint8_t> t = l.Bytes(28 + n * (kurz ? 4 : 8), n);
            g_.PolyDraw(p, t);
            break;
        }
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON16:
        case EMR_POLYPOLYLINE16: {
            const bool kurz = typ == EMR_POLYPOLYGON16 || typ == EMR_POLYPOLYLINE16;
            const uint64_t polygone = l.U32(24);
            std::vector<uint32_t> anzahlen;
            anzahlen.reserve(polygone);
            for (uint64_t i = 0; i < polygone; ++i)
                anzahlen.push_back(l.U32(32 + 4 * i));
            const std::vector<TPunktD> p = Punkte(l, 32 + 4 * polygone, l.U32(28), kurz);
            g_.Polygone(p, anzahlen, typ == EMR_POLYPOLYGON || typ == EMR_POLYPOLYGON16);
            break;
        }
        case EMR_RECTANGLE:
        case EMR_ELLIPSE: {
            const TRect r = l.Rechteck(8);
            if (typ == EMR_RECTANGLE)
                g_.Rechteck(r.Left, r.Top, r.Right, r.Bottom);
            else
                g_.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
            break;
        }
        case EMR_ROUNDRECT: {
            const TRect r = l.Rechteck(8);
            g_.RundesRechteck(r.Left, r.Top, r.Right, r.Bottom, l.I32(24), l.I32(28));
            break;
        }
        case EMR_ARC:
        case EMR_ARCTO:
        case EMR_CHORD:
        case EMR_PIE: {
            const TRect r = l.Rechteck(8);
            const TGeraet::TBogenArt art = typ == EMR_ARC     ? TGeraet::baBogen
                                           : typ == EMR_ARCTO ? TGeraet::baBogenTo
                                           : typ == EMR_CHORD ? TGeraet::baSehne
                                                              : TGeraet::baTorte;
            g_.Bogen(r.Left, r.Top, r.Right, r.Bottom, {double(l.I32(24)), double(l.I32(28))},
                     {double(l.I32(32)), double(l.I32(36))}, art);
            break;
        }
        case EMR_ANGLEARC:
            g_.WinkelBogen(l.I32(8), l.I32(12), l.U32(16), l.F32(20), l.F32(24));
            break;
        case EMR_SETPIXELV:
            g_.Pixel(l.I32(8), l.I32(12), int32_t(l.U32(16)));
            break;
        case EMR_BEGINPATH:
            g_.PfadBeginnen();
            break;
        case EMR_ENDPATH:
            g_.PfadBeenden();
            break;
        case EMR_CLOSEFIGURE:
            g_.FigurSchliessen();
            break;
        case EMR_ABORTPATH:
            g_.PfadVerwerfen();
            break;
        case EMR_FILLPATH:
            g_.PfadFuellen();
            break;
        case EMR_STROKEPATH:
            g_.PfadZiehen();
            break;
        case EMR_STROKEANDFILLPATH:
            g_.PfadZiehenUndFuellen();
            break;
        case EMR_SELECTCLIPPATH:
            g_.PfadAlsKlipp(l.U32(8));
            break;
        case EMR_INTERSECTCLIPRECT:
        case EMR_EXCLUDECLIPRECT: {
            const TRect r = l.Rechteck(8);
            g_.KlippRechteck(r.Left, r.Top, r.Right, r.Bottom, typ == EMR_EXCLUDECLIPRECT);
            break;
        }
        case EMR_EXTSELECTCLIPRGN: {
            const uint64_t groesse = std::min<uint64_t>(l.U32(8), l.Groesse() - 16);
            g_.KlippBereich(Bereich(l, 16, groesse), l.U32(12), l.U32(8) == 0);
            break;
        }
        case EMR_FILLRGN: {
            const uint64_t groesse = std::min<uint64_t>(l.U32(24), l.Groesse() - 32);
            const uint32_t index = l.U32(28);
            TPinsel p;
            if (index & STOCK) {
                if (!StandardPinsel(index & ~STOCK, p)) break;
            } else if (auto o = objekte_.find(index);
                       o != objekte_.end() && o->second.Art == TObjekt::pinsel) {
                p = o->second.Pinsel;
            } else {
                break;
            }
            g_.BereichFuellen(Bereich(l, 32, groesse), p);
            break;
        }
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW:
            Text(l, typ == EMR_EXTTEXTOUTW);
            break;
        case EMR_BITBLT:
        case EMR_STRETCHBLT: {
            const double x = l.I32(24), y = l.I32(28), w = l.I32(32), h = l.I32(36);
            const uint32_t rop = l.U32(40);
            if (l.U32(88) == 0) {
                g_.RechteckMitRop(x, y, w, h, rop);
                break;
            }
            TDib dib;
            if (rop != SRCCOPY || !Dib(l, l.U32(84), l.U32(88), l.U32(92), l.U32(96), dib)) break;
            const double sw = typ == EMR_STRETCHBLT ? l.I32(100) : w,
                         sh = typ == EMR_STRETCHBLT ? l.I32(104) : h;
            g_.Bild(x, y, w, h, dib, l.I32(44), l.I32(48), sw, sh);
            break;
        }
        case EMR_STRETCHDIBITS: {
            TDib dib;
            if (l.U32(68) != SRCCOPY || !Dib(l, l.U32(48), l.U32(52), l.U32(56), l.U32(60), dib)) break;
            g_.Bild(l.I32(24), l.I32(28), l.I32(72), l.I32(76), dib, l.I32(32), l.I32(36), l.I32(40),
                    l.I32(44));
            break;
        }
        default:
            break;
        }
    }

    const TMetafile::TDaten& d_;
    TGeraet g_;
    std::unordered_map<uint32_t, TObjekt> objekte_;
};
} // namespace

void TMetafile::LoadFromFile(const std::string& pfad) {
    TDateiStrom f(pfad, TDateiStrom::fmOpenRead);
    const int64_t groesse = f.Size();
    if (groesse > MaxEmfDateiGroesse)
        Ungueltig("Metafile größer als " + std::to_string(MaxEmfDateiGroesse) + " Bytes", pfad);
    std::vector<uint8_t> daten(static_cast<std::size_t>(groesse));
    if (!daten.empty()) f.ReadBuffer(daten.data(), daten.size());
    f.Close();
    LoadFromBytes(std::move(daten), pfad);
}

void TMetafile::LoadFromBytes(std::vector<uint8_t> daten, const std::string& name) {
    if (int64_t(daten.size()) > MaxEmfDateiGroesse)
        Ungueltig("Metafile größer als " + std::to_string(MaxEmfDateiGroesse) + " Bytes", name);
    auto d = std::make_shared<TDaten>();
    if (IstWmf(daten)) {
        d->Bytes = std::move(daten);
        WmfLesen(*d, name);
        daten_ = std::move(d);
        return;
    }
    d->Kopf = KopfLesen(daten, name);
    const TEmfKopf& k = d->Kopf;
    d->Breite = Groesse(int64_t(k.Frame.Right) - k.Frame.Left, k.GeraetX, k.MillimeterX, name);
    d->Hoehe = Groesse(int64_t(k.Frame.Bottom) - k.Frame.Top, k.GeraetY, k.MillimeterY, name);
    Durchgehen(daten, k, name, [&](uint32_t typ, const TLeser& l, uint64_t nummer) {
        DatensatzPruefen(typ, l, nummer, name);
    });
    d->Bytes = std::move(daten);
    daten_ = std::move(d);
}

int32_t TMetafile::Width() const {
    return daten_ ? daten_->Breite : 0;
}
int32_t TMetafile::Height() const {
    return daten_ ? daten_->Hoehe : 0;
}
int32_t TMetafile::MMWidth() const {
    return daten_ ? Int32(int64_t(daten_->Kopf.Frame.Right) - daten_->Kopf.Frame.Left) : 0;
}
int32_t TMetafile::MMHeight() const {
    return daten_ ? Int32(int64_t(daten_->Kopf.Frame.Bottom) - daten_->Kopf.Frame.Top) : 0;
}
const TEmfKopf& TMetafile::Kopf() const {
    static const TEmfKopf leer;
    return daten_ ? daten_->Kopf : leer;
}

void EmfAbspielen(TCanvas& canvas, const TRect& ziel, const TMetafile& bild) {
    const TMetafile::TDaten* d = bild.Daten();
    if (!d || !canvas.Bild() || canvas.Bild()->isNull() || ziel.Width() == 0 || ziel.Height() == 0) return;
    if (d->Wmf) {
        WmfAbspielen(canvas, ziel, *d);
        return;
    }
    TSpieler spieler(canvas, ziel, *d);
    spieler.Abspielen();
}
