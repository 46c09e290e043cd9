// BMP files: written as a 24-bit device-independent bitmap (BITMAPFILEHEADER and BITMAPINFOHEADER,
// 96 dpi, rows bottom-up, each padded to a multiple of 4 bytes); read uncompressed with 1, 4, 8, 24
// or 32 bits per pixel, bottom-up or top-down.
#include "platform/BilddateiIntern.h"

#include <cstring>

namespace bilddatei {

namespace {

constexpr uint32_t DateiKopf = 14, InfoKopf = 40;

int64_t Zeilenlaenge(int64_t breite, int bitsJePixel) {
    return (breite * bitsJePixel + 31) / 32 * 4;
}

} // namespace

void BmpSchreiben(const TPixelGraphic& bild, TDateiStrom& datei) {
    const int breite = bild.Width(), hoehe = bild.Height();
    const int64_t zeile = Zeilenlaenge(breite, 24);
    const int64_t daten = zeile * hoehe;
    // BildGroessePruefen has made sure that the file size fits into 32 bits.
    std::vector<uint8_t> k;
    k.push_back('B');
    k.push_back('M');
    U32LE(k, static_cast<uint32_t>(DateiKopf + InfoKopf + daten));
    U32LE(k, 0);
    U32LE(k, DateiKopf + InfoKopf);
    U32LE(k, InfoKopf);
    U32LE(k, static_cast<uint32_t>(breite));
    U32LE(k, static_cast<uint32_t>(hoehe)); // positive: bottom-up
    U16LE(k, 1);
    U16LE(k, 24);
    U32LE(k, 0); // BI_RGB
    U32LE(k, static_cast<uint32_t>(daten));
    U32LE(k, BildPunkteJeMeter);
    U32LE(k, BildPunkteJeMeter);
    U32LE(k, 0);
    U32LE(k, 0);
    TAusgabe aus(datei);
    aus.Schreiben(k.data(), k.size());
    const uint8_t fuell[4] = {0, 0, 0, 0};
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(breite);
    for (int y = hoehe - 1; y >= 0; --y) {
        aus.Schreiben(bild.ScanLine(y), pixelBytes);
        aus.Schreiben(fuell, static_cast<std::size_t>(zeile) - pixelBytes);
    }
    aus.Leeren();
}

void BmpLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel) {
    uint8_t kennung[2];
    q.Genau(kennung, 2);
    if (kennung[0] != 'B' || kennung[1] != 'M') q.Ungueltig("Keine BMP-Datei.");
    q.U32LE(); // file size: often wrong in files of other programs, not needed
    q.U32LE();
    const uint32_t datenAnfang = q.U32LE();
    const uint32_t kopf = q.U32LE();
    if (kopf != 40 && kopf != 52 && kopf != 56 && kopf != 108 && kopf != 124)
        q.Ungueltig("Unbekannter BMP-Kopf (" + std::to_string(kopf) + " Bytes).");
    const int64_t breite = static_cast<int32_t>(q.U32LE());
    const int64_t hoeheRoh = static_cast<int32_t>(q.U32LE());
    const uint16_t ebenen = q.U16LE();
    const int bits = q.U16LE();
    const uint32_t kompression = q.U32LE();
    q.U32LE(); // image size
    q.U32LE(); // resolution
    q.U32LE();
    const uint32_t farbenBenutzt = q.U32LE();
    q.U32LE(); // important colours
    q.Ueberspringen(kopf - InfoKopf);

    if (ebenen != 1) q.Ungueltig("Ungültige Ebenenzahl im BMP-Kopf.");
    if (kompression != 0) q.Ungueltig("Komprimierte BMP-Dateien werden nicht gelesen.");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        q.Ungueltig("Nicht unterstützte Farbtiefe (" + std::to_string(bits) + " Bit).");
    const bool vonOben = hoeheRoh < 0; // negative height: rows top-down
    const int64_t hoehe = vonOben ? -hoeheRoh : hoeheRoh;
    LeseGroessePruefen(q, breite, hoehe, maxPixel);

    // Palette entries blue, green, red, reserved; indexes beyond the palette give black.
    uint8_t palette[256][3] = {};
    int64_t paletteBytes = 0;
    if (bits <= 8) {
        const uint32_t moeglich = 1u << bits;
        const uint32_t anzahl = farbenBenutzt == 0 ? moeglich : farbenBenutzt;
        if (anzahl > moeglich) q.Ungueltig("Ungültige Palettengröße.");
        for (uint32_t i = 0; i < anzahl; ++i) {
            uint8_t e[4];
            q.Genau(e, 4);
            std::memcpy(palette[i], e, 3);
        }
        paletteBytes = 4 * static_cast<int64_t>(anzahl);
    }
    const int64_t gelesen = DateiKopf + kopf + paletteBytes;
    if (datenAnfang < gelesen) q.Ungueltig("Ungültiger Anfang der Bilddaten.");
    q.Ueberspringen(datenAnfang - gelesen);

    const int64_t zeile = Zeilenlaenge(breite, bits);
    q.RestPruefen(zeile * hoehe);
    bild.SetSize(static_cast<int>(breite), static_cast<int>(hoehe));
    std::vector<uint8_t> roh(static_cast<std::size_t>(zeile));
    for (int64_t i = 0; i < hoehe; ++i) {
        q.Genau(roh.data(), roh.size());
        uint8_t* z = bild.ScanLine(static_cast<int>(vonOben ? i : hoehe - 1 - i));
        switch (bits) {
        case 24:
            std::memcpy(z, roh.data(), 3 * static_cast<std::size_t>(breite));
            break;
        case 32:
            for (int64_t x = 0; x < breite; ++x)
                std::memcpy(z + 3 * x, roh.data() + 4 * x, 3);
            break;
        default:
            for (int64_t x = 0; x < breite; ++x) {
                const int64_t bit = x * bits;
                const int schieben = 8 - bits - static_cast<int>(bit % 8);
                const int index = (roh[static_cast<std::size_t>(bit / 8)] >> schieben) & ((1 << bits) - 1);
                std::memcpy(z + 3 * x, palette[index], 3);
            }
            break;
        }
    }
}

} // namespace bilddatei
