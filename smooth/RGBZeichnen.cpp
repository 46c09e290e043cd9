#include "smooth/RGBZeichnen.h"

#include "model/Hilfen.h"
#include "platform/Arith.h"

void LineToRGB(TCanvas& Canvas, int32_t X, int32_t Y, const TFarbanteile& Farbe, int32_t Breite) {
    Canvas.Pen.Color = RGBToColor(Farbe);
    Canvas.Pen.Mode = pmCopy;
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = Breite;
    Canvas.LineTo(X, Y);
}

void DrawLineRGB(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const TFarbanteile& Farbe) {
    Canvas.MoveTo(X1, Y1);
    LineToRGB(Canvas, X2, Y2, Farbe, 1);
}

void DrawWideLineRGB(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                     const TFarbanteile& Farbe, int32_t Breite) {
    Canvas.MoveTo(X1, Y1);
    LineToRGB(Canvas, X2, Y2, Farbe, Breite);
    Canvas.Pen.Width = 1;
}

void FillRectRGB(TCanvas& Canvas, int32_t X, int32_t Y, int32_t B, int32_t H, const TFarbanteile& Farbe) {
    const int32_t farbe = RGBToColor(Farbe);
    Canvas.Pen.Color = farbe;
    Canvas.Brush.Color = farbe;
    Canvas.Brush.Style = bsSolid;
    Canvas.Rectangle(X, Y, AddChecked(X, B), AddChecked(Y, H));
}
