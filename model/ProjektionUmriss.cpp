#include "model/ProjektionUmriss.h"

#include "model/Hilfen.h"
#include "model/Projektion.h"
#include "model/ProjektionTabellen.h"

#include <cmath>

namespace {

// Linear interpolation in one outline array between the entries a tenth of a degree apart around
// the position p, toward the next entry away from zero for negative p.
template <int Von, int Bis>
double Umrisswert(const TFeld<double, Von, Bis>& t, double p) {
    double v = p * 10.0;
    double tv = std::trunc(v);
    double f = std::fabs(v - tv);
    double i = tv < Von ? Von : tv > Bis ? Bis : tv; // a non-finite position reads the last entry
    if (std::isnan(i)) i = Bis;
    double i2 = i + SignD(v);
    if (i2 < Von) i2 = Von;
    if (i2 > Bis) i2 = Bis;
    return (1.0 - f) * t[int(i)] + t[int(i2)] * f;
}

bool Endlich(double x) {
    return std::isfinite(x);
}

} // namespace

void ProjectionOutline(double& xlo, double& xhi, double& ylo, double& yhi, double X, double Y, double A,
                       double B, TProjektionsArt art) {
    switch (art) {
    case paWinkel:
        xlo = Umrisswert(WGTabelle.Links, Y);
        xhi = Umrisswert(WGTabelle.Rechts, Y);
        ylo = Umrisswert(WGTabelle.Oben, X);
        yhi = Umrisswert(WGTabelle.Unten, X);
        break;
    case paTimes:
        // Longitudes beyond the curved true edge wrap around, so the map is this rectangle.
        xlo = -135.0;
        xhi = 135.0;
        ylo = -90.0;
        yhi = 90.0;
        break;
    case paAzimutalOrthographisch: {
        const TGeoRechteck& a = ArbeitsEinstellungen.Ausschnitt;
        double r = ((a.LonMax - a.LonMin) + (a.LatMax - a.LatMin)) / 4.0;
        double r5 = r / NonZero(SinDeg(r));
        xhi = SafeSqrt(Square(r5) - Square(Y - B));
        xlo = -xhi;
        double h = SafeSqrt(Square(r5) - Square(X - A));
        ylo = B - h;
        yhi = B + h;
        break;
    }
    default:
        break;
    }
}

void UnprojectPixel(double& x, double& y, double& w, double A, double B, double C, double D, double F, bool G,
                    double E) {
    const TProjektionsArt art = ArbeitsEinstellungen.Projektion;
    if (w == 1.0)
        UseWinkelTable = true;
    else
        InverseTolerance = w;
    w = 1.0;
    const double x0 = x, y0 = y;
    UnprojectPoint(x, y, art, A, B, C, D, E);

    if (art != paAzimutalFlaechentreu) {
        bool umriss =
            art == paTimes || art == paAzimutalOrthographisch || (art == paWinkel && G && std::fabs(A) < 1.0);
        if (umriss) {
            double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
            ProjectionOutline(xlo, xhi, ylo, yhi, x0, y0, A, B, art);
            const double d[4] = {(x0 - A) - xlo, xhi - (x0 - A), y0 - ylo, yhi - y0};
            const double halb = F / 2.0;
            for (double di : d)
                if (std::fabs(di) < halb) w = w * (di + halb) / F;
            // Half a pixel size outside an edge, or farther, the pixel is off the earth.
            for (double di : d)
                if (di <= -halb) w = 0.0;
            if (art != paAzimutalOrthographisch) {
                if (x < -180.0) x = -180.0;
                if (x > 180.0) x = 180.0;
                if (y < -90.0) y = -90.0;
                if (y > 90.0) y = 90.0;
            }
        } else {
            if (x < -180.0) {
                x = -180.0;
                w = 0.0;
            }
            if (x > 180.0) {
                x = 180.0;
                w = 0.0;
            }
            if (y < -90.0) {
                y = -90.0;
                w = 0.0;
            }
            if (y > 90.0) {
                y = 90.0;
                w = 0.0;
            }
        }
    }
    if (!Endlich(x) || !Endlich(y) || !Endlich(w)) {
        x = 0.0;
        y = 0.0;
        w = 0.0;
    }
    UseWinkelTable = false;
}
