#pragma once
// Hill shading values from heights: the 3 x 3 kernel, and the shade field of the global terrain grid.
#include "model/Feld.h"

#include <cstdint>

// The heights of a 3 x 3 block around a cell: N[dx][dy], dx east, dy south, each -1..1.
using THoehenBlock = TFeld<TFeld<int16_t, -1, 1>, -1, 1>;

// The shade value -128..128 of the block's centre; P1 and P2 are the cell's width and height in degrees.
// Positive brightens (a slope facing the light from the north-west), negative darkens.
int16_t Schattierungswert(const THoehenBlock& N, double P1, double P2);

// Fills the shade field of every TopoFeld cell from the heights around it (rows clamped at the poles,
// columns wrapped at the date line).
void GitterSchattieren();
