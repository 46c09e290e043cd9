#include "model/Einstellungen.h"

#include "platform/Datei.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

TKartenEinstellungen AktuelleEinstellungen;
TKartenEinstellungen VorherigeEinstellungen;
TKartenEinstellungen RueckgaengigEinstellungen;
TKartenEinstellungen ArbeitsEinstellungen;

namespace {

template <std::size_t N>
void Null(uint8_t (&feld)[N]) {
    std::memset(feld, 0, N);
}
void Null(uint8_t& b) {
    b = 0;
}

void SchriftPolsterLoeschen(TSchriftDaten& s) {
    Null(s.Pad1);
    Null(s.Pad2);
}

// Padding and reference slots carry no meaning in a file; they are written as 0.
void PolsterUndReferenzenLoeschen(TKartenEinstellungen& e) {
    Null(e.Pad1);
    Null(e.Pad2);
    Null(e.Pad3);
    Null(e.Pad4);
    Null(e.Pad5);
    Null(e.Pad6);
    Null(e.Pad7);
    Null(e.Pad8);
    Null(e.Pad9);
    Null(e.Pad10);
    Null(e.Pad11);
    Null(e.Pad12);
    Null(e.Pad13);
    Null(e.Pad14);
    Null(e.Pad15);
    Null(e.Pad16);
    Null(e.Pad17);
    for (auto& s : e.LandStufen)
        Null(s.Pad1);
    for (auto& s : e.WasserStufen)
        Null(s.Pad1);
    SchriftPolsterLoeschen(e.GradTextSchriftDaten);
    SchriftPolsterLoeschen(e.StadtSchriftGrossDaten);
    SchriftPolsterLoeschen(e.StadtSchriftKleinDaten);
    for (auto& s : e.StadtSymbole) {
        Null(s.Pad1);
        s.Bitmap = 0;
    }
    e.GradTextSchrift = 0;
    e.StadtSchriftGross = 0;
    e.StadtSchriftKlein = 0;
}

bool Endlich(double x) {
    return std::isfinite(x);
}

bool StufenEndlich(const THoehenStufen& st) {
    for (const auto& s : st)
        if (!Endlich(s.Von) || !Endlich(s.Bis)) return false;
    return true;
}

// A border or the centre beyond these is no place that a map can show: the samplers wrap a longitude
// and fold a latitude at the poles only a few times, so such a record would fail while it is computed
// (with a message that names neither the file nor the field) instead of when it is read.
constexpr double MaxLaengeBetrag = 1e6;
constexpr double MaxBreiteBetrag = 180;

std::string Pruefen(const TKartenEinstellungen& e) {
    const TGeoRechteck& a = e.Ausschnitt;
    if (!Endlich(a.LonMin) || !Endlich(a.LonMax) || !Endlich(a.LatMin) || !Endlich(a.LatMax) ||
        !Endlich(e.ZentrumLon) || !Endlich(e.ZentrumLat) || !Endlich(e.ScrollAnteilX) ||
        !Endlich(e.ScrollAnteilY) || !StufenEndlich(e.LandStufen) || !StufenEndlich(e.WasserStufen))
        return "eine Zahl ist nicht endlich";
    const struct {
        const char* feld;
        double wert, grenze;
    } grade[] = {
        {"Ausschnitt.LonMin", a.LonMin, MaxLaengeBetrag}, {"Ausschnitt.LonMax", a.LonMax, MaxLaengeBetrag},
        {"Ausschnitt.LatMin", a.LatMin, MaxBreiteBetrag}, {"Ausschnitt.LatMax", a.LatMax, MaxBreiteBetrag},
        {"ZentrumLon", e.ZentrumLon, MaxLaengeBetrag},    {"ZentrumLat", e.ZentrumLat, MaxBreiteBetrag}};
    for (const auto& g : grade)
        if (std::fabs(g.wert) > g.grenze) {
            char text[160];
            std::snprintf(text, sizeof text, "%s = %.10g liegt außerhalb von -%.0f bis %.0f Grad", g.feld,
                          g.wert, g.grenze, g.grenze);
            return text;
        }
    if (!(a.LonMax - a.LonMin > 0) || !(a.LatMax - a.LatMin > 0)) return "der Kartenausschnitt ist leer";
    if (e.Breite < 0 || e.Breite > MaxBildSeite || e.Hoehe < 0 || e.Hoehe > MaxBildSeite)
        return "die Bildgröße liegt außerhalb von 0 bis 50000";
    return {};
}

} // namespace

void EinstellungenKodieren(const TKartenEinstellungen& e, uint8_t (&ziel)[EinstellungsGroesse]) {
    TKartenEinstellungen k = e;
    PolsterUndReferenzenLoeschen(k);
    std::memcpy(ziel, &k, EinstellungsGroesse);
}

void EinstellungenDekodieren(const uint8_t* daten, std::size_t laenge, TKartenEinstellungen& ziel,
                             const std::string& dateiName) {
    if (laenge < EinstellungsGroesse) throw EUngueltigeDatei("zu kurz für eine Karteneinstellung", dateiName);
    TKartenEinstellungen k;
    std::memcpy(&k, daten, EinstellungsGroesse);
    if (const std::string grund = Pruefen(k); !grund.empty()) throw EUngueltigeDatei(grund, dateiName);
    k.GradTextSchriftDaten.Name.Begrenzen();
    k.StadtSchriftGrossDaten.Name.Begrenzen();
    k.StadtSchriftKleinDaten.Name.Begrenzen();
    for (auto& s : k.StadtSymbole) {
        s.Datei.Begrenzen();
        s.Geladen = 0;
    }
    for (auto& d : k.ImportDateien)
        d.Begrenzen();
    k.BildEndung.Begrenzen();
    PolsterUndReferenzenLoeschen(k);
    ziel = k;
}

void EinstellungsDateiLesen(const std::string& pfad, TKartenEinstellungen& ziel) {
    uint8_t puffer[EinstellungsGroesse];
    {
        TDateiStrom f(pfad, TDateiStrom::fmOpenRead);
        f.ReadBuffer(puffer, EinstellungsGroesse);
    }
    EinstellungenDekodieren(puffer, EinstellungsGroesse, ziel, LinuxPfad(pfad).string());
}

void EinstellungsDateiSchreiben(const std::string& pfad, const TKartenEinstellungen& e) {
    uint8_t puffer[EinstellungsGroesse];
    EinstellungenKodieren(e, puffer);
    DateiSchreibenSicher(pfad, puffer, EinstellungsGroesse);
}
