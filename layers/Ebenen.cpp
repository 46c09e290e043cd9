#include "layers/Ebenen.h"

#include "compute/Berechnung.h"
#include "compute/Puffer.h"
#include "geodata/Datendateien.h"
#include "layers/GradNetz.h"
#include "layers/Grenzen.h"
#include "layers/ImportSymbole.h"
#include "layers/Staedte.h"
#include "model/Ausschnitt.h"
#include "platform/Arith.h"
#include "platform/PixelGraphic.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

TEbenenKontext EbenenKontextBilden(TBerechnungThread& Thread, TPixelGraphic& Bild) {
    const TGeoRechteck& A = ArbeitsEinstellungen.Ausschnitt;
    TEbenenKontext k{Thread, Bild, 0, 0, 0, 0, 0, 0};
    ExtentCentre(k.MitteLon, k.MitteLat, A);
    k.SpanneLon = A.LonMax - A.LonMin;
    k.SpanneLat = A.LatMax - A.LatMin;
    k.SpannenSumme = k.SpanneLon + k.SpanneLat;
    k.PixelSumme = int32_t(int64_t(Bild.Width()) + Bild.Height());
    return k;
}

TKartenRahmen KartenRahmen(const TEbenenKontext& k) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    return TKartenRahmen{e.Ausschnitt, k.MitteLon,   k.MitteLat,   k.SpanneLon,
                         k.SpanneLat,  e.Projektion, e.ZentrumLat, e.ZentrumLon};
}

void EbenenFortschritt(const TEbenenKontext& k, const std::string& Text, int64_t i, int64_t n) {
    FortschrittMelden(k.Thread, Text, n > 0 ? double(i) / double(n) * 100 : 0.0);
}

bool ImBild(const TGeoRechteck& Objektbereich) {
    return ExtentsOverlap(GezeichneterBereich, Objektbereich, ArbeitsEinstellungen.ZentrumLon,
                          ArbeitsEinstellungen.ZentrumLat);
}

double KartenPixelProGradX() {
    return PixelsPerDegreeX(ArbeitsEinstellungen);
}

double KartenPixelProGradY() {
    return PixelsPerDegreeY(ArbeitsEinstellungen);
}

double GanzeGrad(double x) {
    if (!std::isfinite(x) || std::fabs(x) > 1e15) return x;
    return double(Round(x));
}

void EbenenTreiber(TBerechnungThread& Thread, TPixelGraphic& Bild) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    const TEbenenKontext k = EbenenKontextBilden(Thread, Bild);
    if (e.FlussSichtbar || e.SeenSichtbar) GezeichnetZuruecksetzen();
    if (e.FlussSichtbar) GrosseFluesseZeichnen(k);
    if (e.FlussSichtbar) KleineFluesseZeichnen(k);
    if (e.SeenSichtbar) SeenZeichnen(k);
    if (e.GrenzenSichtbar) GrenzenZeichnen(k);
    if (e.GradNetzSichtbar) GradNetzZeichnen(k);
    bool staedte = e.StadtTextSichtbar;
    for (const TStadtSymbol& s : e.StadtSymbole)
        staedte = staedte || s.Sichtbar;
    if (staedte) StaedteZeichnen(k);
    if (e.ImportSichtbar && !Vorschau) ImportSymboleZeichnen(k);
}

void EbenenEinrichten() {
    EbenenZeichnenTreiber = &EbenenTreiber;
}

void GezeichnetZuruecksetzen() {
    for (TSeeEintrag& s : SeeDaten)
        s.Gezeichnet = false;
    for (TFlussEintrag& f : FlussDaten)
        f.Gezeichnet = false;
}

namespace {

// The records of a table by their numbers, each number's records in table order: the series name
// their members by number, and a number may stand in several records.
template <typename T, int Von, int Bis>
std::vector<std::pair<int32_t, int32_t>> NummernIndex(const TFeld<T, Von, Bis>& tabelle) {
    std::vector<std::pair<int32_t, int32_t>> index;
    for (int32_t i = Von; i <= Bis; ++i)
        if (tabelle[i].Nummer != -1) index.emplace_back(tabelle[i].Nummer, i);
    std::sort(index.begin(), index.end());
    return index;
}

template <typename F>
void MitNummer(const std::vector<std::pair<int32_t, int32_t>>& index, int64_t nummer, F f) {
    if (nummer < INT32_MIN || nummer > INT32_MAX) return;
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(int32_t(nummer), INT32_MIN));
    for (; it != index.end() && it->first == nummer; ++it)
        f(it->second);
}

// What every lake and river drawing of the layers starts from; the lakes and the rivers differ in
// their smoothing and colour. Both test islands at the lakes' density.
TGewaesserArgumente GewaesserArgumente(const TEbenenKontext& k, bool Glatt, const TFarbanteile& Farbe) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    TGewaesserArgumente a{};
    a.Karte = KartenRahmen(k);
    a.Glatt = Glatt;
    a.Vorschau = Vorschau;
    a.Dichte = e.SeenDichte;
    a.Farbe = Farbe;
    a.Pruefen = true;
    a.Verschiebung = 0;
    a.Qualitaet = e.Qualitaet;
    a.NummerZeigen = true;
    return a;
}

// The river width of the map, for the rivers and for the lakes of a river series.
void FlussBreiteSetzen(TGewaesserArgumente& a, const TEbenenKontext& k) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    a.Breitenklasse = e.FlussBreite;
    a.Zunahme = e.FlussZunahme;
    a.SpannenSumme = k.SpannenSumme;
    a.PixelSumme = k.PixelSumme;
}

TGewaesserArgumente FlussArgumente(const TEbenenKontext& k, const TFlussEintrag& f) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    TGewaesserArgumente a = GewaesserArgumente(k, e.FlussGlatt, e.FlussFarbe);
    FlussBreiteSetzen(a, k);
    a.Flaeche = f.Flaeche;
    a.Objektbereich = f.Bereich;
    a.EigenLaenge = f.Laenge;
    return a;
}

TGewaesserArgumente SeeArgumente(const TEbenenKontext& k, const TSeeEintrag& l) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    TGewaesserArgumente a = GewaesserArgumente(k, e.SeenGlatt, e.SeenFarbe);
    a.HatInseln = l.HatInseln;
    a.Eltern = l.Eltern;
    a.Objektbereich = l.Bereich;
    return a;
}

bool SerieQualifiziert(const TSerieEintrag& s) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    return s.Mitglieder[1] != -1 &&
           FlussGroesseTest(GezeichneterBereich, Vorschau, e.FlussDichte, s.EigenLaenge + s.StartLaenge,
                            s.GroessenSerie) &&
           ImBild(s.Bereich);
}

bool SeeQualifiziert(const TSeeEintrag& s) {
    return s.Nummer != -1 && s.Eltern == 0 &&
           SeeGroesseTest(GezeichneterBereich, Vorschau, ArbeitsEinstellungen.SeenDichte, s.Groesse) &&
           ImBild(s.Bereich);
}

bool FlussQualifiziert(const TFlussEintrag& f) {
    return f.Nummer != -1 &&
           FlussGroesseTest(GezeichneterBereich, Vorschau, ArbeitsEinstellungen.FlussDichte, f.Laenge, 0) &&
           ImBild(f.Bereich);
}

bool GrenzeQualifiziert(const TGrenzEintrag& g) {
    return g.Nummer != -1 && ImBild(g.Bereich);
}

// The common shape of an object layer: count the records that qualify, then draw them in table order
// with the progress before each and the cancel test after each.
template <typename T, int Von, int Bis, typename Q, typename Z>
void ObjekteZeichnen(const TEbenenKontext& k, const std::string& Text, TFeld<T, Von, Bis>& tabelle,
                     Q qualifiziert, Z zeichnen) {
    FortschrittMelden(k.Thread, Text, 0);
    int64_t n = 0;
    for (const T& r : tabelle)
        if (qualifiziert(r)) ++n;
    int64_t i = 0;
    for (T& r : tabelle) {
        if (!qualifiziert(r)) continue;
        EbenenFortschritt(k, Text, i, n);
        zeichnen(r);
        ++i;
        if (k.Thread.Terminated()) return;
    }
}

} // namespace

void GrosseFluesseZeichnen(const TEbenenKontext& k) {
    const std::string Text = "(Large rivers)";
    FortschrittMelden(k.Thread, Text, 0);
    int64_t n = 0;
    for (const TSerieEintrag& s : SerieDaten)
        if (SerieQualifiziert(s))
            for (int32_t m : s.Mitglieder)
                if (m != 0) ++n;
    if (n == 0) return;
    const auto fluesse = NummernIndex(FlussDaten);
    const auto seen = NummernIndex(SeeDaten);
    int64_t i = 0;
    for (const TSerieEintrag& s : SerieDaten) {
        if (!SerieQualifiziert(s)) continue;
        double laenge = s.StartLaenge;
        for (int32_t m : s.Mitglieder) {
            if (m == 0) continue;
            EbenenFortschritt(k, Text, i, n);
            if (m > 0) {
                MitNummer(fluesse, m, [&](int32_t r) {
                    TFlussEintrag& f = FlussDaten[r];
                    TGewaesserArgumente a = FlussArgumente(k, f);
                    a.Festfarbe = true;
                    a.Halbiert = f.Halbiert;
                    a.StartLaenge = laenge;
                    FlussZeichnen(f.Nummer, k.Bild, GezeichneterBereich, a);
                    laenge = laenge + f.Laenge;
                    f.Gezeichnet = true;
                });
            } else {
                MitNummer(seen, -int64_t(m), [&](int32_t r) {
                    TSeeEintrag& l = SeeDaten[r];
                    TGewaesserArgumente a = SeeArgumente(k, l);
                    FlussBreiteSetzen(a, k);
                    a.Festfarbe = true;
                    a.StartLaenge = laenge;
                    a.EigenLaenge = l.Inselgroesse;
                    SeeZeichnen(l.Nummer, k.Bild, GezeichneterBereich, a);
                    l.Gezeichnet = true;
                });
            }
            ++i;
            if (k.Thread.Terminated()) return;
        }
    }
}

void KleineFluesseZeichnen(const TEbenenKontext& k) {
    ObjekteZeichnen(k, "(Small rivers)", FlussDaten, FlussQualifiziert, [&](TFlussEintrag& f) {
        if (f.Gezeichnet) return;
        TGewaesserArgumente a = FlussArgumente(k, f);
        a.Festfarbe = false;
        a.Halbiert = false;
        a.StartLaenge = 0;
        FlussZeichnen(f.Nummer, k.Bild, GezeichneterBereich, a);
    });
}

void SeenZeichnen(const TEbenenKontext& k) {
    ObjekteZeichnen(k, "(Lakes)", SeeDaten, SeeQualifiziert, [&](TSeeEintrag& l) {
        if (l.Gezeichnet) return;
        TGewaesserArgumente a = SeeArgumente(k, l);
        a.Festfarbe = false;
        a.Breitenklasse = 2;
        a.Zunahme = false;
        SeeZeichnen(l.Nummer, k.Bild, GezeichneterBereich, a);
    });
}

void GrenzenZeichnen(const TEbenenKontext& k) {
    const std::string Text = "(Borders)";
    if (Vorschau) {
        FortschrittMelden(k.Thread, Text, 0);
        return;
    }
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    ObjekteZeichnen(k, Text, GrenzDaten, GrenzeQualifiziert, [&](TGrenzEintrag& g) {
        TGrenzArgumente a{};
        a.Karte = KartenRahmen(k);
        a.Glatt = e.GrenzenGlatt;
        a.Farbe = e.GrenzenFarbe;
        a.Vorschau = Vorschau;
        a.Pruefen = true;
        a.Verschiebung = 0;
        a.Objektbereich = g.Bereich;
        a.Qualitaet = e.Qualitaet;
        a.Linienbreite = e.GrenzenBreite;
        GrenzeZeichnen(g.Nummer, GrenzDateiPfad(g.Nummer), k.Bild, a);
    });
}
