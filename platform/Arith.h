#pragma once
// Checked number conversions and integer arithmetic: rounding halves to even, truncation toward zero,
// and EIntOverflow, ERangeError or EInvalidOp where plain C++ would have undefined behaviour.
#include "platform/Fehler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ArithIntern {
// The whole range, with the failures.
int64_t RoundVoll(double x);
int64_t TruncVoll(double x);
constexpr double Zwei51 = 2251799813685248.0;
constexpr double Rundungskonstante = 6755399441055744.0; // 1.5 * 2^52
} // namespace ArithIntern

// Round to the nearest integer, halves to even. A value that is not finite or lies outside the
// 64-bit range raises EInvalidOp.
inline int64_t Round(double x) {
    // Inline for the raster passes, which round several times per pixel: below 2^51 the sum with
    // 1.5 * 2^52 is an integer rounded halves to even in the round-to-nearest mode that the program
    // never leaves, and taking the constant off again is exact.
    if (x > -ArithIntern::Zwei51 && x < ArithIntern::Zwei51)
        return static_cast<int64_t>((x + ArithIntern::Rundungskonstante) - ArithIntern::Rundungskonstante);
    return ArithIntern::RoundVoll(x);
}
// Drop the fraction toward zero; same failures as Round.
inline int64_t Trunc(double x) {
    if (x > -9223372036854775808.0 && x < 9223372036854775808.0) return static_cast<int64_t>(x);
    return ArithIntern::TruncVoll(x);
}
// Fractional part, with the sign of x.
inline double Frac(double x) {
    return x - std::trunc(x);
}

// A 64-bit value that must fit into 32 bits (the range check of an assignment).
inline int32_t Int32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw ERangeError();
    return static_cast<int32_t>(v);
}
inline int32_t RoundInt(double x) {
    return Int32(Round(x));
}
inline int32_t TruncInt(double x) {
    return Int32(Trunc(x));
}

// Saturating conversion for pixel coordinates of far-away points: NaN gives 0, the rest is clamped
// to the 32-bit range before rounding.
int32_t SatRound(double x);
int32_t SatTrunc(double x);

// Overflow-checked integer arithmetic (EIntOverflow).
template <typename T>
inline T AddChecked(T a, T b) {
    T r;
    if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}
template <typename T>
inline T SubChecked(T a, T b) {
    T r;
    if (__builtin_sub_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}
template <typename T>
inline T MulChecked(T a, T b) {
    T r;
    if (__builtin_mul_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}
// Integer division truncating toward zero ("div") and its remainder ("mod"); 0 raises EZeroDivide.
template <typename T>
inline T Div(T a, T b) {
    if (b == 0) throw EZeroDivide();
    if (b == -1) return SubChecked<T>(0, a);
    return a / b;
}
template <typename T>
inline T Mod(T a, T b) {
    if (b == 0) throw EZeroDivide();
    if (b == -1) return 0;
    return a % b;
}

// The part t0..t1 (0 <= t0 <= t1 <= 1) of the segment a-b that lies inside the rectangle
// xmin..xmax, ymin..ymax (Liang and Barsky); false when none does. P has double members X and Y.
template <class P>
bool StreckeImRechteck(const P& a, const P& b, double xmin, double ymin, double xmax, double ymax, double& t0,
                       double& t1) {
    t0 = 0, t1 = 1;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {a.X - xmin, xmax - a.X, a.Y - ymin, ymax - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}
