#pragma once
// The picture readers of the open dialog's preview on any bytes, one format at a time. A reader
// either yields a picture within its size limits, every row of which can be read, or refuses the
// file with EUngueltigeDatei and leaves the picture it was given as it was.
#include "fuzz/Ziel.h"
#include "platform/Bilddatei.h"

#include <cstring>
#include <vector>

namespace fuzz {

// Far below the program's limit, so that a header that claims a huge picture costs little time; the
// limit itself is kept the same way.
inline constexpr int64_t BildZielMaxPixel = int64_t(1) << 20;

inline void BildZiel(TBildDateiFormat format, const uint8_t* daten, std::size_t n) {
    TPixelGraphic bild(3, 2);
    bild.Fill(0x123456);
    bild.SetPixel(2, 1, 0x654321);
    try {
        BildAusSpeicherLaden(daten, n, format, bild, BildZielMaxPixel);
    } catch (const EUngueltigeDatei&) {
        Sicherstellen(bild.Width() == 3 && bild.Height() == 2 && bild.Pixel(0, 0) == 0x123456 &&
                          bild.Pixel(2, 1) == 0x654321,
                      "a refused file changed the picture");
        return;
    }
    const int64_t b = bild.Width(), h = bild.Height();
    Sicherstellen(b >= 1 && h >= 1 && b * h <= BildZielMaxPixel,
                  "a picture outside the size limits was read");
    // Every pixel is there: read each row whole.
    unsigned summe = 0;
    for (int y = 0; y < bild.Height(); ++y) {
        const uint8_t* zeile = bild.ScanLine(y);
        for (int64_t i = 0; i < 3 * b; ++i)
            summe += zeile[i];
    }
    volatile unsigned senke = summe;
    (void)senke;
}

} // namespace fuzz
