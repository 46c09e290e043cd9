// The cell and rectangle rules of the terrain passes.
#include "compute/GelaendeKachel.h"
#include "compute/GelaendePixel.h"
#include "model/Einstellungen.h"

#include <gtest/gtest.h>

namespace {

TEST(Gelaende, GridCellsShiftedByTheCentre) {
    struct Fall {
        double zentrumLon, zentrumLat;
        int32_t spalte, zeile, sollSpalte, sollZeile;
    };
    const Fall faelle[] = {
        {0, 0, 5, 1351, 1355, 1350}, // beyond the South Pole: reflected, the other side
        {0, 0, 2000, 1351, 650, 1350}, {0, 0, 5, 0, 1355, 1}, // beyond the North Pole
        {180, 0, 1351, 10, 1, 10},                            // a shift of 1350 columns, wrapped
        {180, 0, 1, 10, 1351, 10},     {-180, 0, 1, 10, 1351, 10},
        {360, 0, 2738, 10, 38, 10}, // a centre beyond 180 after a move over a pole, 5 degrees east
        {0, 5, 7, 1300, 7, 1338},   // Round(37.5) = 38 rows
        {0, -90, 7, 10, 1357, 666}, // 675 rows north: beyond the pole
    };
    for (const Fall& f : faelle) {
        ArbeitsEinstellungen.ZentrumLon = f.zentrumLon;
        ArbeitsEinstellungen.ZentrumLat = f.zentrumLat;
        int32_t s = f.spalte, z = f.zeile;
        ZelleVerschieben(s, z);
        EXPECT_EQ(s, f.sollSpalte) << f.zentrumLon << " " << f.spalte << " " << f.zeile;
        EXPECT_EQ(z, f.sollZeile) << f.zentrumLon << " " << f.spalte << " " << f.zeile;
    }
    ArbeitsEinstellungen.ZentrumLon = 0;
    ArbeitsEinstellungen.ZentrumLat = 0;
}

TEST(Gelaende, NeighboursForBilinearSampling) {
    ArbeitsEinstellungen.ZentrumLon = 0;
    ArbeitsEinstellungen.ZentrumLat = 0;
    TGitterNachbarn n;
    // Three quarters into the first cell of the grid: columns 1 and 2, rows 1 and 2, a quarter each.
    GitterNachbarnSuchen(-180 + 0.75 * 2 / 15.0, -90 + 0.75 * 2 / 15.0, ZellVersatz(), n);
    EXPECT_EQ(n.Spalte[0], 1);
    EXPECT_EQ(n.Spalte[1], 2);
    EXPECT_EQ(n.Zeile[0], 1);
    EXPECT_EQ(n.Zeile[2], 2);
    EXPECT_NEAR(n.fx, 0.25, 1e-9);
    // A quarter into it: the column before wraps over the date line, and row 0 beyond the North
    // Pole is reflected to row 1 with its columns moved to the other side of the globe.
    GitterNachbarnSuchen(-180 + 0.25 * 2 / 15.0, -90 + 0.25 * 2 / 15.0, ZellVersatz(), n);
    const int32_t spalten[4] = {1350, 1351, 2700, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(n.Spalte[i], spalten[i]) << i;
        EXPECT_EQ(n.Zeile[i], 1) << i;
    }
    EXPECT_NEAR(n.fx, 0.75, 1e-9);
}

TEST(Gelaende, RectanglesOfNeighbouringTiles) {
    TKachelRechteckZustand z;
    TKachelRaender raender;
    // The first tile at the picture's top left corner; with buffers it also samples the border.
    TPixelRechteck r{0, 9, 0, 4};
    KachelRechteckAnpassen(r, z, raender, true, 30, 10, 1);
    EXPECT_EQ(raender.Links, -1);
    EXPECT_EQ(raender.Oben, -1);
    EXPECT_EQ(raender.Rechts, 0);
    // One empty column to the tile on the left: closed.
    r = TPixelRechteck{11, 19, 0, 4};
    KachelRechteckAnpassen(r, z, raender, true, 30, 10, 1);
    EXPECT_EQ(r.XMin, 10);
    // Two empty columns stay.
    r = TPixelRechteck{22, 29, 0, 4};
    KachelRechteckAnpassen(r, z, raender, true, 30, 10, 1);
    EXPECT_EQ(r.XMin, 22);
    EXPECT_EQ(raender.Rechts, 1);
    // The next row of tiles, one empty row below the row above: closed.
    r = TPixelRechteck{0, 9, 6, 9};
    KachelRechteckAnpassen(r, z, raender, false, 30, 10, 2);
    EXPECT_EQ(r.YMin, 5);
    EXPECT_EQ(raender.Links, 0); // no border without buffers
    EXPECT_EQ(raender.Unten, 0);
    // A row of tiles that begins with a tile touching the map's left edge (no pixel column, the same
    // first column as the next tile): both close the gap to the row above.
    r = TPixelRechteck{0, -1, 11, 14};
    KachelRechteckAnpassen(r, z, raender, false, 30, 20, 3);
    EXPECT_EQ(r.YMin, 10);
    r = TPixelRechteck{0, 9, 11, 14};
    KachelRechteckAnpassen(r, z, raender, false, 30, 20, 3);
    EXPECT_EQ(r.YMin, 10);
}

} // namespace
