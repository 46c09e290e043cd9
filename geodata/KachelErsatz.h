#pragma once
// Substitutes for tiles whose archive is missing, built from coarser data: a 2-minute tile from the
// global grids; a 30-second tile from its 2-minute archive if there is one, else from the global
// grids. Terrain substitutes are smoothed, vegetation substitutes are not. They are
// stored like expanded archives (rows reversed for a mirrored tile); nothing records that a tile is a
// substitute.
//
// A terrain substitute is smoothed together with the unsmoothed cells of its eight neighbours (their
// archives, or what their own substitutes are built from), so that its outermost rows and columns are
// smoothed like the rest and substitutes join their neighbours without a line. The builders read only
// archives and the global grids, never the tile cache, and keep their work space to themselves: a
// substitute is the same whatever is cached and whichever thread builds it.
#include "geodata/Kacheln.h"

// Builds the terrain tile of the real tile Nummer in Slot.
void TopoKachelErsatz(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer, bool Gespiegelt);
// Builds the vegetation tile of the real tile Nummer in Slot, mirrored as KachelGespiegelt says.
void VegKachelErsatz(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer);

// The substitutes of the real tile Nummer into Ziel, rows reversed when Gespiegelt.
void TopoKlErsatzBauen(int32_t Nummer, TTopoKachelKl& Ziel, bool Gespiegelt);
void TopoGrErsatzBauen(int32_t Nummer, TTopoKachelGr& Ziel, bool Gespiegelt);
void VegKlErsatzBauen(int32_t Nummer, TVegKachelKl& Ziel, bool Gespiegelt);
void VegGrErsatzBauen(int32_t Nummer, TVegKachelGr& Ziel, bool Gespiegelt);

// Passes of a 3 x 3 mean over a field of breite x hoehe height codes (row by row), each pass from a
// copy taken before it; the outermost rows and columns of the field keep their values. A code at or
// below -15000 counts by its height as a depression, and a negative mean with a depression in it is a
// depression again.
void FeldGlaetten(int16_t* feld, int breite, int hoehe, int durchgaenge);
