#pragma once
// The 2-minute relief mosaic of the map theme "srtm": 16 × 8 greyscale JPEG tiles of 675 × 675 pixels,
// 10800 × 5400 together, north up from 180° W. Grey is a piecewise-linear height code; the builder uses
// the mosaic only for the detail it adds to the 5-minute heights on land.
#include "tools/Raster.h"

#include <string>

constexpr int KlBreite = 10800; // 2' cells per 360° of longitude
constexpr int KlHoehe = 5400;   // 2' cells per 180° of latitude

// Height in metres of a grey value, by the colour stops of the theme's palettes (landcolors.leg and
// seacolors.leg stop positions against the heights of its elevation legend).
double GrauZuHoehe(double grau);

// Reads the mosaic from the theme's level-3 folder (<ordner>/<row>/<row>_<column>.jpg).
TGitter<uint8_t> ReliefLesen(const std::string& ordner);

// The land detail of the mosaic: its heights with the sea raised to 0 m, minus their smoothed copy at
// about the 5-minute scale, limited to ±grenze metres.
TGitter<float> ReliefDetail(const TGitter<uint8_t>& grau, float grenze = 1200.0f);
