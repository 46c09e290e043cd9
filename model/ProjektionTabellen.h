#pragma once
// The two tables of the Winkel projection, loaded from the data folder at start-up ("Math\WK.dat" and
// "Math\WG.dat", each the byte image of its array) and computed from the forward projection by the
// data builder and the tests.
#include "model/Feld.h"

#include <cstddef>

#pragma pack(push, 4)
// One entry of the Winkel inverse table: the longitude and latitude of a projected point.
struct TWinkelEintrag {
    float Lon;
    float Lat;
};
#pragma pack(pop)
static_assert(sizeof(TWinkelEintrag) == 8);

constexpr int WinkelTabelleI = 721; // [0..720]
constexpr int WinkelTabelleJ = 361; // [0..360]
constexpr int WGKlein = 1801;       // [-900..900]
constexpr int WGGross = 3601;       // [-1800..1800]

constexpr std::size_t WKDatGroesse = std::size_t(WinkelTabelleI) * WinkelTabelleJ * sizeof(TWinkelEintrag);
constexpr std::size_t WGDatGroesse = (2 * std::size_t(WGKlein) + 2 * std::size_t(WGGross)) * sizeof(double);
static_assert(WKDatGroesse == 2082248 && WGDatGroesse == 86432);

// WinkelTabelle[i][j]: the relative longitude and latitude (both non-negative) that the Winkel
// projection takes to (i/4, j/4); i/4 runs from 0 to 180 and j/4 from 0 to 90, a quarter of the
// projected frame, which is symmetric. The last index varies fastest, as in the file. Outside
// the projected earth the entries continue the inverse beyond 180 of longitude or 90 of latitude, so
// that a look-up there falls off the earth.
using TWinkelTabelle = TWinkelEintrag[WinkelTabelleI][WinkelTabelleJ];
static_assert(sizeof(TWinkelTabelle) == WKDatGroesse);
extern TWinkelTabelle WinkelTabelle;

// The outline of the Winkel world map, in tenths of a projected degree.
struct TWGTabelle {
    TFeld<double, -900, 900> Links;   // left limit (negative) at the projected height y = i/10
    TFeld<double, -900, 900> Rechts;  // right limit at the same heights
    TFeld<double, -1800, 1800> Oben;  // northern limit (negative) at the projected x = i/10
    TFeld<double, -1800, 1800> Unten; // southern limit at the same positions
};
static_assert(sizeof(TWGTabelle) == WGDatGroesse);
extern TWGTabelle WGTabelle;

// Fills the inverse table by inverting the forward projection at every table point.
void WinkelTabelleBerechnen(TWinkelTabelle& t);
// Fills the outline table from the forward projection of the map's edge (the meridians of 180 degrees
// and the poles).
void WGTabelleBerechnen(TWGTabelle& t);
