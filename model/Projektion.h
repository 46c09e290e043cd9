#pragma once
// The six map projections, forward and inverse. A geographic point is a longitude relative to the
// map's ZentrumLon and a latitude relative to its ZentrumLat (latitudes grow southward); a projected
// point lies in the frame of the map extent, in degree units, which the picture's pixel grid spans
// linearly. Every call takes five values of one settings record:
//   A, B  the extent centre (longitude, latitude axis), ExtentCentre
//   C, D  the longitude and latitude spans of the extent
//   E     ZentrumLat
#include "model/Einstellungen.h"

#include <cstdint>

// Per-call values of the inverse. The computation thread inverts every pixel while the main thread
// inverts the mouse position and selections, so each thread keeps its own copy: what one thread sets
// is never seen by the other.
//
// True during one call of UnprojectPixel: invert the Winkel projection by WinkelTabelle instead of
// iterating.
extern thread_local bool UseWinkelTable;
// When the Winkel iteration may stop: both axes within this many projected degrees. UnprojectPixel
// leaves the last tolerance it was given here for the later calls of its thread.
extern thread_local double InverseTolerance;
// How far (0, +360 or -360) the most recent inverse of The Times moved the longitude.
extern thread_local double InverseWrapShift;
// The distance from the extent centre, in projected degrees, of the point that the most recent
// azimuthal inverse was given.
extern thread_local double LastInverseRadius;

constexpr double InverseToleranceStart = 0.0001;
// Rounds of the Winkel iteration at most. A point on the earth converges in a few dozen rounds even at
// a tight tolerance; far outside the outline the iteration need not converge and stops here with its
// last estimate.
constexpr int32_t WinkelIterationMaxRunden = 200;

// Replaces the geographic point (x, y) by its projected point. Plate carree and kinds outside 1..5
// leave the point as it is.
void ProjectPoint(double& x, double& y, TProjektionsArt art, double A, double B, double C, double D,
                  double E);
// Replaces the projected point (x, y) by its geographic point (relative longitude and latitude). The
// Times sets InverseWrapShift, the azimuthal kinds set LastInverseRadius. A point outside a
// projection's outline gives values outside the earth's range (or, where no inverse exists, values
// that are not finite).
void UnprojectPoint(double& x, double& y, TProjektionsArt art, double A, double B, double C, double D,
                    double E);

// The inverse of (x, y) with the projection, extent and centre latitude of a settings record.
double UnprojectLon(const TKartenEinstellungen& e, double x, double y);
double UnprojectLat(const TKartenEinstellungen& e, double x, double y);
