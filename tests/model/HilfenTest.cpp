#include "model/Hilfen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(Hilfen, GuardsAndSaturatingTrigonometry) {
    EXPECT_EQ(NonZero(0.0), 1e-100);
    EXPECT_EQ(NonZero(-0.0), 1e-100);
    EXPECT_FALSE(std::signbit(NonZero(-0.0)));
    EXPECT_EQ(NonZero(-1e-300), -1e-300);
    EXPECT_EQ(SafeSqrt(-4.0), 0.0);
    EXPECT_EQ(SafeSqrt(0.0), 0.0);
    EXPECT_EQ(SafeSqrt(9.0), 3.0);

    struct Fall {
        double x, asin, acos;
    };
    const Fall faelle[] = {{1.0, 90.0, 0.0}, {1.5, 90.0, 0.0},  {-2.0, -90.0, 180.0}, {-1.0, -90.0, 180.0},
                           {0.0, 0.0, 90.0}, {0.5, 30.0, 60.0}, {-0.5, -30.0, 120.0}};
    for (const Fall& f : faelle) {
        EXPECT_NEAR(ArcSinDeg(f.x), f.asin, 1e-12) << f.x;
        EXPECT_NEAR(ArcCosDeg(f.x), f.acos, 1e-12) << f.x;
    }
    EXPECT_NEAR(RadToDeg(1.0), 57.29577951308232, 1e-13);
    EXPECT_NEAR(TanDeg(45.0), 1.0, 1e-15);
    EXPECT_NEAR(SinDeg(30.0), 0.5, 1e-15);
    EXPECT_EQ(SignD(0.0), 1);
    EXPECT_EQ(SignD(-0.0), 1);
    EXPECT_EQ(SignD(-1e-300), -1);
    EXPECT_EQ(BoolToSign(false), 1);
    EXPECT_EQ(BoolToSign(true), -1);
    EXPECT_EQ(SupplementAngle(0.0), 180.0);
    EXPECT_EQ(SupplementAngle(-30.0), -150.0);
    EXPECT_EQ(SupplementAngle(30.0), 150.0);
    // Written literally: ties give the second argument.
    EXPECT_EQ(MinD(1.0, 1.0), 1.0);
    EXPECT_TRUE(std::signbit(MinD(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(MaxD(-0.0, 0.0)));
    EXPECT_EQ(Max3(-5, 7, 3), 7);
}

TEST(Hilfen, RectangleOverlapIsClosed) {
    const TGeoRechteck a{0, 10, 0, 10};
    struct Fall {
        TGeoRechteck q;
        bool ueberlappt;
    };
    const Fall faelle[] = {
        {{10, 20, 0, 10}, true},  // shared edge
        {{10, 20, 10, 20}, true}, // shared corner
        {{2, 3, 2, 3}, true},     // inside
        {{-5, 15, -5, 15}, true}, // around
        {{10.001, 20, 0, 10}, false}, {{0, 10, -5, -0.001}, false}, {{-5, 15, 11, 12}, false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(DRectsOverlap(a, f.q), f.ueberlappt);
        EXPECT_EQ(DRectsOverlap(f.q, a), f.ueberlappt);
    }
    EXPECT_FALSE(RectsOverlap(TPixelRechteck{5, 5, 0, 10}, TPixelRechteck{0, 100, 0, 100}));
    EXPECT_FALSE(RectsOverlap(TPixelRechteck{0, 10, 5, 5}, TPixelRechteck{0, 100, 0, 100}));
    EXPECT_TRUE(RectsOverlap(TPixelRechteck{0, 10, 0, 10}, TPixelRechteck{10, 10, 10, 10}));
    TGeoRechteck r;
    DRectIntersection(a, TGeoRechteck{5, 20, -5, 5}, r);
    EXPECT_EQ(r.LonMin, 5);
    EXPECT_EQ(r.LonMax, 10);
    EXPECT_EQ(r.LatMin, 0);
    EXPECT_EQ(r.LatMax, 5);
    EXPECT_EQ(DRectArea(TGeoRechteck{0, 4, 1, 3}), 8.0);
    const uint8_t gegen[] = {1, 0, 3, 2, 0, 0};
    for (uint8_t k = 0; k < 6; ++k)
        EXPECT_EQ(OppositeEdge(k), gegen[k]);
}

TEST(Hilfen, DegreesMinutesSecondsCarry) {
    struct Fall {
        double x;
        int d, m, s;
    };
    const Fall faelle[] = {{-12.5, 12, 30, 0},
                           {59.99999, 60, 0, 0},
                           {10.0 + 59.9999 / 60, 11, 0, 0},
                           {0.0, 0, 0, 0},
                           {12.0 + 30.0 / 3600, 12, 0, 30},
                           {45.2625, 45, 15, 45}};
    for (const Fall& f : faelle) {
        TGradMinSek dms;
        DegToDMS(f.x, dms);
        EXPECT_EQ(dms.Grad, f.d) << f.x;
        EXPECT_EQ(dms.Minuten, f.m) << f.x;
        EXPECT_EQ(dms.Sekunden, f.s) << f.x;
    }
    EXPECT_NEAR(DMSToDeg(TGradMinSek{12, 30, 36}), 12.51, 1e-12);
}

TEST(Hilfen, ListIndexesAndDensityFactors) {
    EXPECT_EQ(ToSchattierungsStufe(4), ssHoch);
    EXPECT_EQ(ToSchattierungsStufe(9), ssSehrHoch);
    EXPECT_EQ(ToSchattierungsStufe(-1), ssSehrHoch);
    EXPECT_EQ(ToDichteStufe(3), dsHoch);
    EXPECT_EQ(ToDichteStufe(4), dsSehrHoch);
    EXPECT_EQ(ToDichteStufe(-7), dsSehrHoch);
    EXPECT_EQ(ToProjektionsArt(0), paPlateCarree);
    EXPECT_EQ(ToProjektionsArt(6), paAzimutalOrthographisch);
    const double faktoren[] = {0.1, 0.045, 0.03, 0.02, 0.01, 0.03, 0.03};
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(DichteFaktor(TDichteStufe(d)), faktoren[d]) << d;
}

TEST(Hilfen, ColourConversionsAndBlends) {
    for (int r : {0, 1, 127, 255})
        for (int g : {0, 128, 255})
            for (int b : {0, 77, 255}) {
                TFarbanteile f;
                ColorToRGB(RGBToColor(TFarbanteile{r, g, b}), f);
                EXPECT_EQ(f.R, r);
                EXPECT_EQ(f.G, g);
                EXPECT_EQ(f.B, b);
            }
    // A system colour (top bit set) divides as a signed value: channels of zero or below.
    TFarbanteile sys;
    ColorToRGB(int32_t(0x80000008u), sys);
    EXPECT_LE(sys.B, 0);
    EXPECT_LE(sys.R, 0);
    TFarbBytes fb;
    EXPECT_THROW(ColorToRGBBytes(int32_t(0x80000008u), fb), ERangeError);
    EXPECT_THROW(ColorToRGBBytes(16777216, fb), ERangeError);
    ColorToRGBBytes(0x123456, fb);
    EXPECT_EQ(fb.R, 0x56);
    EXPECT_EQ(fb.B, 0x12);
    EXPECT_THROW(RGBToColor(TFarbanteile{0, 0, 40000}), EIntOverflow);

    TFarbanteile c{300, -5, 10};
    ClampRGB(c);
    EXPECT_EQ(c.R, 255);
    EXPECT_EQ(c.G, 0);
    EXPECT_EQ(c.B, 10);

    TFarbanteile m;
    InterpolateRGB(TFarbanteile{0, 0, 0}, TFarbanteile{255, 255, 255}, 0.5, m);
    EXPECT_EQ(m.R, 128); // 127.5 rounds to even
    InterpolateRGB(TFarbanteile{0, 10, 0}, TFarbanteile{255, 15, 0}, 0.1, m);
    EXPECT_EQ(m.R, 26); // 25.5 rounds to even
    EXPECT_EQ(m.G, 10); // 0.5 rounds to even 0
    MixRGB(TFarbanteile{200, 0, 0}, TFarbanteile{100, 0, 0}, 0.25, m);
    EXPECT_EQ(m.R, 125); // t weights the first colour
    // MixColor: t exactly 0 or 1 returns one side unchanged; 0.5 is the rounded mean.
    EXPECT_EQ(MixColor(0x010203, TFarbanteile{9, 8, 7}, 0.0), RGBToColor(TFarbanteile{9, 8, 7}));
    EXPECT_EQ(MixColor(int32_t(0x80000005u), TFarbanteile{9, 8, 7}, 1.0), int32_t(0x80000005u));
    EXPECT_EQ(MixColor(RGBToColor(TFarbanteile{1, 2, 3}), TFarbanteile{2, 3, 4}, 0.5),
              RGBToColor(TFarbanteile{2, 2, 4})); // 1.5 -> 2, 2.5 -> 2, 3.5 -> 4
    EXPECT_EQ(ScaleColor(RGBToColor(TFarbanteile{100, 200, 10}), 1.5),
              RGBToColor(TFarbanteile{150, 255, 15}));
    // Wild channels from a file blend without overflow.
    InterpolateRGB(TFarbanteile{2000000000, 0, 0}, TFarbanteile{-2000000000, 0, 0}, 0.9, m);
    EXPECT_EQ(m.R, 0);
    EXPECT_TRUE(ColorsClose(TFarbanteile{10, 10, 10}, TFarbanteile{12, 9, 13}, 6));
    EXPECT_FALSE(ColorsClose(TFarbanteile{10, 10, 10}, TFarbanteile{12, 9, 13}, 5));
}

} // namespace
