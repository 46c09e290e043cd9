#include "layers/Staedte.h"

#include "compute/Berechnung.h"
#include "geodata/Datendateien.h"
#include "layers/Ebenen.h"
#include "layers/GradNetz.h"
#include "layers/ImportSymbole.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/Texte.h"
#include "model/Zustand.h"
#include "platform/Ansi.h"
#include "platform/Arith.h"
#include "platform/Datei.h"
#include "platform/PixelGraphic.h"
#include "smooth/RGBZeichnen.h"
#include "smooth/SmoothText.h"

#include <algorithm>
#include <cmath>

TFeld<TSymbolPlaetze, 1, StadtAnzahl> StadtPlaetze;
TFeld<std::unique_ptr<TSmoothBitmap>, 1, 4> StadtSymbolBilder;
QImage BelegungsMaske;

namespace {

const TFarbanteile Schwarz{0, 0, 0};
const TFarbanteile Weiss{255, 255, 255};
const TFarbanteile Rot{255, 0, 0};

TCanvas MaskenCanvas;

// Whether a rendered symbol covers any pixel.
bool Deckt(const TSmoothBitmap& s) {
    for (int32_t y = 0; s.MaskBMP && y < s.MaskBMP->Height; ++y)
        for (int32_t x = 0; x < s.MaskBMP->Width; ++x)
            if (s.MaskBMP->Rows[std::size_t(y)][3 * x] != 0) return true;
    return false;
}

// Width and height of a name in the font, as it is drawn.
void TextMass(TCanvas& cv, const std::string& Name, bool Glatt, int32_t& w, int32_t& h) {
    if (Glatt) {
        w = SmoothTextWidth(cv, Name);
        h = SmoothTextHeight(cv, Name);
    } else {
        w = cv.TextWidth(Name);
        h = cv.TextHeight(Name);
    }
}

} // namespace

int32_t EinwohnerKlasse(int32_t Einwohner) {
    if (Einwohner >= 5000000) return 1;
    if (Einwohner >= 1000000) return 2;
    if (Einwohner >= 500000) return 3;
    if (Einwohner >= 100000) return 4;
    return 5;
}

std::string SymbolVorgabe(int32_t Klasse) {
    return SymbolsPfad + ((Klasse == 1 || Klasse == 3) ? "Red quad.EMF" : "Red circle.EMF");
}

int32_t StadtSymbolGroesse(const TStadtSymbol& s) {
    return std::clamp(s.Groesse, MinStadtSymbolGroesse, MaxStadtSymbolGroesse);
}

std::string SymbolDateiPfad(const std::string& Datei) {
    const std::string name = AnsiToUtf8(Datei);
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':'))
        return name;
    return SymbolsPfad + name;
}

TGeoRechteck StadtBereich(const TStadtEintrag& Stadt, int32_t Groesse) {
    const double rx = GanzeGrad(Groesse / KartenPixelProGradX());
    const double ry = GanzeGrad(Groesse / KartenPixelProGradY());
    return TGeoRechteck{Stadt.Laenge - rx, Stadt.Laenge + rx, Stadt.Breite - ry, Stadt.Breite + ry};
}

void StadtSymboleLaden(TPixelGraphic& Bild, bool Hoch) {
    std::string nichtGezeichnet;
    // Relative symbol names are looked up in the symbols folder by their path; the process's current
    // folder, which the main thread's file dialogs use, stays as it is.
    for (int32_t k = 1; k <= 4; ++k) {
        TStadtSymbol& s = ArbeitsEinstellungen.StadtSymbole[k];
        std::string pfad = SymbolDateiPfad(s.Datei.Text());
        if (!FileExists(pfad)) {
            // The default is loaded by its own path: in a folder too deep for the record, or named
            // with letters beyond its code page, its name would be cut there or garbled, and name
            // no file.
            pfad = SymbolVorgabe(k);
            if (AnsiPasst(pfad, s.Datei.MaxLaenge)) s.Datei.Setzen(Utf8ToAnsi(pfad));
        }
        s.Geladen = false;
        s.Bitmap = 0;
        StadtSymbolBilder[k].reset();
        if (!FileExists(pfad)) continue;
        try {
            auto bild = std::make_unique<TSmoothBitmap>();
            SymbolLaden(*bild, StadtSymbolGroesse(s), pfad, quHoch);
            if (!Deckt(*bild)) nichtGezeichnet = nichtGezeichnet.empty() ? pfad : nichtGezeichnet;
            StadtSymbolBilder[k] = std::move(bild);
            s.Bitmap = TReferenz(k);
            s.Geladen = true;
        } catch (const Exception&) {
            // A file that is no metafile, or one without width or height: the class stays unloaded
            // and its towns get neither symbol nor name.
            if (nichtGezeichnet.empty()) nichtGezeichnet = pfad;
        }
    }
    // The names would stand beside nothing: the user learns why, once per map.
    if (!nichtGezeichnet.empty() && !Vorschau && ImportMeldung)
        ImportMeldung("Symbol " + nichtGezeichnet + " cannot be drawn.");
    if (Hoch) BelegungsMaskeAnlegen(Bild);
}

void StadtSymboleFreigeben(TPixelGraphic&, bool Hoch) {
    if (Hoch) BelegungsMaskeFreigeben();
    for (int32_t k = 1; k <= 4; ++k) {
        TStadtSymbol& s = ArbeitsEinstellungen.StadtSymbole[k];
        StadtSymbolBilder[k].reset();
        s.Bitmap = 0;
        s.Geladen = false;
    }
}

void BelegungsMaskeAnlegen(const TPixelGraphic& Bild) {
    BelegungsMaske = QImage(Bild.Width(), Bild.Height(), QImage::Format_Mono);
    if (BelegungsMaske.isNull() && Bild.Width() > 0 && Bild.Height() > 0)
        throw ESpeicherMangel("Nicht genug Speicher für die Belegung der Stadtnamen");
    BelegungsMaske.setColorCount(2);
    BelegungsMaske.setColor(0, qRgb(0, 0, 0));
    BelegungsMaske.setColor(1, qRgb(255, 255, 255));
    MaskenCanvas.SetBild(&BelegungsMaske);
    FillRectRGB(MaskenCanvas, 0, 0, Bild.Width() + 1, Bild.Height() + 1, Schwarz);
}

void BelegungsMaskeFreigeben() {
    MaskenCanvas.SetBild(nullptr);
    BelegungsMaske = QImage();
}

int64_t BelegteZaehlen(int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
    if (BelegungsMaske.isNull()) return 0;
    const int32_t xa = std::max(x1, 0), xb = std::min(x2, BelegungsMaske.width() - 1);
    const int32_t ya = std::max(y1, 0), yb = std::min(y2, BelegungsMaske.height() - 1);
    int64_t n = 0;
    for (int32_t y = ya; y <= yb; ++y) {
        const uchar* zeile = BelegungsMaske.constScanLine(y);
        for (int32_t x = xa; x <= xb; ++x)
            if (zeile[x >> 3] & (0x80 >> (x & 7))) ++n;
    }
    return n;
}

void BelegungEintragen(const TRect& r) {
    if (BelegungsMaske.isNull()) return;
    FillRectRGB(MaskenCanvas, r.Left, r.Top, SubChecked(r.Right, r.Left) + 1, SubChecked(r.Bottom, r.Top) + 1,
                Weiss);
}

int32_t TextLinks(int32_t x, int32_t w, uint8_t Ausrichtung) {
    switch (Ausrichtung) {
    case 1:
        return SubChecked(x, w);
    case 2:
        return RoundInt(x - 0.5 * w);
    default:
        return x;
    }
}

bool BeschriftungPruefen(const std::string& Name, int32_t x, int32_t y, TPixelGraphic& Bild,
                         uint8_t Ausrichtung, bool Glatt, const TFont& Schrift, int64_t& Belegt) {
    TCanvas& cv = Bild.Canvas();
    cv.Font = Schrift;
    int32_t w, h;
    TextMass(cv, Name, Glatt, w, h);
    const int64_t links = TextLinks(x, w, Ausrichtung);
    const bool innen = links >= 0 && links + w <= Bild.Width() && y >= 0 && int64_t(y) + h <= Bild.Height();
    Belegt = BelegteZaehlen(int32_t(links), AddChecked(int32_t(links), w), y, AddChecked(y, h));
    return innen;
}

int32_t BeschriftungPlatzieren(TSymbolPlatz& Platz, const std::string& Name, TPixelGraphic& Bild, bool Glatt,
                               const TFont& Schrift, TQualitaet Qualitaet, uint8_t& Ausrichtung,
                               int64_t& Belegt) {
    const int32_t L = Platz.Left, T = Platz.Top, R = Platz.Right, B = Platz.Bottom;
    TCanvas& cv = Bild.Canvas();
    cv.Font = Schrift;
    int32_t w, h;
    TextMass(cv, Name, Glatt, w, h);
    if (Qualitaet != quHoch) {
        Platz.TextX = R + 1;
        Platz.TextY = RoundInt((double(T) + B) * 0.5 - 0.5 * h);
        Ausrichtung = 0;
        Belegt = 0;
        return 18;
    }
    Platz.TextX = R;
    Platz.TextY = B;
    Ausrichtung = 0;
    int32_t best = -1;
    int64_t bestBelegt = 1000000;
    const int32_t mitteY = RoundInt((double(T) + B) * 0.5 - 0.45 * h);
    const int32_t mitteX = RoundInt((double(L) + R) * 0.5);
    struct TKandidat {
        int32_t x, y;
        uint8_t a;
        int32_t code;
    };
    const TKandidat kandidaten[8] = {
        {R + 1, B - 1, 0, 17},  {R + 1, mitteY, 0, 18}, {R + 1, T - h + 2, 0, 16}, {mitteX, B, 2, 15},
        {mitteX, T - h, 2, 14}, {L - 1, B - 1, 1, 12},  {L - 1, mitteY, 1, 13},    {L - 1, T - h + 2, 1, 11},
    };
    for (const TKandidat& c : kandidaten) {
        int64_t belegt;
        const bool innen = BeschriftungPruefen(Name, c.x, c.y, Bild, c.a, Glatt, Schrift, belegt);
        const int32_t r = innen ? c.code : -1;
        if ((belegt < bestBelegt && r != -1) || (belegt <= bestBelegt && r > best)) {
            Platz.TextX = c.x;
            Platz.TextY = c.y;
            Ausrichtung = c.a;
            best = r;
            bestBelegt = belegt;
        }
    }
    Belegt = bestBelegt;
    return best;
}

TRect BeschriftungZeichnen(const std::string& Name, TPixelGraphic& Bild, int32_t x, int32_t y, bool Glatt,
                           const TFont& Schrift, uint8_t Ausrichtung, TQualitaet Qualitaet) {
    TCanvas& cv = Bild.Canvas();
    cv.Font = Schrift;
    cv.Brush.Style = bsClear;
    int32_t w, h;
    TextMass(cv, Name, Glatt, w, h);
    const int32_t links = TextLinks(x, w, Ausrichtung);
    const TRect r{links, y, AddChecked(links, w), AddChecked(y, h)};
    const bool draussen = r.Left < 0 || r.Right > Bild.Width() || r.Top < 0 || r.Bottom > Bild.Height();
    if (!(Qualitaet == quHoch && draussen)) {
        if (Glatt)
            SmoothTextOut(cv, r.Left, r.Top, Name, 0);
        else
            cv.TextOut(r.Left, r.Top, Name);
    }
    return r;
}

void StaedteZeichnen(const TEbenenKontext& k) {
    TKartenEinstellungen& e = ArbeitsEinstellungen;
    const std::string Text = "(Towns)";
    FortschrittMelden(k.Thread, Text, 0);

    // Whether a town is drawn: its class has a visible symbol and its symbol box meets the map.
    auto sichtbar = [&](TStadtEintrag& s, int32_t klasse) {
        if (klasse >= 5 || !e.StadtSymbole[klasse].Sichtbar) return false;
        s.Bereich = StadtBereich(s, StadtSymbolGroesse(e.StadtSymbole[klasse]));
        return ImBild(s.Bereich);
    };

    int64_t n = 0;
    for (int32_t t = StadtDaten.Erster; t <= StadtDaten.Letzter; ++t) {
        TStadtEintrag& s = StadtDaten[t];
        if (s.Nummer == -1) continue;
        for (TSymbolPlatz& p : StadtPlaetze[t])
            p.Gezeichnet = false;
        if (sichtbar(s, EinwohnerKlasse(s.Einwohner))) ++n;
    }

    const bool hoch = e.Qualitaet == quHoch;
    StadtSymboleLaden(k.Bild, hoch);
    struct TFreigabe {
        TPixelGraphic& Bild;
        bool Hoch;
        ~TFreigabe() { StadtSymboleFreigeben(Bild, Hoch); }
    } freigabe{k.Bild, hoch};

    const TFont gross = LabelSchrift(e.StadtSchriftGross);
    const TFont klein = LabelSchrift(e.StadtSchriftKlein);
    const bool glatt = e.StadtTextGlatt && e.Qualitaet == quHoch;
    const bool namen = e.StadtTextSichtbar && !Vorschau;
    const TKartenRahmen karte = KartenRahmen(k);

    for (int32_t p = 1; p <= 3; ++p) {
        int64_t i = 0;
        for (int32_t t = StadtDaten.Erster; t <= StadtDaten.Letzter; ++t) {
            TStadtEintrag& s = StadtDaten[t];
            if (s.Nummer == -1) continue;
            const int32_t klasse = EinwohnerKlasse(s.Einwohner);
            if (!sichtbar(s, klasse)) continue;
            const std::string name = e.StadtTextHauptstadt ? s.Name.Text() : ProperCase(s.Name.Text());
            FortschrittMelden(k.Thread, Text,
                              ((n > 0 ? double(i) / double(n) : 0.0) * 1 / 3 + (p - 1) * 1.0 / 3) * 100);
            TSymbolPlaetze& plaetze = StadtPlaetze[t];
            if (p == 1) {
                const TStadtSymbol& sym = e.StadtSymbole[klasse];
                if (sym.Geladen && StadtSymbolBilder[klasse])
                    SymbolZeichnen(*StadtSymbolBilder[klasse], k.Bild, s.Laenge, s.Breite, karte.Rahmen,
                                   karte.MitteLon, karte.MitteLat, karte.SpanneLon, karte.SpanneLat,
                                   karte.Projektion, karte.ZentrumLat, karte.ZentrumLon, true, 0, s.Bereich,
                                   plaetze, Vorschau, Rot);
                if (hoch)
                    for (const TSymbolPlatz& pl : plaetze)
                        if (pl.Gezeichnet) BelegungEintragen(TRect{pl.Left, pl.Top, pl.Right, pl.Bottom});
            }
            if (namen && p > 1) {
                const TFont& schrift = klasse <= 2 ? gross : klein;
                for (TSymbolPlatz& pl : plaetze) {
                    if (!pl.Gezeichnet) continue;
                    uint8_t ausrichtung;
                    int64_t belegt;
                    const int32_t code = BeschriftungPlatzieren(pl, name, k.Bild, glatt, schrift, e.Qualitaet,
                                                                ausrichtung, belegt);
                    if (p == 3 || (code == 18 && belegt == 0)) {
                        const TRect r = BeschriftungZeichnen(name, k.Bild, pl.TextX, pl.TextY, glatt, schrift,
                                                             ausrichtung, e.Qualitaet);
                        if (hoch) BelegungEintragen(r);
                        pl.Gezeichnet = false;
                    }
                }
            }
            ++i;
            if (k.Thread.Terminated()) return;
        }
    }
}
