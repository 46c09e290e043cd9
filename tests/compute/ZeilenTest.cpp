// The per-pixel passes split their rows over threads: pixels, reports, the covered extent, the edge
// mask and cancelling are the same as with one thread.
#include "compute/Zeilen.h"
#include "KartenTestHilfen.h"
#include "compute/Berechnung.h"
#include "compute/Puffer.h"
#include "compute/RandMaske.h"
#include "model/Zustand.h"
#include "platform/Fehler.h"
#include "platform/PGImage.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Varied heights: land, sea, coasts between them, depressions, and shade values.
TTopoZelle Gemischt(int r, int c) {
    const uint32_t v = uint32_t(r) * 2654435761u ^ uint32_t(c) * 40503u;
    int16_t h = int16_t((r * 7 + c * 13) % 4000 - 1500);
    if (v % 97 == 0) h = int16_t(-15000 - int16_t(v % 300)); // a depression
    return TTopoZelle{h, int16_t(int(v % 257) - 128)};
}

TVegZelle Farbig(int r, int c) {
    return TVegZelle{{uint8_t(r), uint8_t(c), uint8_t(r + c)}, {uint8_t(c * 3), uint8_t(r * 5), 40}};
}

struct TErgebnis {
    std::vector<uint8_t> Pixel;
    std::vector<std::string> Meldungen;
    TGeoRechteck Bereich{};
    std::vector<float> Maske;
};

struct TZeilenTest : TBerechnungsTest {
    // The current settings computed with the given number of threads; cancelled from the main thread
    // at the report abbruchBei (0: never).
    TErgebnis Rechnen(int32_t threads, std::size_t abbruchBei = 0) {
        const TKartenEinstellungen e = AktuelleEinstellungen;
        KarteAngezeigt = ErsteKarteBerechnet = false; // no progress window
        BerechnungsKerne = threads;
        Meldungen().clear();
        if (abbruchBei)
            FortschrittBeobachter = [abbruchBei](const std::string& text, double prozent) {
                Meldungen().push_back(text + " " + std::to_string(prozent));
                if (Meldungen().size() == abbruchBei) BerechnungAbbrechen();
            };
        TPGImage ziel;
        KarteRechnen(ziel);
        const std::vector<std::string> gemeldet = Meldungen();
        TBerechnungsTest::SetUp(); // the recording observer again
        TErgebnis r;
        r.Meldungen = gemeldet;
        if (abbruchBei) {
            EXPECT_TRUE(ziel.Picture().Empty());
        } else {
            const TPixelGraphic& b = ziel.Picture();
            for (int y = 0; y < b.Height(); ++y)
                r.Pixel.insert(r.Pixel.end(), b.ScanLine(y), b.ScanLine(y) + 3 * b.Width());
            r.Bereich = GezeichneterBereich;
            for (int y = -1; y <= b.Height(); ++y)
                for (int x = -1; x <= b.Width(); ++x)
                    r.Maske.push_back(RandDeckung(x, y));
        }
        AktuelleEinstellungen = e;
        return r;
    }
    void Vergleichen(const char* was) {
        const TErgebnis eins = Rechnen(1), viele = Rechnen(8);
        ASSERT_FALSE(eins.Pixel.empty()) << was;
        EXPECT_LT(std::count(eins.Pixel.begin(), eins.Pixel.end(), 0), std::ptrdiff_t(eins.Pixel.size() / 2))
            << was;
        EXPECT_TRUE(eins.Pixel == viele.Pixel) << was;
        EXPECT_EQ(eins.Meldungen, viele.Meldungen) << was;
        EXPECT_EQ(std::memcmp(&eins.Bereich, &viele.Bereich, sizeof eins.Bereich), 0) << was;
        EXPECT_TRUE(eins.Maske == viele.Maske) << was;
        // Cancelled after the second report: the same reports up to there, then the pass ends.
        const TErgebnis einsAb = Rechnen(1, 2), vieleAb = Rechnen(8, 2);
        EXPECT_EQ(einsAb.Meldungen, vieleAb.Meldungen) << was;
        EXPECT_LT(einsAb.Meldungen.size(), eins.Meldungen.size()) << was;
    }
};

TEST_F(TZeilenTest, SameAsOneThread) {
    TKartenDaten daten(Gemischt, Farbig, true);
    KarteEinstellen(300, 150, {-180, 180, -90, 90}, paPlateCarree, quNiedrig);
    Vergleichen("plate carree, one sample, grid shading");
    KarteEinstellen(300, 150, {-180, 180, -90, 90}, paWinkel, quMittel);
    Vergleichen("Winkel, four samples, grid shading");
    KarteEinstellen(200, 200, {-90, 90, -90, 90}, paAzimutalOrthographisch, quHoch);
    Vergleichen("orthographic, high quality, shading pass");
    KarteEinstellen(301, 149, {-180, 180, -90, 90}, paTimes, quHoch);
    AktuelleEinstellungen.LandQuelle = lfVegetation;
    AktuelleEinstellungen.WasserQuelle = wfSatellit;
    Vergleichen("The Times, vegetation and satellite colours through the colour buffer");
}

// The rows handed back in order; a failing row raises its failure when its turn comes, and the
// pass can stop at any row.
TEST_F(TZeilenTest, RowsInOrderFailureAndStop) {
    TBerechnungThread thread(true);
    for (int32_t threads : {1, 8}) {
        BerechnungsKerne = threads;
        std::vector<int32_t> reihenfolge;
        auto zeile = [](int32_t y) {
            if (y == 57) throw ERangeError();
        };
        EXPECT_THROW(ZeilenVerteilen(thread, -1, 99, zeile,
                                     [&](int32_t y) {
                                         reihenfolge.push_back(y);
                                         return true;
                                     }),
                     ERangeError);
        ASSERT_EQ(reihenfolge.size(), 58u) << threads;
        for (int32_t i = 0; i < 58; ++i)
            EXPECT_EQ(reihenfolge[std::size_t(i)], i - 1);

        reihenfolge.clear();
        ZeilenVerteilen(
            thread, 0, 999, [](int32_t) {},
            [&](int32_t y) {
                reihenfolge.push_back(y);
                return y < 20;
            });
        EXPECT_EQ(reihenfolge.size(), 21u) << threads;
        EXPECT_EQ(reihenfolge.back(), 20);
    }
}

} // namespace
