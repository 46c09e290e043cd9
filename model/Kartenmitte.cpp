#include "model/Kartenmitte.h"

#include "model/Ausschnitt.h"
#include "model/Einstellungen.h"
#include "model/Hilfen.h"
#include "platform/Arith.h"
#include "platform/Schrift.h"

#include <cmath>

void (*TypVorgabeSetzenHaken)(int32_t Typ) = nullptr;
void (*KartentypMerkenHaken)(int32_t Typ) = nullptr;

namespace {
// Steps of the latitude loop at most. A sane extent needs fewer than 40; the bound only stops an
// absurd extent read from a file (finite, but far beyond the earth) from hanging the program.
constexpr int32_t BreiteSchritteMax = 100000;

double AndereSeite(double lon) {
    return lon > 180.0 ? lon - 180.0 : lon + 180.0;
}
} // namespace

void KarteZentrieren() {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    TGeoRechteck& a = e.Ausschnitt;

    double c = ExtentCentreLon(a);
    double v = e.ZentrumLon + double(Round(c / 10.0)) * 10.0;
    if (v > 180.0) v = v - 360.0;
    if (v < -180.0) v = v + 360.0;
    double d = v - e.ZentrumLon;
    if (d > 180.0) d = d - 360.0;
    if (d < -180.0) d = d + 360.0;
    a.LonMin -= d;
    a.LonMax -= d;
    e.ZentrumLon = v;

    if (e.Projektion == paAzimutalFlaechentreu || e.Projektion == paAzimutalOrthographisch) {
        c = ExtentCentreLat(a);
        v = e.ZentrumLat + double(Round(c / 5.0)) * 5.0;
        // Beyond a pole the centre moves to the other side of the globe; ZentrumLon may lie above 180
        // until the next re-centring, and every user of it wraps once.
        if (v > 90.0) {
            v = 180.0 - v;
            e.ZentrumLon = AndereSeite(e.ZentrumLon);
        }
        if (v < -90.0) {
            v = -180.0 - v;
            e.ZentrumLon = AndereSeite(e.ZentrumLon);
        }
        d = v - e.ZentrumLat;
        a.LatMin -= d;
        a.LatMax -= d;
        e.ZentrumLat = v;
    } else {
        BreiteZentrieren();
    }
}

void BreiteZentrieren() {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    TGeoRechteck& a = e.Ausschnitt;

    double d = 0.0;
    if (a.LatMin + e.ZentrumLat < -90.0) d = -90.0 - (a.LatMin + e.ZentrumLat);
    if (a.LatMax + e.ZentrumLat > 90.0) d = 90.0 - (a.LatMax + e.ZentrumLat);
    a.LatMin += d;
    a.LatMax += d;

    for (int32_t n = 0; n < BreiteSchritteMax; ++n) {
        double c = ExtentCentreLat(a);
        if (!(std::fabs(c - e.ZentrumLat) > 5.0)) break;
        int32_t s = SignD(c - e.ZentrumLat);
        e.ZentrumLat += 5.0 * s;
        a.LatMin -= 5.0 * s;
        a.LatMax -= 5.0 * s;
    }
}

void NeueKarteGrundwerte(bool MitTyp) {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.ZentrumLon = 0.0;
    e.ZentrumLat = 0.0;
    e.ScrollAnteilX = 0.5;
    e.ScrollAnteilY = 0.5;
    e.Projektion = paPlateCarree;
    e.Qualitaet = quNiedrig;
    if (MitTyp) {
        if (TypVorgabeSetzenHaken) TypVorgabeSetzenHaken(2);
        if (KartentypMerkenHaken) KartentypMerkenHaken(2);
    }
}

void SchriftenErzeugen() {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.GradTextSchrift = SchriftNeu();
    e.StadtSchriftGross = SchriftNeu();
    e.StadtSchriftKlein = SchriftNeu();
}

void WeltAusschnittSetzen() {
    AktuelleEinstellungen.Ausschnitt = TGeoRechteck{-180.0, 180.0, -90.0, 90.0};
    VorherigeEinstellungen = AktuelleEinstellungen;
    RueckgaengigEinstellungen = AktuelleEinstellungen;
}
