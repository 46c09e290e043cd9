#include "tools/Ausschnitte.h"

#include "dialogs/KartentypVorgaben.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/Kartenmitte.h"
#include "model/Projektion.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Datei.h"
#include "platform/Fehler.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr TAusschnittKategorie W = akWelt, K = akKontinent, L = akLand, P = akPol, M = akMeer;
constexpr TProjektionsArt PC = paPlateCarree, WI = paWinkel, TI = paTimes, KE = paKegel,
                          AF = paAzimutalFlaechentreu, AO = paAzimutalOrthographisch;

TAusschnittVorlage Box(TAusschnittKategorie k, const char* name, TProjektionsArt art, double west, double ost,
                       double sued, double nord) {
    return {k, name, art, rfBox, west, ost, sued, nord, 0, 0, 0};
}

TAusschnittVorlage Kappe(TAusschnittKategorie k, const char* name, TProjektionsArt art, double lon,
                         double lat, double radius) {
    return {k, name, art, rfKappe, 0, 0, 0, 0, lon, lat, radius};
}

// The program's own new maps: the picture fits an area of this size.
constexpr int32_t BildBreite = 1000, BildHoehe = 750;

// Points per edge of a box and around a cap.
constexpr int RandPunkte = 720;

// How far the frame may pass a projection's limit by rounding (an orthographic hemisphere is exactly
// 180 degrees wide); such a frame is trimmed to the limit.
constexpr double Rundung = 1e-6;

struct TGeoPunktN {
    double Lon; // east
    double Lat; // north
};

struct TRahmen {
    double XMin = std::numeric_limits<double>::infinity(), XMax = -std::numeric_limits<double>::infinity();
    double YMin = std::numeric_limits<double>::infinity(), YMax = -std::numeric_limits<double>::infinity();
    void Dazu(double x, double y) {
        XMin = std::min(XMin, x);
        XMax = std::max(XMax, x);
        YMin = std::min(YMin, y);
        YMax = std::max(YMax, y);
    }
    double MitteY() const { return YMin + (YMax - YMin) * 0.5; }
};

// A longitude relative to the map centre, within -180..180 (both ends kept).
double LonRelativ(double lon, double zentrum) {
    double x = lon - zentrum;
    while (x > 180.0)
        x -= 360.0;
    while (x < -180.0)
        x += 360.0;
    return x;
}

// The region's outline in geographic degrees.
std::vector<TGeoPunktN> Umriss(const TAusschnittVorlage& v) {
    std::vector<TGeoPunktN> u;
    if (v.Form == rfBox) {
        for (int i = 0; i <= RandPunkte; ++i) {
            double t = double(i) / RandPunkte;
            double lon = v.West + (v.Ost - v.West) * t, lat = v.Sued + (v.Nord - v.Sued) * t;
            u.push_back({lon, v.Nord});
            u.push_back({lon, v.Sued});
            u.push_back({v.West, lat});
            u.push_back({v.Ost, lat});
        }
    } else {
        // The points Radius away from the centre in every direction: the centre's unit vector turned
        // toward east and north (at a pole any pair of directions at right angles serves).
        const double l0 = DegToRad(v.MitteLon), p0 = DegToRad(v.MitteLat), r = DegToRad(v.Radius);
        const double c[3] = {std::cos(p0) * std::cos(l0), std::cos(p0) * std::sin(l0), std::sin(p0)};
        const double ost[3] = {-std::sin(l0), std::cos(l0), 0.0};
        const double nord[3] = {-std::sin(p0) * std::cos(l0), -std::sin(p0) * std::sin(l0), std::cos(p0)};
        for (int i = 0; i < 4 * RandPunkte; ++i) {
            const double th = DegToRad(360.0 * i / (4 * RandPunkte));
            double q[3];
            for (int k = 0; k < 3; ++k)
                q[k] = c[k] * std::cos(r) + (nord[k] * std::cos(th) + ost[k] * std::sin(th)) * std::sin(r);
            u.push_back({RadToDeg(std::atan2(q[1], q[0])), RadToDeg(std::asin(std::clamp(q[2], -1.0, 1.0)))});
        }
    }
    return u;
}

double MitteLon(const TAusschnittVorlage& v) {
    return v.Form == rfBox ? v.West + (v.Ost - v.West) * 0.5 : v.MitteLon;
}

// Latitude on the program's southward axis.
double MitteBreite(const TAusschnittVorlage& v) {
    return v.Form == rfBox ? -(v.Sued + (v.Nord - v.Sued) * 0.5) : -v.MitteLat;
}

// The box around the projected outline, with the frame values A..D given and the map centre.
TRahmen Rahmen(const std::vector<TGeoPunktN>& umriss, TProjektionsArt art, double zLon, double E, double A,
               double B, double C, double D) {
    TRahmen r;
    for (const TGeoPunktN& p : umriss) {
        double x = LonRelativ(p.Lon, zLon), y = -p.Lat - E;
        ProjectPoint(x, y, art, A, B, C, D, E);
        r.Dazu(x, y);
    }
    return r;
}

// The frame for a projection centred on (A, B): the box about (A, B) that holds the projected
// outline, and the middle latitude of the outline's own box. The spans enter the projection (the
// azimuthal scale follows the larger span, the cone the latitude span), so they are repeated until
// they hold.
struct TZentrierterRahmen {
    TRahmen Rahmen;
    double UmrissMitteY;
};

TZentrierterRahmen RahmenUm(const std::vector<TGeoPunktN>& umriss, TProjektionsArt art, double zLon, double E,
                            double A, double B, double C, double D) {
    TRahmen r;
    for (int n = 0; n < 200; ++n) {
        r = Rahmen(umriss, art, zLon, E, A, B, C, D);
        double c = 2 * std::max(r.XMax - A, A - r.XMin), d = 2 * std::max(r.YMax - B, B - r.YMin);
        bool fest = std::fabs(c - C) < 1e-10 && std::fabs(d - D) < 1e-10;
        C = c;
        D = d;
        if (fest) break;
    }
    return {TRahmen{A - C * 0.5, A + C * 0.5, B - D * 0.5, B + D * 0.5}, r.MitteY()};
}

// The extent of the region in the frame of the map centre (zLon, E).
TGeoRechteck Ausdehnung(const TAusschnittVorlage& v, const std::vector<TGeoPunktN>& umriss, double zLon,
                        double E) {
    const TProjektionsArt art = v.Projektion;
    TRahmen r;
    if (art == paKegel || art == paAzimutalFlaechentreu || art == paAzimutalOrthographisch) {
        const double A = LonRelativ(MitteLon(v), zLon);
        const double C0 = v.Form == rfBox ? v.Ost - v.West : 2 * v.Radius;
        const double D0 = v.Form == rfBox ? v.Nord - v.Sued : 2 * v.Radius;
        if (v.Form == rfKappe) {
            // A cap about the tangent point is a disk about the extent centre (a pole's tangent point
            // lies a little off the pole, which the frame about it takes in).
            r = RahmenUm(umriss, art, zLon, E, A, -v.MitteLat - E, C0, D0).Rahmen;
        } else {
            // The centre latitude where the frame comes out centred on it: north of it the frame
            // reaches farther south than north, south of it the other way.
            // Found by regula falsi (the Illinois form) between the region's edges.
            auto abweichung = [&](double B) {
                return RahmenUm(umriss, art, zLon, E, A, B, C0, D0).UmrissMitteY - B;
            };
            double lo = -v.Nord - E, hi = -v.Sued - E, flo = abweichung(lo), fhi = abweichung(hi);
            if (!(flo > 0 && fhi < 0))
                throw Exception(std::string("extract ") + v.Name + ": no centred frame");
            double B = lo;
            for (int n = 0, seite = 0; n < 100 && hi - lo > 1e-9; ++n) {
                B = (lo * fhi - hi * flo) / (fhi - flo);
                double f = abweichung(B);
                if (std::fabs(f) < 1e-10) break;
                if (f > 0) {
                    lo = B;
                    flo = f;
                    if (seite == 1) fhi *= 0.5;
                    seite = 1;
                } else {
                    hi = B;
                    fhi = f;
                    if (seite == -1) flo *= 0.5;
                    seite = -1;
                }
            }
            r = RahmenUm(umriss, art, zLon, E, A, B, C0, D0).Rahmen;
        }
    } else {
        // Plate carrée frames the region itself; Winkel and The Times take only the point and the
        // centre latitude.
        r = Rahmen(umriss, art, zLon, E, 0, 0, 0, 0);
    }
    if (art <= paKegel) {
        // Within the poles, as the projection dialog and the re-centring keep these maps.
        r.YMin = std::max(r.YMin, -90.0 - E);
        r.YMax = std::min(r.YMax, 90.0 - E);
    }
    const double grenze = art == paTimes ? 270.0 : art >= paKegel ? 180.0 : 360.0;
    double c = r.XMax - r.XMin;
    if (c > grenze + Rundung)
        throw Exception(std::string("extract ") + v.Name + ": " + std::to_string(c) +
                        " degrees wide, more than its projection shows");
    if (c > grenze) {
        double mitte = r.XMin + c * 0.5;
        r.XMin = mitte - grenze * 0.5;
        r.XMax = mitte + grenze * 0.5;
    }
    if (art == paKegel && !(r.YMax - r.YMin < 180.0))
        throw Exception(std::string("extract ") + v.Name + ": a cone of 180 degrees of latitude");
    return TGeoRechteck{r.XMin, r.XMax, r.YMin, r.YMax};
}

// A new map as the program makes one: the new-map defaults, the presets' default font, the picture
// format of a new map.
//
// The new-map defaults apply map type 2 through the presets, so every extract carries it too.
void NeueKarte() {
    KartentypVorgabenAnmelden();
    AktuelleEinstellungen = TKartenEinstellungen{};
    NeueKarteGrundwerte(true);
    TFont grund;
    SchriftGrundwert(grund);
    for (TSchriftDaten* s :
         {&AktuelleEinstellungen.GradTextSchriftDaten, &AktuelleEinstellungen.StadtSchriftGrossDaten,
          &AktuelleEinstellungen.StadtSchriftKleinDaten})
        SchriftDatenSetzen(grund, *s);
    AktuelleEinstellungen.BildEndung = AktuelleBildEndung;
    AktuelleEinstellungen.BildFormat = BildFormatIndex;
}

bool Gleich(const TGeoRechteck& a, const TGeoRechteck& b) {
    return a.LonMin == b.LonMin && a.LonMax == b.LonMax && a.LatMin == b.LatMin && a.LatMax == b.LatMax;
}

bool Vielfaches(double x, double schritt) {
    return std::isfinite(x) && std::fmod(x, schritt) == 0.0;
}

} // namespace

const std::vector<TAusschnittVorlage>& AusschnittVorlagen() {
    static const std::vector<TAusschnittVorlage> vorlagen = {
        // World maps.
        Box(W, "World (Plate carree)", PC, -180, 180, -90, 90),
        Box(W, "World (Winkel)", WI, -180, 180, -90, 90),
        Box(W, "World (The Times)", TI, -180, 180, -90, 90),
        Box(W, "World, Pacific in the middle (Winkel)", WI, -30, 330, -90, 90),
        Kappe(W, "Globe, Atlantic Ocean", AO, -30, 20, 90),
        Kappe(W, "Globe, Pacific Ocean", AO, -170, 0, 90),
        // Continents.
        Box(K, "Europe", KE, -25, 45, 34, 72),
        Box(K, "Asia", AF, 25, 180, -11, 78),
        Box(K, "Africa", AF, -20, 55, -36, 38),
        Box(K, "North America", AF, -170, -50, 7, 84),
        Box(K, "South America", AF, -83, -33, -57, 13),
        Box(K, "Australia and Oceania", AF, 110, 180, -48, 0),
        Kappe(K, "Antarctica", AF, 0, -90, 30),
        // Countries.
        Box(L, "Germany", KE, 5.5, 15.5, 47, 55.5),
        Box(L, "France", KE, -5.5, 10, 41, 51.5),
        Box(L, "United Kingdom and Ireland", KE, -11, 2.5, 49.5, 61),
        Box(L, "Italy", KE, 6, 19, 36, 47.5),
        Box(L, "Spain and Portugal", KE, -10, 4.5, 35.5, 44),
        Box(L, "Poland", KE, 14, 24.5, 49, 55),
        Box(L, "Scandinavia", KE, 4, 32, 54.5, 71.5),
        Box(L, "Turkey", KE, 25.5, 45, 35.5, 42.5),
        Box(L, "Russia", KE, 26, 190, 41, 82),
        Box(L, "Egypt", AF, 24.5, 37, 21.5, 32),
        Box(L, "South Africa", AF, 16, 33.5, -35, -22),
        Box(L, "United States", KE, -125, -66, 24, 50),
        Box(L, "Canada", KE, -141, -52, 41.5, 83.5),
        Box(L, "Mexico", AF, -118, -86, 14, 33),
        Box(L, "Brazil", AF, -74, -34, -34, 5.5),
        Box(L, "Argentina", AF, -74, -53, -55.5, -21.5),
        Box(L, "China", KE, 73, 135, 18, 54),
        Box(L, "India", AF, 68, 97.5, 6, 36),
        Box(L, "Japan", KE, 128, 146, 30, 46),
        Box(L, "Australia", AF, 112, 154, -44, -10),
        Box(L, "New Zealand", AF, 166, 179, -47.5, -34),
        // Poles.
        Kappe(P, "North Pole", AF, 0, 90, 40),
        Kappe(P, "South Pole", AF, 0, -90, 40),
        Kappe(P, "North Pole (globe)", AO, 0, 90, 90),
        Kappe(P, "South Pole (globe)", AO, 0, -90, 90),
        // Seas.
        Box(M, "Mediterranean Sea", KE, -6, 36.5, 30, 46.5),
        Box(M, "North Sea", KE, -5, 13, 50, 62),
        Box(M, "Baltic Sea", KE, 9, 30.5, 53, 66),
        Box(M, "Black Sea", KE, 27, 42, 40.5, 47.5),
        Box(M, "Caribbean Sea", PC, -89, -59, 8, 24),
        Box(M, "Gulf of Mexico", PC, -98, -80, 18, 31),
        Box(M, "Red Sea", PC, 32, 44, 12, 30.5),
        Box(M, "Persian Gulf", PC, 47, 57, 23, 31),
        Box(M, "South China Sea", PC, 99, 123, -4, 24),
        Box(M, "North Atlantic Ocean", AF, -80, 0, 0, 65),
        Box(M, "Indian Ocean", AF, 20, 120, -50, 25),
        Box(M, "Pacific Ocean", PC, 120, 290, -60, 60),
    };
    return vorlagen;
}

TKartenEinstellungen AusschnittEinstellungen(const TAusschnittVorlage& v) {
    if (v.Form == rfKappe && v.Projektion != paAzimutalFlaechentreu &&
        v.Projektion != paAzimutalOrthographisch)
        throw Exception(std::string("extract ") + v.Name + ": a cap needs an azimuthal projection");
    const std::vector<TGeoPunktN> umriss = Umriss(v);
    NeueKarte();
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.Projektion = v.Projektion;
    // The first guess of the centre: the multiples where the program's re-centring would put the
    // region's middle. When the re-centring of the finished record moves it after all, the extent is
    // computed anew about the centre it chose, until the re-centring keeps the record as it is.
    double zLon = double(Round(MitteLon(v) / 10.0)) * 10.0;
    if (zLon > 180.0) zLon -= 360.0;
    if (zLon < -180.0) zLon += 360.0;
    // Latitude: the azimuthal maps rest with the extent centred on the centre, the others where the
    // relative extent centre lies within 5 degrees of the centre latitude, near half the true one.
    const bool azimutal = v.Projektion == paAzimutalFlaechentreu || v.Projektion == paAzimutalOrthographisch;
    double E = double(Round(MitteBreite(v) / (azimutal ? 5.0 : 10.0))) * 5.0;
    for (int versuch = 0; versuch < 20; ++versuch) {
        e.ZentrumLon = zLon;
        e.ZentrumLat = E;
        e.Ausschnitt = Ausdehnung(v, umriss, zLon, E);
        const TKartenEinstellungen vorher = e;
        KarteZentrieren();
        if (e.ZentrumLon == vorher.ZentrumLon && e.ZentrumLat == vorher.ZentrumLat &&
            Gleich(e.Ausschnitt, vorher.Ausschnitt)) {
            e.Breite = KartenbreiteEinpassen(BildBreite, BildHoehe);
            e.Hoehe = KartenhoeheEinpassen(BildBreite, BildHoehe);
            return e;
        }
        zLon = e.ZentrumLon;
        E = e.ZentrumLat;
    }
    throw Exception(std::string("extract ") + v.Name + ": the re-centring does not settle");
}

std::vector<std::string> AusschnittMaengel(const TKartenEinstellungen& e) {
    std::vector<std::string> m;
    const TGeoRechteck& a = e.Ausschnitt;
    const double C = a.LonMax - a.LonMin, D = a.LatMax - a.LatMin, E = e.ZentrumLat;
    if (e.Projektion > paAzimutalOrthographisch)
        m.push_back("unknown projection " + std::to_string(e.Projektion));
    if (!Vielfaches(e.ZentrumLon, 10.0) || std::fabs(e.ZentrumLon) > 180.0)
        m.push_back("centre longitude " + std::to_string(e.ZentrumLon) + " not a multiple of 10");
    if (!Vielfaches(E, 5.0) || std::fabs(E) > 90.0)
        m.push_back("centre latitude " + std::to_string(E) + " not a multiple of 5");
    if (!(C > 0 && D > 0)) m.push_back("empty extent");
    if (e.Projektion <= paKegel && (E + a.LatMin < -90.0 || E + a.LatMax > 90.0))
        m.push_back("extent beyond the poles");
    if (e.Projektion == paTimes && C > 270.0) m.push_back("wider than 270 degrees for The Times");
    if (e.Projektion >= paKegel && e.Projektion <= paAzimutalOrthographisch && C > 180.0)
        m.push_back("wider than 180 degrees for its projection");
    if (e.Projektion == paKegel && D >= 180.0) m.push_back("a cone of 180 degrees of latitude");
    if (m.empty()) {
        const TKartenEinstellungen gesichert = AktuelleEinstellungen;
        AktuelleEinstellungen = e;
        KarteZentrieren();
        if (AktuelleEinstellungen.ZentrumLon != e.ZentrumLon ||
            AktuelleEinstellungen.ZentrumLat != e.ZentrumLat ||
            !Gleich(AktuelleEinstellungen.Ausschnitt, e.Ausschnitt))
            m.push_back("the re-centring moves the map");
        AktuelleEinstellungen = gesichert;
    }
    return m;
}

int AusschnitteSchreiben(const std::string& data) {
    const std::string predefined = IncludeTrailingPathDelimiter(data) + "Predefined/";
    std::set<std::pair<int, std::string>> geschrieben; // category, file name
    for (const TAusschnittVorlage& v : AusschnittVorlagen()) {
        const std::string ordner = predefined + AusschnittKategorien[v.Kategorie];
        if (!ForceDirectories(ordner)) throw EInOutError("the folder cannot be created", ordner);
        const std::string datei = std::string(v.Name) + ".OBL";
        if (!geschrieben.insert({v.Kategorie, datei}).second)
            throw Exception(std::string("extract ") + v.Name + " twice");
        const std::string pfad = ordner + "/" + datei;
        TKartenEinstellungen e = AusschnittEinstellungen(v);
        std::vector<std::string> m = AusschnittMaengel(e);
        if (!m.empty()) throw Exception(std::string("extract ") + v.Name + ": " + m.front());
        EinstellungsDateiSchreiben(pfad, e);
    }
    // Extracts of an earlier build that the table no longer holds.
    for (int k = 0; k < 5; ++k)
        for (const auto& f : fs::directory_iterator(predefined + AusschnittKategorien[k]))
            if (SameText(f.path().extension().string(), ".OBL") &&
                !geschrieben.count({k, f.path().filename().string()}))
                fs::remove(f.path());
    return int(geschrieben.size());
}
