#pragma once
// The map settings dialogs as the main window sees them: their forms, created once (at start-up or on
// first use) and kept until the program ends, and the entry points of the commands that open them.
#include "dialogs/KartenAbmessungen.h"
#include "dialogs/KartenProjektion.h"
#include "dialogs/Kartenausschnitt.h"
#include "dialogs/Kartentyp.h"
#include "dialogs/KartentypDefinieren.h"

// Creates the forms that do not exist yet, in the order of the start-up (size, map type, map-type
// editor, projection, extracts), as dialogs of the main window, and connects the computation's
// hand-over to the preview dialogs: it disables their OK buttons and choices while it runs and mirrors
// a finished preview into the other dialog.
void DialogeErzeugen();

// The main window's tool button "Map type user-defined": the map-type editor on AktuelleEinstellungen;
// on OK the map-type dialog shows "User-defined" and the remembered map type becomes the user-defined
// one. True when the editor ended with OK (then the map is computed).
bool BenutzerKartentypAusfuehren();
