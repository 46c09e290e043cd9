#include "platform/Arith.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t IMax = std::numeric_limits<int32_t>::max();
constexpr int32_t IMin = std::numeric_limits<int32_t>::min();

TEST(Arith, RoundHalvesToEvenAndTruncTowardZero) {
    struct Fall {
        double x;
        int64_t round, trunc;
    };
    const Fall faelle[] = {
        {0.5, 0, 0},
        {1.5, 2, 1},
        {2.5, 2, 2},
        {3.5, 4, 3},
        {-0.5, 0, 0},
        {-1.5, -2, -1},
        {-2.5, -2, -2},
        {-3.5, -4, -3},
        {2.4999999, 2, 2},
        {2.5000001, 3, 2},
        {-1.7, -2, -1},
        {1.7, 2, 1},
        {-0.0, 0, 0},
        {1e15 + 0.5, 1000000000000000, 1000000000000000},
        {-9223372036854775808.0, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Round(f.x), f.round) << f.x;
        EXPECT_EQ(Trunc(f.x), f.trunc) << f.x;
    }
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
    EXPECT_DOUBLE_EQ(Frac(2.75), 0.75);
}

TEST(Arith, NotFiniteOrOutOfRangeIsAnInvalidOperation) {
    for (double x : {NaN, Inf, -Inf, 9223372036854775808.0, -9223372036854777856.0, 1e300}) {
        EXPECT_THROW(Round(x), EInvalidOp) << x;
        EXPECT_THROW(Trunc(x), EInvalidOp) << x;
    }
}

TEST(Arith, Int32RangeChecks) {
    EXPECT_EQ(Int32(IMax), IMax);
    EXPECT_EQ(Int32(IMin), IMin);
    EXPECT_THROW(Int32(int64_t(IMax) + 1), ERangeError);
    EXPECT_THROW(Int32(int64_t(IMin) - 1), ERangeError);
    EXPECT_EQ(RoundInt(2147483646.5), 2147483646);
    EXPECT_THROW(RoundInt(2147483647.5), ERangeError); // rounds to 2^31
    EXPECT_EQ(TruncInt(2147483647.9), IMax);
    EXPECT_EQ(TruncInt(-2147483648.9), IMin);
    EXPECT_THROW(TruncInt(-2147483649.0), ERangeError);
    EXPECT_THROW(RoundInt(NaN), EInvalidOp);
}

TEST(Arith, CheckedIntegerArithmetic) {
    EXPECT_EQ(AddChecked<int32_t>(IMax - 1, 1), IMax);
    EXPECT_THROW(AddChecked<int32_t>(IMax, 1), EIntOverflow);
    EXPECT_THROW(AddChecked<int32_t>(IMin, -1), EIntOverflow);
    EXPECT_THROW(SubChecked<int32_t>(IMin, 1), EIntOverflow);
    EXPECT_EQ(MulChecked<int32_t>(46340, 46340), 2147395600);
    EXPECT_THROW(MulChecked<int32_t>(46341, 46341), EIntOverflow);
    EXPECT_THROW(MulChecked<int32_t>(IMin, -1), EIntOverflow);
    EXPECT_EQ(MulChecked<int64_t>(50000, 50000), 2500000000);
    EXPECT_THROW(MulChecked<int64_t>(int64_t(1) << 32, int64_t(1) << 31), EIntOverflow);

    struct Fall {
        int32_t a, b, div, mod;
    };
    const Fall faelle[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {IMin, 1, IMin, 0}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(Div(f.a, f.b), f.div) << f.a << " div " << f.b;
        EXPECT_EQ(Mod(f.a, f.b), f.mod) << f.a << " mod " << f.b;
    }
    EXPECT_THROW(Div(IMin, -1), EIntOverflow);
    EXPECT_EQ(Mod(IMin, -1), 0);
    EXPECT_THROW(Div(1, 0), EZeroDivide);
    EXPECT_THROW(Mod(1, 0), EZeroDivide);
}

TEST(Arith, SaturatingConversionsForFarAwayPoints) {
    struct Fall {
        double x;
        int32_t round, trunc;
    };
    const Fall faelle[] = {
        {NaN, 0, 0},
        {Inf, IMax, IMax},
        {-Inf, IMin, IMin},
        {1e300, IMax, IMax},
        {-1e300, IMin, IMin},
        {2.5, 2, 2},
        {-2.5, -2, -2},
        {-2.7, -3, -2},
        {2147483646.6, IMax, 2147483646},
        {-2147483648.4, IMin, IMin},
        {2147483647.0, IMax, IMax},
        {-2147483647.6, IMin, -2147483647},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(SatRound(f.x), f.round) << f.x;
        EXPECT_EQ(SatTrunc(f.x), f.trunc) << f.x;
    }
}

} // namespace
