// The Windows metafile (WMF): 16-bit records of GDI calls, with or without the placeable header
// that gives the picture's frame in logical units and their number per inch. The records draw
// through the same device context as the enhanced metafile's; the frame (or, in a plain file, the
// window its records set) is mapped onto the target rectangle.
#include "platform/Ansi.h"
#include "platform/Arith.h"
#include "platform/EmfFormat.h"
#include "platform/EmfGeraet.h"
#include "platform/EmfIntern.h"
#include "platform/Fehler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

using namespace Wmf;

namespace EmfSpiel {

namespace {
constexpr uint32_t PlatzierbarGroesse = 22;
constexpr uint32_t KopfGroesse = 18;

[[noreturn]] void Ungueltig(const std::string& grund, const std::string& name) {
    throw EUngueltigeDatei(grund, name);
}

uint16_t U16(const std::vector<uint8_t>& d, std::size_t ab) {
    return uint16_t(d[ab] | (d[ab + 1] << 8));
}
uint32_t U32(const std::vector<uint8_t>& d, std::size_t ab) {
    return uint32_t(U16(d, ab)) | (uint32_t(U16(d, ab + 2)) << 16);
}

// The parameters of one record, bounds-checked.
class TParameter {
public:
    TParameter(const uint8_t* p, std::size_t n) : p_(p), n_(n) {}
    std::size_t Bytes() const { return n_; }
    std::size_t Woerter() const { return n_ / 2; }
    int16_t W(std::size_t i) const {
        Brauche(2 * i, 2);
        return int16_t(uint16_t(p_[2 * i] | (p_[2 * i + 1] << 8)));
    }
    uint16_t U(std::size_t i) const { return uint16_t(W(i)); }
    uint32_t L(std::size_t i) const { return uint32_t(U(i)) | (uint32_t(U(i + 1)) << 16); }
    uint8_t B(std::size_t ab) const {
        Brauche(ab, 1);
        return p_[ab];
    }
    std::span<const uint8_t> Ab(std::size_t ab) const {
        Brauche(ab, 0);
        return std::span<const uint8_t>(p_ + ab, n_ - ab);
    }

private:
    void Brauche(std::size_t ab, std::size_t n) const {
        if (ab > n_ || n > n_ - ab) throw EUngueltigeDatei("WMF-Datensatz kürzer als sein Inhalt", "");
    }
    const uint8_t* p_;
    std::size_t n_;
};

// Walks the records from the first one to EOF: f(function, parameters).
template <class F>
void Durchgehen(const std::vector<uint8_t>& d, uint32_t anfang, const std::string& name, F&& f) {
    std::size_t ab = anfang;
    uint64_t nummer = 0;
    while (ab + 6 <= d.size()) {
        ++nummer;
        const uint64_t woerter = U32(d, ab);
        const uint16_t funktion = U16(d, ab + 4);
        if (woerter < 3 || woerter * 2 > d.size() - ab)
            Ungueltig("WMF-Datensatz " + std::to_string(nummer) + " mit ungültiger Größe " +
                          std::to_string(woerter),
                      name);
        const std::size_t n = std::size_t(woerter * 2);
        f(funktion, TParameter(d.data() + ab + 6, n - 6));
        if (funktion == META_EOF) return;
        ab += n;
    }
    Ungueltig("das Ende (EOF-Datensatz) fehlt", name);
}

// The largest frame of a plain file: its window, or the reach of its drawing.
struct TGrenzen {
    double X0 = 1e300, Y0 = 1e300, X1 = -1e300, Y1 = -1e300;
    void Dazu(double x, double y) {
        X0 = std::min(X0, x), Y0 = std::min(Y0, y), X1 = std::max(X1, x), Y1 = std::max(Y1, y);
    }
    bool Leer() const { return !(X1 > X0 && Y1 > Y0); }
};

void Ausdehnung(uint16_t f, const TParameter& p, TGrenzen& g) {
    auto paare = [&](std::size_t ab, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            g.Dazu(p.W(ab + 2 * i), p.W(ab + 2 * i + 1));
    };
    switch (f) {
    case META_MOVETO:
    case META_LINETO:
        g.Dazu(p.W(1), p.W(0));
        break;
    case META_RECTANGLE:
    case META_ELLIPSE:
    case META_ROUNDRECT:
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        const std::size_t ab = f == META_ROUNDRECT ? 2 : f == META_RECTANGLE || f == META_ELLIPSE ? 0 : 4;
        g.Dazu(p.W(ab + 3), p.W(ab + 2));
        g.Dazu(p.W(ab + 1), p.W(ab));
        break;
    }
    case META_POLYGON:
    case META_POLYLINE:
        paare(1, p.U(0));
        break;
    case META_POLYPOLYGON: {
        std::size_t n = 0;
        for (std::size_t i = 0; i < p.U(0); ++i)
            n += p.U(1 + i);
        paare(1 + p.U(0), n);
        break;
    }
    default:
        break;
    }
}

// Logical units per inch of a mapping mode; 0 for the modes without a unit.
double EinheitenProZoll(uint16_t modus) {
    switch (modus) {
    case Emf::MM_LOMETRIC:
        return 254;
    case Emf::MM_HIMETRIC:
        return 2540;
    case Emf::MM_LOENGLISH:
        return 100;
    case Emf::MM_HIENGLISH:
        return 1000;
    case Emf::MM_TWIPS:
        return 1440;
    default:
        return 0;
    }
}

int32_t Pixel(double logisch, double proZoll, const std::string& name) {
    const double px = std::fabs(logisch) * (proZoll > 0 ? 96.0 / proZoll : 1.0);
    if (!(px < MaxEmfPixel + 0.5))
        Ungueltig("Bild größer als " + std::to_string(MaxEmfPixel) + " Pixel", name);
    const int64_t g = Round(px);
    if (g < 1) Ungueltig("Bildrahmen ohne Breite oder Höhe", name);
    return int32_t(g);
}
} // namespace

bool IstWmf(const std::vector<uint8_t>& d) {
    if (d.size() >= 4 && U32(d, 0) == PlatzierbarSchluessel) return true;
    if (d.size() < KopfGroesse) return false;
    const uint16_t art = U16(d, 0), kopf = U16(d, 2), version = U16(d, 4);
    return (art == 1 || art == 2) && kopf == 9 && (version == 0x0100 || version == 0x0300);
}

void WmfLesen(TMetafile::TDaten& d, const std::string& name) {
    const std::vector<uint8_t>& b = d.Bytes;
    TWmfKopf k;
    uint32_t kopf = 0;
    if (b.size() >= 4 && U32(b, 0) == PlatzierbarSchluessel) {
        if (b.size() < PlatzierbarGroesse + KopfGroesse)
            Ungueltig("zu kurz für den Kopf eines Windows-Metafile", name);
        k.Platzierbar = true;
        kopf = PlatzierbarGroesse;
    } else if (b.size() < KopfGroesse) {
        Ungueltig("zu kurz für den Kopf eines Windows-Metafile", name);
    }
    const uint16_t art = U16(b, kopf), kopfWoerter = U16(b, kopf + 2);
    if ((art != 1 && art != 2) || kopfWoerter != 9)
        Ungueltig("kein Windows-Metafile (Kopf von 9 Wörtern fehlt)", name);
    k.Anfang = kopf + KopfGroesse;
    k.Objekte = U16(b, kopf + 10);
    // Walk the records once: their sizes, and what a plain file's size comes from.
    std::optional<TGrenzen> fenster;
    double fx = 0, fy = 0;
    bool ursprung = false;
    uint16_t modus = 0;
    TGrenzen zeichnung;
    Durchgehen(b, k.Anfang, name, [&](uint16_t f, const TParameter& p) {
        try {
            if (f == META_SETWINDOWORG && !ursprung) {
                fy = p.W(0), fx = p.W(1);
                ursprung = true;
            } else if (f == META_SETWINDOWEXT && !fenster) {
                TGrenzen g;
                g.Dazu(fx, fy);
                g.Dazu(fx + p.W(1), fy + p.W(0));
                fenster = g;
            } else if (f == META_SETMAPMODE && modus == 0) {
                modus = p.U(0);
            } else {
                Ausdehnung(f, p, zeichnung);
            }
        } catch (const EUngueltigeDatei&) {
            // A record too short for its parameters is passed over when it is drawn.
        }
    });
    double proZoll = 0;
    TGrenzen rahmen;
    if (k.Platzierbar) {
        const int16_t l = int16_t(U16(b, 6)), t = int16_t(U16(b, 8)), r = int16_t(U16(b, 10)),
                      u = int16_t(U16(b, 12));
        proZoll = U16(b, 14);
        if (proZoll == 0) Ungueltig("Windows-Metafile ohne Einheiten je Zoll", name);
        rahmen.Dazu(l, t);
        rahmen.Dazu(r, u);
    } else {
        rahmen = fenster && !fenster->Leer() ? *fenster : zeichnung;
        proZoll = EinheitenProZoll(modus);
    }
    if (rahmen.Leer()) Ungueltig("Bildrahmen ohne Breite oder Höhe", name);
    k.RahmenX = rahmen.X0;
    k.RahmenY = rahmen.Y0;
    k.RahmenB = rahmen.X1 - rahmen.X0;
    k.RahmenH = rahmen.Y1 - rahmen.Y0;
    d.Breite = Pixel(k.RahmenB, proZoll, name);
    d.Hoehe = Pixel(k.RahmenH, proZoll, name);
    d.Wmf = true;
    d.WmfKopf = k;
}

namespace {
struct TWmfObjekt {
    enum TArt : uint8_t { stift, pinsel, schrift, sonst } Art = sonst;
    TStift Stift;
    TPinsel Pinsel;
    TSchriftDef Schrift;
};

class TWmfSpieler {
public:
    TWmfSpieler(TCanvas& c, const TRect& ziel, const TMetafile::TDaten& d)
        : d_(d), g_(c, ziel, 0, 0, d.Breite, d.Hoehe), objekte_(d.WmfKopf.Objekte) {
        const TWmfKopf& k = d.WmfKopf;
        g_.MapMode(Emf::MM_ANISOTROPIC, 1, 1, 1, 1);
        g_.FensterUrsprung(k.RahmenX, k.RahmenY);
        g_.FensterAusdehnung(k.RahmenB, k.RahmenH);
        g_.AnsichtAusdehnung(d.Breite, d.Hoehe);
    }

    void Abspielen() {
        Durchgehen(d_.Bytes, d_.WmfKopf.Anfang, std::string(), [this](uint16_t f, const TParameter& p) {
            try {
                Datensatz(f, p);
            } catch (const EUngueltigeDatei&) {
                // A record too short for what it names is passed over.
            }
        });
    }

private:
    // A new object goes into the lowest free slot of the table; with none free it is dropped.
    void Neu(TWmfObjekt o) {
        const auto frei = std::find_if(objekte_.begin(), objekte_.end(), [](const auto& e) { return !e; });
        if (frei != objekte_.end()) *frei = std::move(o);
    }

    void Loeschen(std::size_t i) {
        if (i < objekte_.size()) objekte_[i].reset();
    }

    std::vector<TPunktD> Paare(const TParameter& p, std::size_t ab, std::size_t n) {
        std::vector<TPunktD> q;
        q.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            q.push_back({double(p.W(ab + 2 * i)), double(p.W(ab + 2 * i + 1))});
        return q;
    }

    void Text(double x, double y, std::span<const uint8_t> zeichen, std::span<const double> dx, bool opak,
              const std::array<double, 4>& r) {
        std::u16string t;
        for (uint8_t c : zeichen)
            t.push_back(char16_t(AnsiZeichenZuUnicode(c)));
        g_.Text(x, y, t, dx, opak, r);
    }

    void Bild(const TParameter& p, std::size_t dibAb, double x, double y, double w, double h, double sx,
              double sy, double sw, double sh) {
        TDib bild;
        if (PackedDibLesen(p.Ab(dibAb), bild)) g_.Bild(x, y, w, h, bild, sx, sy, sw, sh);
    }

    void Datensatz(uint16_t f, const TParameter& p) {
        switch (f) {
        case META_SETWINDOWORG:
            g_.FensterUrsprung(p.W(1), p.W(0));
            break;
        case META_SETWINDOWEXT:
            g_.FensterAusdehnung(p.W(1), p.W(0));
            break;
        case META_OFFSETWINDOWORG:
            g_.FensterVerschieben(p.W(1), p.W(0));
            break;
        case META_SCALEWINDOWEXT:
            g_.FensterSkalieren(p.W(3), p.W(2), p.W(1), p.W(0));
            break;
        case META_SETBKMODE:
            g_.HintergrundModus(p.U(0));
            break;
        case META_SETPOLYFILLMODE:
            g_.FuellModus(p.U(0));
            break;
        case META_SETTEXTALIGN:
            g_.TextAusrichtung(p.U(0));
            break;
        case META_SETBKCOLOR:
            g_.HintergrundFarbe(int32_t(p.L(0)));
            break;
        case META_SETTEXTCOLOR:
            g_.TextFarbe(int32_t(p.L(0)));
            break;
        case META_SAVEDC:
            g_.Speichern();
            break;
        case META_RESTOREDC:
            g_.Wiederherstellen(p.W(0));
            break;
        case META_MOVETO:
            g_.MoveTo(p.W(1), p.W(0));
            break;
        case META_LINETO:
            g_.LineTo(p.W(1), p.W(0));
            break;
        case META_RECTANGLE:
            g_.Rechteck(p.W(3), p.W(2), p.W(1), p.W(0));
            break;
        case META_ELLIPSE:
            g_.Ellipse(p.W(3), p.W(2), p.W(1), p.W(0));
            break;
        case META_ROUNDRECT:
            g_.RundesRechteck(p.W(5), p.W(4), p.W(3), p.W(2), p.W(1), p.W(0));
            break;
        case META_ARC:
        case META_PIE:
        case META_CHORD:
            g_.Bogen(p.W(7), p.W(6), p.W(5), p.W(4), {double(p.W(3)), double(p.W(2))},
                     {double(p.W(1)), double(p.W(0))},
                     f == META_ARC   ? TGeraet::baBogen
                     : f == META_PIE ? TGeraet::baTorte
                                     : TGeraet::baSehne);
            break;
        case META_POLYGON:
        case META_POLYLINE: {
            const std::vector<TPunktD> q = Paare(p, 1, p.U(0));
            const uint32_t n[] = {uint32_t(q.size())};
            g_.Polygone(q, n, f == META_POLYGON);
            break;
        }
        case META_POLYPOLYGON: {
            const std::size_t polygone = p.U(0);
            std::vector<uint32_t> anzahlen;
            std::size_t summe = 0;
            for (std::size_t i = 0; i < polygone; ++i) {
                anzahlen.push_back(p.U(1 + i));
                summe += anzahlen.back();
            }
            g_.Polygone(Paare(p, 1 + polygone, summe), anzahlen, true);
            break;
        }
        case META_SETPIXEL:
            g_.Pixel(p.W(3), p.W(2), int32_t(p.L(0)));
            break;
        case META_INTERSECTCLIPRECT:
        case META_EXCLUDECLIPRECT:
            g_.KlippRechteck(p.W(3), p.W(2), p.W(1), p.W(0), f == META_EXCLUDECLIPRECT);
            break;
        case META_SELECTCLIPREGION:
            // Regions of the object table are not kept: the clip goes back to the whole picture.
            g_.KlippBereich({}, Emf::RGN_COPY, true);
            break;
        case META_SELECTOBJECT: {
            const std::size_t i = p.U(0);
            if (i >= objekte_.size() || !objekte_[i]) break;
            const TWmfObjekt& o = *objekte_[i];
            if (o.Art == TWmfObjekt::stift) g_.Stift(o.Stift);
            if (o.Art == TWmfObjekt::pinsel) g_.Pinsel(o.Pinsel);
            if (o.Art == TWmfObjekt::schrift) g_.Schrift(o.Schrift);
            break;
        }
        case META_DELETEOBJECT:
            Loeschen(p.U(0));
            break;
        case META_CREATEPENINDIRECT: {
            TWmfObjekt o;
            o.Art = TWmfObjekt::stift;
            o.Stift = StiftAus(p.U(0), p.W(1), p.L(3));
            Neu(o);
            break;
        }
        case META_CREATEBRUSHINDIRECT: {
            TWmfObjekt o;
            o.Art = TWmfObjekt::pinsel;
            o.Pinsel = PinselAus(p.U(0), p.L(1), p.U(3));
            Neu(o);
            break;
        }
        case META_CREATEFONTINDIRECT: {
            TWmfObjekt o;
            o.Art = TWmfObjekt::schrift;
            o.Schrift.Hoehe = p.W(0);
            o.Schrift.Breite = std::abs(int(p.W(1)));
            o.Schrift.Winkel = p.W(2);
            o.Schrift.Gewicht = p.W(4);
            o.Schrift.Kursiv = p.B(10) != 0;
            o.Schrift.Unterstrichen = p.B(11) != 0;
            o.Schrift.Durchgestrichen = p.B(12) != 0;
            std::string name;
            for (std::size_t i = 18; i < std::min<std::size_t>(p.Bytes(), 18 + 32) && p.B(i) != 0; ++i)
                name.push_back(char(p.B(i)));
            o.Schrift.Name = AnsiToUtf8(name);
            Neu(o);
            break;
        }
        case META_DIBCREATEPATTERNBRUSH:
        case META_CREATEPATTERNBRUSH:
        case META_CREATEPALETTE:
        case META_CREATEREGION: {
            // They take a slot; a pattern brush fills in a middle grey.
            TWmfObjekt o;
            if (f == META_DIBCREATEPATTERNBRUSH || f == META_CREATEPATTERNBRUSH) {
                o.Art = TWmfObjekt::pinsel;
                o.Pinsel.Farbe = 0x808080;
            }
            Neu(o);
            break;
        }
        case META_TEXTOUT: {
            const std::size_t n = p.U(0), woerter = (n + 1) / 2;
            const std::span<const uint8_t> zeichen = p.Ab(2).first(std::min(n, p.Bytes() - 2));
            if (zeichen.size() < n) break;
            Text(p.W(2 + woerter), p.W(1 + woerter), zeichen, {}, false, {});
            break;
        }
        case META_EXTTEXTOUT: {
            const double y = p.W(0), x = p.W(1);
            const std::size_t n = p.U(2);
            const uint16_t optionen = p.U(3);
            std::size_t ab = 8;
            std::array<double, 4> r{};
            if (optionen & (Emf::ETO_OPAQUE | 0x0004)) {
                r = {double(p.W(4)), double(p.W(5)), double(p.W(6)), double(p.W(7))};
                ab = 16;
            }
            const std::span<const uint8_t> rest = p.Ab(ab);
            if (rest.size() < n) break;
            std::vector<double> dx;
            const std::size_t dxAb = ab + (n + 1) / 2 * 2;
            if (p.Bytes() >= dxAb + 2 * n)
                for (std::size_t i = 0; i < n; ++i)
                    dx.push_back(p.W(dxAb / 2 + i));
            Text(x, y, rest.first(n), dx, (optionen & Emf::ETO_OPAQUE) != 0, r);
            break;
        }
        case META_STRETCHDIB:
            if (p.L(0) == Emf::SRCCOPY)
                Bild(p, 22, p.W(10), p.W(9), p.W(8), p.W(7), p.W(6), p.W(5), p.W(4), p.W(3));
            break;
        case META_DIBSTRETCHBLT:
            if (p.Woerter() <= 11)
                g_.RechteckMitRop(p.W(10), p.W(9), p.W(8), p.W(7), p.L(0));
            else if (p.L(0) == Emf::SRCCOPY)
                Bild(p, 20, p.W(9), p.W(8), p.W(7), p.W(6), p.W(5), p.W(4), p.W(3), p.W(2));
            break;
        case META_DIBBITBLT:
            if (p.Woerter() <= 9)
                g_.RechteckMitRop(p.W(8), p.W(7), p.W(6), p.W(5), p.L(0));
            else if (p.L(0) == Emf::SRCCOPY)
                Bild(p, 16, p.W(7), p.W(6), p.W(5), p.W(4), p.W(3), p.W(2), p.W(5), p.W(4));
            break;
        default:
            break;
        }
    }

    const TMetafile::TDaten& d_;
    TGeraet g_;
    std::vector<std::optional<TWmfObjekt>> objekte_;
};
} // namespace

void WmfAbspielen(TCanvas& canvas, const TRect& ziel, const TMetafile::TDaten& d) {
    TWmfSpieler s(canvas, ziel, d);
    s.Abspielen();
}

} // namespace EmfSpiel
