#include "tools/Linien.h"

#include "platform/Datei.h"
#include "platform/Fehler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {
constexpr double Rad = 3.14159265358979323846 / 180.0;
}

double LinienLaenge(const TLinie& l) {
    double s = 0;
    for (std::size_t i = 1; i < l.size(); ++i) {
        double p1 = l[i - 1].Lat * Rad, p2 = l[i].Lat * Rad;
        double dp = p2 - p1, dl = (l[i].Lon - l[i - 1].Lon) * Rad;
        double a = std::sin(dp / 2) * std::sin(dp / 2) +
                   std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
        s += 2 * std::asin(std::min(1.0, std::sqrt(a))) / Rad;
    }
    return s;
}

double RingFlaeche(const TLinie& r) {
    if (r.size() < 3) return 0;
    double s = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const TPunkt& a = r[i];
        const TPunkt& b = r[(i + 1) % r.size()];
        double xa = a.Lon * std::cos(a.Lat * Rad) * KmJeGrad, ya = a.Lat * KmJeGrad;
        double xb = b.Lon * std::cos(b.Lat * Rad) * KmJeGrad, yb = b.Lat * KmJeGrad;
        s += xa * yb - xb * ya;
    }
    return std::fabs(s) * 0.5;
}

TLinie Durchgehend(TLinie l) {
    for (std::size_t i = 1; i < l.size(); ++i) {
        while (l[i].Lon - l[i - 1].Lon > 180)
            l[i].Lon -= 360;
        while (l[i].Lon - l[i - 1].Lon < -180)
            l[i].Lon += 360;
    }
    if (!l.empty()) {
        double shift = 0;
        while (l[0].Lon + shift > 180)
            shift -= 360;
        while (l[0].Lon + shift < -180)
            shift += 360;
        if (shift != 0)
            for (TPunkt& p : l)
                p.Lon += shift;
    }
    return l;
}

TGeoRechteck Bereich(const TLinie& l) {
    double lonMin = 1e9, lonMax = -1e9, latMin = 1e9, latMax = -1e9;
    for (const TPunkt& p : l) {
        lonMin = std::min(lonMin, p.Lon);
        lonMax = std::max(lonMax, p.Lon);
        latMin = std::min(latMin, -p.Lat);
        latMax = std::max(latMax, -p.Lat);
    }
    TGeoRechteck b;
    b.LonMin = lonMin;
    b.LonMax = lonMax;
    b.LatMin = latMin;
    b.LatMax = latMax;
    return b;
}

bool PunktInRing(const TPunkt& p, const TLinie& ring) {
    bool innen = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const TPunkt& a = ring[i];
        const TPunkt& b = ring[j];
        if ((a.Lat > p.Lat) != (b.Lat > p.Lat)) {
            double x = a.Lon + (p.Lat - a.Lat) / (b.Lat - a.Lat) * (b.Lon - a.Lon);
            if (p.Lon < x) innen = !innen;
        }
    }
    return innen;
}

void PunktDateiSchreiben(const std::string& pfad, const TLinie& l) {
    std::string text;
    text.reserve(l.size() * 24);
    char zeile[64];
    for (const TPunkt& p : l) {
        double lat = -p.Lat;
        if (lat == 0) lat = 0; // no "-0"
        std::snprintf(zeile, sizeof zeile, "%.5f;%.5f\n", p.Lon, lat);
        text += zeile;
    }
    // The point files are written into folders the builder has just emptied, so a plain write does;
    // a failure still raises.
    std::filesystem::path linux = LinuxPfad(pfad);
    std::filesystem::create_directories(linux.parent_path());
    std::ofstream f(linux, std::ios::binary | std::ios::trunc);
    f.write(text.data(), std::streamsize(text.size()));
    f.close();
    if (!f) throw EInOutError("Datei kann nicht geschrieben werden", linux.string());
}

TLinie PunktDateiLesen(const std::string& pfad) {
    std::ifstream f(LinuxPfad(pfad));
    if (!f) throw EInOutError("Datei nicht gefunden", pfad);
    TLinie l;
    std::string zeile;
    while (std::getline(f, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        std::size_t semi = zeile.find(';');
        if (semi == std::string::npos) throw EUngueltigeDatei("Zeile ohne ';': " + zeile, pfad);
        char* e1 = nullptr;
        char* e2 = nullptr;
        double lon = std::strtod(zeile.c_str(), &e1);
        double lat = std::strtod(zeile.c_str() + semi + 1, &e2);
        if (e1 != zeile.c_str() + semi || *e2 != '\0' || !std::isfinite(lon) || !std::isfinite(lat))
            throw EUngueltigeDatei("Zeile ist kein Punkt: " + zeile, pfad);
        l.push_back({lon, -lat});
    }
    return l;
}

std::vector<TLinie> LinienVerketten(std::vector<TLinie> linien) {
    using TSchluessel = std::pair<long long, long long>;
    auto schluessel = [](const TPunkt& p) {
        return TSchluessel{std::llround(p.Lon * 1e5), std::llround(p.Lat * 1e5)};
    };
    std::erase_if(linien, [](const TLinie& l) { return l.size() < 2; });
    std::map<TSchluessel, std::vector<int>> enden;
    for (int i = 0; i < int(linien.size()); ++i) {
        enden[schluessel(linien[i].front())].push_back(i);
        enden[schluessel(linien[i].back())].push_back(i);
    }
    std::vector<bool> weg(linien.size(), false);
    std::vector<TLinie> aus;
    // The other line that ends at the point, when exactly two ends meet there.
    auto partner = [&](const TPunkt& p, int ich) {
        auto it = enden.find(schluessel(p));
        if (it == enden.end() || it->second.size() != 2) return -1;
        int a = it->second[0], b = it->second[1];
        int anderer = a == ich ? b : a;
        return (anderer == ich || weg[std::size_t(anderer)]) ? -1 : anderer;
    };
    for (int i = 0; i < int(linien.size()); ++i) {
        if (weg[std::size_t(i)]) continue;
        weg[std::size_t(i)] = true;
        TLinie l = linien[std::size_t(i)];
        // Forward from the end, then backward from the start.
        for (int richtung = 0; richtung < 2; ++richtung) {
            int letzte = i;
            while (true) {
                int j = partner(l.back(), letzte);
                if (j < 0) break;
                weg[std::size_t(j)] = true;
                TLinie s = linien[std::size_t(j)];
                if (schluessel(s.front()) != schluessel(l.back())) std::reverse(s.begin(), s.end());
                l.insert(l.end(), s.begin() + 1, s.end());
                letzte = j;
            }
            std::reverse(l.begin(), l.end());
        }
        aus.push_back(std::move(l));
    }
    return aus;
}
