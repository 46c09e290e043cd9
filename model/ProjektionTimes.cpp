// The Times projection (John Moir, 1965): latitudes by a stretched stereographic tangent as in Gall's
// projection, meridians drawn in by the sine of the projected latitude.
#include "model/Hilfen.h"
#include "model/ProjektionArten.h"

namespace {
const double R = RadToDeg(1.0);
}

void TimesVorwaerts(double& x, double& y, double E) {
    double yn = 1.75 * R * TanDeg((y + E) / 2.0) - E;
    x = 0.75 * x * SinDeg(90.0 - (yn + E) * 5.0 / 12.0);
    y = yn;
}

void TimesInvers(double& x, double& y, double E, double& wrapShift) {
    x = x * (4.0 / 3.0) / NonZero(SinDeg(90.0 - (y + E) * 5.0 / 12.0));
    y = 2.0 * ArcTanDeg(DegToRad((y + E) * 4.0 / 7.0)) - E;
    // Beyond the curved true edge the map shows the other side of the date line.
    wrapShift = 0.0;
    if (x < -180.0) {
        x = x + 360.0;
        wrapShift = 360.0;
    }
    if (x > 180.0) {
        x = x - 360.0;
        wrapShift = -360.0;
    }
}
