#pragma once
// Geometry of the vector objects and their point files: lengths and areas on the sphere, boxes,
// point-in-ring tests, longitudes made continuous across 180°, and the point files themselves.
#include "geodata/Kacheln.h"
#include "model/Einstellungen.h"
#include "tools/Gmt.h"

#include <string>

constexpr double KmJeGrad = 111.195; // one degree of a great circle

// Length of a polyline along great circles, in degrees of arc.
double LinienLaenge(const TLinie& l);
// Area of a ring in km² (planar on the local scale of each point; good for lakes and islands).
double RingFlaeche(const TLinie& r);
// Longitudes made continuous: a step of more than 180° between neighbours is taken across 180°, and
// the line is shifted by whole turns so that its first point lies within -180..180.
TLinie Durchgehend(TLinie l);
// The box of the points in the program's frame: longitudes as they stand, latitudes on the southward
// axis (LatMin the northern edge).
TGeoRechteck Bereich(const TLinie& l);
// Ray-casting test, the ring given in the same longitude frame as the point.
bool PunktInRing(const TPunkt& p, const TLinie& ring);

// The sub-paths of the point files are the store's own (ObjektDateiName, ObjektDateiNameTief).
// Writes a point file: one line "lon;lat" per point, latitude on the program's southward axis.
void PunktDateiSchreiben(const std::string& pfad, const TLinie& l);
// Reads a point file back (for the checks of a built tree); raises EUngueltigeDatei on a bad line.
TLinie PunktDateiLesen(const std::string& pfad);

// Joins lines end to end through every point where exactly two line ends meet (and no line passes
// through); the joined line keeps the direction of the first. Lines are compared at 1e-5 degrees.
std::vector<TLinie> LinienVerketten(std::vector<TLinie> linien);
