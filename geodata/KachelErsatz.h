#pragma once
// Substitutes for tiles whose archive is missing, built from coarser data: a 2-minute tile from the
// global grids, a 30-second tile from the tile's own 2-minute archive when that exists and otherwise
// from the global grids. Terrain substitutes are smoothed, vegetation substitutes are not. They are
// stored like expanded archives (rows reversed for a mirrored tile); nothing records that a tile is a
// substitute.
#include "geodata/Kacheln.h"

// Work tiles: an expanded 2-minute member, or the copy taken by a smoothing pass.
extern TTopoKachelKl KlArbeit;
extern TVegKachelKl VegKlArbeit;
extern TTopoKachelGr GrArbeit;

// Builds the terrain tile of the real tile Nummer in Slot.
void TopoKachelErsatz(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer, bool Gespiegelt);
// Builds the vegetation tile of the real tile Nummer in Slot, mirrored as KachelGespiegelt says.
void VegKachelErsatz(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer);
// Passes of a 3 x 3 mean over the interior of a terrain tile, each from a copy taken before the pass;
// the outermost rows and columns keep their values. A code at or below -15000 counts by its height as
// a depression, and a negative mean with a depression in it is a depression again.
void KachelGlaetten(TTopoKachelKl& Kachel, int Durchgaenge);
void KachelGlaetten(TTopoKachelGr& Kachel, int Durchgaenge);
// The 2-minute terrain substitute of the real tile Nummer from the global grid, smoothed, into Ziel,
// rows reversed when Gespiegelt.
void TopoKlErsatzBauen(int32_t Nummer, TTopoKachelKl& Ziel, bool Gespiegelt);
