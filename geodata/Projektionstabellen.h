#pragma once
// The two projection tables of the data folder ("Math\WK.dat", "Math\WG.dat"), loaded at start-up.
// TODO(lead): the projections own these tables (model/ProjektionTabellen.h, same names and layout);
// once that header is on main, this pair goes and the loaders include it instead.
#include "geodata/Datensaetze.h"
#include "model/Feld.h"

// WinkelTabelle[i][j]: the geographic point (relative to the map centre) whose Winkel projection is the
// projected point (i/4, j/4). The last index varies fastest, as in the file.
using TWinkelTabelle = TWinkelEintrag[WinkelTabelleI][WinkelTabelleJ];
extern TWinkelTabelle WinkelTabelle;

// The Winkel outline, in tenths of a projected degree.
struct TWGTabelle {
    TFeld<double, -900, 900> Links;   // left limit at the projected height y = i/10
    TFeld<double, -900, 900> Rechts;  // right limit at the same heights
    TFeld<double, -1800, 1800> Oben;  // northern limit at the projected x = i/10
    TFeld<double, -1800, 1800> Unten; // southern limit at the same positions
};
static_assert(sizeof(TWinkelTabelle) == WKDatGroesse);
static_assert(sizeof(TWGTabelle) == WGDatGroesse);
extern TWGTabelle WGTabelle;
