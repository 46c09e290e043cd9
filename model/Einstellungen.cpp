#include "model/Einstellungen.h"

#include "platform/Datei.h"

#include <cmath>
#include <cstring>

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

const char* Pruefen(const TKartenEinstellungen& e) {
    const TGeoRechteck& a = e.Ausschnitt;
    if (!Endlich(a.LonMin) || !Endlich(a.LonMax) || !Endlich(a.LatMin) || !Endlich(a.LatMax) ||
        !Endlich(e.ZentrumLon) || !Endlich(e.ZentrumLat) || !Endlich(e.ScrollAnteilX) ||
        !Endlich(e.ScrollAnteilY) || !StufenEndlich(e.LandStufen) || !StufenEndlich(e.WasserStufen))
        return "eine Zahl ist nicht endlich";
    if (!(a.LonMax - a.LonMin > 0) || !(a.LatMax - a.LatMin > 0)) return "der Kartenausschnitt ist leer";
    // Borders near the largest double have a span that is no number of degrees: no picture size and
    // no re-centring can work with it, so such a record is as damaged as one with a NaN.
    if (!Endlich(a.LonMax - a.LonMin) || !Endlich(a.LatMax - a.LatMin))
        return "der Kartenausschnitt ist unendlich weit";
    if (e.Breite < 0 || e.Breite > MaxBildSeite || e.Hoehe < 0 || e.Hoehe > MaxBildSeite)
        return "die Bildgröße liegt außerhalb von 0 bis 50000";
    return nullptr;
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
    if (const char* grund = Pruefen(k)) throw EUngueltigeDatei(grund, dateiName);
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
    EinstellungenDekodieren(puffer, EinstellungsGroesse, ziel, pfad);
}

void EinstellungsDateiSchreiben(const std::string& pfad, const TKartenEinstellungen& e) {
    uint8_t puffer[EinstellungsGroesse];
    EinstellungenKodieren(e, puffer);
    DateiSchreibenSicher(pfad, puffer, EinstellungsGroesse);
}
