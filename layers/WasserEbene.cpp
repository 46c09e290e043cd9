#include "layers/WasserEbene.h"

#include "compute/Farben.h"
#include "compute/RandMaske.h"
#include "model/Hilfen.h"
#include "platform/Arith.h"
#include "smooth/RGBZeichnen.h"
#include "smooth/Ueberabtastung.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

std::unique_ptr<TPixelGraphic> WasserEbene;
std::unique_ptr<TPixelGraphic> WasserEbeneFein;
TPixelRechteck EbenenRechteck{0, -1, 0, -1};
bool EbeneAktiv = false;
int32_t Ueberabtastung = 1;
TFeld<TPoint, 0, PunktPufferGroesse - 1> PolygonPunkte;

namespace {

const TFarbanteile Weiss{255, 255, 255};
const TFarbanteile Schwarz{0, 0, 0};

int32_t Klemmen(int64_t v) {
    return int32_t(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The picture drawn into: the oversampled layer when there is one.
TPixelGraphic& Zeichenebene() {
    return WasserEbeneFein ? *WasserEbeneFein : *WasserEbene;
}

uint8_t Kanal(int32_t v) {
    ClampByte(v);
    return uint8_t(v);
}

// A layer point in doubles, before it is made whole.
struct TDPunkt {
    double X, Y;
};

TDPunkt EbenenPunktGenau(int32_t i) {
    const TGeoPunkt& p = PunktPuffer[i];
    const double f = Ueberabtastung;
    return TDPunkt{(p.Lon - EbenenRechteck.XMin) * f, (p.Lat - EbenenRechteck.YMin) * f};
}

// The band around the layer inside which points are drawn as they are. A vertex farther out (a
// projection throws points of the far side millions of pixels away) is brought in by cutting the
// edges at the band in doubles: each edge keeps its direction, so the part inside the layer is drawn
// exactly. The band is far wider than any pen, so its own edges never show.
constexpr double Schutzband = 1 << 22;

struct TSchutzRahmen {
    double XMin, XMax, YMin, YMax;
    bool Innen(const TDPunkt& p) const { return XMin <= p.X && p.X <= XMax && YMin <= p.Y && p.Y <= YMax; }
};

TSchutzRahmen SchutzRahmen() {
    const TPixelGraphic& z = Zeichenebene();
    return TSchutzRahmen{-Schutzband, z.Width() + Schutzband, -Schutzband, z.Height() + Schutzband};
}

TPoint Ganz(const TDPunkt& p) {
    return TPoint{TruncInt(p.X), TruncInt(p.Y)};
}

// The part of the segment a-b inside the band; false when none is.
bool StreckeSchneiden(TDPunkt& a, TDPunkt& b, const TSchutzRahmen& r) {
    double t0, t1;
    if (!StreckeImRechteck(a, b, r.XMin, r.YMin, r.XMax, r.YMax, t0, t1)) return false;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const TDPunkt a0 = a;
    if (t0 > 0) a = TDPunkt{a0.X + t0 * dx, a0.Y + t0 * dy};
    if (t1 < 1) b = TDPunkt{a0.X + t1 * dx, a0.Y + t1 * dy};
    return true;
}

// The closed polygon cut to the band (Sutherland-Hodgman, one side after the other). Inside the band
// every point keeps its winding number, so the fill inside the layer is the same.
void PolygonSchneiden(std::vector<TDPunkt>& punkte, const TSchutzRahmen& r) {
    std::vector<TDPunkt> aus;
    for (int seite = 0; seite < 4 && !punkte.empty(); ++seite) {
        auto wert = [seite](const TDPunkt& p) { return seite < 2 ? p.X : p.Y; };
        const double grenze = seite == 0 ? r.XMin : seite == 1 ? r.XMax : seite == 2 ? r.YMin : r.YMax;
        const bool unten = seite == 0 || seite == 2; // inside is above the limit
        auto innen = [&](const TDPunkt& p) { return unten ? wert(p) >= grenze : wert(p) <= grenze; };
        aus.clear();
        TDPunkt vorher = punkte.back();
        for (const TDPunkt& p : punkte) {
            if (innen(p) != innen(vorher)) {
                const double t = (grenze - wert(vorher)) / (wert(p) - wert(vorher));
                TDPunkt s{vorher.X + t * (p.X - vorher.X), vorher.Y + t * (p.Y - vorher.Y)};
                if (seite < 2)
                    s.X = grenze;
                else
                    s.Y = grenze;
                aus.push_back(s);
            }
            if (innen(p)) aus.push_back(p);
            vorher = p;
        }
        punkte.swap(aus);
    }
}

} // namespace

void PunktRahmen(TPixelRechteck& R, int32_t n, int32_t BreitenBasis) {
    double minX = 1000000, maxX = -1000000, minY = 1000000, maxY = -1000000;
    for (int32_t i = 0; i < n; ++i) {
        const TGeoPunkt& p = PunktPuffer[i];
        minX = std::min(minX, p.Lon);
        maxX = std::max(maxX, p.Lon);
        minY = std::min(minY, p.Lat);
        maxY = std::max(maxY, p.Lat);
    }
    const int64_t m = Round(BreitenBasis * 0.001);
    R.XMin = Klemmen(int64_t(SatTrunc(minX)) - 1 - m);
    R.XMax = Klemmen(int64_t(SatTrunc(maxX)) + 1 + m);
    R.YMin = Klemmen(int64_t(SatTrunc(minY)) - 1 - m);
    R.YMax = Klemmen(int64_t(SatTrunc(maxY)) + 1 + m);
}

int32_t UeberabtastungVorgabe(bool Vorschau) {
    return Vorschau ? 4 : 8;
}

void UeberabtastungSetzen(TQualitaet Qualitaet, bool Glatt, int32_t Start) {
    Ueberabtastung = (Glatt && Qualitaet == quHoch) ? Start : 1;
}

bool WasserEbeneAnlegen(TPixelGraphic& Bild, const TPixelRechteck& R, bool Verdoppeln, bool Vorschau) {
    const TPixelRechteck P{0, Bild.Width() - 1, 0, Bild.Height() - 1};
    EbeneAktiv = RectsOverlap(R, P);
    if (!EbeneAktiv) return false;
    RectIntersection(R, P, EbenenRechteck);
    const int64_t w = int64_t(EbenenRechteck.XMax) - EbenenRechteck.XMin + 1;
    const int64_t h = int64_t(EbenenRechteck.YMax) - EbenenRechteck.YMin + 1;
    WasserEbeneFein.reset();
    WasserEbene = std::make_unique<TPixelGraphic>(int(w), int(h));
    int64_t f = Ueberabtastung;
    if (f == 1) return true;
    if (Verdoppeln && !Vorschau)
        while ((w * f) * (h * f) < VerdoppelnBisPixel && w * f < VerdoppelnBisSeite &&
               h * f < VerdoppelnBisSeite)
            f = 2 * f;
    while ((w * f) * (h * f) > MaxFeinPixel) {
        f = f / 2;
        if (f <= 1) break;
    }
    if (f < 1) f = 1;
    Ueberabtastung = int32_t(f);
    if (f != 1) WasserEbeneFein = std::make_unique<TPixelGraphic>(int(w * f), int(h * f));
    return true;
}

void WasserEbeneLeeren() {
    if (WasserEbene)
        FillRectRGB(WasserEbene->Canvas(), 0, 0, WasserEbene->Width() + 1, WasserEbene->Height() + 1, Weiss);
    if (WasserEbeneFein)
        FillRectRGB(WasserEbeneFein->Canvas(), 0, 0, WasserEbeneFein->Width() + 1,
                    WasserEbeneFein->Height() + 1, Weiss);
}

void WasserEbeneReduzieren() {
    if (Ueberabtastung != 1 && WasserEbeneFein && WasserEbene)
        ReduceBitmap(*WasserEbeneFein, *WasserEbene, WasserEbene->Width(), WasserEbene->Height(),
                     Ueberabtastung);
}

void WasserEbeneFreigeben() {
    WasserEbeneFein.reset();
    WasserEbene.reset();
    // No layer is open any more: a later island or closing finds none to draw into.
    EbeneAktiv = false;
}

double BreitenFaktor(uint8_t Klasse) {
    switch (Klasse & 0x7F) {
    case 0:
        return 0.25;
    case 1:
        return 0.45;
    case 2:
        return 0.8;
    case 3:
        return 1.3;
    case 4:
        return 2.0;
    default:
        return 1.0;
    }
}

double BreitenZunahme(double Anteil, double StartLaenge, double EigenLaenge, double SpannenSumme) {
    // A map span of zero, or lengths that do not add up to a length, give the widest river rather
    // than a failure.
    const double Z = SafeSqrt((Anteil * EigenLaenge + StartLaenge) * 3 / NonZero(SpannenSumme)) + 0.25;
    if (!(Z <= 10)) return 10;
    return Z;
}

bool FlussSonderfall(int32_t Nummer, int32_t Punktzahl) {
    return Nummer == 2241 || Nummer == 2123 || Punktzahl > 3000;
}

bool SeeSonderfall(int32_t Nummer) {
    return Nummer == 8704 || Nummer == 12250 || Nummer == 11680 || Nummer == 9941;
}

TPoint EbenenPunkt(int32_t i) {
    const TGeoPunkt& p = PunktPuffer[i];
    const double f = Ueberabtastung;
    return TPoint{SatTrunc((p.Lon - EbenenRechteck.XMin) * f), SatTrunc((p.Lat - EbenenRechteck.YMin) * f)};
}

void WasserLinieZeichnen(int32_t n, uint8_t Breitenklasse, bool Zunahme, double StartLaenge,
                         double EigenLaenge, double SpannenSumme, bool Halbiert, int32_t BreitenBasis,
                         bool Konstant, int32_t Pixelbreite) {
    if (n < 1) return;
    TCanvas& cv = Zeichenebene().Canvas();
    const double f = Ueberabtastung;
    const TSchutzRahmen band = SchutzRahmen();
    for (int p = 1; p <= 2; ++p) {
        cv.Pen.Color = RGBToColor(Schwarz);
        cv.Brush.Style = bsClear;
        TPoint vorher = EbenenPunkt(0);
        TDPunkt vorherGenau = EbenenPunktGenau(0);
        cv.MoveTo(vorher.X, vorher.Y);
        for (int32_t i = 1; i < n; ++i) {
            const TPoint q = EbenenPunkt(i);
            if (q == vorher) continue;
            const TDPunkt qGenau = EbenenPunktGenau(i);
            TDPunkt a = vorherGenau, b = qGenau;
            vorher = q;
            vorherGenau = qGenau;
            if (!(band.Innen(a) && band.Innen(b)) && !StreckeSchneiden(a, b, band)) continue;
            const TPoint von = Ganz(a), bis = Ganz(b);
            cv.MoveTo(von.X, von.Y);
            if (Zunahme) {
                const double Anteil = Konstant ? 0.0 : double(i - 1) / double(n - 1);
                const double Z = BreitenZunahme(Anteil, StartLaenge, EigenLaenge, SpannenSumme);
                double W = f * BreitenFaktor(Breitenklasse) * Z * BreitenBasis * 0.001;
                if (Halbiert) W = W * 0.5;
                const int32_t g = RoundInt((1 - Frac(W)) * 255);
                if (p == 1 && !Konstant) LineToRGB(cv, bis.X, bis.Y, TFarbanteile{g, g, g}, TruncInt(W) + 1);
                if (p == 2) LineToRGB(cv, bis.X, bis.Y, Schwarz, TruncInt(W));
            } else {
                const double W = Pixelbreite > 0 ? double(Pixelbreite) * f : f * BreitenFaktor(Breitenklasse);
                if (p == 2) LineToRGB(cv, bis.X, bis.Y, Schwarz, RoundInt(W));
            }
        }
    }
    cv.Pen.Width = 1;
}

void WasserFlaecheZeichnen(int32_t n, TQualitaet Qualitaet, uint8_t Breitenklasse, bool Zunahme, bool Loch,
                           double StartLaenge, double EigenLaenge, double SpannenSumme, int32_t BreitenBasis,
                           int32_t Nummer) {
    TCanvas& cv = Zeichenebene().Canvas();
    const double f = Ueberabtastung;
    const TFarbanteile farbe = (Loch && !FlussEditModus) ? Weiss : Schwarz;
    cv.Pen.Color = RGBToColor(farbe);
    cv.Pen.Style = psSolid;
    cv.Pen.Mode = pmCopy;
    cv.Brush.Color = RGBToColor(farbe);
    cv.Brush.Style = (!FlussEditModus || Qualitaet == quHoch) ? bsSolid : bsClear;
    int32_t breite = 1;
    if (!(StartLaenge == 0 && EigenLaenge == 0)) {
        if (Zunahme)
            breite =
                TruncInt(f * BreitenFaktor(Breitenklasse) *
                         BreitenZunahme(0, StartLaenge, EigenLaenge, SpannenSumme) * BreitenBasis * 0.001);
        else
            breite = RoundInt(f * BreitenFaktor(Breitenklasse));
        if (FlussSonderfall(Nummer, n) || Loch) breite = 1;
    }
    cv.Pen.Width = breite;
    if (n > 4) {
        const TSchutzRahmen band = SchutzRahmen();
        bool innen = true;
        for (int32_t i = 0; i < n && innen; ++i)
            innen = band.Innen(EbenenPunktGenau(i));
        if (innen) {
            for (int32_t i = 0; i < n; ++i)
                PolygonPunkte[i] = EbenenPunkt(i);
            cv.Polygon(std::span<const TPoint>(PolygonPunkte.begin(), std::size_t(n)));
        } else {
            static thread_local std::vector<TDPunkt> genau;
            static thread_local std::vector<TPoint> ganz;
            genau.clear();
            for (int32_t i = 0; i < n; ++i)
                genau.push_back(EbenenPunktGenau(i));
            PolygonSchneiden(genau, band);
            ganz.clear();
            for (const TDPunkt& p : genau)
                ganz.push_back(Ganz(p));
            if (ganz.size() >= 3) cv.Polygon(ganz);
        }
    }
    cv.Pen.Width = 1;
}

void MeerfarbeTesten(TFarbanteile& Meerfarbe, bool& Aktiv, TQualitaet Qualitaet) {
    if (!(Qualitaet == quHoch && Aktiv)) return;
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    if (e.WasserQuelle == wfTiefe)
        ColorToRGB(WasserTiefenFarbe(0), Meerfarbe);
    else
        Meerfarbe = e.WasserFarbe;
    if (e.LandQuelle == lfRelief) {
        for (const THoehenStufe& s : e.LandStufen)
            if (s.Aktiv && ColorsClose(Meerfarbe, s.Farbe, 30)) Aktiv = false;
    } else {
        Aktiv = !ColorsClose(Meerfarbe, e.LandFarbe, 30);
    }
}

void WasserEbeneEinsetzen(TPixelGraphic& Bild, TProjektionsArt Projektion, const TFarbanteile& Farbe,
                          bool MeerTest, TQualitaet Qualitaet) {
    if (!WasserEbene) return;
    bool Aktiv = MeerTest;
    TFarbanteile Meerfarbe{0, 0, 0};
    MeerfarbeTesten(Meerfarbe, Aktiv, Qualitaet);
    const bool randProjektion = Projektion == paWinkel || Projektion == paAzimutalOrthographisch;
    const bool fein = Ueberabtastung != 1;
    const bool meerTest = Qualitaet == quHoch && Aktiv;
    // Colours from a damaged settings record are limited to the channels' range.
    const uint8_t fr = Kanal(Farbe.R), fg = Kanal(Farbe.G), fb = Kanal(Farbe.B);
    const int32_t w = WasserEbene->Width(), h = WasserEbene->Height();
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* ebene = WasserEbene->ScanLine(y);
        const int32_t my = EbenenRechteck.YMin + y;
        uint8_t* karte = Bild.ScanLine(my);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* m = ebene + 3 * int64_t(x); // blue, green, red
            if (m[0] == 255 && m[1] == 255 && m[2] == 255) continue;
            const int32_t mx = EbenenRechteck.XMin + x;
            const bool Rand = randProjektion && RandDeckung(mx, my) < 1.0f;
            uint8_t* o = karte + 3 * int64_t(mx);
            if (fein) {
                const TFarbanteile alt{o[2], o[1], o[0]};
                if (meerTest && ColorsClose(Meerfarbe, alt, 30)) continue;
                const double t = Rand ? 1.0 : m[2] / 255.0;
                o[2] = Kanal(RoundInt(alt.R * t + (1 - t) * fr));
                o[1] = Kanal(RoundInt(alt.G * t + (1 - t) * fg));
                o[0] = Kanal(RoundInt(alt.B * t + (1 - t) * fb));
            } else if (!Rand) {
                o[2] = fr;
                o[1] = fg;
                o[0] = fb;
            }
        }
    }
}

void LinienObjektZeichnen(TPixelGraphic& Bild, const TFarbanteile& Farbe, int32_t n,
                          const TLinienArgumente& a) {
    TPixelRechteck R;
    PunktRahmen(R, n, a.BreitenBasis);
    UeberabtastungSetzen(a.Qualitaet, a.Glatt, UeberabtastungVorgabe(a.Vorschau));
    if (!WasserEbeneAnlegen(Bild, R, false, a.Vorschau)) return;
    WasserEbeneLeeren();
    WasserLinieZeichnen(n, a.Breitenklasse, a.Zunahme, a.StartLaenge, a.EigenLaenge, a.SpannenSumme,
                        a.Halbiert, a.BreitenBasis, false, a.Pixelbreite);
    WasserEbeneReduzieren();
    WasserEbeneEinsetzen(Bild, a.Projektion, Farbe, a.MeerTest, a.Qualitaet);
    WasserEbeneFreigeben();
}

namespace {
void FlaecheBeginnen(TPixelGraphic& Bild, int32_t n, TQualitaet Qualitaet, bool Glatt, uint8_t Breitenklasse,
                     bool Zunahme, double StartLaenge, double EigenLaenge, double SpannenSumme,
                     int32_t BreitenBasis, int32_t Nummer, bool Vorschau, bool Verdoppeln, bool Umriss) {
    TPixelRechteck R;
    PunktRahmen(R, n, BreitenBasis);
    UeberabtastungSetzen(Qualitaet, Glatt, UeberabtastungVorgabe(Vorschau));
    if (!WasserEbeneAnlegen(Bild, R, Verdoppeln, Vorschau)) return;
    WasserEbeneLeeren();
    if (Umriss)
        WasserLinieZeichnen(n, Breitenklasse, Zunahme, StartLaenge, EigenLaenge, SpannenSumme, false,
                            BreitenBasis, true, -1);
    WasserFlaecheZeichnen(n, Qualitaet, Breitenklasse, Zunahme, false, StartLaenge, EigenLaenge, SpannenSumme,
                          BreitenBasis, Nummer);
}
} // namespace

void SeeFlaecheBeginnen(TPixelGraphic& Bild, int32_t n, TQualitaet Qualitaet, bool Glatt,
                        uint8_t Breitenklasse, bool Zunahme, double StartLaenge, double EigenLaenge,
                        double SpannenSumme, int32_t BreitenBasis, int32_t Nummer, bool Vorschau) {
    FlaecheBeginnen(Bild, n, Qualitaet, Glatt, Breitenklasse, Zunahme, StartLaenge, EigenLaenge, SpannenSumme,
                    BreitenBasis, Nummer, Vorschau, false,
                    (StartLaenge != 0 || EigenLaenge != 0) && SeeSonderfall(Nummer));
}

void FlussFlaecheBeginnen(TPixelGraphic& Bild, int32_t n, TQualitaet Qualitaet, bool Glatt,
                          uint8_t Breitenklasse, bool Zunahme, double StartLaenge, double EigenLaenge,
                          double SpannenSumme, int32_t BreitenBasis, int32_t Nummer, bool Vorschau) {
    FlaecheBeginnen(Bild, n, Qualitaet, Glatt, Breitenklasse, Zunahme, StartLaenge, EigenLaenge, SpannenSumme,
                    BreitenBasis, Nummer, Vorschau, true, FlussSonderfall(Nummer, n));
}

void LochZeichnen(int32_t n, TQualitaet Qualitaet, uint8_t Breitenklasse, bool Zunahme, double StartLaenge,
                  double EigenLaenge, double SpannenSumme, int32_t BreitenBasis) {
    if (!EbeneAktiv || !WasserEbene) return;
    WasserFlaecheZeichnen(n, Qualitaet, Breitenklasse, Zunahme, true, StartLaenge, EigenLaenge, SpannenSumme,
                          BreitenBasis, 0);
}

void WasserEbeneAbschliessen(TPixelGraphic& Bild, const TFarbanteile& Farbe, TProjektionsArt Projektion,
                             TQualitaet Qualitaet, bool MeerTest) {
    if (!EbeneAktiv || !WasserEbene) return;
    WasserEbeneReduzieren();
    WasserEbeneEinsetzen(Bild, Projektion, Farbe, MeerTest, Qualitaet);
    WasserEbeneFreigeben();
}
