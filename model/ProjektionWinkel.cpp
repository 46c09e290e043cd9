// Winkel projection: the mean of an equirectangular projection with latitudes stretched by 1.1 and
// the Aitoff projection (after Oswald Winkel, 1921).
#include "model/Hilfen.h"
#include "model/ProjektionArten.h"
#include "model/ProjektionTabellen.h"

#include <cmath>

void WinkelVorwaerts(double& x, double& y) {
    double a = ArcCosDeg(CosDeg(y) * CosDeg(x / 2.0));
    double b = ArcSinDeg(SinDeg(y) / NonZero(SinDeg(a)));
    double xn = (x + SignD(x) * 2.0 * a * CosDeg(b)) / 2.0;
    double yn = (1.1 * y + a * SinDeg(b)) / 2.0;
    x = xn;
    y = yn;
}

namespace {
// The truncated table index of a non-negative position, limited to 0..letzter; far-away and
// non-finite positions read the last entry.
int32_t Index(double t, int32_t letzter) {
    return t < double(letzter) ? int32_t(t) : letzter;
}
} // namespace

void WinkelTabelleInvers(double& x, double& y) {
    double fx = std::fabs(x) * (1.0 / 180.0) * 720.0;
    double fy = std::fabs(y) * (1.0 / 90.0) * 360.0;
    double tx = std::trunc(fx), ty = std::trunc(fy);
    double u = fx - tx, v = fy - ty; // fractions of the unlimited positions
    int32_t i = Index(tx, WinkelTabelleI - 1), j = Index(ty, WinkelTabelleJ - 1);
    int32_t i1 = Index(tx + 1.0, WinkelTabelleI - 1), j1 = Index(ty + 1.0, WinkelTabelleJ - 1);
    const TWinkelEintrag& t00 = WinkelTabelle[i][j];
    const TWinkelEintrag& t10 = WinkelTabelle[i1][j];
    const TWinkelEintrag& t01 = WinkelTabelle[i][j1];
    const TWinkelEintrag& t11 = WinkelTabelle[i1][j1];
    double lon =
        (1 - u) * (1 - v) * t00.Lon + u * (1 - v) * t10.Lon + (1 - u) * v * t01.Lon + u * v * t11.Lon;
    double lat =
        (1 - u) * (1 - v) * t00.Lat + u * (1 - v) * t10.Lat + (1 - u) * v * t01.Lat + u * v * t11.Lat;
    x = SignD(x) * lon;
    y = SignD(y) * lat;
}

int32_t WinkelIterationInvers(double& x, double& y, double toleranz, int32_t maxRunden) {
    // Start from the inverse of the Aitoff half of the projection.
    double b0 = ArcTanDeg(y / NonZero(x / 2.0));
    double a0 = SafeSqrt(Square(x / 2.0) + Square(y));
    double phiA = SignD(x) * ArcSinDeg(SinDeg(a0) * SinDeg(b0));
    double lamA = SignD(x) * 2.0 * ArcCosDeg(CosDeg(a0) / NonZero(CosDeg(phiA)));
    double lam = (x + lamA) / 2.0;
    double phi = (y / 1.1 + phiA) / 2.0;
    int32_t runden = 0;
    while (runden < maxRunden) {
        ++runden;
        double px = lam, py = phi;
        WinkelVorwaerts(px, py);
        double rx = px - x, ry = py - y;
        lam -= rx;
        phi -= ry;
        if (!std::isfinite(lam) || !std::isfinite(phi)) break;
        if (std::fabs(rx) < toleranz && std::fabs(ry) < toleranz) break;
    }
    x = lam;
    y = phi;
    return runden;
}
