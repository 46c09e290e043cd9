#include "geodata/KachelCache.h"
#include "GeodatenTestHilfen.h"
#include "geodata/Datendateien.h"
#include "platform/Lha.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Every grid cell holds the number of the tile it lies in, so that the interior of a tile's substitute
// names the tile.
void GitterNachKachel() {
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            TopoFeld(r, c).Hoehe = int16_t(int((r - 1) / 37.5) * 36 + (c - 1) / 75 + 1);
}

// Cells of 2-minute archives that tell tile, row and column apart.
int16_t Kodiert(int32_t n, int y, int x) {
    return int16_t((n % 7) * 4000 + y * 20 + x % 20);
}
void KodierteKachel(const TDatenOrdner& d, int32_t n) {
    d.TopoKachel(kaKl, n, [n](int y, int x) { return Kodiert(n, y, x); });
}

// The cache's own settings, and the clock between passes, as a test leaves them.
struct TKachelCacheTest : ::testing::Test {
    std::size_t behalten = KachelCacheBehalten;
    void SetUp() override { KachelZeitBeginnen(100); }
    void TearDown() override {
        KachelCacheBehalten = behalten;
        KachelCacheGrenzeSetzen(std::size_t(1) << 30);
        KachelZeitEnde();
        KachelCacheLeeren();
        FarbPufferNoetig = false;
    }
};

TEST_F(TKachelCacheTest, ATileIsExpandedOnceAndFoundAgain) {
    TDatenOrdner d;
    GitterNachKachel();
    KachelZeitBeginnen(10);
    TKachelLeser l;
    for (int32_t i = 1; i <= 12; ++i) {
        l.Holen(kaKl, i, 1);
        EXPECT_EQ(l.HoeheInKachel(kaKl, 75, 150), i);
    }
    EXPECT_EQ(KachelStatistik().Ladungen, 12u);
    // Found again without being rebuilt: a changed grid does not show.
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            TopoFeld(r, c).Hoehe = -7;
    l.Loslassen();
    TKachelLeser anderer;
    for (int32_t i = 12; i >= 1; --i) {
        anderer.Holen(kaKl, i, 1);
        EXPECT_EQ(anderer.HoeheInKachel(kaKl, 75, 150), i);
    }
    const TKachelStatistik st = KachelStatistik();
    EXPECT_EQ(st.Ladungen, 12u);
    EXPECT_EQ(st.Wiederholungen, 0u);
    EXPECT_EQ(st.Bytes, 12u * 90000u);
}

TEST_F(TKachelCacheTest, TilesAreKeptByTheRealTileBehindThePosition) {
    TDatenOrdner d;
    GitterNachKachel();
    TKachelLeser l;
    l.Holen(kaKl, 3, 3);
    EXPECT_EQ(l.HoeheInKachel(kaKl, 75, 150), 75);
    // Another centre: the same frame position shows another tile.
    ZentrumSetzen(10, 0);
    l.Loslassen();
    l.Holen(kaKl, 3, 3);
    EXPECT_EQ(l.HoeheInKachel(kaKl, 75, 150), 76);
    // And the tile of the old centre is found at the position that shows it now.
    l.Holen(kaKl, 2, 3);
    EXPECT_EQ(l.HoeheInKachel(kaKl, 75, 150), 75);
    EXPECT_EQ(KachelStatistik().Ladungen, 2u);
}

TEST_F(TKachelCacheTest, VegetationIsLoadedWhenAMapNeedsIt) {
    TDatenOrdner d;
    GitterNachKachel();
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            VegFeld(r, c) = TVegZelle{{10, 20, 30}, {40, 50, 60}};
    TKachelLeser l;
    l.Holen(kaKl, 3, 3);
    l.HoeheInKachel(kaKl, 1, 1);
    EXPECT_EQ(l.Letzte().Kachel->Veg, nullptr);
    EXPECT_EQ(l.LetzteVeg().Vegetation.R, 0);

    // A map with vegetation colours does not use the tile without them: its vegetation is loaded.
    FarbPufferNoetig = true;
    l.Loslassen();
    l.Holen(kaKl, 3, 3);
    EXPECT_EQ(l.HoeheInKachel(kaKl, 75, 150), 75);
    EXPECT_EQ(l.LetzteVeg().Satellit.B, 60);
    EXPECT_EQ(KachelStatistik().Bytes, 90000u + 270000u);
    // Without them again the tile with vegetation serves, and no vegetation is read.
    FarbPufferNoetig = false;
    l.Loslassen();
    l.Holen(kaKl, 3, 3);
    l.HoeheInKachel(kaKl, 1, 1);
    EXPECT_EQ(l.LetzteVeg().Vegetation.R, 0);
    EXPECT_EQ(KachelStatistik().Ladungen, 2u);
}

TEST_F(TKachelCacheTest, AFailedLoadLeavesNoTile) {
    TDatenOrdner d;
    d.Schreiben("Topo/TopoKl75.cpr", {'d', 'a', 'm', 'a', 'g', 'e', 'd'});
    TKachelLeser l;
    l.Holen(kaKl, 3, 3);
    EXPECT_THROW(l.HoeheInKachel(kaKl, 2, 3), ELhaFehler);
    EXPECT_EQ(KachelStatistik().Bytes, 0u);
    // Ahead of need the failure is left to the row that reads the tile.
    EXPECT_NO_THROW(KachelVorladen(kaKl, 3, 3, 0));
    EXPECT_EQ(KachelStatistik().Bytes, 0u);

    // Once the archive is mended the tile loads.
    KodierteKachel(d, 75);
    Compressor.CacheLeeren();
    EXPECT_EQ(l.HoeheInKachel(kaKl, 2, 3), Kodiert(75, 2, 3));
}

TEST_F(TKachelCacheTest, HoeheInKachelRecordsTheCellAndStaysInTheTile) {
    TDatenOrdner d;
    KodierteKachel(d, 40);
    TKachelLeser l;
    l.Holen(kaKl, 4, 2);
    EXPECT_EQ(l.HoeheInKachel(kaKl, 7, 9), Kodiert(40, 7, 9));
    EXPECT_EQ(l.Letzte().x, 9);
    EXPECT_EQ(l.Letzte().y, 7);
    EXPECT_EQ(l.HoeheInKachel(kaKl, 0, 301), Kodiert(40, 1, 300));
    EXPECT_EQ(l.HoeheInKachel(kaKl, INT32_MAX, INT32_MIN), Kodiert(40, 150, 1));
    EXPECT_EQ(l.Letzte().x, 1);
    EXPECT_EQ(l.Letzte().y, 150);
}

TEST_F(TKachelCacheTest, NachbarHoeheAcrossTheDateLine) {
    TDatenOrdner d;
    KodierteKachel(d, 4 * 36 + 1);
    KodierteKachel(d, 4 * 36 + 36);
    KodierteKachel(d, 4 * 36 + 34);
    TKachelLeser l;
    l.Holen(kaKl, 1, 5);
    EXPECT_EQ(l.NachbarHoehe(kaKl, 10, 5, false), Kodiert(145, 10, 5)); // inside: the current tile
    EXPECT_EQ(l.NachbarHoehe(kaKl, 10, 0, false), Kodiert(180, 10, 300));
    EXPECT_EQ(l.Letzte().x, 300);
    // The current tile stays current.
    EXPECT_EQ(l.HoeheInKachel(kaKl, 10, 5), Kodiert(145, 10, 5));
    l.Holen(kaKl, 36, 5);
    EXPECT_EQ(l.NachbarHoehe(kaKl, 150, 301, false), Kodiert(145, 150, 1));
    EXPECT_EQ(l.NachbarHoehe(kaKl, 3, -599, false), Kodiert(178, 3, 1)); // two tiles west
}

TEST_F(TKachelCacheTest, NachbarHoeheAtThePoles) {
    TDatenOrdner d;
    for (int32_t n : {3, 21, 35 * 36 + 3, 35 * 36 + 21})
        KodierteKachel(d, n);
    TKachelLeser l;
    l.Holen(kaKl, 3, 1);
    // Without crossing the poles the row is clamped to the tile's own first row.
    EXPECT_EQ(l.NachbarHoehe(kaKl, 0, 10, false), Kodiert(3, 1, 10));
    EXPECT_EQ(l.NachbarHoehe(kaKl, -500, 10, false), Kodiert(3, 1, 10));
    EXPECT_EQ(KachelStatistik().Ladungen, 1u);
    // Across the North Pole: the tile on the opposite meridian, upside down, so the row above this
    // tile's first row is that tile's northernmost row.
    EXPECT_EQ(l.NachbarHoehe(kaKl, 0, 10, true), Kodiert(21, 1, 10));
    EXPECT_EQ(l.NachbarHoehe(kaKl, -1, 10, true), Kodiert(21, 2, 10));
    EXPECT_EQ(l.Letzte().y, 149);

    // Across the South Pole likewise.
    l.Holen(kaKl, 3, 36);
    EXPECT_EQ(l.NachbarHoehe(kaKl, 151, 10, false), Kodiert(35 * 36 + 3, 150, 10));
    EXPECT_EQ(l.NachbarHoehe(kaKl, 151, 10, true), Kodiert(35 * 36 + 21, 150, 10));
    EXPECT_EQ(l.NachbarHoehe(kaKl, 152, 300, true), Kodiert(35 * 36 + 21, 149, 300));
}

TEST_F(TKachelCacheTest, CachedTilesKeepTheirOrientationApart) {
    TDatenOrdner d;
    KodierteKachel(d, 21);
    TKachelLeser l;
    // Centre 0/0: the row above frame row 1 is tile 21 over the North Pole, upside down.
    l.Holen(kaKl, 3, 1);
    EXPECT_EQ(l.NachbarHoehe(kaKl, 0, 10, true), Kodiert(21, 1, 10));
    // Centre 180/5: the same frame position above frame row 1 is tile 21 again, now upright.
    ZentrumSetzen(180, 5);
    l.Loslassen();
    l.Holen(kaKl, 3, 1);
    EXPECT_EQ(l.NachbarHoehe(kaKl, 0, 10, true), Kodiert(21, 150, 10));
    EXPECT_EQ(KachelStatistik().Ladungen, 2u);
}

// How long tiles stay: while recent rows use them, and beyond that only within what the cache keeps.
TEST_F(TKachelCacheTest, TilesNoRecentRowUsedGoFirst) {
    TDatenOrdner d;
    GitterNachKachel();
    KachelCacheBehalten = 3 * 90000;
    const int64_t start = KachelZeitBeginnen(100);
    TKachelLeser l;
    // Row 0 uses tiles 1..5 of the first tile row: all of them stay while the row is being worked on,
    // beyond what the cache keeps.
    l.ZeitSetzen(start);
    for (int32_t i = 1; i <= 5; ++i) {
        l.Holen(kaKl, i, 1);
        l.HoeheInKachel(kaKl, 1, 1);
    }
    l.Loslassen();
    EXPECT_EQ(KachelStatistik().Bytes, 5u * 90000u);
    // Row 50 uses tile 6 and, again, tile 5; rows 0..49 are finished.
    KachelZeitFertig(start + 50);
    l.ZeitSetzen(start + 50);
    l.Holen(kaKl, 5, 1);
    l.HoeheInKachel(kaKl, 1, 1);
    l.Holen(kaKl, 6, 1);
    l.HoeheInKachel(kaKl, 1, 1);
    l.Loslassen();
    // Tiles 1..4 were used last by a finished row: three of them go, the oldest first.
    TKachelStatistik st = KachelStatistik();
    EXPECT_EQ(st.Bytes, 3u * 90000u);
    EXPECT_EQ(st.Spitze, 6u * 90000u);
    EXPECT_EQ(st.Ladungen, 6u);
    // What is left is what was used last: tile 1 is expanded again, tile 4 is not.
    l.ZeitSetzen(start + 51);
    l.Holen(kaKl, 4, 1);
    l.HoeheInKachel(kaKl, 1, 1);
    EXPECT_EQ(KachelStatistik().Ladungen, 6u);
    l.Holen(kaKl, 1, 1);
    l.HoeheInKachel(kaKl, 1, 1);
    st = KachelStatistik();
    EXPECT_EQ(st.Ladungen, 7u);
    EXPECT_EQ(st.Wiederholungen, 1u);
    l.Loslassen();

    // Once the pass has ended, all of its tiles count as unused, and only what the cache keeps stays.
    KachelZeitEnde();
    EXPECT_EQ(KachelStatistik().Bytes, 3u * 90000u);
}

// Threads that need the same tile at once: one expands it, the others wait for it.
TEST_F(TKachelCacheTest, ManyThreadsOneExpansion) {
    TDatenOrdner d;
    GitterNachKachel();
    KachelZeitBeginnen(10);
    std::atomic<int> falsch{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&falsch, t] {
            TKachelLeser l;
            for (int32_t i = 1; i <= 36; ++i) {
                const int32_t spalte = (i + t * 5) % 36 + 1;
                if (t % 2) KachelVorladen(kaGr, spalte, 7, 0);
                l.Holen(kaGr, spalte, 7);
                if (l.HoeheInKachel(kaGr, 300, 600) != 6 * 36 + spalte) ++falsch;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(falsch.load(), 0);
    const TKachelStatistik st = KachelStatistik();
    EXPECT_EQ(st.Ladungen, 36u);
    EXPECT_EQ(st.GrLadungen, 36u);
    EXPECT_EQ(st.Wiederholungen, 0u);
}

// Beyond the limit, a tile that a reader still holds is not given up: that would free nothing, and
// the next reader of it would expand it a second time. Once the readers let go, the cache shrinks to
// the limit again.
TEST_F(TKachelCacheTest, HeldTilesStayBeyondTheLimit) {
    TDatenOrdner d;
    GitterNachKachel();
    KachelCacheBehalten = 0;
    KachelCacheGrenzeSetzen(2 * 90000);
    const int64_t start = KachelZeitBeginnen(10);
    TKachelLeser a, b;
    a.ZeitSetzen(start);
    b.ZeitSetzen(start);
    for (int32_t i = 1; i <= 4; ++i) {
        a.Holen(kaKl, i, 2);
        EXPECT_EQ(a.HoeheInKachel(kaKl, 75, 150), 36 + i);
    }
    EXPECT_EQ(KachelStatistik().Bytes, 4u * 90000u);
    b.Holen(kaKl, 1, 2);
    EXPECT_EQ(b.HoeheInKachel(kaKl, 75, 150), 37);
    EXPECT_EQ(KachelStatistik().Ladungen, 4u);
    EXPECT_EQ(KachelStatistik().Wiederholungen, 0u);
    a.Loslassen();
    b.Loslassen();
    b.Holen(kaKl, 5, 2);
    EXPECT_EQ(b.HoeheInKachel(kaKl, 75, 150), 41);
    EXPECT_LE(KachelStatistik().Bytes, 2u * 90000u);
    b.Loslassen();
}

} // namespace
