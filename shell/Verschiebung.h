#pragma once
// The edge-move buttons: while "Pan Controls" is checked, six arrows sit on each edge of the map.
// One pushes its border out or pulls it in by 1, 5 or 20 pixels' worth of degrees and makes the
// picture that many pixels larger or smaller, so the scale is kept, and the map is computed again.
//
// Edge 0 is the top (LatMin, the northern border: latitudes grow southward), 1 the bottom (LatMax),
// 2 the right (LonMax), 3 the left (LonMin). Direction 0 moves outward, 1 inward.
#include "model/Einstellungen.h"
#include "platform/Canvas.h"

#include <cstdint>

class QToolButton;

// The step's pixel count: 0 -> 1, 1 -> 5, 2 -> 20, any other -> 1.
int32_t VerschiebungsSchritt(int32_t Schritt);
// The arrow's direction for a button: its edge outward, the opposite edge inward (0 up, 1 down,
// 2 right, 3 left).
int32_t PfeilRichtung(int32_t Kante, int32_t Richtung);

// A filled arrow head centred at (X, Y) in 2 (Groesse div 2) + 1 lines.
void PfeilZeichnen(TCanvas& Canvas, int32_t Richtung, int32_t X, int32_t Y, int32_t Groesse,
                   const TFarbanteile& Farbe);

// Creates one button over the picture view (hidden).
void VerschiebungsButtonErzeugen(QToolButton*& Button);
// Creates all 24 with their sizes, hints and glyphs; once at start.
void VerschiebungsButtonsErzeugen();
// Places the buttons for the present map and scroll position.
void VerschiebungsButtonsAnordnen();
// Shows each button that "Pan Controls" and the map's limits allow, hides the others.
void VerschiebungsButtonsZeigen();
void VerschiebungsButtonsVerbergen();
// The edge move of the clicked button, applied to AktuelleEinstellungen.
void KartenrandVerschieben(QToolButton* Sender);
