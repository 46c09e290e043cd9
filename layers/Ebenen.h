#pragma once
// The overlay layers, drawn over the raster of a computed map in a fixed order, each only when the
// map type of ArbeitsEinstellungen switches it on: large rivers (the river series), small rivers,
// lakes, state borders, the graticule, towns and imported symbols. Each layer reports its stage and
// its progress, and returns after the object at which it sees the thread's terminate request.
//
// The drawn flags of the lake and river tables say which objects the large-rivers layer has drawn
// as members of a series; the other layers skip them. They are cleared at the start of every run in
// which rivers or lakes are drawn.
#include "layers/PunktDateien.h"

#include <cstdint>
#include <string>

class TBerechnungThread;
class TPixelGraphic;

// What the driver builds once per computation for every layer.
struct TEbenenKontext {
    TBerechnungThread& Thread;
    TPixelGraphic& Bild;
    double MitteLon, MitteLat; // centre of the extent (relative to the map centre)
    double SpanneLon, SpanneLat;
    double SpannenSumme;
    int32_t PixelSumme; // width + height of the picture
};

TEbenenKontext EbenenKontextBilden(TBerechnungThread& Thread, TPixelGraphic& Bild);
// The projection frame of the layers, from the context and ArbeitsEinstellungen.
TKartenRahmen KartenRahmen(const TEbenenKontext& k);

// The driver: the layers in their order, as the map type asks for them.
void EbenenTreiber(TBerechnungThread& Thread, TPixelGraphic& Bild);
// Makes the computation draw its overlays through EbenenTreiber (once, at start-up, by every program
// that computes maps).
void EbenenEinrichten();

void GezeichnetZuruecksetzen();
void GrosseFluesseZeichnen(const TEbenenKontext& k);
void KleineFluesseZeichnen(const TEbenenKontext& k);
void SeenZeichnen(const TEbenenKontext& k);
void GrenzenZeichnen(const TEbenenKontext& k);

// The progress of an object layer: i of n objects handled (0 for no object).
void EbenenFortschritt(const TEbenenKontext& k, const std::string& Text, int64_t i, int64_t n);
// Whether an object's absolute box meets the drawn area of the computation.
bool ImBild(const TGeoRechteck& Objektbereich);
// Pixels per degree of the computed map, from the computation's own settings (the current settings
// may already hold another map while a dialog preview is computed).
double KartenPixelProGradX();
double KartenPixelProGradY();
// A size in degrees rounded to whole degrees, halves to even (the boxes of symbols); a value beyond
// any count of degrees (a scale of zero) stays as it is.
double GanzeGrad(double x);
