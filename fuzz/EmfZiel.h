#pragma once
// The metafile reader and player on any bytes: a symbol of the user's or a damaged town symbol. A file
// is either refused with EUngueltigeDatei, the metafile keeping what it held, or loaded with a size
// within the limits; a loaded metafile plays into a small picture, straight and stretched, and leaves
// the canvas's pen, brush, fill mode and pen position as they were.
#include "fuzz/Ziel.h"
#include "platform/Emf.h"
#include "platform/EmfSchreiber.h"
#include "platform/Fehler.h"
#include "platform/PixelGraphic.h"

#include <vector>

namespace fuzz {

inline void EmfZiel(const uint8_t* daten, std::size_t n) {
    TMetafile bild;
    bild.LoadFromBytes(StandardSymbol(1), "Red Circle, black border.EMF");
    const TMetafile::TDaten* vorher = bild.Daten();
    const int32_t breite = bild.Width(), hoehe = bild.Height();
    try {
        bild.LoadFromBytes(std::vector<uint8_t>(daten, daten + n), "Symbol.EMF");
    } catch (const EUngueltigeDatei&) {
        Sicherstellen(bild.Daten() == vorher && bild.Width() == breite && bild.Height() == hoehe,
                      "a refused metafile changed the loaded one");
        return;
    }
    Sicherstellen(!bild.Empty(), "an accepted metafile is empty");
    Sicherstellen(bild.Width() >= 0 && bild.Width() <= MaxEmfPixel && bild.Height() >= 0 &&
                      bild.Height() <= MaxEmfPixel,
                  "an accepted metafile is larger than the limits");

    // As the symbols are drawn: into a small picture, at its size and stretched beyond its edges.
    TPixelGraphic ziel(24, 16);
    ziel.Fill(0x00ff00);
    TCanvas& c = ziel.Canvas();
    c.Pen.Color = 0x0000ff;
    c.Pen.Width = 2;
    c.Brush.Style = bsClear;
    c.PolyFillMode = pfWinding;
    c.MoveTo(5, 6);
    for (const TRect& r : {Rect(0, 0, 24, 16), Rect(-7, 3, 40, 9), Rect(20, 15, 2, 1)}) {
        c.StretchDraw(r, bild);
        Sicherstellen(c.Pen.Color == 0x0000ff && c.Pen.Width == 2 && c.Brush.Style == bsClear &&
                          c.PolyFillMode == pfWinding && c.PenPos == Point(5, 6),
                      "playing a metafile changed the canvas's pen, brush, fill mode or pen position");
    }
}

} // namespace fuzz
