// The terrain passes split their rows over threads: pixels, reports, the covered extent, the edge
// mask and cancelling are the same as with one thread.
#include "compute/Zeilen.h"
#include "KartenTestHilfen.h"
#include "compute/Berechnung.h"
#include "compute/KartenZeichnenInfo.h"
#include "compute/Puffer.h"
#include "compute/RandMaske.h"
#include "geodata/KachelCache.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Fehler.h"
#include "platform/Lha.h"
#include "platform/LhaSchreiben.h"
#include "platform/PGImage.h"

#include <algorithm>
#include <chrono>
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
    TKachelStatistik Kacheln;
};

struct TZeilenTest : TBerechnungsTest {
    // The current settings computed with the given number of threads; cancelled from the main thread
    // at the report abbruchBei (0: never).
    TErgebnis Rechnen(int32_t threads, std::size_t abbruchBei = 0) {
        const TKartenEinstellungen e = AktuelleEinstellungen;
        KarteAngezeigt = ErsteKarteBerechnet = false; // no progress window
        BerechnungsKerne = threads;
        // Every run expands its tiles itself.
        KachelCacheLeeren();
        Compressor.CacheLeeren();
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
        r.Kacheln = KachelStatistik();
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

// Heights at 2 minutes that tell every cell apart, for the archives of a few tiles.
void KlArchive(const TKartenDaten& daten, std::initializer_list<int32_t> nummern) {
    for (int32_t n : nummern) {
        std::vector<int16_t> zellen(150 * 300);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 300; ++x)
                zellen[std::size_t(y * 300 + x)] = Gemischt(y + n, x * 3 + n).Hoehe;
        LhaArchivSchreiben(daten.Wurzel() + "/Data/Topo/TopoKl" + std::to_string(n) + ".cpr",
                           reinterpret_cast<const uint8_t*>(zellen.data()), zellen.size() * 2);
    }
}

struct TKachelFall {
    const char* Name;
    int32_t W, H;
    TGeoRechteck Ausschnitt;
    TProjektionsArt Projektion;
    TQualitaet Qualitaet;
    double ZentrumLat = 0;
    bool Schatten = true;
    bool Vegetation = false;
};

struct TKachelPassTest : TZeilenTest {
    TKartenDaten daten{Gemischt, Farbig, true};
    void SetUp() override {
        TZeilenTest::SetUp();
        // Archives for some tiles: the others, and every 30-second tile, are built from coarser data.
        KlArchive(daten, {41, 42, 77, 167, 169, 179, 180, 145, 2, 5, 1283});
    }
    // One thread and seven give the same map; its tiles are expanded once each.
    void Vergleichen(const TKachelFall& f) {
        KarteEinstellen(f.W, f.H, f.Ausschnitt, f.Projektion, f.Qualitaet);
        TKartenEinstellungen& e = AktuelleEinstellungen;
        e.ZentrumLat = f.ZentrumLat;
        if (!f.Schatten) e.LandSchattierung = e.WasserSchattierung = ssKeine;
        if (f.Vegetation) {
            e.LandQuelle = lfVegetation;
            e.WasserQuelle = wfSatellit;
        }
        VorherigeEinstellungen = e;
        const TErgebnis eins = Rechnen(1), sieben = Rechnen(7);
        ASSERT_FALSE(eins.Pixel.empty()) << f.Name;
        EXPECT_TRUE(eins.Pixel == sieben.Pixel) << f.Name;
        EXPECT_EQ(std::memcmp(&eins.Bereich, &sieben.Bereich, sizeof eins.Bereich), 0) << f.Name;
        EXPECT_TRUE(eins.Maske == sieben.Maske) << f.Name;
        // The stage text of the expansions comes when the computation thread sees them, which
        // depends on the threads, and a report after it is sent for its text alone. Without them,
        // the windows show the same.
        auto ohneEntpacken = [](const std::vector<std::string>& m) {
            std::vector<std::string> r;
            std::string text, anzeige;
            int64_t balken = -1;
            for (const std::string& s : m) {
                if (s == "(Decompress data) -1.000") continue;
                const std::size_t leer = s.rfind(' ');
                // Shown as FortschrittMelden shows it, at most 100 %.
                const double p = std::min(100.0, std::stod(s.substr(leer + 1)));
                if (s.substr(0, leer) == text && Round(p) == balken && FortschrittsAnzeige(p) == anzeige)
                    continue;
                text = s.substr(0, leer);
                balken = Round(p);
                anzeige = FortschrittsAnzeige(p);
                r.push_back(s);
            }
            return r;
        };
        EXPECT_EQ(ohneEntpacken(eins.Meldungen), ohneEntpacken(sieben.Meldungen)) << f.Name;
        EXPECT_GT(eins.Kacheln.Ladungen, 0u) << f.Name << ": not the tile pass";
        EXPECT_EQ(eins.Kacheln.Ladungen, sieben.Kacheln.Ladungen) << f.Name;
        EXPECT_EQ(sieben.Kacheln.Wiederholungen, 0u) << f.Name;
    }
};

// 240 x 160 pixels over 1.6 degrees: s = 20 (quality low takes the tile pass with one sample); over
// 4 degrees s = 8 (medium: one sample; high: 30-second tiles, smoothing factor 2).
TEST_F(TKachelPassTest, EveryProjectionAndQuality) {
    for (int p = paPlateCarree; p <= paAzimutalOrthographisch; ++p) {
        const TProjektionsArt art = TProjektionsArt(p);
        const std::string name = "projection " + std::to_string(p);
        Vergleichen({(name + ", low").c_str(), 240, 160, {10.3, 11.9, -44.1, -43.03}, art, quNiedrig});
        Vergleichen({(name + ", medium").c_str(), 240, 160, {8.3, 12.3, -44.1, -41.43}, art, quMittel});
        Vergleichen({(name + ", high").c_str(), 240, 160, {8.3, 12.3, -44.1, -41.43}, art, quHoch});
    }
}

TEST_F(TKachelPassTest, DateLinePolesAndTileEdges) {
    const TKachelFall faelle[] = {
        {"across the date line", 240, 160, {175, 181, -30, -26}, paPlateCarree, quHoch},
        {"Winkel across the date line", 240, 160, {177, 183, -20, -16}, paWinkel, quMittel},
        {"The Times across the date line", 240, 180, {176, 184, -20, -14}, paTimes, quHoch},
        {"up to the North Pole", 480, 80, {-30, 30, -90, -80}, paPlateCarree, quHoch},
        {"up to the South Pole", 480, 80, {-30, 30, 80, 90}, paPlateCarree, quHoch},
        {"around the North Pole", 400, 400, {-5, 5, -5, 5}, paAzimutalFlaechentreu, quHoch, -90},
        {"around the South Pole", 300, 300, {-4, 4, -4, 4}, paAzimutalOrthographisch, quMittel, 90},
        {"globe near the pole", 300, 300, {-12, 12, -12, 12}, paAzimutalOrthographisch, quHoch, -80},
        {"two tiles, edges on tile edges", 400, 400, {0, 10, -10, 0}, paPlateCarree, quHoch},
        {"four tiles, edges on tile edges", 640, 320, {-10, 10, -5, 5}, paPlateCarree, quMittel},
        {"a cone over tile edges", 320, 320, {-10, 10, -10, 10}, paKegel, quHoch},
    };
    for (const TKachelFall& f : faelle)
        Vergleichen(f);
}

TEST_F(TKachelPassTest, ShadingAndVegetation) {
    TKachelFall faelle[] = {
        {"no shading, smoothed", 240, 160, {20, 24, -44, -41.33}, paPlateCarree, quHoch},
        {"no shading, no buffers", 240, 160, {20, 28, -44, -38.67}, paPlateCarree, quHoch},
        {"vegetation and satellite colours", 240, 160, {20, 24, -44, -41.33}, paPlateCarree, quHoch},
        {"vegetation, Winkel", 240, 160, {20, 24, -44, -41.33}, paWinkel, quMittel},
        {"vegetation, one sample", 240, 160, {20, 21.6, -44, -42.93}, paPlateCarree, quNiedrig},
        {"both smoothing stages", 480, 320, {30, 32, -40, -38.67}, paPlateCarree, quHoch},
    };
    faelle[0].Schatten = faelle[1].Schatten = false;
    faelle[2].Vegetation = faelle[3].Vegetation = faelle[4].Vegetation = true;
    for (const TKachelFall& f : faelle)
        Vergleichen(f);
}

// A pass that works its rows in order expands each tile once, also when the cache keeps little
// beyond the tiles in use; and what it holds at most is what a few rows of tiles need.
TEST_F(TKachelPassTest, EachTileOnceWithLittleKept) {
    const std::size_t behalten = KachelCacheBehalten;
    KachelCacheBehalten = 4 << 20;
    KarteEinstellen(3000, 400, {-180, 180, -30, 30}, paPlateCarree, quHoch);
    const TErgebnis welt = Rechnen(7);
    KarteEinstellen(600, 600, {-40, 40, -40, 40}, paAzimutalFlaechentreu, quHoch);
    AktuelleEinstellungen.ZentrumLat = -90;
    const TErgebnis pol = Rechnen(7);
    KachelCacheBehalten = behalten;
    EXPECT_EQ(welt.Kacheln.Ladungen, 14u * 36u);
    EXPECT_EQ(welt.Kacheln.Wiederholungen, 0u);
    // Far fewer than the 14 rows of tiles the map reads (the top row of the border meets the row of
    // tiles beyond the extent's edge).
    EXPECT_LT(welt.Kacheln.Spitze, 6u * 36u * 90000u);
    EXPECT_GT(pol.Kacheln.Ladungen, 100u);
    EXPECT_EQ(pol.Kacheln.Wiederholungen, 0u);
}

// A map cancelled while it is smoothed is handed over at once: smoothing stops at its next row, where
// it used to smooth the whole picture first (seconds for a large map) while the program refused every
// command.
TEST_F(TKachelPassTest, CancelDuringSmoothingEndsAtOnce) {
    // s = 200 at high quality: smoothing factor 50, five passes of stage 1 and six of stage 2.
    KarteEinstellen(3000, 3000, {10, 12, -44, -42}, paPlateCarree, quHoch);
    KarteAngezeigt = ErsteKarteBerechnet = false;
    std::chrono::steady_clock::time_point abgebrochen;
    int danach = 0;
    FortschrittBeobachter = [&](const std::string& text, double) {
        if (BerechnungAbgebrochen) {
            ++danach;
            return;
        }
        if (text != "(Smoothing)") return;
        abgebrochen = std::chrono::steady_clock::now();
        BerechnungAbbrechen();
    };
    TPGImage ziel;
    KarteRechnen(ziel);
    const double sekunden =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - abgebrochen).count();
    EXPECT_TRUE(BerechnungAbgebrochen);
    EXPECT_TRUE(ziel.Picture().Empty());
    // Not one more row smoothed or shaded; the bound on the time is loose, for a busy machine or a
    // sanitizer build (the whole smoothing takes seconds).
    EXPECT_EQ(danach, 0);
    EXPECT_LT(sekunden, 1.0);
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
