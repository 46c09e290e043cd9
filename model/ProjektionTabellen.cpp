#include "model/ProjektionTabellen.h"

#include "model/ProjektionArten.h"

#include <cmath>

TWinkelTabelle WinkelTabelle;
TWGTabelle WGTabelle;

namespace {

// The tables are made once, so they are made to the precision of double and stored as the files
// hold them.
constexpr double TabellenToleranz = 1e-10;
constexpr int32_t TabellenRunden = 10000;

// The central meridian maps onto itself, but the iteration's start and its sign switch at x = 0 make
// it wobble about 0 there by 1e-7; on the meridian the latitude alone is solved.
double MeridianBreite(double Y) {
    double phi = Y / 1.1;
    for (int32_t n = 0; n < TabellenRunden; ++n) {
        double px = 0.0, py = phi;
        WinkelVorwaerts(px, py);
        double r = py - Y;
        phi -= r;
        if (std::fabs(r) < TabellenToleranz) break;
    }
    return phi;
}

double VorwaertsX(double lon, double lat) {
    WinkelVorwaerts(lon, lat);
    return lon;
}

double VorwaertsY(double lon, double lat) {
    WinkelVorwaerts(lon, lat);
    return lat;
}

// The t in [lo, hi] where the monotonic f reaches the value z, by bisection.
template <typename TF>
double Halbieren(TF f, double z, double lo, double hi) {
    bool steigend = f(hi) >= f(lo);
    for (int n = 0; n < 200 && hi - lo > 0.0; ++n) {
        double m = lo + (hi - lo) / 2.0;
        if (m <= lo || m >= hi) break;
        if ((f(m) < z) == steigend)
            lo = m;
        else
            hi = m;
    }
    return lo + (hi - lo) / 2.0;
}

} // namespace

void WinkelTabelleBerechnen(TWinkelTabelle& t) {
    for (int32_t i = 0; i < WinkelTabelleI; ++i)
        for (int32_t j = 0; j < WinkelTabelleJ; ++j) {
            double x = i / 4.0, y = j / 4.0;
            if (i == 0) {
                y = MeridianBreite(y);
            } else {
                WinkelIterationInvers(x, y, TabellenToleranz, TabellenRunden);
            }
            t[i][j].Lon = float(x);
            t[i][j].Lat = float(y);
        }
}

void WGTabelleBerechnen(TWGTabelle& t) {
    // The map's edge: the meridian of 180 degrees from the equator (x = 180) to the pole (x about 90),
    // then the pole line from there to the central meridian at y = 94.5.
    auto randY = [](double phi) { return VorwaertsY(180.0, phi); };
    auto randX = [](double phi) { return VorwaertsX(180.0, phi); };
    auto polX = [](double lam) { return VorwaertsX(lam, 90.0); };
    const double polEnde = polX(180.0);

    for (int32_t i = 0; i <= 900; ++i) {
        double Y = i / 10.0;
        double x = VorwaertsX(180.0, Halbieren(randY, Y, 0.0, 90.0));
        t.Rechts[i] = x;
        t.Rechts[-i] = x;
        t.Links[i] = -x;
        t.Links[-i] = -x;
    }
    for (int32_t i = 0; i <= 1800; ++i) {
        double X = i / 10.0;
        double y = X <= polEnde ? VorwaertsY(Halbieren(polX, X, 0.0, 180.0), 90.0)
                                : VorwaertsY(180.0, Halbieren(randX, X, 0.0, 90.0));
        t.Unten[i] = y;
        t.Unten[-i] = y;
        t.Oben[i] = -y;
        t.Oben[-i] = -y;
    }
}
