#pragma once
// The two tables of the Winkel projection, loaded from the data folder at start-up ("Math\WK.dat" and
// "Math\WG.dat", each the byte image of its array) and computed from the forward projection by the
// data builder and the tests.
#include "geodata/Datensaetze.h"
#include "model/Feld.h"

// WinkelTabelle[i][j]: the geographic point (non-negative relative longitude and latitude) whose Winkel
// projection is the projected point (i/4, j/4): the first quadrant of the projected frame, x from 0 to
// 180 and y from 0 to 90 in quarter degrees. The last index varies fastest, as in the file. Outside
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
