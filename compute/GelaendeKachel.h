#pragma once
// The terrain pass per tile, for maps whose pixels are smaller than a cell of the global terrain
// grid: it samples the finer terrain and vegetation tiles (2 or 0.5 minutes) through the tile cache,
// tile by tile over the 36 x 36 tiles of 10 by 5 degrees, so that each tile is fetched once. With
// four samples it interpolates between tile cells; with a smoothing factor it smooths the sampled
// heights and then colours and shades every pixel in a separate "(Shading)" pass. Near the poles of
// the azimuthal projections it falls back to coarser data.
#include "geodata/Kacheln.h"
#include "model/Einstellungen.h"

#include <cstdint>

class TBerechnungThread;
class TPixelGraphic;

// Faktor: the smoothing factor, -1 for none; Samples 1 or 4 (other values sample nothing).
void GelaendeProKachel(TBerechnungThread& Thread, TPixelGraphic& Bild, TKachelAufloesung Aufloesung,
                       double Faktor, int32_t Samples);

// The rule between neighbouring tiles: a one-pixel gap to the tile above or to the left is closed,
// and with buffers the tiles at the picture's edges also sample its one-pixel border.
struct TKachelRechteckZustand {
    TPixelRechteck Vorher{0, 0, 0, 0}; // the previous tile's rectangle after its own adjustment
    int32_t a = 0;                     // gap values
    int32_t b = 0;
};
struct TKachelRaender {
    int32_t Links = 0, Rechts = 0, Oben = 0, Unten = 0;
};
void KachelRechteckAnpassen(TPixelRechteck& r, TKachelRechteckZustand& z, TKachelRaender& raender,
                            bool mitPuffern, int32_t W, int32_t H);
