#pragma once
// The main window's map commands: the ready check that every one runs first, and the operations that
// the commands apply to the current settings (zoom, centre on a clicked point, a dragged selection as
// the new extent, world map). The handlers themselves are THauptFenster's.
#include "model/Einstellungen.h"

#include <string>

// The ready check: False while a computation runs. Otherwise the current settings become the previous
// copy, together with what the map's identity adds to them (name, folder, picture extension and
// format, the modified flag and the undo copy), which a cancelled computation brings back. In every
// case the main view's scroll fractions go into the current settings.
bool BerechnungBereit();
// The snapshot of the map's identity that the ready check takes, and its return after a cancelled
// main map.
void KartenKennungMerken();
void KartenKennungWiederherstellen();

// Zoom about the extent's centre: -0.1 in, +0.1 out; the spans never exceed 360 and 180 degrees.
void KartenZoomen(TGeoRechteck& Ausschnitt, double Faktor);
// Moves the extent so that the point at the fractions (AnteilX, AnteilY) of the spans from the
// centre becomes the map's centre.
void KartenzentrumVerschieben(TGeoRechteck& Ausschnitt, double AnteilX, double AnteilY);
// The picture view's selection becomes the extent; the size is fitted to the work area.
void AuswahlUebernehmen();
// The whole world, fitted to the work area.
void WeltkarteSetzen();
