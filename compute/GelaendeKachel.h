#pragma once
// The terrain pass per tile, used once a map's pixels are finer than the global grid's cells. It reads
// the 2-minute or 30-second terrain and vegetation tiles through the tile cache, walking the frame's
// 36 x 36 tiles (10 degrees wide, 5 high) so that every tile is expanded once. Four samples mean
// bilinear values between tile cells; with a smoothing factor the sampled heights are smoothed first,
// and a later "(Shading)" pass gives each pixel its colour and shade. The azimuthal projections use
// coarser data close to their poles.
#include "geodata/Kacheln.h"
#include "model/Einstellungen.h"

#include <cstdint>

class TBerechnungThread;
class TPixelGraphic;

// Faktor: the smoothing factor, -1 for none; Samples 1 or 4 (other values sample nothing).
void GelaendeProKachel(TBerechnungThread& Thread, TPixelGraphic& Bild, TKachelAufloesung Aufloesung,
                       double Faktor, int32_t Samples);

// The rule between neighbouring tiles: a one-pixel gap to the tile above or to the left is closed,
// and with buffers the tiles at the picture's edges also sample its one-pixel border. Kachelzeile is
// the tile row (1..36) of the tile: the gap to the row above is measured from the last tile of the
// previous row. (A tile that only touches the map's left edge has no pixel column and starts at the
// same column as the next one; told by its column, the next one would seem to begin a new row.)
struct TKachelRechteckZustand {
    TPixelRechteck Vorher{0, 0, 0, 0}; // the previous tile's rectangle after its own adjustment
    int32_t a = 0;                     // gap values
    int32_t b = 0;
    int32_t Kachelzeile = 0; // the tile row of the previous tile; 0 before the first
};
struct TKachelRaender {
    int32_t Links = 0, Rechts = 0, Oben = 0, Unten = 0;
};
void KachelRechteckAnpassen(TPixelRechteck& r, TKachelRechteckZustand& z, TKachelRaender& raender,
                            bool mitPuffern, int32_t W, int32_t H, int32_t Kachelzeile);
