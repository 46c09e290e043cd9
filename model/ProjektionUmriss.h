#pragma once
// The outline of the projected earth and the inverse of one pixel with its coverage: the raster
// passes turn every pixel (or sample point) into a geographic point and learn how much of the pixel
// lies on the earth, which smooths the map's outline against the background colour.
#include "model/Einstellungen.h"

// Where the projected earth ends near the projected point (X, Y): [xlo, xhi] is the width of the
// earth on the row through Y, as offsets from the extent centre A; [ylo, yhi] its height on the
// column through X, in the frame. Defined for the Winkel map (from WGTabelle), The Times (a
// fixed rectangle) and the orthographic globe (a disk about (A, B) whose radius follows from the
// spans of ArbeitsEinstellungen); for the other kinds the four limits stay as they are.
void ProjectionOutline(double& xlo, double& xhi, double& ylo, double& yhi, double X, double Y, double A,
                       double B, TProjektionsArt art);

// Inverts the pixel position (x, y) with the projection of ArbeitsEinstellungen (A, B, C, D, E as in
// Projektion.h) and returns its coverage w: 1 on the earth, 0 off it, a linear ramp across one
// pixel size F at each edge of the outline. w going in as exactly 1.0 inverts a Winkel map by its
// table; any other value iterates with that value as tolerance (and leaves it in force for this
// thread). G switches the Winkel outline on. A result that is not finite counts as off the map: w = 0
// and the point becomes (0, 0).
void UnprojectPixel(double& x, double& y, double& w, double A, double B, double C, double D, double F, bool G,
                    double E);
