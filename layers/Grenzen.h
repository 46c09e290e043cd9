#pragma once
// The state borders. A border's point file becomes a line of constant width in map pixels, in the
// border colour, drawn through the water layer (so high quality with smoothing softens it) and again
// beyond the date line; the river-editing mode writes its number at its first point.
#include "layers/PunktDateien.h"

#include <cstdint>
#include <string>

struct TGrenzArgumente {
    TKartenRahmen Karte;
    bool Glatt;
    TFarbanteile Farbe;
    bool Vorschau;
    bool Pruefen;
    double Verschiebung;
    TGeoRechteck Objektbereich;
    TQualitaet Qualitaet;
    int32_t Linienbreite; // map pixels
};

// The border widths a map may ask for; a width from a damaged settings record is brought into them.
constexpr int32_t MinGrenzenBreite = 1;
constexpr int32_t MaxGrenzenBreite = 100;

// Draws border Nummer from its point file Pfad (again in The Times when its box lies near the date
// line as seen from the map centre).
void GrenzeZeichnen(int32_t Nummer, const std::string& Pfad, TPixelGraphic& Bild, const TGrenzArgumente& a);
// One reading and drawing of the file (plus its repeat beyond the date line).
void GrenzDateiZeichnen(int32_t Nummer, const std::string& Pfad, TPixelGraphic& Bild,
                        const TGrenzArgumente& a, double Grundverschiebung);
