#pragma once
// The height code of terrain cells, tile cells and computed pixels (int16, metres):
//   below -15000      land below sea level, height = code + 15000
//   -15000 .. -1      sea, -code is the depth
//   0 .. 9999         land height
//   10000 .. 20000    coast pixel: land fraction (code - 10000) / 10000 (only ever computed)
//   -9999             in a 30-second tile archive: no data at this cell (filled when it is loaded)
// The three tests on a code, and the bilinear interpolation of four heights or vegetation cells.
// Four inputs are the corners in the order north-west a, north-east b, south-west c, south-east d;
// fx and fy say how far east and south of a the point lies, as fractions of a cell.
#include "geodata/Datensaetze.h"

#include <cstdint>

constexpr int16_t KeineDaten = -9999;

// Land: code >= 0 (coast codes included) or a depression below -15000.
bool IstLandwert(int16_t code);
bool IstKuestenwert(int16_t code);
// The height in metres: code + 15000 for a depression, otherwise the code itself.
int32_t HoeheAusCode(int16_t code);
// The four codes are neither all land nor all sea (a depression counts as land).
bool KuesteImQuadrat(int16_t a, int16_t b, int16_t c, int16_t d);
// The height code of a point between four cells. Where land and sea meet and the pixel is larger than a
// cell (PixelGroesse > ZellGroesse, degrees) the result is a coast code; otherwise the interpolated
// height, as a depression code again when a depression took part and the height is negative.
int16_t HoeheInterpolieren(int16_t a, int16_t b, int16_t c, int16_t d, double fx, double fy,
                           double PixelGroesse, double ZellGroesse);
// Each of the six colour bytes interpolated on its own and rounded.
TVegZelle FarbeInterpolieren(const TVegZelle& a, const TVegZelle& b, const TVegZelle& c, const TVegZelle& d,
                             double fx, double fy);
