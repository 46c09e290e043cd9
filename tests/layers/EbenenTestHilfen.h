#pragma once
// Fixtures of the layer tests: a data folder in a fresh temporary folder (point files written by the
// test), empty index tables, the computation's settings of a small map with every overlay off, the
// drawn extent of that map, and a computation thread that is never started (its reports run on the
// test's thread).
#include "TestHilfen.h"
#include "compute/Berechnung.h"
#include "layers/Ebenen.h"
#include "model/Einstellungen.h"
#include "platform/PixelGraphic.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using TPunkte = std::vector<std::pair<double, double>>; // longitude, latitude

class TEbenenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ArbeitsEinstellungen (and AktuelleEinstellungen) of a W x H map of the extent (relative to the
    // centre), every overlay off; the drawn extent is the whole extent.
    void Karte(int32_t W, int32_t H, const TGeoRechteck& ausschnitt,
               TProjektionsArt projektion = paPlateCarree, TQualitaet qualitaet = quNiedrig,
               double zentrumLon = 0, double zentrumLat = 0);
    // The picture of the map, filled with one colour.
    TPixelGraphic& Bild(int32_t farbe = 0x000000);
    TEbenenKontext Kontext() { return EbenenKontextBilden(*thread_, *bild_); }
    TBerechnungThread& Thread() { return *thread_; }

    // Point files below the data folder, one line per point as "lon;lat" (or as given).
    void SeeDatei(int32_t nummer, const TPunkte& punkte);
    void FlussDatei(int32_t nummer, const TPunkte& punkte);
    void GrenzDatei(int32_t nummer, const TPunkte& punkte);
    void DateiText(const std::string& programmPfad, const std::string& text);
    // Index records (the first free record of the table); the box is that of the points.
    int32_t See(int32_t nummer, const TPunkte& punkte, double groesse = 1000, int32_t eltern = 0,
                bool hatInseln = false, double inselgroesse = 1000);
    int32_t Fluss(int32_t nummer, const TPunkte& punkte, double laenge = 1000, bool flaeche = false);
    int32_t Grenze(int32_t nummer, const TPunkte& punkte);

    std::string Wurzel() const { return ordner_->Pfad(); }

    std::unique_ptr<TTempOrdner> ordner_;
    std::unique_ptr<TBerechnungThread> thread_;
    std::unique_ptr<TPixelGraphic> bild_;
    std::string altData_, altSymbols_, altUtility_;
};

TGeoRechteck Box(const TPunkte& punkte);
std::string PunktText(const TPunkte& punkte);
// The colour value of the picture's pixel (R + G*256 + B*65536).
int32_t Farbe(const TPixelGraphic& bild, int x, int y);
int32_t Rgb(int r, int g, int b);
// The pixels of the picture that have the colour.
int64_t Anzahl(const TPixelGraphic& bild, int32_t farbe);
// The pixels of the picture whose colour differs from the colour.
int64_t AnzahlAnders(const TPixelGraphic& bild, int32_t farbe);
// The picture as a PNG below the build folder's test output (to look at).
void Ansehen(const TPixelGraphic& bild, const std::string& name);
