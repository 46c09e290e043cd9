#include "model/ProjektionUmriss.h"
#include "ProjektionTabellenHilfe.h"
#include "model/Projektion.h"
#include "model/ProjektionArten.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The computation's copy names the projection and, for the globe, the spans of the extent.
struct TArbeitskopie {
    TKartenEinstellungen alt = ArbeitsEinstellungen;
    TArbeitskopie(TProjektionsArt art, TGeoRechteck a) {
        ArbeitsEinstellungen.Projektion = art;
        ArbeitsEinstellungen.Ausschnitt = a;
    }
    ~TArbeitskopie() { ArbeitsEinstellungen = alt; }
};

struct TPixel {
    double lon, lat, w;
};

TPixel Pixel(double x, double y, double A, double B, double C, double D, double F, bool G, double E,
             double w = 1.0) {
    UnprojectPixel(x, y, w, A, B, C, D, F, G, E);
    return {x, y, w};
}

TEST(ProjektionUmriss, TimesRectangleRampsOverOnePixelSize) {
    TArbeitskopie k(paTimes, {-180, 180, -90, 90});
    const double F = 1.0;
    struct Fall {
        double A, x, y, w;
    };
    const Fall faelle[] = {
        {0, 0, 0, 1.0},             // deep inside
        {0, 135, 0, 0.5},           // on the right edge
        {0, 134.75, 0, 0.75},       // a quarter pixel size inside
        {0, 135.25, 0, 0.25},       // a quarter outside
        {0, 135.5, 0, 0.0},         // exactly half a pixel size outside
        {0, 135.6, 0, 0.0},         // farther
        {0, -135, 0, 0.5},          // left edge
        {0, 10, -90, 0.5},          // northern edge
        {0, 10, 89.75, 0.75},       // southern edge, inside
        {0, 134.75, 89.75, 0.5625}, // a corner: the two ramps multiply
        {20, 155, 0, 0.5},          // horizontally about the extent centre ...
        {20, 0, 90, 0.5},           // ... vertically about the frame's origin
        {20, 140, 0, 1.0},
    };
    for (const Fall& f : faelle) {
        TPixel p = Pixel(f.x, f.y, f.A, 0, 360, 180, F, false, 0);
        EXPECT_DOUBLE_EQ(p.w, f.w) << f.A << ": " << f.x << "," << f.y;
        EXPECT_LE(std::fabs(p.lon), 180.0);
        EXPECT_LE(std::fabs(p.lat), 90.0);
    }
}

TEST(ProjektionUmriss, WinkelOutlineFromItsTable) {
    ProjektionsTabellenBereit();
    TArbeitskopie k(paWinkel, {-180, 180, -90, 90});
    const double F = 0.4;
    struct Fall {
        double A, x, y, w;
    };
    // The pole line is horizontal: there only the vertical ramp counts.
    const Fall faelle[] = {
        {0, 0, 0, 1.0},     {0, 0, 94.5, 0.5},       {0, 50, -94.5, 0.5},
        {0, 0, 94.4, 0.75}, {0, 0, 94.6, 0.25},      {0, 50, -94.8, 0.0},
        {0, 185, 30, 0.0},  {0.2, 50.2, -94.5, 0.5}, {0.2, 170, 0, 1.0},
    };
    for (const Fall& f : faelle)
        EXPECT_NEAR(Pixel(f.x, f.y, f.A, 0, 360, 189, F, true, 0).w, f.w, 1e-6) << f.x << "," << f.y;

    // On a slanted part of the outline, between the table's tenths, the horizontal and the vertical
    // limit both pass through the point: two ramps at one half.
    double x = 180, y = 47.33;
    WinkelVorwaerts(x, y);
    EXPECT_NEAR(Pixel(x, y, 0, 0, 360, 189, F, true, 0).w, 0.25, 0.01);
    EXPECT_EQ(Pixel(x - 1, y - 1, 0, 0, 360, 189, F, true, 0).w, 1.0);
    EXPECT_EQ(Pixel(x + 0.5, y + 0.5, 0, 0, 360, 189, F, true, 0).w, 0.0);

    // Without the outline flag, or with the map off the outline's axis, the result is clamped and
    // only points beyond the earth get weight 0.
    for (double A : {0.0, 5.0}) {
        bool G = A != 0.0;
        TPixel innen = Pixel(179.9 + A, 0, A, 0, 360, 189, F, G, 0);
        EXPECT_EQ(innen.w, 1.0);
        TPixel aussen = Pixel(185, 30, A, 0, 360, 189, F, G, 0);
        EXPECT_EQ(aussen.w, 0.0);
        EXPECT_EQ(aussen.lon, 180.0);
    }
}

TEST(ProjektionUmriss, EqualAreaAzimuthalCoversEveryPixel) {
    TArbeitskopie k(paAzimutalFlaechentreu, {-60, 60, -60, 60});
    for (double x : {0.0, 100.0, 400.0, -1000.0}) {
        TPixel p = Pixel(x, x / 2, 0, 0, 120, 120, 1.0, true, -30);
        EXPECT_EQ(p.w, 1.0) << x;
    }
}

TEST(ProjektionUmriss, OrthographicGlobeIsADiskAndNeverClamped) {
    // Spans 180 and 180: the globe's radius is 90 / sin 90 = 90 about the extent centre.
    TArbeitskopie k(paAzimutalOrthographisch, {-90, 90, -90, 90});
    const double F = 2.0;
    struct Fall {
        double x, y, w;
    };
    // On the rim the horizontal and the vertical limit meet: at 45 degrees two ramps are at one half;
    // at the rim's rightmost point the vertical range shrinks to nothing and three ramps count.
    const double r45 = 90 / std::sqrt(2.0);
    const Fall faelle[] = {{0, 0, 1.0},   {60, 60, 1.0}, {r45, r45, 0.25}, {90, 0, 0.125},
                           {0, -91, 0.0}, {66, 66, 0.0}, {0, -89.5, 0.75}};
    for (const Fall& f : faelle)
        EXPECT_NEAR(Pixel(f.x, f.y, 0, 0, 180, 180, F, false, -30).w, f.w, 1e-9) << f.x << "," << f.y;
    // Across the pole of a globe centred at 60 N, 30 E the longitude reaches beyond 180, unclamped.
    TPixel p = Pixel(30, -89.9, 30, 0, 180, 180, F, false, -60);
    EXPECT_NEAR(p.lon, 210, 1e-6);
    EXPECT_NEAR(p.lat - 60, -32.7, 0.1);
    EXPECT_GT(p.w, 0.0);
}

TEST(ProjektionUmriss, ConeUsesTheClampBranch) {
    TArbeitskopie k(paKegel, {-40, 40, -20, 20});
    EXPECT_EQ(Pixel(10, 5, 0, 0, 80, 40, 1.0, true, -45).w, 1.0);
    TPixel aussen = Pixel(0, 130, 0, 10, 80, 40, 1.0, true, 0); // beyond the South Pole
    EXPECT_EQ(aussen.w, 0.0);
    EXPECT_EQ(aussen.lat, 90.0);
}

TEST(ProjektionUmriss, TableForOneCallThenTheToleranceStays) {
    ProjektionsTabellenBereit();
    TArbeitskopie k(paWinkel, {-180, 180, -90, 90});
    const double altTol = InverseTolerance;
    double tx = 100, ty = 40;
    WinkelTabelleInvers(tx, ty);
    double ix = 100, iy = 40;
    WinkelIterationInvers(ix, iy, 0.0001, WinkelIterationMaxRunden);
    ASSERT_NE(tx, ix);

    TPixel p = Pixel(100, 40, 0, 0, 360, 189, 0.5, true, 0, 1.0);
    EXPECT_EQ(p.lon, tx);
    EXPECT_EQ(p.lat, ty);
    EXPECT_FALSE(UseWinkelTable);

    TPixel q = Pixel(100, 40, 0, 0, 360, 189, 0.5, true, 0, 0.0001);
    EXPECT_EQ(q.lon, ix);
    EXPECT_EQ(q.lat, iy);
    EXPECT_EQ(InverseTolerance, 0.0001);
    EXPECT_FALSE(UseWinkelTable);
    InverseTolerance = altTol;
}

TEST(ProjektionUmriss, ResultsThatAreNotFiniteAreOffTheMap) {
    ProjektionsTabellenBereit();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Fall {
        TProjektionsArt art;
        double x, y, w;
    };
    const Fall faelle[] = {
        {paWinkel, nan, 10, 1.0},
        {paWinkel, nan, 10, 0.0001},
        {paKegel, nan, 0, 1.0},
        {paKegel, inf, -inf, 1.0},
        {paAzimutalFlaechentreu, nan, 0, 1.0},
        {paTimes, 10, nan, 1.0},
        {paAzimutalOrthographisch, nan, nan, 1.0},
    };
    for (const Fall& f : faelle) {
        TArbeitskopie k(f.art, {-40, 40, -20, 20});
        double tol = InverseTolerance;
        TPixel p = Pixel(f.x, f.y, 0, 0, 80, 40, 1.0, true, -45, f.w);
        InverseTolerance = tol;
        EXPECT_EQ(p.w, 0.0) << int(f.art);
        EXPECT_TRUE(std::isfinite(p.lon) && std::isfinite(p.lat)) << int(f.art);
    }
}

} // namespace
