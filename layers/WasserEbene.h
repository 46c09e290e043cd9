#pragma once
// The water layer: lakes, rivers and borders are drawn black on white into a scratch picture of their
// own pixel box, oversampled by an integer factor in high quality with smooth edges and reduced to
// map resolution, so that its grey levels are the object's coverage of each pixel; then the layer is
// blended into the map in the object's colour. The anti-aliased rim of the earth's outline keeps its
// pixels, and so, under a river, do the pixels coloured as sea. One layer at a time, on the
// computation thread.
//
// The points come from PunktPuffer[0..n-1] (picture pixels). Lines and polygons that reach far
// outside the layer are cut at a wide band around it in doubles before they are drawn, so that no
// object can overflow the layer's arithmetic and every edge keeps its direction.
#include "layers/PunktDateien.h"
#include "model/Einstellungen.h"
#include "model/Feld.h"
#include "platform/Canvas.h"
#include "platform/PixelGraphic.h"

#include <cstdint>
#include <memory>

extern std::unique_ptr<TPixelGraphic> WasserEbene;     // the layer at map resolution
extern std::unique_ptr<TPixelGraphic> WasserEbeneFein; // the oversampled layer (only when f != 1)
extern TPixelRechteck EbenenRechteck;                  // the map pixels the layer covers, inclusive
extern bool EbeneAktiv;                                // the current object's layer is open
extern int32_t Ueberabtastung;                         // oversampling factor f; 1 = none
extern TFeld<TPoint, 0, PunktPufferGroesse - 1> PolygonPunkte;

// The bounds of the layer's size.
constexpr int64_t MaxFeinPixel = 10000000;      // the oversampled layer at most
constexpr int64_t VerdoppelnBisPixel = 1000000; // doubling only below this
constexpr int64_t VerdoppelnBisSeite = 4000;    // and below this per side

// The pixel box of PunktPuffer[0..n-1], widened by one pixel and Round(BreitenBasis * 0.001).
void PunktRahmen(TPixelRechteck& R, int32_t n, int32_t BreitenBasis);
int32_t UeberabtastungVorgabe(bool Vorschau);
void UeberabtastungSetzen(TQualitaet Qualitaet, bool Glatt, int32_t Start);
// Creates the layer(s) for the box R cut to the picture; false when R misses the picture.
bool WasserEbeneAnlegen(TPixelGraphic& Bild, const TPixelRechteck& R, bool Verdoppeln, bool Vorschau);
void WasserEbeneLeeren();
void WasserEbeneReduzieren();
void WasserEbeneFreigeben();

// The width factor of a class (the low 7 bits): 0.25, 0.45, 0.8, 1.3, 2.0, else 1.0.
double BreitenFaktor(uint8_t Klasse);
// A river's width factor where the share Anteil of its own length lies behind it:
// sqrt(3 * (StartLaenge + Anteil * EigenLaenge) / SpannenSumme) + 0.25, at most 10.
double BreitenZunahme(double Anteil, double StartLaenge, double EigenLaenge, double SpannenSumme);

// Objects whose outline is stroked with the river width (fixed lists).
bool FlussSonderfall(int32_t Nummer, int32_t Punktzahl);
bool SeeSonderfall(int32_t Nummer);

// The layer point of PunktPuffer[i] (saturated at the 32-bit range; drawing cuts far points first).
TPoint EbenenPunkt(int32_t i);

void WasserLinieZeichnen(int32_t n, uint8_t Breitenklasse, bool Zunahme, double StartLaenge,
                         double EigenLaenge, double SpannenSumme, bool Halbiert, int32_t BreitenBasis,
                         bool Konstant, int32_t Pixelbreite);
void WasserFlaecheZeichnen(int32_t n, TQualitaet Qualitaet, uint8_t Breitenklasse, bool Zunahme, bool Loch,
                           double StartLaenge, double EigenLaenge, double SpannenSumme, int32_t BreitenBasis,
                           int32_t Nummer);
// The colour of the sea at the coast, and whether the sea-colour test stays on for this map: it is
// switched off when some land colour could be taken for the sea.
void MeerfarbeTesten(TFarbanteile& Meerfarbe, bool& Aktiv, TQualitaet Qualitaet);
void WasserEbeneEinsetzen(TPixelGraphic& Bild, TProjektionsArt Projektion, const TFarbanteile& Farbe,
                          bool MeerTest, TQualitaet Qualitaet);

// How a line object is drawn. Its width is Pixelbreite map pixels when that is positive; otherwise
// that of its width class, growing along the line from StartLaenge to StartLaenge + EigenLaenge with
// Zunahme (rivers).
struct TLinienArgumente {
    TProjektionsArt Projektion;
    TQualitaet Qualitaet;
    bool Glatt;
    bool Vorschau;
    uint8_t Breitenklasse;
    bool Zunahme = false;
    double StartLaenge = 0, EigenLaenge = 0, SpannenSumme = 0;
    bool Halbiert = false;
    int32_t BreitenBasis = 0; // picture width + height; the layer reaches this / 1000 pixels farther
    int32_t Pixelbreite = -1;
    bool MeerTest = false; // leave alone the pixels that already show the sea
};

// The operations of the readers.
void LinienObjektZeichnen(TPixelGraphic& Bild, const TFarbanteile& Farbe, int32_t n,
                          const TLinienArgumente& a);
void SeeFlaecheBeginnen(TPixelGraphic& Bild, int32_t n, TQualitaet Qualitaet, bool Glatt,
                        uint8_t Breitenklasse, bool Zunahme, double StartLaenge, double EigenLaenge,
                        double SpannenSumme, int32_t BreitenBasis, int32_t Nummer, bool Vorschau);
void FlussFlaecheBeginnen(TPixelGraphic& Bild, int32_t n, TQualitaet Qualitaet, bool Glatt,
                          uint8_t Breitenklasse, bool Zunahme, double StartLaenge, double EigenLaenge,
                          double SpannenSumme, int32_t BreitenBasis, int32_t Nummer, bool Vorschau);
void LochZeichnen(int32_t n, TQualitaet Qualitaet, uint8_t Breitenklasse, bool Zunahme, double StartLaenge,
                  double EigenLaenge, double SpannenSumme, int32_t BreitenBasis);
void WasserEbeneAbschliessen(TPixelGraphic& Bild, const TFarbanteile& Farbe, TProjektionsArt Projektion,
                             TQualitaet Qualitaet, bool MeerTest);
