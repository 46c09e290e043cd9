#pragma once
// Drawing at a multiple f of the map's resolution: copy a part out of the map picture, enlarge it by
// pixel replication, let a layer draw plain strokes on the enlarged copy, reduce it back with a
// weighting (a tent at f = 8, a plain mean at every other factor) and put it back. The three bytes of
// a pixel are treated alike and keep their order.
#include "platform/PixelGraphic.h"

#include <cstdint>

// w(i, j) = (8 - |i - 4.5| - |j - 4.5|) / 4 for i, j = 1..8: the tent of sum 256 scaled to the sum 64.
struct TTentTable {
    double W[8][8];
};
// The table, built on first use and kept for the run.
const TTentTable& TentWeights();
// The weight of sample (i, j), 1..f, of a block: the tent at f = 8, else 1.
double SampleWeight(int32_t f, int32_t i, int32_t j);

// Copies the rectangle (X, Y, X + part width, Y + part height) of the source into the whole part.
void TeilbildHolen(TPixelGraphic& Quelle, TPixelGraphic& Teil, int32_t X, int32_t Y);
// Copies the whole part into the rectangle (X, Y, X + part width, Y + part height) of the target.
void TeilbildEinsetzen(TPixelGraphic& Teil, TPixelGraphic& Ziel, int32_t X, int32_t Y);

// Each source pixel (x, y), x < W, y < H, fills the f x f block of the target at (x f, y f).
// Raises ERangeError when a picture is too small for W, H and f (or f < 1), EIntOverflow when the
// block coordinates overflow.
void EnlargeBitmap(const TPixelGraphic& Quelle, TPixelGraphic& Ziel, int32_t W, int32_t H, int32_t f);
// Each target pixel (x, y), x < W, y < H, becomes per byte the sum over its f x f block of
// Round(SampleWeight * byte), divided by f f. Same failures as EnlargeBitmap.
void ReduceBitmap(const TPixelGraphic& Quelle, TPixelGraphic& Ziel, int32_t W, int32_t H, int32_t f);
