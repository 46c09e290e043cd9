// Truevision Targa: written uncompressed with 24 bits a pixel (image type 2), origin at the lower
// left as in the format's default (rows bottom-up, each blue, green, red), followed by the TGA 2.0
// footer. Read: types 2 and 10 (true colour, plain and run-length coded) with 24 or 32 bits, types 3
// and 11 (grey) with 8 bits, any of the four origins.
#include "platform/BilddateiIntern.h"

#include <cstring>

namespace bilddatei {

void TgaSchreiben(const TPixelGraphic& bild, TDateiStrom& datei) {
    const int breite = bild.Width(), hoehe = bild.Height();
    std::vector<uint8_t> k;
    k.push_back(0); // no image ID
    k.push_back(0); // no colour map
    k.push_back(2); // uncompressed true colour
    for (int i = 0; i < 5; ++i)
        k.push_back(0); // colour map specification
    U16LE(k, 0);        // origin x, y
    U16LE(k, 0);
    U16LE(k, static_cast<uint32_t>(breite));
    U16LE(k, static_cast<uint32_t>(hoehe));
    k.push_back(24);
    k.push_back(0); // no alpha bits, origin lower left
    TAusgabe aus(datei);
    aus.Schreiben(k.data(), k.size());
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(breite);
    for (int y = hoehe - 1; y >= 0; --y)
        aus.Schreiben(bild.ScanLine(y), pixelBytes);
    static const char fuss[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
    aus.Schreiben(fuss, sizeof fuss); // 8 zero offsets, signature, its terminating zero
    aus.Leeren();
}

void TgaLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel) {
    const uint8_t idLaenge = q.U8();
    const uint8_t mitPalette = q.U8();
    const uint8_t art = q.U8();
    q.U16LE(); // first colour map entry
    const uint16_t paletteLaenge = q.U16LE();
    const uint8_t paletteBits = q.U8();
    q.U16LE(); // origin
    q.U16LE();
    const int64_t breite = q.U16LE();
    const int64_t hoehe = q.U16LE();
    const int bits = q.U8();
    const uint8_t beschreibung = q.U8();

    if (mitPalette > 1) q.Ungueltig("Keine TGA-Datei.");
    const bool farbig = art == 2 || art == 10;
    const bool grau = art == 3 || art == 11;
    if (!farbig && !grau) q.Ungueltig("Nicht unterstützte TGA-Bildart " + std::to_string(art) + ".");
    if ((farbig && bits != 24 && bits != 32) || (grau && bits != 8))
        q.Ungueltig("Nicht unterstützte Farbtiefe (" + std::to_string(bits) + " Bit).");
    const bool lauflaenge = art >= 9;
    const bool vonOben = (beschreibung & 0x20) != 0;
    const bool vonRechts = (beschreibung & 0x10) != 0;
    LeseGroessePruefen(q, breite, hoehe, maxPixel);
    q.Ueberspringen(idLaenge);
    if (mitPalette) q.Ueberspringen(static_cast<int64_t>(paletteLaenge) * ((paletteBits + 7) / 8));

    const int pixelBytes = bits / 8;
    const int64_t zeile = breite * pixelBytes;
    // Uncompressed data must be there in full; run-length data take at least one byte per packet of
    // at most 128 pixels.
    q.RestPruefen(lauflaenge ? (breite * hoehe + 127) / 128 : zeile * hoehe);
    bild.SetSize(static_cast<int>(breite), static_cast<int>(hoehe));
    std::vector<uint8_t> roh(static_cast<std::size_t>(zeile));
    // Run-length state; packets may run on from one row into the next.
    int restPixel = 0;
    bool wiederholung = false;
    uint8_t wert[4] = {};
    for (int64_t i = 0; i < hoehe; ++i) {
        if (!lauflaenge) {
            q.Genau(roh.data(), roh.size());
        } else {
            for (int64_t x = 0; x < breite; ++x) {
                if (restPixel == 0) {
                    const uint8_t paket = q.U8();
                    wiederholung = (paket & 0x80) != 0;
                    restPixel = (paket & 0x7f) + 1;
                    if (wiederholung) q.Genau(wert, static_cast<std::size_t>(pixelBytes));
                }
                uint8_t* ziel = &roh[static_cast<std::size_t>(x * pixelBytes)];
                if (wiederholung)
                    std::memcpy(ziel, wert, static_cast<std::size_t>(pixelBytes));
                else
                    q.Genau(ziel, static_cast<std::size_t>(pixelBytes));
                --restPixel;
            }
        }
        uint8_t* z = bild.ScanLine(static_cast<int>(vonOben ? i : hoehe - 1 - i));
        for (int64_t x = 0; x < breite; ++x) {
            const uint8_t* s = &roh[static_cast<std::size_t>((vonRechts ? breite - 1 - x : x) * pixelBytes)];
            uint8_t* p = z + 3 * x;
            if (grau) {
                p[0] = p[1] = p[2] = s[0];
            } else {
                std::memcpy(p, s, 3);
            }
        }
    }
}

} // namespace bilddatei
