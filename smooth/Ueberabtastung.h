#pragma once
// Oversampling for the layers: a part of the map is blown up f times by repeating pixels, the layer
// draws hard-edged strokes on it, and the part is averaged back down (weighted by a tent at f = 8,
// evenly at other factors) and returned to the map. The three bytes of a pixel are treated alike.
#include "platform/PixelGraphic.h"

#include <cstdint>

// W[i - 1][j - 1] = 2 - (|i - 4.5| + |j - 4.5|) / 4 for i, j from 1 to 8: a tent whose 64 weights
// add up to 64, so that a block's weighted sum over f f is its mean.
struct TTentTable {
    double W[8][8];
};
// The table, built on first use and kept for the run.
const TTentTable& TentWeights();
// The weight of sample (i, j), 1..f, of a block: the tent at f = 8, else 1.
double SampleWeight(int32_t f, int32_t i, int32_t j);

// Fills the part from the source, its top-left pixel taken from (X, Y).
void TeilbildHolen(TPixelGraphic& Quelle, TPixelGraphic& Teil, int32_t X, int32_t Y);
// Puts the whole part back into the target with its top-left pixel at (X, Y).
void TeilbildEinsetzen(TPixelGraphic& Teil, TPixelGraphic& Ziel, int32_t X, int32_t Y);

// Each source pixel (x, y), x < W, y < H, fills the f x f block of the target at (x f, y f).
// Raises ERangeError when a picture is too small for W, H and f (or f < 1), EIntOverflow when the
// block coordinates overflow.
void EnlargeBitmap(const TPixelGraphic& Quelle, TPixelGraphic& Ziel, int32_t W, int32_t H, int32_t f);
// Each target pixel (x, y), x < W, y < H, becomes per byte the sum over its f x f block of
// Round(SampleWeight * byte), divided by f f. Same failures as EnlargeBitmap.
void ReduceBitmap(const TPixelGraphic& Quelle, TPixelGraphic& Ziel, int32_t W, int32_t H, int32_t f);
