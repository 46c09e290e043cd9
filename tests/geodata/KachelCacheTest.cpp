#include "geodata/KachelCache.h"
#include "GeodatenTestHilfen.h"
#include "geodata/Datendateien.h"
#include "platform/Lha.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Every grid cell holds the number of the tile it lies in, so that the interior of a tile's substitute
// names the tile.
void GitterNachKachel() {
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            TopoFeld(r, c).Hoehe = int16_t(int((r - 1) / 37.5) * 36 + (c - 1) / 75 + 1);
}

int16_t InnenWert(int32_t slot) {
    return TopoKachelnKl[slot](75, 150);
}

int32_t Belegt() {
    int32_t n = 0;
    for (const TKachelSlot& s : KachelCache[kaKl])
        if (s.Spalte != 0 || s.Zeile != 0) ++n;
    return n;
}

// Cells of 2-minute archives that tell tile, row and column apart.
int16_t Kodiert(int32_t n, int y, int x) {
    return int16_t((n % 7) * 4000 + y * 20 + x % 20);
}
void KodierteKachel(const TDatenOrdner& d, int32_t n) {
    d.TopoKachel(kaKl, n, [n](int y, int x) { return Kodiert(n, y, x); });
}

TEST(KachelCache, SlotsAreFilledInTurnAndTheNextOneIsGivenUp) {
    TDatenOrdner d;
    GitterNachKachel();
    for (int32_t i = 1; i <= 10; ++i) {
        KachelHolen(kaKl, i, 1);
        const int32_t slot = i <= 9 ? i : 1;
        EXPECT_EQ(KachelCacheAktuell[kaKl], slot) << i;
        const TKachelSlot& s = KachelCache[kaKl][slot];
        EXPECT_EQ(s.Spalte, i);
        EXPECT_EQ(s.Zeile, 1);
        EXPECT_EQ(s.Nummer, i);
        EXPECT_EQ(InnenWert(slot), i);
        // The slot after it is free; from the ninth load on the cache holds eight tiles.
        const TKachelSlot& naechster = KachelCache[kaKl][slot % 9 + 1];
        EXPECT_EQ(naechster.Spalte, 0);
        EXPECT_EQ(naechster.Nummer, 0);
        EXPECT_EQ(Belegt(), std::min(i, 8));
        EXPECT_EQ(HoeheInKachel(kaKl, 75, 150), i);
    }

    // A cached tile is found again without being rebuilt: only the current slot changes.
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            TopoFeld(r, c).Hoehe = -7;
    KachelHolen(kaKl, 5, 1);
    EXPECT_EQ(KachelCacheAktuell[kaKl], 5);
    EXPECT_EQ(InnenWert(5), 5);
    EXPECT_EQ(Belegt(), 8);
    EXPECT_EQ(KachelCache[kaKl][2].Spalte, 0);
}

TEST(KachelCache, AnotherMapCentreLoadsThePositionAgain) {
    TDatenOrdner d;
    GitterNachKachel();
    KachelHolen(kaKl, 3, 3);
    EXPECT_EQ(InnenWert(1), 75);
    ZentrumSetzen(10, 0);
    KachelHolen(kaKl, 3, 3);
    EXPECT_EQ(KachelCacheAktuell[kaKl], 2);
    EXPECT_EQ(KachelCache[kaKl][2].Nummer, 76);
    EXPECT_EQ(InnenWert(2), 76);
    EXPECT_EQ(KachelCache[kaKl][1].Nummer, 75); // still cached for the old centre
    ZentrumSetzen(0, 0);
    KachelHolen(kaKl, 3, 3);
    EXPECT_EQ(KachelCacheAktuell[kaKl], 1);
}

TEST(KachelCache, VegetationTilesAreLoadedWhenTheMapNeedsThem) {
    TDatenOrdner d;
    GitterNachKachel();
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            VegFeld(r, c) = TVegZelle{{10, 20, 30}, {40, 50, 60}};

    KachelHolen(kaKl, 3, 3);
    EXPECT_FALSE(KachelCache[kaKl][1].VegGeladen);
    EXPECT_EQ(VegKachelnKl[1](1, 1).Vegetation.R, 0);

    // A map with vegetation colours does not use the tile cached without them.
    FarbPufferNoetig = true;
    KachelHolen(kaKl, 3, 3);
    EXPECT_EQ(KachelCacheAktuell[kaKl], 2);
    EXPECT_TRUE(KachelCache[kaKl][2].VegGeladen);
    EXPECT_EQ(VegKachelnKl[2](1, 1).Vegetation.R, 10);
    EXPECT_EQ(VegKachelnKl[2](150, 300).Satellit.B, 60);

    // Without them again both slots match: the higher one is used.
    FarbPufferNoetig = false;
    KachelHolen(kaKl, 3, 3);
    EXPECT_EQ(KachelCacheAktuell[kaKl], 2);
}

TEST(KachelCache, FailedLoadLeavesAFreeSlotWithoutVegetation) {
    TDatenOrdner d;
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            VegFeld(r, c) = TVegZelle{{10, 20, 30}, {40, 50, 60}};
    std::memset(&VegKachelnKl[1], 0xAA, sizeof(VegKachelnKl[1]));
    FarbPufferNoetig = true;
    d.Schreiben("Topo/TopoKl75.cpr", {'d', 'a', 'm', 'a', 'g', 'e', 'd'});
    EXPECT_THROW(KachelHolen(kaKl, 3, 3), ELhaFehler);
    const TKachelSlot& s = KachelCache[kaKl][1];
    EXPECT_EQ(s.Spalte, 0);
    EXPECT_EQ(s.Zeile, 0);
    EXPECT_FALSE(s.VegGeladen);

    // Once the archive is mended the tile loads, with its vegetation.
    KodierteKachel(d, 75);
    KachelHolen(kaKl, 3, 3);
    EXPECT_EQ(KachelCacheAktuell[kaKl], 1);
    EXPECT_TRUE(s.VegGeladen);
    EXPECT_EQ(HoeheInKachel(kaKl, 2, 3), Kodiert(75, 2, 3));
    EXPECT_EQ(VegKachelnKl[1](1, 1).Vegetation.R, 10);
    EXPECT_EQ(VegKachelnKl[1](150, 300).Satellit.B, 60);
}

TEST(KachelCache, HoeheInKachelRecordsTheCellAndStaysInTheTile) {
    TDatenOrdner d;
    KodierteKachel(d, 40);
    KachelHolen(kaKl, 4, 2);
    EXPECT_EQ(HoeheInKachel(kaKl, 7, 9), Kodiert(40, 7, 9));
    EXPECT_EQ(LetzteKachelZelle.x, 9);
    EXPECT_EQ(LetzteKachelZelle.y, 7);
    EXPECT_EQ(LetzteKachelZelle.Slot, 1);
    EXPECT_EQ(HoeheInKachel(kaKl, 0, 301), Kodiert(40, 1, 300));
    EXPECT_EQ(HoeheInKachel(kaKl, INT32_MAX, INT32_MIN), Kodiert(40, 150, 1));
    EXPECT_EQ(LetzteKachelZelle.x, 1);
    EXPECT_EQ(LetzteKachelZelle.y, 150);
}

TEST(KachelCache, NachbarHoeheAcrossTheDateLine) {
    TDatenOrdner d;
    KodierteKachel(d, 4 * 36 + 1);
    KodierteKachel(d, 4 * 36 + 36);
    KodierteKachel(d, 4 * 36 + 34);
    KachelHolen(kaKl, 1, 5);
    EXPECT_EQ(NachbarHoehe(kaKl, 10, 5, false), Kodiert(145, 10, 5)); // inside: the current tile
    EXPECT_EQ(NachbarHoehe(kaKl, 10, 0, false), Kodiert(180, 10, 300));
    EXPECT_EQ(KachelCacheAktuell[kaKl], 1);
    EXPECT_EQ(LetzteKachelZelle.x, 300);
    EXPECT_EQ(LetzteKachelZelle.Slot, 2);
    EXPECT_EQ(KachelCache[kaKl][2].Spalte, 36);
    KachelHolen(kaKl, 36, 5);
    EXPECT_EQ(KachelCacheAktuell[kaKl], 2);
    EXPECT_EQ(NachbarHoehe(kaKl, 150, 301, false), Kodiert(145, 150, 1));
    EXPECT_EQ(NachbarHoehe(kaKl, 3, -599, false), Kodiert(178, 3, 1)); // two tiles west
}

TEST(KachelCache, NachbarHoeheAtThePoles) {
    TDatenOrdner d;
    for (int32_t n : {3, 21, 35 * 36 + 3, 35 * 36 + 21})
        KodierteKachel(d, n);
    KachelHolen(kaKl, 3, 1);
    // Without crossing the poles the row is clamped to the tile's own first row.
    EXPECT_EQ(NachbarHoehe(kaKl, 0, 10, false), Kodiert(3, 1, 10));
    EXPECT_EQ(NachbarHoehe(kaKl, -500, 10, false), Kodiert(3, 1, 10));
    EXPECT_EQ(Belegt(), 1);
    // Across the North Pole: the tile on the opposite meridian, upside down, so the row above this
    // tile's first row is that tile's northernmost row.
    EXPECT_EQ(NachbarHoehe(kaKl, 0, 10, true), Kodiert(21, 1, 10));
    EXPECT_EQ(NachbarHoehe(kaKl, -1, 10, true), Kodiert(21, 2, 10));
    const TKachelSlot& n = KachelCache[kaKl][LetzteKachelZelle.Slot];
    EXPECT_EQ(n.Spalte, 3);
    EXPECT_EQ(n.Zeile, 36);
    EXPECT_EQ(n.Nummer, 21);
    EXPECT_TRUE(n.Gespiegelt);

    // Across the South Pole likewise.
    KachelHolen(kaKl, 3, 36);
    EXPECT_EQ(NachbarHoehe(kaKl, 151, 10, false), Kodiert(35 * 36 + 3, 150, 10));
    EXPECT_EQ(NachbarHoehe(kaKl, 151, 10, true), Kodiert(35 * 36 + 21, 150, 10));
    EXPECT_EQ(NachbarHoehe(kaKl, 152, 300, true), Kodiert(35 * 36 + 21, 149, 300));
}

TEST(KachelCache, NeighbourLoadKeepsTheCurrentSlot) {
    TDatenOrdner d;
    GitterNachKachel();
    for (int32_t i = 1; i <= 9; ++i)
        KachelHolen(kaKl, 10 + i, 10);
    // Slot 1 was given up by the ninth load; the current slot becomes the one after it.
    KachelHolen(kaKl, 12, 10);
    ASSERT_EQ(KachelCacheAktuell[kaKl], 2);
    ASSERT_EQ(KachelCache[kaKl][1].Spalte, 0);
    EXPECT_EQ(NachbarHoehe(kaKl, 75, 450, false), 9 * 36 + 13); // the tile east of 12, already in slot 3
    EXPECT_EQ(LetzteKachelZelle.Slot, 3);
    EXPECT_EQ(NachbarHoehe(kaKl, 75 + 150, 150, false), 10 * 36 + 12); // south: loaded into slot 1
    EXPECT_EQ(LetzteKachelZelle.Slot, 1);
    EXPECT_EQ(KachelCacheAktuell[kaKl], 2);
    EXPECT_EQ(KachelCache[kaKl][2].Spalte, 12); // the current slot is kept,
    EXPECT_EQ(KachelCache[kaKl][3].Spalte, 0);  // the one after it given up
}

TEST(KachelCache, CachedTilesKeepTheirOrientationApart) {
    TDatenOrdner d;
    KodierteKachel(d, 21);
    // Centre 0/0: the row above frame row 1 is tile 21 over the North Pole, upside down.
    KachelHolen(kaKl, 3, 1);
    EXPECT_EQ(NachbarHoehe(kaKl, 0, 10, true), Kodiert(21, 1, 10));
    // Centre 180/5: the same frame position above frame row 1 is tile 21 again, now upright.
    ZentrumSetzen(180, 5);
    KachelHolen(kaKl, 3, 1);
    EXPECT_EQ(KachelCache[kaKl][KachelCacheAktuell[kaKl]].Nummer, 57);
    EXPECT_EQ(NachbarHoehe(kaKl, 0, 10, true), Kodiert(21, 150, 10));
    EXPECT_FALSE(KachelCache[kaKl][LetzteKachelZelle.Slot].Gespiegelt);
}

} // namespace
