#include "compute/RandMaske.h"
#include "platform/PixelGraphic.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Coverages of one row from column 0 on.
void Zeile(int32_t y, const std::vector<double>& deckung, TProjektionsArt p = paAzimutalOrthographisch,
           int32_t von = 0) {
    for (std::size_t i = 0; i < deckung.size(); ++i)
        RandDeckungMerken(von + int32_t(i), y, p, deckung[i]);
}

TEST(RandMaske, FlatProjectionsRecordNothing) {
    RandMaskeLeeren(20);
    for (TProjektionsArt p : {paPlateCarree, paTimes, paKegel, paAzimutalFlaechentreu})
        Zeile(3, {0, 0.5, 1, 0.5, 0}, p);
    for (int y = -1; y <= 20; ++y)
        EXPECT_EQ(RandDeckung(2, y), 1.0f);
    EXPECT_EQ(RandDeckung(2, -2), 0.0f);
    EXPECT_EQ(RandDeckung(2, 21), 0.0f);
    TPixelGraphic bild(40, 20);
    EXPECT_TRUE(RechteckInKarte(0, 0, 40, 20, bild, paTimes)); // Right = width still counts
    EXPECT_FALSE(RechteckInKarte(-1, 0, 10, 10, bild, paTimes));
    EXPECT_FALSE(RechteckInKarte(0, 0, 41, 10, bild, paPlateCarree));
}

TEST(RandMaske, ARowCrossingTheOutline) {
    RandMaskeLeeren(20);
    // Outside, 0.3 and 0.7 on the left edge, inside, 0.6 on the right edge, outside again.
    Zeile(5, {0, 0, 0.3, 0.7, 1, 1, 1, 0.6, 0, 0});
    const TRandPaar erwartet[] = {{2, 0.3f}, {3, 0.7f}, {4, 1.0f}, {7, 0.6f}, {8, 0.0f}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(RandPaar(5, i + 1).X, erwartet[i].X);
        EXPECT_EQ(RandPaar(5, i + 1).Deckung, erwartet[i].Deckung);
    }
    EXPECT_EQ(RandPaar(5, 6).X, RandFrei);
    const float deckung[] = {0, 0, 0.3f, 0.7f, 1, 1, 1, 0.6f, 0, 0, 0};
    for (int x = 0; x <= 10; ++x)
        EXPECT_EQ(RandDeckung(x, 5), deckung[x]) << x;
    EXPECT_EQ(RandDeckung(3, 6), 1.0f); // a row that never met the outline

    TPixelGraphic bild(40, 20);
    EXPECT_TRUE(RechteckInKarte(4, 5, 6, 5, bild, paAzimutalOrthographisch));
    EXPECT_FALSE(RechteckInKarte(3, 5, 6, 5, bild, paAzimutalOrthographisch));
    EXPECT_TRUE(RechteckInKarte(4, 4, 6, 5, bild, paWinkel)); // row 4 never met the outline
    EXPECT_FALSE(RechteckInKarte(6, 5, 7, 5, bild, paWinkel));
}

TEST(RandMaske, RowsWithoutAChangeKeepTheirOneCoverage) {
    RandMaskeLeeren(20);
    Zeile(1, {0, 0, 0, 0, 0}); // above the globe
    Zeile(2, {1, 1, 1, 1, 1}); // across its middle, inside the picture's width
    EXPECT_EQ(RandDeckung(2, 1), 0.0f);
    EXPECT_EQ(RandDeckung(2, 2), 1.0f);
    EXPECT_EQ(RandDeckung(2, 3), 1.0f); // never visited
    TPixelGraphic bild(40, 20);
    EXPECT_FALSE(RechteckInKarte(1, 1, 3, 2, bild, paAzimutalOrthographisch));
    EXPECT_TRUE(RechteckInKarte(1, 2, 3, 3, bild, paAzimutalOrthographisch));
}

TEST(RandMaske, EightChangesARow) {
    RandMaskeLeeren(20);
    Zeile(0, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, paWinkel);
    EXPECT_EQ(RandPaar(0, 8).X, 8);
    EXPECT_EQ(RandPaar(0, 8).Deckung, 0.8f); // the ninth change is not kept
    EXPECT_EQ(RandDeckung(9, 0), 0.0f);      // beyond the last recorded column
}

// A row visited in several runs (one per tile) keeps its last coverage between them, so a change at
// the first pixel of a later run is kept.
TEST(RandMaske, RowsKeepTheirStateBetweenRuns) {
    RandMaskeLeeren(20);
    Zeile(4, {0, 0, 0});
    Zeile(5, {1, 1, 1});
    Zeile(4, {0.5, 1, 1}, paAzimutalOrthographisch, 3);
    EXPECT_EQ(RandPaar(4, 1).X, 3);
    EXPECT_EQ(RandPaar(4, 1).Deckung, 0.5f);
    EXPECT_EQ(RandPaar(4, 2).X, 4);
    EXPECT_EQ(RandPaar(5, 1).X, RandFrei);
}

TEST(RandMaske, RowsOfTallPictures) {
    RandMaskeLeeren(12000);
    Zeile(11000, {0, 0.5, 1, 1, 0});
    EXPECT_EQ(RandDeckung(1, 11000), 0.5f);
    EXPECT_EQ(RandDeckung(2, 11000), 1.0f);
    EXPECT_EQ(RandDeckung(4, 11000), 0.0f);
    Zeile(12000, {0, 1});
    EXPECT_EQ(RandDeckung(0, 12000), 0.0f);
    EXPECT_EQ(RandDeckung(0, 12001), 0.0f);
}

} // namespace
