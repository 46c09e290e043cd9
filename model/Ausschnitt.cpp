#include "model/Ausschnitt.h"

#include "model/Hilfen.h"
#include "model/Projektion.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Zahlen.h"

#include <cmath>

void GeoToPixel(double& x, double& y, int32_t W, int32_t H, const TGeoRechteck& X) {
    x = W * ((x - X.LonMin) / (X.LonMax - X.LonMin));
    y = H * ((y - X.LatMin) / (X.LatMax - X.LatMin));
}

void ExtentCentre(double& cx, double& cy, const TGeoRechteck& a) {
    cx = ExtentCentreLon(a);
    cy = ExtentCentreLat(a);
}

double ExtentCentreLon(const TGeoRechteck& a) {
    return a.LonMin + (a.LonMax - a.LonMin) * 0.5;
}

double ExtentCentreLat(const TGeoRechteck& a) {
    return a.LatMin + (a.LatMax - a.LatMin) * 0.5;
}

namespace {
double LaengeUmbrechen(double v) {
    if (v < -180.0) v += 360.0;
    if (v > 180.0) v -= 360.0;
    return v;
}
// At the poles a box is shifted by 180 degrees (not reflected).
double BreiteUmbrechen(double v) {
    if (v < -90.0) v += 180.0;
    if (v > 90.0) v -= 180.0;
    return v;
}
} // namespace

bool ExtentsOverlap(TGeoRechteck P, const TGeoRechteck& Q, double dLon, double dLat) {
    P.LonMin = LaengeUmbrechen(P.LonMin + dLon);
    P.LonMax = LaengeUmbrechen(P.LonMax + dLon);
    P.LatMin = BreiteUmbrechen(P.LatMin + dLat);
    P.LatMax = BreiteUmbrechen(P.LatMax + dLat);
    const bool lonUm = P.LonMax <= P.LonMin; // equal ends count as wrapped
    const bool latUm = P.LatMax <= P.LatMin;
    if (!lonUm && !latUm) return DRectsOverlap(P, Q);
    TGeoRechteck t[4];
    int n = 0;
    if (lonUm && latUm) {
        t[0] = P, t[0].LonMin = -180.0, t[0].LatMin = -90.0;
        t[1] = P, t[1].LonMin = -180.0, t[1].LatMax = 90.0;
        t[2] = P, t[2].LonMax = 180.0, t[2].LatMin = -90.0;
        t[3] = P, t[3].LonMax = 180.0, t[3].LatMax = 90.0;
        n = 4;
    } else if (latUm) {
        t[0] = P, t[0].LatMin = -90.0;
        t[1] = P, t[1].LatMax = 90.0;
        n = 2;
    } else {
        t[0] = P, t[0].LonMin = -180.0;
        t[1] = P, t[1].LonMax = 180.0;
        n = 2;
    }
    for (int i = 0; i < n; ++i)
        if (DRectsOverlap(t[i], Q)) return true;
    return false;
}

void ClampExtent(TGeoRechteck& a) {
    if (a.LonMin < -180.0) a.LonMin = -180.0;
    if (a.LonMax > 180.0) a.LonMax = 180.0;
    if (a.LatMin < -90.0) a.LatMin = -90.0;
    if (a.LatMax > 90.0) a.LatMax = 90.0;
}

void ExtentToPixelRect(const TGeoRechteck& S, const TGeoRechteck& X, int32_t W, int32_t H,
                       TPixelRechteck& r) {
    const double sx = X.LonMax - X.LonMin, sy = X.LatMax - X.LatMin;
    r.XMin = SatRound(W * (S.LonMin - X.LonMin) / sx);
    r.XMax = SatRound(W * (S.LonMax - X.LonMin) / sx - 1.0);
    r.YMin = SatRound(H * (S.LatMin - X.LatMin) / sy);
    r.YMax = SatRound(H * (S.LatMax - X.LatMin) / sy - 1.0);
}

bool PointInMap(const TKartenEinstellungen& e, double lon, double lat) {
    switch (e.Projektion) {
    case paAzimutalFlaechentreu:
        return true;
    case paAzimutalOrthographisch: {
        const TGeoRechteck& a = e.Ausschnitt;
        double r = ((a.LonMax - a.LonMin) + (a.LatMax - a.LatMin)) / 4.0;
        return LastInverseRadius <= r / NonZero(SinDeg(r));
    }
    default:
        return -180.0 <= lon && lon <= 180.0 && -90.0 <= lat && lat <= 90.0;
    }
}

double PixelsPerDegreeX(const TKartenEinstellungen& e) {
    return e.Breite / (e.Ausschnitt.LonMax - e.Ausschnitt.LonMin);
}

double PixelsPerDegreeY(const TKartenEinstellungen& e) {
    return e.Hoehe / (e.Ausschnitt.LatMax - e.Ausschnitt.LatMin);
}

double PixelToLon(int32_t spalte, int32_t W) {
    const TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    return spalte / (W - 1.0) * (a.LonMax - a.LonMin) + a.LonMin;
}

double PixelToLat(int32_t zeile, int32_t H) {
    const TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    return zeile / (H - 1.0) * (a.LatMax - a.LatMin) + a.LatMin;
}

double LonSpanFraction() {
    const TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    return (a.LonMax - a.LonMin) * (1.0 / 360.0);
}

double LatSpanFraction() {
    const TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    return (a.LatMax - a.LatMin) * (1.0 / 180.0);
}

double GlobalCellWidth() {
    return 2.0 / 15.0;
}

double GlobalCellHeight() {
    return 2.0 / 15.0;
}

double PixelSizeDeg(const TKartenEinstellungen& e, int32_t W, int32_t H) {
    const TGeoRechteck& a = e.Ausschnitt;
    return 1.2 * std::sqrt(((a.LonMax - a.LonMin) / W) * (a.LatMax - a.LatMin) / H);
}

double PixelsPerGridCell(const TKartenEinstellungen& e) {
    const TGeoRechteck& a = e.Ausschnitt;
    double sx = e.Breite / ((a.LonMax - a.LonMin) * 2700.0 / 360.0);
    double sy = e.Hoehe / ((a.LatMax - a.LatMin) * 1350.0 / 180.0);
    // Cut to hundredths (in floating point: a huge scale stays huge instead of failing).
    sx = std::trunc(sx * 100.0) * 0.01;
    sy = std::trunc(sy * 100.0) * 0.01;
    return MaxD(sx, sy);
}

double DistanceDeg(double lon1, double lat1, double lon2, double lat2) {
    return std::sqrt(Square((lon1 - lon2) * CosDeg((std::fabs(lat1) + std::fabs(lat2)) / 2.0)) +
                     Square(lat1 - lat2));
}

// The tile edges are whole multiples of 10 and 5 degrees; written as such they are exact, where
// ((c - 1) * 2/36 - 1) * 180 in double precision misses some by a unit in the last place.
double TileWestLon(int32_t c) {
    return 10.0 * (c - 1.0) - 180.0;
}

double TileEastLon(int32_t c) {
    return 10.0 * c - 180.0;
}

double TileNorthLat(int32_t r) {
    return 5.0 * (r - 1.0) - 90.0;
}

double TileSouthLat(int32_t r) {
    return 5.0 * r - 90.0;
}

void TileExtent(int32_t c, int32_t r, TGeoRechteck& a) {
    a.LonMin = TileWestLon(c);
    a.LonMax = TileEastLon(c);
    a.LatMin = TileNorthLat(r);
    a.LatMax = TileSouthLat(r);
}

namespace {
// GridNeighbours on one axis.
void AchsenNachbarn(int32_t& k0, int32_t& k1, int32_t k, double& f) {
    if (f < 0.0) k = SubChecked(k, 1);
    double u = Frac(f);
    if (u < 0.0) u = u + 1.0;
    if (u > 0.5) {
        k0 = k;
        k1 = AddChecked(k, 1);
        f = u - 0.5;
    } else {
        k0 = SubChecked(k, 1);
        k1 = k;
        f = u + 0.5;
    }
}
} // namespace

void GridNeighbours(int32_t& i0, int32_t& i1, int32_t& j0, int32_t& j1, int32_t ix, int32_t jy, double& fx,
                    double& fy) {
    AchsenNachbarn(i0, i1, ix, fx);
    AchsenNachbarn(j0, j1, jy, fy);
}

namespace {

bool Ziffer(char c) {
    return c >= '0' && c <= '9';
}

bool Leer(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Drops leading characters up to the first that starts a number: a digit, a minus sign, or a decimal
// point followed by a digit (".5" is a half).
std::string_view ZahlAnfang(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && !Ziffer(s[i]) && s[i] != '-' &&
           !(s[i] == '.' && i + 1 < s.size() && Ziffer(s[i + 1])))
        ++i;
    return s.substr(i);
}

// The number of a part, after the blanks and the carriage return at its end.
double TextZuZahl(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && Leer(s[e - 1]))
        --e;
    return StrToFloat(s.substr(0, e));
}

} // namespace

void ParseLonLat(const std::string& zeile, double& lon, double& lat) {
    std::string_view z(zeile);
    std::size_t trenner = z.find(';');
    std::string_view erster = z.substr(0, trenner);
    std::string_view zweiter = trenner == std::string_view::npos ? std::string_view() : z.substr(trenner + 1);
    double a = TextZuZahl(ZahlAnfang(erster));
    double b = TextZuZahl(ZahlAnfang(zweiter));
    lon = a;
    lat = b;
}

namespace {
bool HoeherAlsKarte(int32_t Wa, int32_t Ha, double& a) {
    const TGeoRechteck& x = AktuelleEinstellungen.Ausschnitt;
    a = (x.LatMax - x.LatMin) / (x.LonMax - x.LonMin);
    return double(Ha) / Wa > a; // the area is relatively taller than the map
}
} // namespace

int32_t KartenbreiteEinpassen(int32_t Wa, int32_t Ha) {
    double a;
    return HoeherAlsKarte(Wa, Ha, a) ? Wa : RoundInt(Ha / a);
}

int32_t KartenhoeheEinpassen(int32_t Wa, int32_t Ha) {
    double a;
    return HoeherAlsKarte(Wa, Ha, a) ? RoundInt(Wa * a) : Ha;
}

int32_t KartenbreiteEinpassen() {
    return KartenbreiteEinpassen(AnsichtBreite(), AnsichtHoehe());
}

int32_t KartenhoeheEinpassen() {
    return KartenhoeheEinpassen(AnsichtBreite(), AnsichtHoehe());
}

int32_t VorschaubreiteEinpassen() {
    return KartenbreiteEinpassen(VorschauBreite(), VorschauHoehe());
}

int32_t VorschauhoeheEinpassen() {
    return KartenhoeheEinpassen(VorschauBreite(), VorschauHoehe());
}
