#include "model/Projektion.h"

#include "model/Ausschnitt.h"
#include "model/ProjektionArten.h"

thread_local bool UseWinkelTable = false;
thread_local double InverseTolerance = InverseToleranceStart;
thread_local double InverseWrapShift = 0.0;
thread_local double LastInverseRadius = 0.0;

void ProjectPoint(double& x, double& y, TProjektionsArt art, double A, double B, double C, double D,
                  double E) {
    switch (art) {
    case paWinkel:
        WinkelVorwaerts(x, y);
        break;
    case paTimes:
        TimesVorwaerts(x, y, E);
        break;
    case paKegel:
        KegelVorwaerts(x, y, A, B, D, E);
        break;
    case paAzimutalFlaechentreu:
        AzimutalVorwaerts(x, y, 2, A, B, C, D, E);
        break;
    case paAzimutalOrthographisch:
        AzimutalVorwaerts(x, y, 1, A, B, C, D, E);
        break;
    default: // Plate carree and unknown kinds: the projected point is the geographic one
        break;
    }
}

void UnprojectPoint(double& x, double& y, TProjektionsArt art, double A, double B, double C, double D,
                    double E) {
    switch (art) {
    case paWinkel:
        if (UseWinkelTable)
            WinkelTabelleInvers(x, y);
        else
            WinkelIterationInvers(x, y, InverseTolerance, WinkelIterationMaxRunden);
        break;
    case paTimes:
        TimesInvers(x, y, E, InverseWrapShift);
        break;
    case paKegel:
        KegelInvers(x, y, A, B, D, E);
        break;
    case paAzimutalFlaechentreu:
        AzimutalInvers(x, y, 2, A, B, C, D, E, LastInverseRadius);
        break;
    case paAzimutalOrthographisch:
        AzimutalInvers(x, y, 1, A, B, C, D, E, LastInverseRadius);
        break;
    default:
        break;
    }
}

namespace {
void Invers(const TKartenEinstellungen& e, double& x, double& y) {
    const TGeoRechteck& a = e.Ausschnitt;
    UnprojectPoint(x, y, e.Projektion, ExtentCentreLon(a), ExtentCentreLat(a), a.LonMax - a.LonMin,
                   a.LatMax - a.LatMin, e.ZentrumLat);
}
} // namespace

double UnprojectLon(const TKartenEinstellungen& e, double x, double y) {
    Invers(e, x, y);
    return x;
}

double UnprojectLat(const TKartenEinstellungen& e, double x, double y) {
    Invers(e, x, y);
    return y;
}
