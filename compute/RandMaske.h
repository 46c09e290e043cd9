#pragma once
// The map-outline edge mask: the Winkel and orthographic maps show the earth with a curved outline
// inside the rectangular picture. The terrain passes know how much of each pixel lies inside it (the
// coverage w of UnprojectPixel); the mask keeps, per picture row, the few columns where the coverage
// changes, so that the overlay layers and the symbol placement can ask cheaply how much of a pixel
// lies on the earth and clip their drawing to its edge.
//
// The mask has a row for every picture row -1..H of the computation (H its height), and each row
// remembers its last coverage of its own, so that a row visited in several runs (one per tile of the
// tile pass) keeps every change.
#include "model/Einstellungen.h"

#include <cstdint>

class TPixelGraphic;

constexpr int32_t RandPaareProZeile = 8;
constexpr int32_t RandFrei = -999; // the X of a free pair

struct TRandPaar {
    int32_t X;
    float Deckung;
};

// Every pair of the rows -1..Hoehe free, every row unvisited. At the start of every computation.
void RandMaskeLeeren(int32_t Hoehe);
// The memory of the mask for a picture of Hoehe rows.
int64_t RandMaskeBedarf(int32_t Hoehe);
// After each pixel of a terrain sampler: records a change of coverage within row Y (only for the
// Winkel and orthographic projections). The first pixel visited in a row only sets the row's state;
// a row keeps at most eight changes.
void RandDeckungMerken(int32_t X, int32_t Y, TProjektionsArt Projektion, double Deckung);
// The coverage 0..1 of pixel (X, Y): 0 outside the rows of the mask, 1 in a row that never met the
// outline.
float RandDeckung(int32_t X, int32_t Y);
// Pair i (1..8) of row Y, for the tests and the layers' clipping.
TRandPaar RandPaar(int32_t Y, int32_t i);
// The rectangle lies in the picture (Right = width and Bottom = height still count) and, for the
// two curved projections, wholly on the earth.
bool RechteckInKarte(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, const TPixelGraphic& bild,
                     TProjektionsArt Projektion);
