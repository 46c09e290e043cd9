#pragma once
// The smooth-bitmap reader on any bytes. A file is either refused with EUngueltigeDatei, the symbol
// keeping what it held, or read with a size within the limits; the symbol read writes back as the
// file's bytes and blends onto a small canvas, also across its edges.
#include "fuzz/Ziel.h"
#include "platform/Fehler.h"
#include "platform/PixelGraphic.h"
#include "smooth/SmoothBitmap.h"

#include <algorithm>
#include <vector>

namespace fuzz {

inline void SmoothBitmapZiel(const uint8_t* daten, std::size_t n) {
    // A symbol of 2 x 1 pixels held before.
    const std::vector<uint8_t> vorher = {2, 0, 0, 0, 1, 0, 0, 0, 10, 20, 30, 40, 50, 60, 255, 128};
    TSmoothBitmap symbol;
    symbol.LoadFromBytes(vorher, "Vorher.smb");
    try {
        symbol.LoadFromBytes(std::span<const uint8_t>(daten, n), "Symbol.smb");
    } catch (const EUngueltigeDatei&) {
        Sicherstellen(symbol.Width == 2 && symbol.Height == 1 && symbol.SaveToBytes() == vorher,
                      "a refused file changed the symbol");
        return;
    }
    Sicherstellen(SymbolGroesseErlaubt(symbol.Width, symbol.Height),
                  "a symbol larger than the limits was read");
    const std::vector<uint8_t> zurueck = symbol.SaveToBytes();
    Sicherstellen(zurueck.size() <= n && std::equal(zurueck.begin(), zurueck.end(), daten),
                  "the symbol read does not write back as its file");

    TPixelGraphic ziel(12, 9);
    ziel.Fill(0x336699);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{-3, -2}, std::pair{10, 7}, std::pair{-5000, 4}})
        symbol.Draw(ziel.Canvas(), x, y);
}

} // namespace fuzz
