#pragma once
// The vegetation grid "VegArr.BIN": per 8' cell a vegetation colour and a satellite-photo colour.
//
// Satellite colour: the Blue Marble mosaic (2700 × 1350, one pixel per cell, north up from 180° W).
// The mosaic has a flat dark patch over the Southern Ocean south of the Atlantic and the western Indian
// Ocean; its pixels are found by their uniform colour and recoloured from the cell's depth with the
// colour-by-depth relation of the rest of the Southern Ocean.
//
// Vegetation colour: a class of a small palette (ice, bare rock, desert, steppe, grassland, tundra,
// boreal, temperate and tropical forest, water) chosen from the satellite colour, the height and the
// latitude of the cell; the class colours are the builder's own.
#include "geodata/Datensaetze.h"
#include "tools/BildDateien.h"
#include "tools/Raster.h"

#include <string>

enum TVegKlasse {
    vkWasser,
    vkEis,
    vkFels,
    vkWueste,
    vkSteppe,
    vkGrasland,
    vkTundra,
    vkNadelwald,
    vkLaubwald,
    vkRegenwald,
    vkAnzahl
};

TFarbBytes VegKlassenFarbe(TVegKlasse k);

// The class of a land cell from its satellite colour, its height in metres and its latitude in
// degrees (either sign). Bright grey ground is ice only poleward of 42° or above 3800 m; elsewhere it
// is the salt of a desert.
TVegKlasse VegKlasseBestimmen(const TRGB& satellit, int hoehe, double breite);

// Marks the pixels of the flat patch inside the box of rows and columns: pixels of the box's most
// frequent colour (within a small tolerance) whose neighbourhood is mostly of that colour too, the
// near-black pixels connected to them (the seam that the picture's compression leaves along the patch's
// edges), and the dark pixels up to two pixels beside all these. Returns the mask.
TGitter<uint8_t> FlachesFeldFinden(const TGitter<TRGB>& bild, int x0, int x1, int y0, int y1);

// Recolours the marked sea pixels from their depth (height codes `ar`, same grid as the picture),
// by the mean colour per depth band of the unmarked sea pixels of rows y0..y1; marked land pixels take
// the mean colour of the unmarked land of those rows.
void NachTiefeEinfaerben(TGitter<TRGB>& bild, const TGitter<uint8_t>& markiert, const TGitter<int16_t>& ar,
                         int y0, int y1);

// The vegetation grid from the Blue Marble file and the 8' height codes.
TGitter<TVegZelle> VegetationBauen(const std::string& blueMarble, const TGitter<int16_t>& ar);
