#include "platform/Emf.h"

#include "platform/Arith.h"
#include "platform/Datei.h"
#include "platform/EmfFormat.h"
#include "platform/Fehler.h"

#include <cmath>
#include <string>

using namespace Emf;

struct TMetafile::TDaten {
    std::vector<uint8_t> Bytes;
    TEmfKopf Kopf;
    int32_t Breite = 0;
    int32_t Hoehe = 0;
};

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
    switch (typ) {
    case EMR_SAVEDC:
        break;
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_RESTOREDC:
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
        mindestens(12);
        break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
        mindestens(16);
        break;
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
        mindestens(24);
        break;
    case EMR_CREATEPEN:
        mindestens(28);
        break;
    case EMR_EXTCREATEPEN:
        mindestens(52);
        mindestens(52 + 4 * uint64_t(l.U32(48)));
        break;
    case EMR_POLYGON:
    case EMR_POLYLINE:
        mindestens(28);
        mindestens(28 + 8 * uint64_t(l.U32(24)));
        break;
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
        mindestens(28);
        mindestens(28 + 4 * uint64_t(l.U32(24)));
        break;
    case EMR_POLYPOLYGON16: {
        mindestens(32);
        const uint64_t polygone = l.U32(24), punkte = l.U32(28);
        mindestens(32 + 4 * polygone + 4 * punkte);
        uint64_t summe = 0;
        for (uint64_t i = 0; i < polygone; ++i)
            summe += l.U32(32 + 4 * i);
        if (summe != punkte)
            Ungueltig("EMF-Datensatz " + std::to_string(nummer) + ": Punktzahlen der Polygone passen nicht",
                      name);
        break;
    }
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

struct TObjekt {
    enum TArt : uint8_t { keins, stift, pinsel } Art = keins;
    bool Leer = false;
    int32_t Farbe = 0;
    double Breite = 0; // pens: width in logical units, 0 for a cosmetic pen
};

TObjekt Stift(bool leer, int32_t farbe, double breite = 0) {
    return TObjekt{TObjekt::stift, leer, farbe, breite};
}
TObjekt Pinsel(bool leer, int32_t farbe) {
    return TObjekt{TObjekt::pinsel, leer, farbe, 0};
}

// The drawing state of the device context that SAVEDC keeps.
struct TZustand {
    TObjekt Stift = ::Stift(false, 0x000000);
    TObjekt Pinsel = ::Pinsel(false, 0xFFFFFF);
    uint32_t MapMode = MM_TEXT;
    double FensterX = 0, FensterY = 0, FensterB = 1, FensterH = 1; // window origin and extent
    double AnsichtX = 0, AnsichtY = 0, AnsichtB = 1, AnsichtH = 1; // viewport origin and extent
    bool Winding = false;
    uint32_t BkMode = OPAQUE;
};

constexpr std::size_t MaxGespeicherteZustaende = 10000;

class TSpieler {
public:
    TSpieler(TCanvas& c, const TRect& ziel, const TMetafile::TDaten& d)
        : c_(c), d_(d), objekte_(std::size_t(d.Kopf.Handles)), altPen_(c.Pen), altBrush_(c.Brush),
          altFuell_(c.PolyFillMode), altPos_(c.PenPos) {
        const TEmfKopf& k = d.Kopf;
        const double rx = RahmenPixel(k.Frame.Left, k.GeraetX, k.MillimeterX);
        const double ry = RahmenPixel(k.Frame.Top, k.GeraetY, k.MillimeterY);
        const double rb = RahmenPixel(int64_t(k.Frame.Right) - k.Frame.Left, k.GeraetX, k.MillimeterX);
        const double rh = RahmenPixel(int64_t(k.Frame.Bottom) - k.Frame.Top, k.GeraetY, k.MillimeterY);
        kx_ = double(ziel.Width()) / rb;
        ky_ = double(ziel.Height()) / rh;
        dx_ = ziel.Left - rx * kx_;
        dy_ = ziel.Top - ry * ky_;
    }
    ~TSpieler() {
        c_.Pen = altPen_;
        c_.Brush = altBrush_;
        c_.PolyFillMode = altFuell_;
        c_.PenPos = altPos_;
    }

    void Abspielen() {
        Durchgehen(d_.Bytes, d_.Kopf, std::string(),
                   [this](uint32_t typ, const TLeser& l, uint64_t) { Datensatz(typ, l); });
    }

private:
    // Logical units to device units of the reference device: the scale of each axis.
    void Massstab(double& sx, double& sy) const {
        sx = z_.AnsichtB / z_.FensterB;
        sy = z_.AnsichtH / z_.FensterH;
        if (z_.MapMode == MM_ISOTROPIC) {
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    TPoint Punkt(double x, double y) const {
        double sx, sy;
        Massstab(sx, sy);
        const double gx = (x - z_.FensterX) * sx + z_.AnsichtX, gy = (y - z_.FensterY) * sy + z_.AnsichtY;
        return Point(SatRound(gx * kx_ + dx_), SatRound(gy * ky_ + dy_));
    }

    void StiftSetzen() {
        const TObjekt& s = z_.Stift;
        c_.Pen.Mode = pmCopy;
        if (s.Leer) {
            c_.Pen.Style = psClear;
            return;
        }
        c_.Pen.Style = psSolid;
        c_.Pen.Color = s.Farbe;
        double sx, sy;
        Massstab(sx, sy);
        const double breite = s.Breite * std::sqrt(std::fabs(sx * sy)) * std::sqrt(std::fabs(kx_ * ky_));
        c_.Pen.Width = s.Breite > 0 ? std::max(1, SatRound(breite)) : 1;
    }
    void ZeichenzeugSetzen() {
        StiftSetzen();
        c_.Brush.Style = z_.Pinsel.Leer ? bsClear : bsSolid;
        c_.Brush.Color = z_.Pinsel.Farbe;
        c_.PolyFillMode = z_.Winding ? pfWinding : pfAlternate;
    }

    void Abbildung(uint32_t modus) {
        if (modus < MM_TEXT || modus > MM_ANISOTROPIC) return;
        z_.MapMode = modus;
        if (modus == MM_ISOTROPIC || modus == MM_ANISOTROPIC) return;
        const TEmfKopf& k = d_.Kopf;
        if (modus == MM_TEXT) {
            z_.FensterB = z_.FensterH = z_.AnsichtB = z_.AnsichtH = 1;
            return;
        }
        // Logical units per millimetre of the metric and English modes; the y axis grows upward.
        const double proMm = modus == MM_LOMETRIC    ? 10.0
                             : modus == MM_HIMETRIC  ? 100.0
                             : modus == MM_LOENGLISH ? 100.0 / 25.4
                             : modus == MM_HIENGLISH ? 1000.0 / 25.4
                                                     : 1440.0 / 25.4;
        z_.FensterB = k.MillimeterX * proMm;
        z_.FensterH = k.MillimeterY * proMm;
        z_.AnsichtB = k.GeraetX;
        z_.AnsichtH = -double(k.GeraetY);
    }

    TObjekt* Eintrag(uint32_t index) {
        if (index == 0 || index >= objekte_.size()) return nullptr;
        return &objekte_[index];
    }

    void Waehlen(uint32_t index) {
        if (index & STOCK) {
            switch (index & ~STOCK) {
            case WHITE_BRUSH:
            case DC_BRUSH:
                z_.Pinsel = Pinsel(false, 0xFFFFFF);
                break;
            case LTGRAY_BRUSH:
                z_.Pinsel = Pinsel(false, 0xC0C0C0);
                break;
            case GRAY_BRUSH:
                z_.Pinsel = Pinsel(false, 0x808080);
                break;
            case DKGRAY_BRUSH:
                z_.Pinsel = Pinsel(false, 0x404040);
                break;
            case BLACK_BRUSH:
                z_.Pinsel = Pinsel(false, 0x000000);
                break;
            case NULL_BRUSH:
                z_.Pinsel = Pinsel(true, 0);
                break;
            case WHITE_PEN:
                z_.Stift = Stift(false, 0xFFFFFF);
                break;
            case BLACK_PEN:
            case DC_PEN:
                z_.Stift = Stift(false, 0x000000);
                break;
            case NULL_PEN:
                z_.Stift = Stift(true, 0);
                break;
            default: // fonts and palettes: nothing the player draws with
                break;
            }
            return;
        }
        const TObjekt* o = Eintrag(index);
        if (!o) return;
        if (o->Art == TObjekt::stift) z_.Stift = *o;
        if (o->Art == TObjekt::pinsel) z_.Pinsel = *o;
    }

    std::vector<TPoint> Punkte(const TLeser& l, uint64_t ab, uint64_t anzahl, bool kurz) const {
        std::vector<TPoint> p;
        p.reserve(anzahl);
        for (uint64_t i = 0; i < anzahl; ++i) {
            if (kurz)
                p.push_back(Punkt(l.I16(ab + 4 * i), l.I16(ab + 4 * i + 2)));
            else
                p.push_back(Punkt(l.I32(ab + 8 * i), l.I32(ab + 8 * i + 4)));
        }
        return p;
    }

    void Datensatz(uint32_t typ, const TLeser& l) {
        switch (typ) {
        case EMR_SETMAPMODE:
            Abbildung(l.U32(8));
            break;
        case EMR_SETWINDOWEXTEX:
            if ((z_.MapMode == MM_ISOTROPIC || z_.MapMode == MM_ANISOTROPIC) && l.I32(8) != 0 &&
                l.I32(12) != 0) {
                z_.FensterB = l.I32(8);
                z_.FensterH = l.I32(12);
            }
            break;
        case EMR_SETVIEWPORTEXTEX:
            if ((z_.MapMode == MM_ISOTROPIC || z_.MapMode == MM_ANISOTROPIC) && l.I32(8) != 0 &&
                l.I32(12) != 0) {
                z_.AnsichtB = l.I32(8);
                z_.AnsichtH = l.I32(12);
            }
            break;
        case EMR_SETWINDOWORGEX:
            z_.FensterX = l.I32(8);
            z_.FensterY = l.I32(12);
            break;
        case EMR_SETVIEWPORTORGEX:
            z_.AnsichtX = l.I32(8);
            z_.AnsichtY = l.I32(12);
            break;
        case EMR_SAVEDC:
            if (stapel_.size() < MaxGespeicherteZustaende) stapel_.push_back(z_);
            break;
        case EMR_RESTOREDC: {
            const int64_t relativ = l.I32(8);
            if (relativ < 0 && -relativ <= int64_t(stapel_.size())) {
                const std::size_t rest = stapel_.size() - std::size_t(-relativ);
                z_ = stapel_[rest];
                stapel_.resize(rest);
            }
            break;
        }
        case EMR_SETPOLYFILLMODE:
            if (l.U32(8) == ALTERNATE || l.U32(8) == WINDING) z_.Winding = l.U32(8) == WINDING;
            break;
        case EMR_SETBKMODE:
            if (l.U32(8) == TRANSPARENT || l.U32(8) == OPAQUE) z_.BkMode = l.U32(8);
            break;
        case EMR_CREATEPEN:
            if (TObjekt* o = Eintrag(l.U32(8))) {
                const int32_t breite = l.I32(16);
                *o = Stift((l.U32(12) & PS_STYLE_MASK) == PS_NULL, int32_t(l.U32(24) & 0xFFFFFF),
                           breite > 0 ? double(breite) : 0.0);
            }
            break;
        case EMR_EXTCREATEPEN:
            if (TObjekt* o = Eintrag(l.U32(8))) {
                const uint32_t stil = l.U32(28), breite = l.U32(32), pinselStil = l.U32(36);
                const bool geometrisch = (stil & PS_TYPE_MASK) == PS_GEOMETRIC;
                *o = Stift((stil & PS_STYLE_MASK) == PS_NULL || pinselStil == BS_NULL,
                           int32_t(l.U32(40) & 0xFFFFFF),
                           geometrisch && breite > 0 && breite <= uint32_t(INT32_MAX) ? double(breite) : 0.0);
            }
            break;
        case EMR_CREATEBRUSHINDIRECT:
            if (TObjekt* o = Eintrag(l.U32(8)))
                *o = Pinsel(l.U32(12) == BS_NULL, int32_t(l.U32(16) & 0xFFFFFF));
            break;
        case EMR_SELECTOBJECT:
            Waehlen(l.U32(8));
            break;
        case EMR_DELETEOBJECT:
            if (TObjekt* o = Eintrag(l.U32(8))) *o = TObjekt();
            break;
        case EMR_RECTANGLE:
        case EMR_ELLIPSE: {
            const TRect r = l.Rechteck(8);
            const TPoint a = Punkt(r.Left, r.Top), b = Punkt(r.Right, r.Bottom);
            ZeichenzeugSetzen();
            if (typ == EMR_RECTANGLE)
                c_.Rectangle(a.X, a.Y, b.X, b.Y);
            else
                c_.Ellipse(a.X, a.Y, b.X, b.Y);
            break;
        }
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYGON16:
        case EMR_POLYLINE16: {
            const bool kurz = typ == EMR_POLYGON16 || typ == EMR_POLYLINE16;
            const std::vector<TPoint> p = Punkte(l, 28, l.U32(24), kurz);
            ZeichenzeugSetzen();
            if (typ == EMR_POLYGON || typ == EMR_POLYGON16)
                c_.Polygon(p);
            else
                c_.Polyline(p);
            break;
        }
        case EMR_POLYPOLYGON16: {
            const uint64_t polygone = l.U32(24);
            std::vector<int32_t> anzahlen;
            anzahlen.reserve(polygone);
            for (uint64_t i = 0; i < polygone; ++i)
                anzahlen.push_back(static_cast<int32_t>(l.U32(32 + 4 * i)));
            const std::vector<TPoint> p = Punkte(l, 32 + 4 * polygone, l.U32(28), true);
            ZeichenzeugSetzen();
            c_.PolyPolygon(p, anzahlen);
            break;
        }
        default:
            break;
        }
    }

    TCanvas& c_;
    const TMetafile::TDaten& d_;
    std::vector<TObjekt> objekte_;
    TZustand z_;
    std::vector<TZustand> stapel_;
    double kx_ = 1, ky_ = 1, dx_ = 0, dy_ = 0; // reference device to target pixels
    const TPen altPen_;
    const TBrush altBrush_;
    const TPolyFillMode altFuell_;
    const TPoint altPos_;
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
    TSpieler spieler(canvas, ziel, *d);
    spieler.Abspielen();
}
