#include "platform/Arith.h"

#include <cfenv>

namespace {
constexpr double Grenze64 = 9223372036854775808.0; // 2^63

int64_t Ganzzahl(double gerundet) {
    if (!std::isfinite(gerundet) || gerundet >= Grenze64 || gerundet < -Grenze64) throw EInvalidOp();
    return static_cast<int64_t>(gerundet);
}
} // namespace

int64_t ArithIntern::RoundVoll(double x) {
    // nearbyint follows the current rounding mode, which the program never changes from FE_TONEAREST.
    return Ganzzahl(std::nearbyint(x));
}

int64_t ArithIntern::TruncVoll(double x) {
    return Ganzzahl(std::trunc(x));
}

int32_t SatRound(double x) {
    if (std::isnan(x)) return 0;
    double r = std::nearbyint(x);
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int32_t SatTrunc(double x) {
    if (std::isnan(x)) return 0;
    double r = std::trunc(x);
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}
