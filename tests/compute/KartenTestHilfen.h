#pragma once
// Fixtures of the computation tests: a generated data folder loaded as the start-up loads it, the
// settings of a map of map type 1 (terrain heights, sea depths, medium shading), a computation run to
// its hand-over, and the program-wide state of the computation put back after each test.
#include "TestHilfen.h"
#include "geodata/Datensaetze.h"
#include "model/Einstellungen.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class TPGImage;
class TPixelGraphic;

// A program folder in a temporary folder with Data/Topo/TopoArr.bin made from a cell function
// (row 1..1350, column 1..2700), projection tables and vector index files of the right sizes (zero),
// and, when given, Data/Veg/VegArr.BIN; paths set to it and everything loaded as the start-up does.
// With mitTabellen the Winkel tables are the real ones, computed from the projection.
class TKartenDaten {
public:
    explicit TKartenDaten(const std::function<TTopoZelle(int zeile, int spalte)>& zelle,
                          const std::function<TVegZelle(int zeile, int spalte)>& veg = nullptr,
                          bool mitTabellen = false);
    const std::string& Wurzel() const { return ordner_.Pfad(); }

private:
    TTempOrdner ordner_;
};

// The computation's program-wide state as at start-up, before and after each test.
class TBerechnungsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// AktuelleEinstellungen (and the previous and undo copies): a map of W x H pixels over the extent
// (relative to centre 0/0) in a projection and quality, land coloured by the height bands, the sea by
// the depth bands, both with medium shading, black background, every overlay off.
void KarteEinstellen(int32_t W, int32_t H, const TGeoRechteck& ausschnitt, TProjektionsArt projektion,
                     TQualitaet qualitaet);
// Computes the main map from AktuelleEinstellungen into the view and waits for its hand-over; a
// failure of the computation is raised here.
void KarteRechnen(TPGImage& ziel);
int32_t Rgb(int r, int g, int b);
// Every report that reached the main thread in this test, as "text percent".
std::vector<std::string>& Meldungen();
