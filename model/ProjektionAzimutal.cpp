// Azimuthal projections about the extent centre (Snyder, Map Projections - A Working Manual, 1987,
// ch. 20 orthographic, ch. 24 Lambert azimuthal equal-area), scaled so that a point at half the larger
// span from the centre lands half that span from it in the projected frame.
#include "model/Hilfen.h"
#include "model/ProjektionArten.h"

#include <cmath>

namespace {
const double R = RadToDeg(1.0);

struct TAzimut {
    double E;  // centre latitude, moved off a pole
    double k;  // scale of the projected radius
    double Bs; // absolute latitude of the tangent point
};

TAzimut Azimut(int32_t m, double B, double C, double D, double E) {
    // A tangent point exactly on a pole has no direction; move it a little off.
    if (std::fabs(std::fabs(B + E) - 90.0) < 0.0001) E = E - SignD(E) * 0.0001;
    double M = MaxD(C, D);
    TAzimut a;
    a.E = E;
    a.k = 2.0 * m * R * SinDeg(M / (2.0 * m)) / M;
    a.Bs = B + E;
    return a;
}
} // namespace

void AzimutalVorwaerts(double& x, double& y, int32_t m, double A, double B, double C, double D, double E) {
    TAzimut a = Azimut(m, B, C, D, E);
    double Y = y + a.E;
    double c = ArcCosDeg(SinDeg(a.Bs) * SinDeg(Y) + CosDeg(a.Bs) * CosDeg(Y) * CosDeg(x - A));
    double beta = ArcSinDeg(CosDeg(Y) * SinDeg(x - A) / NonZero(SinDeg(c)));
    if ((SinDeg(Y) - SinDeg(a.Bs) * CosDeg(c)) / NonZero(CosDeg(a.Bs) * SinDeg(c)) < 0.0)
        beta = SignD(beta) * (180.0 - std::fabs(beta));
    double rho = m * R * SinDeg(c / m) / a.k;
    x = A + rho * SinDeg(beta);
    y = a.Bs + rho * CosDeg(beta) - a.E;
}

void AzimutalInvers(double& x, double& y, int32_t m, double A, double B, double C, double D, double E,
                    double& radius) {
    TAzimut a = Azimut(m, B, C, D, E);
    double beta = ArcTanDeg((x - A) / NonZero(y - B));
    if (y < B) beta = SignD(-beta) * (180.0 - std::fabs(beta));
    double rho = SafeSqrt(Square(x - A) + Square(y - B));
    radius = rho;
    // Beyond the projected disk the arcsine saturates: such points get c = 90 m.
    double c = m * ArcSinDeg(DegToRad(rho * a.k / m));
    double phi = ArcSinDeg(CosDeg(c) * SinDeg(a.Bs) + SinDeg(c) * CosDeg(a.Bs) * CosDeg(beta));
    double lam = ArcSinDeg(SinDeg(beta) * SinDeg(c) / NonZero(CosDeg(phi)));
    // Only the sign of the quotient matters.
    if ((CosDeg(c) - SinDeg(a.Bs) * SinDeg(phi)) / (CosDeg(a.Bs) * CosDeg(phi)) < 0.0)
        lam = SupplementAngle(lam);
    x = lam + A;
    y = phi - a.E;
}
