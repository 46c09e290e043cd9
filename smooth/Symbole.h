#pragma once
// Map symbols: loading a symbol metafile into a smooth bitmap at a pixel width, and placing a loaded
// symbol on the map picture at a geographic position, with its repeat beyond the date line, its
// second place in "The Times", the far side of the globe hidden, only where the whole rectangle lies
// on the map (the edge mask of the computation), never twice on one rectangle, and a single dot in previews.
#include "model/Einstellungen.h"
#include "model/Feld.h"
#include "platform/PixelGraphic.h"
#include "smooth/SmoothBitmap.h"

#include <cstdint>
#include <string>

// One place of a symbol: its pixel rectangle in the map picture (Right = Left + width, Bottom = Top +
// height), whether it was drawn there, and the name position that the towns layer keeps with it.
struct TSymbolPlatz {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool Gezeichnet = false;
    int32_t TextX = 0;
    int32_t TextY = 0;
};
// 1 the symbol's own place, 2 its repeat beyond the date line, 3 its second place in "The Times",
// 4 that place's repeat.
using TSymbolPlaetze = TFeld<TSymbolPlatz, 1, 4>;

// The supersampling quality of a symbol: at quHoch 1 from 100 pixels, 2 from 30, 3 from 15 and 4
// below; 0 at the other qualities.
uint8_t SymbolQualitaet(int32_t Width, TQualitaet Qualitaet);

// Loads the metafile and renders it Width pixels wide, its height from the metafile's proportions.
// EInOutError or EUngueltigeDatei when the file cannot be read or is no valid metafile (one without
// width or height included); ERangeError for a size beyond the bounds (SymbolGroesseErlaubt).
void SymbolLaden(TSmoothBitmap& Bitmap, int32_t Width, const std::string& Datei, TQualitaet Qualitaet);

// Whether a symbol of this size can be drawn on the picture: within the bounds, and no wider or
// taller than the picture, since only a symbol whose whole rectangle lies on the map is drawn.
bool SymbolPasst(int32_t Width, int32_t Height, const TPixelGraphic& Bild);

// Places the symbol at (Lon, Lat) (absolute degrees) on the picture of the extent (relative to the
// centre) in the projection frame A..E and the centre longitude; see the entries of TSymbolPlaetze.
// Wiederholen repeats a position beyond +-180 degrees of the centre; without it Versatz is added to
// the longitude. The box's longitude centre decides the second place in "The Times". Pixelmodus sets
// the single pixel under the position to Punktfarbe instead of drawing the symbol.
void SymbolZeichnen(const TSmoothBitmap& Symbol, TPixelGraphic& Bild, double Lon, double Lat,
                    const TGeoRechteck& Ausschnitt, double A, double B, double C, double D,
                    TProjektionsArt Art, double E, double ZentrumLon, bool Wiederholen, double Versatz,
                    const TGeoRechteck& Box, TSymbolPlaetze& Plaetze, bool Pixelmodus,
                    const TFarbanteile& Punktfarbe);
