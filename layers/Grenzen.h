#pragma once
// The state borders: each border is a point file drawn as a polyline of a fixed pixel width in the
// border colour, anti-aliased through the water layer in high quality with smooth edges, repeated
// beyond the date line, with its number at its first point in the river-editing mode.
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
