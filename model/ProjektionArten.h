#pragma once
// The projections one by one, forward and inverse; ProjectPoint and UnprojectPoint choose among them.
// Each works on (x, y) in place, with the frame values of Projektion.h.
#include <cstdint>

// Winkel (a Winkel-tripel-like world map centred on the map centre): the mean of a stretched
// equirectangular and the Aitoff projection.
void WinkelVorwaerts(double& x, double& y);
// Inverse by bilinear look-up in WinkelTabelle.
void WinkelTabelleInvers(double& x, double& y);
// Inverse by iteration from an inverse Aitoff estimate, until the forward projection lies within
// `toleranz` of the point on both axes, at most `maxRunden` rounds; stops at once on a value that is
// not finite. Returns the number of rounds run.
int32_t WinkelIterationInvers(double& x, double& y, double toleranz, int32_t maxRunden);

// The Times (John Moir, 1965): a Gall-like stereographic cylinder whose meridians bend with the
// latitude.
void TimesVorwaerts(double& x, double& y, double E);
void TimesInvers(double& x, double& y, double E, double& wrapShift);

// Equidistant cone touching the earth at the extent's centre latitude.
void KegelVorwaerts(double& x, double& y, double A, double B, double D, double E);
void KegelInvers(double& x, double& y, double A, double B, double D, double E);

// Azimuthal projections about the extent centre: m = 2 Lambert's equal-area, m = 1 orthographic.
void AzimutalVorwaerts(double& x, double& y, int32_t m, double A, double B, double C, double D, double E);
void AzimutalInvers(double& x, double& y, int32_t m, double A, double B, double C, double D, double E,
                    double& radius);
