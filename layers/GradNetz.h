#pragma once
// The graticule: lines of longitude and latitude, spaced to suit the map's scale and bent by its
// projection, as single pixels or anti-aliased strokes. A meridian is labelled with its longitude
// where it ends at the bottom, a parallel with its latitude where it ends in the east. The picture is
// worked through in horizontal bands of rows.
#include "layers/PunktDateien.h"
#include "model/Einstellungen.h"
#include "model/Feld.h"
#include "platform/Schrift.h"

#include <cstdint>

class TPixelGraphic;
struct TEbenenKontext;

// The step in degrees for the drawn extent and the line density: the smallest of 40, 30, 15, 10, 5,
// 3, 2, 1 degrees, 30, 15, 10, 5, 2, 1 minutes or seconds that is larger than the extent's larger
// span divided by the density's line count; never below one second.
double GradNetzSchritt(TDichteStufe Dichte, const TGeoRechteck& Bereich);

// The stroke state of the anti-aliased lines: queued points of the current stroke and the last point
// already drawn ((-1, -1) = none).
struct TStrichPunkt {
    double X;
    double Y;
};
constexpr int32_t StrichPlaetze = 100;
extern TFeld<TStrichPunkt, 1, StrichPlaetze> StrichPunkte;
extern int32_t StrichAnzahl;
extern TStrichPunkt StrichLetzter;

void StrichBeginnen();
void StrichLeeren();
void StrichPunkt(TPixelGraphic& Bild, const TFarbanteile& Farbe, double X, double Y);
void StrichPruefen(TPixelGraphic& Bild, const TFarbanteile& Farbe);
void StrichBeenden(TPixelGraphic& Bild, const TFarbanteile& Farbe);
void StrichZeichnen(TPixelGraphic& Bild, const TFarbanteile& Farbe);

// What every line of one run shares: the drawn extent D and the map extent A, the projection frame,
// the line colour, the labels and the band of rows y0..y1.
struct TGradNetzRahmen {
    TGeoRechteck Bereich;
    TKartenRahmen Karte;
    TFarbanteile Farbe;
    bool TextSichtbar;
    bool TextGlatt;
    TFont Schrift;
    int32_t y0, y1;
};

// One meridian at relative longitude Lambda, one parallel at relative latitude Phi, in the band.
void MeridianZeichnen(TPixelGraphic& Bild, const TGradNetzRahmen& r, double Lambda, bool Glatt,
                      double LabelLambda, bool LetztesBand);
void BreitenkreisZeichnen(TPixelGraphic& Bild, const TGradNetzRahmen& r, double Phi, bool Glatt,
                          double LabelPhi);

void GradNetzZeichnen(const TEbenenKontext& k);

// The font of a map label from a font handle (a default TFont without one), its size limited to what
// a label can be.
constexpr int32_t MaxLabelSchriftPixel = 400;
TFont LabelSchrift(uint32_t Handle);
