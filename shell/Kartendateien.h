#pragma once
// Map files. A saved map is two files of one base name side by side: the picture, in the format of
// its extension, and the settings file ".OBL" that holds the settings record. The user opens a map by
// its picture, but only the settings file is read: the map is computed again from it.
//
// The pair is written through temporary files that replace the old pair only once both are complete,
// so a failed save leaves the files as they were. The map's name, folder, extension and format index
// change only when a save or an open has succeeded.
#include <string>

// Whether the map's name has been confirmed as the user's in this run: opened, loaded or saved under
// it, or a replace question answered Yes. A map never saved ("Map1" after the start or a new map) is
// not: its first save asks before it replaces files an earlier run left under that name.
extern bool KartenNameBestaetigt;

// The pair's two paths for the current name.
std::string BildDateiPfad();
std::string EinstellungsDateiPfad();

// The question "Do you wish to save the current map ?" (Yes, No, Cancel). Yes opens the save-as
// dialog; the result is True when the map may be given up: after No, or after Yes once the map has
// been saved. Cancel, and Yes with the save not done, give False.
bool SpeichernAbfragen();


// Before a main map is computed: when the picture format of the current name cannot hold a map of
// the current size, says so now rather than at the save after a long computation (once for each
// size and format; the map is computed all the same and may be saved in another format).
void BildFormatVorBerechnungPruefen();

// Writes the pair under the current name (the "&Save" command through KarteSichern).
void KarteSpeichern();
// "&Save": asks before replacing files only when the name has not been confirmed (see above).
// True when the pair was written.
bool KarteSichern();
// The save-as dialog, the replace question, then the pair under the chosen name. True when written.
bool KarteSpeichernUnter();
// The open dialog and the reading of the chosen picture's settings file. True when a settings file
// was read; the current settings, name and folder change only then.
bool KarteOeffnen();
// Reads the settings file of a picture path (the command line's map). True when it was read.
bool KarteLaden(const std::string& Pfad);
