#pragma once
// Hill shading values from heights: the 3 x 3 kernel, and the shade field of the global terrain grid.
#include "model/Feld.h"

#include <cstdint>

// The heights of a 3 x 3 block around a cell: N[dx][dy], dx east, dy south, each -1..1.
using THoehenBlock = TFeld<TFeld<int16_t, -1, 1>, -1, 1>;

// The shade value -128..128 of the block's centre; P1 and P2 are the cell's width and height in degrees.
// Positive brightens (a slope facing the light from the north-west), negative darkens.
int16_t Schattierungswert(const THoehenBlock& N, double P1, double P2);

// The kernel's two roots of the cell size, A = (7.5 P1)^(1/4) and B = (7.5 P2)^(1/2): constant for a
// whole map, so that a map's pass takes them once.
struct TSchattierungsWurzeln {
    double A;
    double B;
};
TSchattierungsWurzeln SchattierungsWurzeln(double P1, double P2);
// The same shade value as Schattierungswert(N, P1, P2) with the roots of P1 and P2.
int16_t Schattierungswert(const THoehenBlock& N, const TSchattierungsWurzeln& W);

// Fills the shade field of every TopoFeld cell from the heights around it (rows clamped at the poles,
// columns wrapped at the date line).
void GitterSchattieren();
