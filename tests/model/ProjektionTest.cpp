#include "model/Projektion.h"
#include "ProjektionTabellenHilfe.h"
#include "model/Hilfen.h"
#include "model/ProjektionArten.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

namespace {

const double R = RadToDeg(1.0);

struct TRahmen {
    double A, B, C, D, E;
};

void Vor(double& x, double& y, TProjektionsArt art, const TRahmen& r) {
    ProjectPoint(x, y, art, r.A, r.B, r.C, r.D, r.E);
}
void Rueck(double& x, double& y, TProjektionsArt art, const TRahmen& r) {
    UnprojectPoint(x, y, art, r.A, r.B, r.C, r.D, r.E);
}

// Restores this thread's tolerance after a test that tightens it.
struct TToleranz {
    double alt = InverseTolerance;
    explicit TToleranz(double t) { InverseTolerance = t; }
    ~TToleranz() { InverseTolerance = alt; }
};

TEST(Projektion, WorkedForwardValues) {
    struct Fall {
        TProjektionsArt art;
        TRahmen r;
        double x, y, px, py, tol;
    };
    const TRahmen welt{0, 0, 360, 180, 0};
    const Fall faelle[] = {
        {paWinkel, welt, 0, 0, 0, 0, 1e-12},
        {paWinkel, welt, 180, 0, 180, 0, 1e-12},
        {paWinkel, welt, 0, 90, 0, 94.5, 1e-9},
        {paWinkel, welt, 0, -90, 0, -94.5, 1e-9},
        {paTimes, welt, 180, 0, 135, 0, 1e-12},
        {paTimes, welt, 0, 90, 0, 1.75 * R, 1e-12},
        {paTimes, welt, 0, 0, 0, 0, 1e-12},
        // The extent centre is a fixed point of the cone and the azimuthal kinds.
        {paKegel, {10, -5, 60, 40, -40}, 10, -5, 10, -5, 1e-9},
        {paKegel, {-30, 5, 50, 30, 30}, -30, 5, -30, 5, 1e-9},
        // arccos near 1 is good to about 1e-6 degrees
        {paAzimutalFlaechentreu, {20, -10, 90, 60, -30}, 20, -10, 20, -10, 1e-5},
        {paAzimutalOrthographisch, {20, -10, 90, 60, -30}, 20, -10, 20, -10, 1e-5},
        // Plate carree and unknown kinds leave the point alone.
        {paPlateCarree, welt, 123.4, -56.7, 123.4, -56.7, 0},
        {TProjektionsArt(9), welt, 123.4, -56.7, 123.4, -56.7, 0},
    };
    for (const Fall& f : faelle) {
        double x = f.x, y = f.y;
        Vor(x, y, f.art, f.r);
        EXPECT_NEAR(x, f.px, f.tol) << int(f.art) << " " << f.x << "," << f.y;
        EXPECT_NEAR(y, f.py, f.tol) << int(f.art) << " " << f.x << "," << f.y;
        double u = f.px, v = f.py;
        Rueck(u, v, f.art, f.r);
        if (f.art != paWinkel && f.art != paTimes) {
            EXPECT_NEAR(u, f.x, f.tol + 1e-9) << int(f.art);
            EXPECT_NEAR(v, f.y, f.tol + 1e-9) << int(f.art);
        }
    }
}

TEST(Projektion, TimesInverseWrapsBeyondTheDateLine) {
    const TRahmen welt{0, 0, 360, 180, 0};
    struct Fall {
        double x, lon, shift;
    };
    // At the equator the projected x is 3/4 of the longitude.
    const Fall faelle[] = {{150, -160, -360}, {-150, 160, 360}, {90, 120, 0}, {135, 180, 0}};
    for (const Fall& f : faelle) {
        InverseWrapShift = 12345;
        double x = f.x, y = 0;
        Rueck(x, y, paTimes, welt);
        EXPECT_NEAR(x, f.lon, 1e-9) << f.x;
        EXPECT_EQ(InverseWrapShift, f.shift) << f.x;
    }
}

TEST(Projektion, RoundTripsInsideTheOutline) {
    TToleranz genau(1e-11);
    struct Fall {
        TProjektionsArt art;
        TRahmen r;
        double maxWinkel; // largest angular distance from the tangent point (azimuthal kinds)
    };
    const Fall faelle[] = {
        {paWinkel, {0, 0, 360, 180, 0}, 0},
        {paWinkel, {0.5, 3, 200, 100, 10}, 0},
        {paTimes, {0, 0, 360, 180, 0}, 0},
        {paTimes, {10, 5, 300, 150, -20}, 0},
        {paKegel, {10, -5, 60, 40, -40}, 0},
        {paKegel, {-30, 5, 50, 30, 30}, 0},
        {paKegel, {0, 0, 80, 40, 0}, 0}, // touching at the equator
        {paAzimutalFlaechentreu, {20, -10, 90, 60, -30}, 170},
        {paAzimutalFlaechentreu, {0, 0, 180, 180, -90}, 170}, // centred on the North Pole
        {paAzimutalFlaechentreu, {0, 0, 60, 60, 45}, 170},
        {paAzimutalOrthographisch, {20, -10, 90, 60, -30}, 88},
        {paAzimutalOrthographisch, {0, 0, 180, 180, 90}, 88}, // centred on the South Pole
    };
    for (const Fall& f : faelle) {
        double schlechtest = 0;
        int n = 0;
        for (double dl = -175; dl <= 175; dl += 6.1)
            for (double bt = -88; bt <= 88; bt += 3.7) {
                double lon = dl, lat = bt - f.r.E; // absolute latitude bt
                switch (f.art) {
                case paTimes:
                    if (std::fabs(bt) > 80) continue;
                    break;
                case paKegel:
                    lon = f.r.A + dl / 2;
                    if (std::fabs(bt - (f.r.B + f.r.E)) > 40) continue;
                    break;
                case paAzimutalFlaechentreu:
                case paAzimutalOrthographisch: {
                    lon = f.r.A + dl;
                    double bs = f.r.B + f.r.E;
                    double c =
                        ArcCosDeg(SinDeg(bs) * SinDeg(bt) + CosDeg(bs) * CosDeg(bt) * CosDeg(lon - f.r.A));
                    if (c > f.maxWinkel || std::fabs(bt) > 87) continue;
                    break;
                }
                default:
                    break;
                }
                double x = lon, y = lat;
                Vor(x, y, f.art, f.r);
                Rueck(x, y, f.art, f.r);
                ++n;
                double fehler = std::fmax(std::fabs(x - lon), std::fabs(y - lat));
                schlechtest = std::fmax(schlechtest, fehler);
            }
        EXPECT_GT(n, 100) << int(f.art);
        EXPECT_LT(schlechtest, 1e-7) << "kind " << int(f.art) << " E " << f.r.E;
    }
}

TEST(Projektion, ConeTouchingTheEquatorKeepsItsPointsApart) {
    // An extent symmetric about the equator: the cone is almost a cylinder, scaled by cos(D/4).
    const TRahmen r{0, 0, 80, 40, 0};
    const double s = CosDeg(10.0);
    struct Fall {
        double x, y, px, py;
    };
    const Fall faelle[] = {
        {0, 10, 0, 10 * s}, {0, -10, 0, -10 * s}, {30, 0, 30 * s, 0}, {-30, 15, -30 * s, 15 * s}};
    for (const Fall& f : faelle) {
        double x = f.x, y = f.y;
        Vor(x, y, paKegel, r);
        EXPECT_NEAR(x, f.px, 1e-4) << f.x << "," << f.y;
        EXPECT_NEAR(y, f.py, 1e-4) << f.x << "," << f.y;
    }
}

TEST(Projektion, PoleCentredAzimuthalMapsAreFinite) {
    // B + E exactly -90: the tangent point moves 0.0001 degrees off the pole.
    for (TProjektionsArt art : {paAzimutalFlaechentreu, paAzimutalOrthographisch}) {
        const TRahmen r{0, 0, 120, 120, -90};
        for (double lon : {-120.0, 0.0, 45.0, 180.0}) {
            double x = lon, y = 30; // 60 degrees north
            Vor(x, y, art, r);
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
            Rueck(x, y, art, r);
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
            EXPECT_NEAR(y, 30, 1e-7);
        }
        double x = 0, y = 0; // the pole itself
        Rueck(x, y, art, r);
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
        EXPECT_NEAR(y + r.E, -90, 1e-3);
        EXPECT_EQ(LastInverseRadius, 0.0);
    }
}

TEST(Projektion, WinkelIterationConvergesOnTheEarthAndStopsOutside) {
    for (double lon : {-170.0, -60.0, 0.0, 0.3, 100.0, 179.0})
        for (double lat : {-85.0, -30.0, 0.0, 10.0, 60.0, 89.0}) {
            double x = lon, y = lat;
            WinkelVorwaerts(x, y);
            const double px = x, py = y;
            int runden = WinkelIterationInvers(x, y, 0.0001, WinkelIterationMaxRunden);
            EXPECT_LT(runden, 40) << lon << "," << lat;
            WinkelVorwaerts(x, y);
            EXPECT_LT(std::fabs(x - px), 0.0001) << lon << "," << lat;
            EXPECT_LT(std::fabs(y - py), 0.0001) << lon << "," << lat;
        }
    // A tolerance that no round can meet runs to the bound and returns its last, finite estimate.
    double x = 170, y = 80;
    EXPECT_EQ(WinkelIterationInvers(x, y, 0.0, WinkelIterationMaxRunden), WinkelIterationMaxRunden);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    // A value that is not finite ends the iteration at once.
    x = std::numeric_limits<double>::quiet_NaN(), y = 10;
    EXPECT_EQ(WinkelIterationInvers(x, y, 0.0001, WinkelIterationMaxRunden), 1);
    x = std::numeric_limits<double>::infinity(), y = 10;
    EXPECT_EQ(WinkelIterationInvers(x, y, 0.0001, WinkelIterationMaxRunden), 1);
}

TEST(Projektion, WinkelTableHoldsTheInverseOfItsGridPoints) {
    ProjektionsTabellenBereit();
    for (int i = 0; i < WinkelTabelleI; i += 7)
        for (int j = 0; j < WinkelTabelleJ; j += 5) {
            const TWinkelEintrag& e = WinkelTabelle[i][j];
            if (std::fabs(e.Lon) > 180 || std::fabs(e.Lat) > 90) continue; // beyond the earth
            double x = e.Lon, y = e.Lat;
            WinkelVorwaerts(x, y);
            EXPECT_NEAR(x, i / 4.0, 1e-4) << i << "," << j;
            EXPECT_NEAR(y, j / 4.0, 1e-4) << i << "," << j;
        }
    // Beyond the outline the entries leave the earth's range, so a look-up there falls off the map.
    EXPECT_GT(WinkelTabelle[720][200].Lon, 180.0f);
    EXPECT_GT(WinkelTabelle[700][360].Lon, 180.0f);
}

TEST(Projektion, WinkelTableInverseIsSymmetricAndReadsTheLastRowBeyond) {
    ProjektionsTabellenBereit();
    double x = 10, y = 5;
    WinkelTabelleInvers(x, y);
    double u = -10, v = 5;
    WinkelTabelleInvers(u, v);
    EXPECT_EQ(u, -x);
    EXPECT_EQ(v, y);
    double a = 30, b = 90;
    WinkelTabelleInvers(a, b);
    double c = 30, d = 97.3;
    WinkelTabelleInvers(c, d);
    EXPECT_NEAR(c, a, 1e-4);
    EXPECT_NEAR(d, b, 1e-4);
    // Far away and not finite: no read outside the table.
    double p = 1e18, q = -1e18;
    WinkelTabelleInvers(p, q);
    EXPECT_TRUE(std::isfinite(p) && std::isfinite(q));
    double n = std::numeric_limits<double>::quiet_NaN(), m = 10;
    WinkelTabelleInvers(n, m);
    EXPECT_TRUE(std::isnan(n) || std::isnan(m));
}

TEST(Projektion, WinkelTableAgreesWithTheIteration) {
    ProjektionsTabellenBereit();
    TToleranz genau(1e-10);
    auto aufErde = [](int i, int j) {
        if (i >= WinkelTabelleI || j >= WinkelTabelleJ) return false;
        const TWinkelEintrag& e = WinkelTabelle[i][j];
        return std::fabs(e.Lon) <= 180 && std::fabs(e.Lat) <= 90;
    };
    double schlechtest = 0;
    int n = 0;
    for (double lon = -179.9; lon <= 179.9; lon += 1.37)
        for (double lat = -89.9; lat <= 89.9; lat += 0.93) {
            double x = lon, y = lat;
            WinkelVorwaerts(x, y);
            int i = int(std::fabs(x) * 4), j = int(std::fabs(y) * 4);
            // Only cells wholly on the earth: across the outline the table mixes in values beyond it.
            if (!aufErde(i, j) || !aufErde(i + 1, j) || !aufErde(i, j + 1) || !aufErde(i + 1, j + 1))
                continue;
            double tx = x, ty = y;
            UseWinkelTable = true;
            UnprojectPoint(tx, ty, paWinkel, 0, 0, 360, 180, 0);
            UseWinkelTable = false;
            double ix = x, iy = y;
            UnprojectPoint(ix, iy, paWinkel, 0, 0, 360, 180, 0);
            EXPECT_NEAR(ix, lon, 1e-6);
            EXPECT_NEAR(iy, lat, 1e-6);
            schlechtest = std::fmax(schlechtest, std::fmax(std::fabs(tx - ix), std::fabs(ty - iy)));
            ++n;
        }
    EXPECT_GT(n, 30000);
    // The table holds quarter degrees; bilinear look-up is good to a few thousandths of a degree.
    EXPECT_LT(schlechtest, 0.005);
}

TEST(Projektion, UnprojectLonLatUseTheRecord) {
    TKartenEinstellungen e{};
    e.Ausschnitt = {-180, 180, -90, 90};
    e.Projektion = paTimes;
    e.ZentrumLat = 0;
    EXPECT_NEAR(UnprojectLon(e, 90, 0), 120, 1e-9);
    EXPECT_NEAR(UnprojectLat(e, 0, 1.75 * R), 90, 1e-9);
    e.Projektion = paPlateCarree;
    EXPECT_EQ(UnprojectLon(e, 12.5, 7), 12.5);
    EXPECT_EQ(UnprojectLat(e, 12.5, 7), 7);
}

// The computation thread inverts pixels (table look-ups, a coarse tolerance, The Times and azimuthal
// inverses) while the main thread inverts single points: neither sees the other's per-call values.
TEST(Projektion, InversesOnTwoThreadsDoNotInterfere) {
    ProjektionsTabellenBereit();
    const TRahmen welt{0, 0, 360, 180, 0};
    const TRahmen az{20, -10, 90, 60, -30};
    struct Punkt {
        double x, y, lon, lat;
    };
    std::vector<Punkt> punkte;
    for (double x = -170; x <= 170; x += 17.3)
        for (double y = -80; y <= 80; y += 11.9) {
            double u = x, v = y;
            Rueck(u, v, paWinkel, welt);
            punkte.push_back({x, y, u, v});
        }
    double azX = 35, azY = 5, azLon = azX, azLat = azY;
    Rueck(azLon, azLat, paAzimutalFlaechentreu, az);
    const double azRadius = LastInverseRadius;

    std::atomic<bool> halt{false};
    std::atomic<long> runden{0};
    std::thread rechnung([&] {
        while (!halt.load()) {
            // A pixel by the table, then iterated with a coarse tolerance that stays in force.
            UseWinkelTable = true;
            double x = 100, y = 40;
            UnprojectPoint(x, y, paWinkel, 0, 0, 360, 180, 0);
            UseWinkelTable = false;
            InverseTolerance = 5.0;
            x = 100, y = 40;
            UnprojectPoint(x, y, paWinkel, 0, 0, 360, 180, 0);
            x = 150, y = 0;
            UnprojectPoint(x, y, paTimes, 0, 0, 360, 180, 0); // wrap shift -360
            x = 80, y = 70;
            UnprojectPoint(x, y, paAzimutalOrthographisch, 0, 0, 40, 40, 0);
            runden.fetch_add(1);
        }
    });
    while (runden.load() == 0)
        std::this_thread::yield();
    int abweichungen = 0;
    for (int durchgang = 0; durchgang < 50; ++durchgang) {
        for (const Punkt& p : punkte) {
            double u = p.x, v = p.y;
            Rueck(u, v, paWinkel, welt);
            if (u != p.lon || v != p.lat) ++abweichungen;
        }
        double x = 90, y = 0;
        Rueck(x, y, paTimes, welt);
        if (InverseWrapShift != 0.0) ++abweichungen;
        double a = azX, b = azY;
        Rueck(a, b, paAzimutalFlaechentreu, az);
        if (LastInverseRadius != azRadius || a != azLon || b != azLat) ++abweichungen;
    }
    halt.store(true);
    rechnung.join();
    EXPECT_GT(runden.load(), 0);
    EXPECT_EQ(abweichungen, 0);
    EXPECT_EQ(InverseTolerance, InverseToleranceStart);
    EXPECT_FALSE(UseWinkelTable);
}

} // namespace
