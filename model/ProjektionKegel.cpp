// Equidistant conic projection with one standard parallel (Snyder, Map Projections - A Working
// Manual, 1987, ch. 16), the cone touching the earth at the extent's centre latitude and scaled along
// the central meridian by the chord of a quarter of the latitude span.
#include "model/Hilfen.h"
#include "model/ProjektionArten.h"

#include <cmath>

namespace {
const double R = RadToDeg(1.0);

// An extent symmetric about the equator touches the cone at latitude 0, where the cone turns into a
// cylinder: its apex distance grows without bound and, at 1e-100, every point would fall onto one
// line. Keeping the tangent at 1e-6 keeps the apex about 5.7e7 degrees away, still a cylinder to the
// eye and in double precision well apart from the points.
constexpr double KegelTanMin = 1e-6;

struct TKegel {
    double Bs;   // absolute centre latitude B'
    double h;    // R (1 - cos(|D|/4))
    double rho0; // apex distance of the centre latitude
    double K;
};

TKegel Kegel(double B, double D, double E) {
    TKegel k;
    k.Bs = B + E;
    k.h = R * (1.0 - CosDeg(std::fabs(D) / 4.0));
    double t = TanDeg(std::fabs(k.Bs));
    if (std::fabs(t) < KegelTanMin) t = t < 0.0 ? -KegelTanMin : KegelTanMin;
    k.rho0 = SafeSqrt(Square(R / t) + Square(k.h));
    k.K = t * (R - k.h) + k.rho0;
    return k;
}
} // namespace

void KegelVorwaerts(double& x, double& y, double A, double B, double D, double E) {
    TKegel k = Kegel(B, D, E);
    double Y = y + E;
    double rho = k.rho0 - SignD(k.Bs) * DegToRad(Y - k.Bs) * (R - k.h);
    double t = ((x - A) * (R - k.h) / NonZero(CosDeg(std::fabs(k.Bs)))) / k.K;
    x = A + rho * SinDeg(t);
    y = SignD(k.Bs) * (k.rho0 - rho * CosDeg(t)) + k.Bs - E;
}

void KegelInvers(double& x, double& y, double A, double B, double D, double E) {
    TKegel k = Kegel(B, D, E);
    double Y = y + E;
    double dy = NonZero(k.rho0 - SignD(k.Bs) * (Y - k.Bs));
    double dx = x - A;
    double t = ArcTanDeg(dx / dy);
    double rho = SafeSqrt(Square(dy) + Square(dx));
    x = CosDeg(std::fabs(k.Bs)) * (k.K / (R - k.h)) * t + A;
    y = SignD(k.Bs) * RadToDeg((k.rho0 - rho) / (R - k.h)) + k.Bs - E;
    if (x < -180.0) x = x + 360.0;
    if (x > 180.0) x = x - 360.0;
}
