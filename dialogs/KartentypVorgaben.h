#pragma once
// The map-type presets: the defaults they share, the six types, applying one by its number, and the
// type the map-type dialog remembers. They write AktuelleEinstellungen, map-type fields only: size,
// extent, centre, scroll fractions, quality, projection, LandReserve, font records, BildEndung,
// BildFormat and the symbols' Bitmap references are left alone.
#include "model/Einstellungen.h"
#include "platform/Schrift.h"

#include <cstdint>
#include <functional>
#include <string>

// 1..6 the presets, 7 the user-defined type; 0 before the start-up's new-map defaults. Not part of the
// settings record.
extern int32_t GewaehlterKartentyp;

// Tells the user that a preset's town-symbol name does not fit into the record (the name of the
// file); the class keeps its old name. Told once for a symbols folder. The dialogs set it when they
// are created; left empty (the command-line tools), nobody is told.
extern std::function<void(const std::string& Datei)> SymbolNameZuLangMelden;

// The font's name "Arial", size 8, colour black, no style (the same font object).
void SchriftGrundwert(TFont& Schrift);
// A font object into its record (an unknown handle gives the record a new font's values), and a
// record into a new font object that the handle then refers to. The old object stays alive for the
// other copies that may still refer to it. Saving and opening a map and the batch renderer all use
// these, so that a map file reads back the fonts it was drawn with.
void SchriftSichern(TReferenz Font, TSchriftDaten& Daten);
// The record of a font; the data builder writes the default font into its extracts with it.
void SchriftDatenSetzen(const TFont& Font, TSchriftDaten& Daten);
void SchriftErzeugen(TReferenz& Font, const TSchriftDaten& Daten);
// The same for the record's three fonts: the degree labels' and the large and small towns'.
void SchriftenSichern(TKartenEinstellungen& e);
void SchriftenErzeugen(TKartenEinstellungen& e);
// The common defaults, and the main picture view's background := HGFarbe (black). The record gets
// default fonts of its own where its fonts differ; the font objects it referred to stay as they are.
void KartentypGrundwerte();
// The presets of map types 1 to 6.
void Kartentyp1Setzen(); // terrain heights + sea depths, shaded, lakes + rivers
void Kartentyp2Setzen(); // land + sea uni-coloured, shaded
void Kartentyp3Setzen(); // satellite photo
void Kartentyp4Setzen(); // land + sea uni-coloured
void Kartentyp5Setzen(); // land + sea uni-coloured, lakes + towns + borders
void Kartentyp6Setzen(); // vegetation, shaded, sea uni-coloured, lakes + rivers
// Applies the preset of that number; any other number (0, 7 = user-defined, ...) changes nothing.
void TypVorgabeSetzen(int32_t Typ);
void KartentypMerken(int32_t Typ);
// Hooks the two above into the new-map defaults, which apply map type 2 and remember it. Once at
// start-up, before the defaults are first applied.
void KartentypVorgabenAnmelden();
