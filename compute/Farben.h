#pragma once
// Height colours and hill shading: what colour a map pixel gets from its height code and vegetation
// cell (banded by height and depth, taken from the vegetation or satellite cell, or plain; mixed
// where land meets sea; shaded; darkened towards the globe's rim; mixed with the background at the
// earth's outline), the default
// band tables and the shading kernel over the height buffer. Everything reads the computation's
// working copy ArbeitsEinstellungen. Colours are Windows colour values (R + G*256 + B*65536).
//
// The terrain passes colour millions of pixels with one fixed working copy: they build a
// TFarbKontext once per pass, which holds what is constant for the map (colour tables of every
// height code, the shading deltas, the background) and gives exactly the colours of PixelFarbe.
#include "geodata/Datensaetze.h"
#include "geodata/GitterSchattierung.h"
#include "model/Einstellungen.h"

#include <cstdint>
#include <vector>

class TPixelGraphic;

bool LandSchattierungAktiv();
bool WasserSchattierungAktiv();
bool SchattierungAktiv();
// Number of bands whose Aktiv is set.
int32_t AktiveStufen(const THoehenStufen& s);
// The default bands: six land bands, four sea bands; the other bands become inactive and keep their
// other fields.
void LandStufenVorgabe(THoehenStufen& s);
void WasserStufenVorgabe(THoehenStufen& s);

// The colour of a land height (metres; a depression code is raised by 15000 first) by LandStufen,
// and of a sea depth (negative metres) by WasserStufen: piecewise linear between the middles of the
// active bands that follow band 1, continued linearly (clamped) beyond them. With band 2 inactive
// the table holds one band, and its colour is the colour of every height.
int32_t LandHoehenFarbe(int16_t h);
int32_t WasserTiefenFarbe(int16_t d);
// The vegetation (lfVegetation) or satellite (other sources) colour of a cell, brightened by
// LandHelligkeit - 25; the sea's satellite colour brightened by WasserHelligkeit - 25.
int32_t LandFarbeAusVeg(const TVegZelle& z, TLandFaerbung quelle);
int32_t WasserFarbeAusVeg(const TVegZelle& z);
// The sample colour of the satellite sea, (17, 17, 87) brightened by WasserHelligkeit - 25.
TFarbanteile FarbeAufhellen();
// delta added to each channel, each limited to 0..255.
int32_t RGBAufhellen(int64_t delta, const TFarbBytes& f);
// Hill shading of a colour: the channels scaled in proportion by delta, lifted together past white;
// black becomes (delta, delta, delta); limited to 0..255.
int32_t FarbeSchattieren(int32_t farbe, int32_t delta);
// The colour of a height code before shading, by LandQuelle and WasserQuelle, with the coast blend.
int32_t HoehenFarbe(int16_t h, const TVegZelle& z);
// Brightness of the orthographic globe, the light from the picture's upper left quarter point.
int32_t GlobusHelligkeit(const TPixelGraphic& bild, int32_t x, int32_t y, double w, int32_t farbe);
// The colour of pixel (x, y) of the picture: height colour, hill shading by the shade value, and
// for projected maps the globe's brightness and the blend with HGFarbe by the coverage w.
int32_t PixelFarbe(int16_t h, int16_t schatten, const TVegZelle& z, double w, const TPixelGraphic& bild,
                   int32_t x, int32_t y);
// The shade value of pixel (x, y) from the 3 x 3 heights around it in the height buffer.
int16_t Schattieren(int32_t x, int32_t y);

// What PixelFarbe and Schattieren need of the working copy, prepared once for a whole map.
class TFarbKontext {
public:
    // From ArbeitsEinstellungen, for a picture of W x H pixels.
    TFarbKontext(int32_t W, int32_t H);

    // The same colour as PixelFarbe(h, schatten, z, w, picture, x, y).
    int32_t PixelFarbe(int16_t h, int16_t schatten, const TVegZelle& z, double w, int32_t x, int32_t y) const;
    // The same value as Schattieren(x, y).
    int16_t Schattieren(int32_t x, int32_t y) const;

private:
    int32_t HoehenFarbe(int16_t h, const TVegZelle& z) const;

    int32_t W_, H_;
    TLandFaerbung landQuelle_;
    bool landAusZelle_, seeAusZelle_;
    bool landSchatten_, seeSchatten_;
    double landStaerke_, seeStaerke_;
    bool projiziert_, globus_;
    TFarbanteile hintergrund_;
    int32_t hintergrundFarbe_;
    TSchattierungsWurzeln wurzeln_;
    // Colour of every height code (index code + 32768): the land colour of land codes and the sea
    // colour of sea codes where they do not come from the cell, the coast blend where neither does.
    std::vector<int32_t> tabelle_;
    int32_t land0_, see0_; // the land and sea colours at height 0, where they do not come from the cell
    // Shading deltas of the shade values -128..128 (index + 128).
    int32_t landDelta_[257];
    int32_t seeDelta_[257];
};
