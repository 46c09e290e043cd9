#include "layers/PunktDateien.h"

#include "compute/RandMaske.h"
#include "geodata/Datendateien.h"
#include "geodata/Kacheln.h"
#include "layers/WasserEbene.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/Projektion.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/PixelGraphic.h"
#include "platform/Zahlen.h"

#include <cmath>
#include <random>

TFeld<TGeoPunkt, 0, PunktPufferGroesse - 1> PunktPuffer;
int32_t PunktAnzahl = 0;
std::atomic<bool> FlussEditModus{false};

namespace {

// Islands may hold islands of their own; a chain deeper than this (only a damaged index, where an
// island names itself or its own island as its lake, makes one) is not followed further.
constexpr int32_t MaxInselTiefe = 32;

std::minstd_rand EditZufall;

std::unique_ptr<TPunktLeser> FlussDatei;

bool Endlich(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace

// ---- Lines and files --------------------------------------------------------------------------

bool PunktZeileLesen(std::string_view Zeile, double& Lon, double& Lat) {
    if (Zeile.empty() || Zeile.size() > MaxPunktZeilenLaenge) return false;
    double lon, lat;
    try {
        ParseLonLat(std::string(Zeile), lon, lat);
    } catch (const EConvertError&) {
        return false;
    }
    if (!Endlich(lon, lat) || std::fabs(lon) > MaxPunktLon || std::fabs(lat) > MaxPunktLat) return false;
    Lon = lon;
    Lat = lat;
    return true;
}

TPunktLeser::TPunktLeser(const std::string& Pfad)
    : datei_(std::make_unique<TDateiStrom>(Pfad, TDateiStrom::fmOpenRead)), puffer_(64 * 1024) {}

std::unique_ptr<TPunktLeser> TPunktLeser::AusText(std::string Text) {
    std::unique_ptr<TPunktLeser> l(new TPunktLeser());
    l->text_ = std::move(Text);
    l->laenge_ = l->text_.size();
    return l;
}

TPunktLeser::~TPunktLeser() = default;

void TPunktLeser::Schliessen() {
    if (datei_) datei_->Close();
    datei_.reset();
    dateiEnde_ = true;
    pos_ = laenge_ = 0;
    text_.clear();
    vorausGueltig_ = true;
    vorausVorhanden_ = false;
}

bool TPunktLeser::ZeichenHolen(char& c) {
    if (pos_ == laenge_) {
        if (!datei_ || dateiEnde_) return false;
        laenge_ = datei_->Read(puffer_.data(), puffer_.size());
        pos_ = 0;
        if (laenge_ == 0) {
            dateiEnde_ = true;
            return false;
        }
    }
    c = datei_ ? puffer_[pos_++] : text_[pos_++];
    return true;
}

bool TPunktLeser::VorausLesen() {
    for (;;) {
        zeile_.clear();
        bool zuLang = false, gelesen = false;
        char c;
        while (ZeichenHolen(c)) {
            if (c == '\n' && crZuletzt_) { // the LF of a CR LF
                crZuletzt_ = false;
                continue;
            }
            crZuletzt_ = false;
            gelesen = true;
            if (c == '\n') break;
            if (c == '\r') {
                crZuletzt_ = true;
                break;
            }
            if (zeile_.size() < MaxPunktZeilenLaenge)
                zeile_ += c;
            else
                zuLang = true;
        }
        if (!gelesen) return false;
        if (!zuLang && PunktZeileLesen(zeile_, vorausLon_, vorausLat_)) return true;
        ++verworfen_;
    }
}

bool TPunktLeser::Lesen(double& Lon, double& Lat) {
    if (Ende()) return false;
    Lon = vorausLon_;
    Lat = vorausLat_;
    vorausGueltig_ = false;
    return true;
}

bool TPunktLeser::Ende() {
    if (!vorausGueltig_) {
        vorausVorhanden_ = VorausLesen();
        vorausGueltig_ = true;
    }
    return !vorausVorhanden_;
}

std::string SeeDateiPfad(int32_t Nummer) {
    return DataPfad + "Vec\\See\\" + ObjektDateiNameTief("See", Nummer) + ".ASC";
}

std::string FlussDateiPfad(int32_t Nummer) {
    return DataPfad + "Vec\\Fluss\\" + ObjektDateiName("Fluss", Nummer) + ".ASC";
}

std::string GrenzDateiPfad(int32_t Nummer) {
    return DataPfad + "Vec\\Grenzen\\" + ObjektDateiName("Grenze", Nummer) + ".ASC";
}

// ---- Size tests -------------------------------------------------------------------------------

bool SeeGroesseTest(const TGeoRechteck& Bezug, bool Vorschau, TDichteStufe Dichte, double Wert) {
    const double S = (Bezug.LonMax - Bezug.LonMin) + (Bezug.LatMax - Bezug.LatMin);
    const double k = Vorschau ? 0.8 : 0.08;
    return DichteFaktor(Dichte) * S * k < Wert;
}

bool FlussGroesseTest(const TGeoRechteck& Bezug, bool Vorschau, TDichteStufe Dichte, double Wert,
                      int32_t Serie) {
    if (Serie != 0 && Serie >= SerieDaten.Erster && Serie <= SerieDaten.Letzter) {
        const TSerieEintrag& s = SerieDaten[Serie];
        return FlussGroesseTest(Bezug, Vorschau, Dichte, s.EigenLaenge + s.StartLaenge, 0);
    }
    double L = (Bezug.LonMax - Bezug.LonMin) + (Bezug.LatMax - Bezug.LatMin);
    if (L > 270) L = 270 + (L - 270) / 3;
    const double k = Vorschau ? 20 : 2;
    return DichteFaktor(Dichte) * L * k < Wert;
}

// ---- Reading one file -------------------------------------------------------------------------

TLeseErgebnis PunktDateiLesen(const std::string& Pfad, const TKartenRahmen& Karte,
                              const TLeseArgumente& Lesen, double Grundverschiebung, int32_t BildBreite,
                              int32_t BildHoehe) {
    TLeseErgebnis e;
    PunktAnzahl = 0;
    if (!FileExists(Pfad)) return e;
    e.Vorhanden = true;
    TPunktLeser datei(Pfad);
    double lon, lat;
    while (datei.Lesen(lon, lat)) {
        double x = lon - Karte.ZentrumLon + Grundverschiebung;
        double y = lat - Karte.ZentrumLat;
        if (Lesen.Pruefen) {
            if (x < -180) {
                e.Wiederholung = 360;
                e.Datumsgrenze = true;
            }
            if (x > 180) {
                e.Wiederholung = -360;
                e.Datumsgrenze = true;
            }
        } else {
            x = x + Lesen.Verschiebung;
        }
        if (!PunktProjizieren(Karte, x, y)) continue;
        GeoToPixel(x, y, BildBreite, BildHoehe, Karte.Rahmen);
        if (!Endlich(x, y)) continue;
        // Points beyond the buffer's capacity are left out; the date-line test still sees them.
        if (PunktAnzahl < PunktPufferGroesse) PunktPuffer[PunktAnzahl++] = TGeoPunkt{x, y};
    }
    datei.Schliessen();
    return e;
}

bool PunktProjizieren(const TKartenRahmen& Karte, double& x, double& y) {
    const double gx = x, gy = y;
    ProjectPoint(x, y, Karte.Projektion, Karte.MitteLon, Karte.MitteLat, Karte.SpanneLon, Karte.SpanneLat,
                 Karte.ZentrumLat);
    if (!Endlich(x, y)) return false;
    if (Karte.Projektion != paAzimutalOrthographisch) return true;
    double u = x, v = y;
    UnprojectPoint(u, v, Karte.Projektion, Karte.MitteLon, Karte.MitteLat, Karte.SpanneLon, Karte.SpanneLat,
                   Karte.ZentrumLat);
    // The far side of the globe projects onto the near side: its inverse is another point. (A
    // comparison with a value that is not finite fails, so such a point is not visible.)
    return std::fabs(u - gx) <= 0.1 && std::fabs(v - gy) <= 0.1;
}

double TimesVerschiebung(TProjektionsArt Projektion, const TGeoRechteck& Objektbereich, double ZentrumLon) {
    if (Projektion != paTimes) return 0;
    const double d = Objektbereich.LonMin + (Objektbereich.LonMax - Objektbereich.LonMin) * 0.5 - ZentrumLon;
    if (-180 < d && d < -150) return 360;
    if (150 < d && d < 180) return -360;
    return 0;
}

TFarbanteile EditFarbe() {
    TFarbanteile f;
    f.R = int32_t(EditZufall() % 255);
    f.G = int32_t(EditZufall() % 255);
    f.B = int32_t(EditZufall() % 255);
    return f;
}

void NummerSchreiben(TPixelGraphic& Bild, int32_t Nummer, const TFarbanteile& c) {
    if (PunktAnzahl <= 0) return;
    TCanvas& cv = Bild.Canvas();
    cv.Font.Color = RGBToColor(c);
    cv.Pen.Color = RGBToColor(c);
    cv.Brush.Style = bsClear;
    cv.TextOut(SatTrunc(PunktPuffer[0].Lon), SatTrunc(PunktPuffer[0].Lat), IntToStr(Nummer));
}

void LinienNummerSchreiben(TPixelGraphic& Bild, int32_t Nummer, const TFarbanteile& c,
                           TProjektionsArt Projektion) {
    if (PunktAnzahl <= 0) return;
    const bool aufDerKarte = (Projektion != paWinkel && Projektion != paAzimutalOrthographisch) ||
                             RandDeckung(SatTrunc(PunktPuffer[0].Lon), SatTrunc(PunktPuffer[0].Lat)) > 0;
    if (aufDerKarte) NummerSchreiben(Bild, Nummer, c);
}

// ---- Lakes and rivers -------------------------------------------------------------------------

namespace {

TFarbanteile ObjektFarbe(const TFarbanteile& Farbe, bool Festfarbe, bool Pruefen) {
    if (FlussEditModus && !Festfarbe && Pruefen) return EditFarbe();
    return Farbe;
}

const TFarbanteile Weiss{255, 255, 255};
const TFarbanteile Schwarz{0, 0, 0};

int32_t InselTiefe = 0;
// The island drawings left to the islands of the object being drawn. An island is reached once from
// its lake, and once more from each repeat of a lake or island across the date line; only a damaged
// index, where several records share the number of their own lake, reaches records again and again
// (each level multiplying the drawings), and that ends with the allowance.
int64_t InselnUebrig = 0;

int64_t InselZeichnungenErlaubt() {
    int64_t inseln = 0;
    for (const TSeeEintrag& s : SeeDaten)
        if (s.Nummer != -1 && s.Eltern != 0) ++inseln;
    return 4 * inseln;
}

// The islands of lake (or river area) `Eltern` whose size and box qualify, drawn into the open layer.
// A river area asks with its number negated, in 64 bits: the index may hold any 32-bit number, and
// the negated INT32_MIN names no record.
template <typename F>
void InselnSuchen(int64_t Eltern, const TGeoRechteck& Bezug, bool Vorschau, TDichteStufe Dichte,
                  double ZentrumLon, double ZentrumLat, F zeichnen) {
    // A record with Eltern 0 is a lake of its own, never an island: an object numbered 0 has none.
    if (Eltern == 0 || Eltern < INT32_MIN || Eltern > INT32_MAX || InselTiefe >= MaxInselTiefe) return;
    if (InselTiefe == 0) InselnUebrig = InselZeichnungenErlaubt();
    ++InselTiefe;
    try {
        for (int32_t j = SeeDaten.Erster; j <= SeeDaten.Letzter && InselnUebrig > 0; ++j) {
            const TSeeEintrag& s = SeeDaten[j];
            if (s.Nummer == -1 || s.Eltern != Eltern) continue;
            if (!SeeGroesseTest(Bezug, Vorschau, Dichte, s.Inselgroesse)) continue;
            if (!ExtentsOverlap(Bezug, s.Bereich, ZentrumLon, ZentrumLat)) continue;
            --InselnUebrig;
            zeichnen(s);
        }
    } catch (...) {
        --InselTiefe;
        throw;
    }
    --InselTiefe;
}

TGewaesserArgumente InselArgumente(const TGewaesserArgumente& a, const TSeeEintrag& s) {
    TGewaesserArgumente i = a;
    i.HatInseln = s.HatInseln;
    i.Eltern = s.Eltern;
    i.StartLaenge = i.EigenLaenge = i.SpannenSumme = 0;
    i.PixelSumme = 0;
    return i;
}

enum class TGewaesser { See, Fluss };

void GewaesserDateiZeichnen(TGewaesser Art, int32_t Nummer, TPixelGraphic& Bild, const TGeoRechteck& Bezug,
                            const TGewaesserArgumente& a, double Grundverschiebung);

// A lake gets a layer of its own; an island is cut out of the layer of its lake or river area, which
// is open, and so are the islands inside it.
void SeeDarstellen(int32_t Nummer, TPixelGraphic& Bild, const TGeoRechteck& Bezug,
                   const TGewaesserArgumente& a, const TFarbanteile& c, double Grundverschiebung) {
    const int32_t n = PunktAnzahl;
    if (a.Eltern == 0)
        SeeFlaecheBeginnen(Bild, n, a.Qualitaet, a.Glatt, a.Breitenklasse, a.Zunahme, a.StartLaenge,
                           a.EigenLaenge, a.SpannenSumme, a.PixelSumme, Nummer, a.Vorschau);
    else
        LochZeichnen(n, a.Qualitaet, a.Breitenklasse, a.Zunahme, a.StartLaenge, a.EigenLaenge, a.SpannenSumme,
                     a.PixelSumme);
    if (a.HatInseln)
        InselnSuchen(Nummer, Bezug, a.Vorschau, a.Dichte, a.Karte.ZentrumLon, a.Karte.ZentrumLat,
                     [&](const TSeeEintrag& s) {
                         GewaesserDateiZeichnen(TGewaesser::See, s.Nummer, Bild, Bezug, InselArgumente(a, s),
                                                Grundverschiebung);
                     });
    if (a.Eltern == 0) WasserEbeneAbschliessen(Bild, c, a.Karte.Projektion, a.Qualitaet, false);
    if (FlussEditModus && a.Qualitaet != quHoch) NummerSchreiben(Bild, Nummer, a.Eltern != 0 ? Schwarz : c);
}

// A river line, or a river area with its islands, each island with its own repeats.
void FlussDarstellen(int32_t Nummer, TPixelGraphic& Bild, const TGeoRechteck& Bezug,
                     const TGewaesserArgumente& a, const TFarbanteile& c) {
    const int32_t n = PunktAnzahl;
    const bool nummern = FlussEditModus && a.Qualitaet != quHoch;
    if (!a.Flaeche) {
        if (nummern && a.NummerZeigen) LinienNummerSchreiben(Bild, Nummer, c, a.Karte.Projektion);
        LinienObjektZeichnen(Bild, c, n,
                             {.Projektion = a.Karte.Projektion,
                              .Qualitaet = a.Qualitaet,
                              .Glatt = a.Glatt,
                              .Vorschau = a.Vorschau,
                              .Breitenklasse = a.Breitenklasse,
                              .Zunahme = a.Zunahme,
                              .StartLaenge = a.StartLaenge,
                              .EigenLaenge = a.EigenLaenge,
                              .SpannenSumme = a.SpannenSumme,
                              .Halbiert = a.Halbiert,
                              .BreitenBasis = a.PixelSumme,
                              .MeerTest = true});
        return;
    }
    if (nummern) NummerSchreiben(Bild, Nummer, c);
    FlussFlaecheBeginnen(Bild, n, a.Qualitaet, a.Glatt, a.Breitenklasse, a.Zunahme, a.StartLaenge,
                         a.EigenLaenge, a.SpannenSumme, a.PixelSumme, Nummer, a.Vorschau);
    InselnSuchen(-int64_t(Nummer), Bezug, a.Vorschau, dsSehrHoch, a.Karte.ZentrumLon, a.Karte.ZentrumLat,
                 [&](const TSeeEintrag& s) {
                     TGewaesserArgumente i = InselArgumente(a, s);
                     i.Festfarbe = false;
                     i.Objektbereich = s.Bereich;
                     SeeZeichnen(s.Nummer, Bild, Bezug, i);
                 });
    WasserEbeneAbschliessen(Bild, c, a.Karte.Projektion, a.Qualitaet, true);
}

void GewaesserDateiZeichnen(TGewaesser Art, int32_t Nummer, TPixelGraphic& Bild, const TGeoRechteck& Bezug,
                            const TGewaesserArgumente& a, double Grundverschiebung) {
    const bool see = Art == TGewaesser::See;
    TFarbanteile c = ObjektFarbe(a.Farbe, a.Festfarbe, a.Pruefen);
    if (see && a.Eltern != 0) c = Weiss;
    const TLeseErgebnis e = PunktDateiLesen(see ? SeeDateiPfad(Nummer) : FlussDateiPfad(Nummer), a.Karte,
                                            TLeseArgumente{a.Pruefen, a.Verschiebung}, Grundverschiebung,
                                            Bild.Width(), Bild.Height());
    if (!e.Vorhanden) return;
    if (see)
        SeeDarstellen(Nummer, Bild, Bezug, a, c, Grundverschiebung);
    else
        FlussDarstellen(Nummer, Bild, Bezug, a, c);
    if (a.Pruefen && e.Datumsgrenze)
        GewaesserDateiZeichnen(Art, Nummer, Bild, Bezug, WiederholungsArgumente(a, e, c), Grundverschiebung);
}

void GewaesserZeichnen(TGewaesser Art, int32_t Nummer, TPixelGraphic& Bild, const TGeoRechteck& Bezug,
                       const TGewaesserArgumente& a) {
    GewaesserDateiZeichnen(Art, Nummer, Bild, Bezug, a, 0);
    const double V = TimesVerschiebung(a.Karte.Projektion, a.Objektbereich, a.Karte.ZentrumLon);
    if (V != 0) GewaesserDateiZeichnen(Art, Nummer, Bild, Bezug, a, V);
}

} // namespace

void SeeZeichnen(int32_t Nummer, TPixelGraphic& Bild, const TGeoRechteck& Bezug,
                 const TGewaesserArgumente& a) {
    GewaesserZeichnen(TGewaesser::See, Nummer, Bild, Bezug, a);
}

void FlussZeichnen(int32_t Nummer, TPixelGraphic& Bild, const TGeoRechteck& Bezug,
                   const TGewaesserArgumente& a) {
    GewaesserZeichnen(TGewaesser::Fluss, Nummer, Bild, Bezug, a);
}

// ---- The correction window's river file -------------------------------------------------------

void FlussDateiOeffnen(int32_t Nummer) {
    FlussDatei.reset();
    FlussDatei = std::make_unique<TPunktLeser>(FlussDateiPfad(Nummer));
}

void FlussPunktLesen(double& Lon, double& Lat) {
    if (!FlussDatei || !FlussDatei->Lesen(Lon, Lat))
        throw EConvertError("Keine weiteren Punkte in der Flussdatei");
}

bool FlussDateiEnde() {
    return !FlussDatei || FlussDatei->Ende();
}

void FlussDateiSchliessen() {
    if (FlussDatei) FlussDatei->Schliessen();
    FlussDatei.reset();
}
