#pragma once
// A double as the file layouts store it: 8 bytes on a 4-byte boundary. Records keep their file layout
// in memory, so their doubles are not 8-aligned; a plain double& to such a field would be a
// misaligned reference. TDouble reads and writes its bytes whole and converts to and from double,
// so every use is a copy and no reference to a misaligned double can arise.
#include <array>
#include <bit>
#include <cstdint>

struct TDouble {
    alignas(4) std::array<uint8_t, 8> Bytes;

    TDouble() = default;
    constexpr TDouble(double v) : Bytes(std::bit_cast<std::array<uint8_t, 8>>(v)) {}
    constexpr operator double() const { return std::bit_cast<double>(Bytes); }
    constexpr double Wert() const { return std::bit_cast<double>(Bytes); }

    constexpr TDouble& operator=(double v) {
        Bytes = std::bit_cast<std::array<uint8_t, 8>>(v);
        return *this;
    }
    constexpr TDouble& operator+=(double v) { return *this = Wert() + v; }
    constexpr TDouble& operator-=(double v) { return *this = Wert() - v; }
    constexpr TDouble& operator*=(double v) { return *this = Wert() * v; }
    constexpr TDouble& operator/=(double v) { return *this = Wert() / v; }
};
static_assert(sizeof(TDouble) == 8 && alignof(TDouble) == 4);
