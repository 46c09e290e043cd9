#include "geodata/Hoehencode.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(Hoehencode, LandSeaAndCoastTests) {
    struct Fall {
        int16_t code;
        bool land, kueste;
        int32_t hoehe;
    };
    const Fall faelle[] = {
        {0, true, false, 0},          {9999, true, false, 9999},   {10000, true, true, 10000},
        {20000, true, true, 20000},   {-1, false, false, -1},      {-15000, false, false, -15000},
        {-15001, true, false, -1},    {-15100, true, false, -100}, {-32768, true, false, -17768},
        {-9999, false, false, -9999},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(IstLandwert(f.code), f.land) << f.code;
        EXPECT_EQ(IstKuestenwert(f.code), f.kueste) << f.code;
        EXPECT_EQ(HoeheAusCode(f.code), f.hoehe) << f.code;
    }
}

TEST(Hoehencode, KuesteImQuadratCountsDepressionsAsLand) {
    struct Fall {
        int16_t a, b, c, d;
        bool kueste;
    };
    const Fall faelle[] = {
        {0, 0, 0, 0, false},
        {-1, -1, -1, -1, false},
        {100, -100, 100, -100, true},
        {-15100, 300, -15100, 300, false},
        {-15100, -50, -15100, -50, true},
        {-15000, 5, 5, 5, true}, // -15000 is sea
        {-15001, -15001, -15001, -15001, false},
        {-15000, -15000, -15000, -15000, false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(KuesteImQuadrat(f.a, f.b, f.c, f.d), f.kueste) << f.a << " " << f.b;
}

TEST(Hoehencode, HoeheInterpolieren) {
    struct Fall {
        int16_t a, b, c, d;
        double fx, fy, pixel, zelle;
        int16_t ergebnis;
    };
    const Fall faelle[] = {
        // Equal codes give themselves.
        {200, 200, 200, 200, 0.25, 0.7, 1.0, 0.5, 200},
        {-3000, -3000, -3000, -3000, 0.3, 0.1, 1.0, 0.5, -3000},
        // Half land: a coast code for a pixel larger than a cell, else the plain mean (strictly greater).
        {100, -100, 100, -100, 0.5, 0.5, 1.0, 0.5, 15000},
        {100, -100, 100, -100, 0.5, 0.5, 0.5, 0.5, 0},
        {100, -100, 100, -100, 0.0, 0.0, 1.0, 0.5, 20000},
        {100, -100, 100, -100, 1.0, 0.0, 1.0, 0.5, 10000},
        {100, -100, -100, -100, 0.5, 0.5, 1.0, 0.5, 12500}, // t = -0.5
        {100, 100, 100, -100, 0.5, 0.5, 1.0, 0.5, 17500},   // t = 0.5
        {100, -100, 100, -100, 0.375, 0.0, 1.0, 0.5, 16250},
        {100, -100, 100, -100, 0.4999, 0.0, 1.0, 0.5, 15001},
        // Depressions.
        {-15100, -15100, -15100, -15100, 0.3, 0.6, 1.0, 0.5, -15100},
        {-15100, 300, -15100, 300, 0.5, 0.0, 1.0, 0.5, 100},
        {-15100, -50, -15100, -50, 0.5, 0.5, 1.0, 0.5, 10000}, // every sign is -1: all sea
        {-15100, -50, -15100, -50, 0.5, 0.5, 0.5, 0.5, -15075},
        {-15000, -15000, -15000, -15000, 0.5, 0.5, 0.5, 0.5, -15000}, // -15000 is sea, not raised
        // A negative mean without a depression is a sea code; with one it is a depression again.
        {-15100, -300, 0, 0, 0.0, 0.0, 0.5, 0.5, -15100},
        {-15100, -300, 0, 0, 0.5, 0.0, 0.5, 0.5, -15200},
        // The substitutes' sizes (1.0 against 2.0) never give a coast code.
        {500, -500, 500, -500, 0.5, 0.5, 1.0, 2.0, 0},
        // Halves round to even.
        {1, 2, 1, 2, 0.5, 0.0, 1.0, 2.0, 2},
        {1, 0, 1, 0, 0.5, 0.0, 1.0, 2.0, 0},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(HoeheInterpolieren(f.a, f.b, f.c, f.d, f.fx, f.fy, f.pixel, f.zelle), f.ergebnis)
            << f.a << " " << f.b << " " << f.c << " " << f.d << " fx " << f.fx << " fy " << f.fy;
}

TVegZelle Zelle(uint8_t v, uint8_t s) {
    return TVegZelle{{v, uint8_t(v + 1), uint8_t(v + 2)}, {s, uint8_t(s + 1), uint8_t(s + 2)}};
}

TEST(Hoehencode, FarbeInterpolierenEachByteOnItsOwn) {
    const TVegZelle a = Zelle(10, 100);
    TVegZelle r = FarbeInterpolieren(a, a, a, a, 0.3, 0.8);
    EXPECT_EQ(std::memcmp(&r, &a, sizeof(r)), 0);

    const TVegZelle schwarz{{0, 0, 0}, {0, 0, 0}};
    const TVegZelle weiss{{255, 255, 255}, {255, 255, 255}};
    r = FarbeInterpolieren(schwarz, weiss, schwarz, weiss, 0.5, 0.0);
    for (uint8_t byte :
         {r.Vegetation.R, r.Vegetation.G, r.Vegetation.B, r.Satellit.R, r.Satellit.G, r.Satellit.B})
        EXPECT_EQ(byte, 128); // 127.5 to even

    // Rows mix with fy; the two colours of a cell stay apart.
    r = FarbeInterpolieren(Zelle(0, 200), Zelle(0, 200), Zelle(100, 0), Zelle(100, 0), 0.0, 0.25);
    EXPECT_EQ(r.Vegetation.R, 25);
    EXPECT_EQ(r.Vegetation.G, 26);
    EXPECT_EQ(r.Vegetation.B, 27);
    EXPECT_EQ(r.Satellit.R, 150);
    EXPECT_EQ(r.Satellit.G, 151);
    EXPECT_EQ(r.Satellit.B, 152);
}

} // namespace
