#pragma once
// Lines and filled rectangles on a canvas in a colour of three channels, the drawing helpers of every
// picture the program makes (work pictures, overlay layers, previews, glyphs).
#include "model/Einstellungen.h"
#include "platform/Canvas.h"

#include <cstdint>

// Pen colour Farbe, copy mode, solid, width Breite; a line from the pen position to (X, Y).
void LineToRGB(TCanvas& Canvas, int32_t X, int32_t Y, const TFarbanteile& Farbe, int32_t Breite);
// The same pen with width 1: from (X1, Y1) to (X2, Y2).
void DrawLineRGB(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TFarbanteile& Farbe);
// As DrawLineRGB with width Breite; the pen width is 1 again afterwards.
void DrawWideLineRGB(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                     const TFarbanteile& Farbe, int32_t Breite);
// Pen and solid brush in Farbe; the rectangle from (X, Y) to (X + B, Y + H), end corner excluded.
void FillRectRGB(TCanvas& Canvas, int32_t X, int32_t Y, int32_t B, int32_t H, const TFarbanteile& Farbe);
