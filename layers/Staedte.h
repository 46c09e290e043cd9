#pragma once
// The towns: four population classes, each drawn with its class symbol at the town's position and
// the town's name beside it. In high quality an occupancy mask remembers what is drawn already, and
// of the eight places around its symbol a name takes the one where it hides least of it; names that
// find free ground centred right beside their symbol go first.
// The class symbols are loaded at the layer's start and freed at its end.
#include "geodata/Datensaetze.h"
#include "model/Einstellungen.h"
#include "model/Feld.h"
#include "platform/Canvas.h"
#include "smooth/SmoothBitmap.h"
#include "smooth/Symbole.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

class TPixelGraphic;
struct TEbenenKontext;

// 1 from 5 million, 2 from 1 million, 3 from 500000, 4 from 100000, 5 below (never drawn).
int32_t EinwohnerKlasse(int32_t Einwohner);
// The red default symbol of a class in the symbols folder.
std::string SymbolVorgabe(int32_t Klasse);

// The symbol sizes a map may ask for (those of the map-type editor); a size from a damaged settings
// record is brought into them.
constexpr int32_t MinStadtSymbolGroesse = 2;
constexpr int32_t MaxStadtSymbolGroesse = 200;
int32_t StadtSymbolGroesse(const TStadtSymbol& s);

// One placement table per town record.
extern TFeld<TSymbolPlaetze, 1, StadtAnzahl> StadtPlaetze;
// The loaded class symbols (the records' Bitmap is the class number while one is loaded).
extern TFeld<std::unique_ptr<TSmoothBitmap>, 1, 4> StadtSymbolBilder;

// The occupancy mask: one bit per pixel of the map, 0 free, 1 occupied; only in high quality.
extern QImage BelegungsMaske;

// The symbol file of a record's name: a relative name lies in the symbols folder.
std::string SymbolDateiPfad(const std::string& Datei);
void StadtSymboleLaden(TPixelGraphic& Bild, bool Hoch);
void StadtSymboleFreigeben(TPixelGraphic& Bild, bool Hoch);

// The town's symbol box in absolute degrees: its position widened by the symbol size in whole degrees.
TGeoRechteck StadtBereich(const TStadtEintrag& Stadt, int32_t Groesse);

void BelegungsMaskeAnlegen(const TPixelGraphic& Bild);
void BelegungsMaskeFreigeben();
// The occupied pixels of x1..x2 by y1..y2, both corners included, cut to the mask.
int64_t BelegteZaehlen(int32_t x1, int32_t x2, int32_t y1, int32_t y2);
// Marks Left..Right by Top..Bottom, both corners included, as occupied.
void BelegungEintragen(const TRect& r);

// The left edge of a text of width w whose position x has an alignment: 0 left, 1 right edge, 2 centre.
int32_t TextLinks(int32_t x, int32_t w, uint8_t Ausrichtung);
// Whether the name at (x, y) with the alignment lies inside the picture, and the occupied pixels
// under it.
bool BeschriftungPruefen(const std::string& Name, int32_t x, int32_t y, TPixelGraphic& Bild,
                         uint8_t Ausrichtung, bool Glatt, const TFont& Schrift, int64_t& Belegt);
// The name position of a placement (TextX, TextY): code 11..18 of the position chosen, -1 when none
// lies inside the picture; its alignment and occupied count.
int32_t BeschriftungPlatzieren(TSymbolPlatz& Platz, const std::string& Name, TPixelGraphic& Bild, bool Glatt,
                               const TFont& Schrift, TQualitaet Qualitaet, uint8_t& Ausrichtung,
                               int64_t& Belegt);
// Writes the name (in high quality only when it lies wholly inside the picture) and returns its
// rectangle.
TRect BeschriftungZeichnen(const std::string& Name, TPixelGraphic& Bild, int32_t x, int32_t y, bool Glatt,
                           const TFont& Schrift, uint8_t Ausrichtung, TQualitaet Qualitaet);

void StaedteZeichnen(const TEbenenKontext& k);
