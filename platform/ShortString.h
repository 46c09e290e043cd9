#pragma once
// string[N] of the record layouts: a length byte, then N character bytes (Windows-1252).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
struct TShortString {
    static_assert(N >= 1 && N <= 255);
    uint8_t Laenge;
    char Zeichen[N];

    static constexpr std::size_t MaxLaenge = N;

    // The text; a length byte above N (outside input) is read as N.
    std::string Text() const { return std::string(Zeichen, std::min<std::size_t>(Laenge, N)); }
    std::string_view Sicht() const { return std::string_view(Zeichen, std::min<std::size_t>(Laenge, N)); }
    bool Leer() const { return Laenge == 0; }
    // Stores the text, cut to N bytes; the bytes after it are cleared.
    void Setzen(std::string_view s) {
        std::size_t n = std::min(s.size(), N);
        Laenge = static_cast<uint8_t>(n);
        std::memcpy(Zeichen, s.data(), n);
        std::memset(Zeichen + n, 0, N - n);
    }
    TShortString& operator=(std::string_view s) {
        Setzen(s);
        return *this;
    }
    void Begrenzen() {
        if (Laenge > N) Laenge = static_cast<uint8_t>(N);
    }
};
static_assert(sizeof(TShortString<8>) == 9);
static_assert(sizeof(TShortString<255>) == 256);
