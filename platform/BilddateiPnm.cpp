// The portable any-maps in their binary forms: PBM (P4, one bit a pixel, 1 = black), PGM (P5, grey)
// and PPM (P6, red, green, blue). Written with 8-bit samples; grey is BildGrauwert, and PBM pictures
// are dithered from it (see BildSchwarzSchwelle). Read with any maximum value up to 65535.
#include "platform/BilddateiIntern.h"

#include <algorithm>
#include <cstring>

namespace bilddatei {

namespace {

int Grau(const uint8_t* p) {
    return BildGrauwert(p[2], p[1], p[0]);
}

// The header's number fields: blanks and comments ('#' to the end of the line) before each, then
// decimal digits; the character after the last digit is returned through `danach`.
int64_t Zahl(TBildQuelle& q, uint8_t& danach) {
    uint8_t c = q.U8();
    for (;;) {
        if (c == '#') {
            while (c != '\n' && c != '\r')
                c = q.U8();
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            c = q.U8();
        } else {
            break;
        }
    }
    if (c < '0' || c > '9') q.Ungueltig("Ungültiger Kopf einer PNM-Datei.");
    int64_t wert = 0;
    while (c >= '0' && c <= '9') {
        wert = wert * 10 + (c - '0');
        if (wert > 0x7fffffff) q.Ungueltig("Ungültiger Kopf einer PNM-Datei.");
        c = q.U8();
    }
    danach = c;
    return wert;
}

} // namespace

void PnmSchreiben(const TPixelGraphic& bild, TDateiStrom& datei, TBildDateiFormat format) {
    const int breite = bild.Width(), hoehe = bild.Height();
    const char* kennung = format == bfPBM ? "P4" : format == bfPGM ? "P5" : "P6";
    std::string kopf =
        std::string(kennung) + "\n" + std::to_string(breite) + " " + std::to_string(hoehe) + "\n";
    if (format != bfPBM) kopf += "255\n";
    TAusgabe aus(datei);
    aus.Schreiben(kopf.data(), kopf.size());
    const std::size_t b = static_cast<std::size_t>(breite);
    std::vector<uint8_t> zeile(format == bfPBM ? (b + 7) / 8 : format == bfPGM ? b : 3 * b);
    // The error carried into this row and into the next one, at x + 1 for pixel x.
    std::vector<int> fehler(format == bfPBM ? b + 2 : 0), fehlerNaechste(fehler.size());
    for (int y = 0; y < hoehe; ++y) {
        const uint8_t* p = bild.ScanLine(y);
        if (format == bfPBM) {
            std::memset(zeile.data(), 0, zeile.size());
            fehler.swap(fehlerNaechste);
            std::fill(fehlerNaechste.begin(), fehlerNaechste.end(), 0);
            for (std::size_t x = 0; x < b; ++x, p += 3) {
                const int wert = Grau(p) + fehler[x + 1];
                const bool schwarz = wert < BildSchwarzSchwelle;
                if (schwarz) zeile[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                // 7/16 to the right, 3/16, 5/16 and 1/16 to the row below; the parts add up to the
                // whole error, so no grey is lost to rounding.
                const int rest = wert - (schwarz ? 0 : 255);
                const int rechts = rest * 7 / 16, links = rest * 3 / 16, unten = rest * 5 / 16;
                fehler[x + 2] += rechts;
                fehlerNaechste[x] += links;
                fehlerNaechste[x + 1] += unten;
                fehlerNaechste[x + 2] += rest - rechts - links - unten;
            }
        } else if (format == bfPGM) {
            for (std::size_t x = 0; x < b; ++x, p += 3)
                zeile[x] = static_cast<uint8_t>(Grau(p));
        } else {
            for (std::size_t x = 0; x < b; ++x, p += 3) {
                zeile[3 * x] = p[2];
                zeile[3 * x + 1] = p[1];
                zeile[3 * x + 2] = p[0];
            }
        }
        aus.Schreiben(zeile.data(), zeile.size());
    }
    aus.Leeren();
}

void PnmLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel) {
    uint8_t kennung[2];
    q.Genau(kennung, 2);
    if (kennung[0] != 'P' || (kennung[1] != '4' && kennung[1] != '5' && kennung[1] != '6'))
        q.Ungueltig("Keine binäre PBM-, PGM- oder PPM-Datei.");
    const int art = kennung[1] - '0';
    uint8_t danach = 0;
    const int64_t breite = Zahl(q, danach);
    const int64_t hoehe = Zahl(q, danach);
    int64_t maxWert = 1;
    if (art != 4) {
        maxWert = Zahl(q, danach);
        if (maxWert < 1 || maxWert > 65535) q.Ungueltig("Ungültiger Höchstwert in einer PNM-Datei.");
    }
    // Exactly one blank separates the header from the samples.
    if (danach != ' ' && danach != '\t' && danach != '\n' && danach != '\r')
        q.Ungueltig("Ungültiger Kopf einer PNM-Datei.");
    LeseGroessePruefen(q, breite, hoehe, maxPixel);

    const int64_t sampleBytes = maxWert > 255 ? 2 : 1;
    const int64_t zeile = art == 4 ? (breite + 7) / 8 : breite * (art == 5 ? 1 : 3) * sampleBytes;
    q.RestPruefen(zeile * hoehe);
    bild.SetSize(static_cast<int>(breite), static_cast<int>(hoehe));
    std::vector<uint8_t> roh(static_cast<std::size_t>(zeile));
    // Samples above the maximum count as the maximum.
    auto skaliert = [&](const uint8_t* s) -> uint8_t {
        int64_t v = sampleBytes == 2 ? (s[0] << 8 | s[1]) : s[0];
        if (v > maxWert) v = maxWert;
        return static_cast<uint8_t>((v * 255 + maxWert / 2) / maxWert);
    };
    for (int64_t y = 0; y < hoehe; ++y) {
        q.Genau(roh.data(), roh.size());
        uint8_t* z = bild.ScanLine(static_cast<int>(y));
        for (int64_t x = 0; x < breite; ++x, z += 3) {
            if (art == 4) {
                const uint8_t w = (roh[static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8))) ? 0 : 255;
                z[0] = z[1] = z[2] = w;
            } else if (art == 5) {
                z[0] = z[1] = z[2] = skaliert(&roh[static_cast<std::size_t>(x * sampleBytes)]);
            } else {
                const uint8_t* s = &roh[static_cast<std::size_t>(3 * x * sampleBytes)];
                z[2] = skaliert(s);
                z[1] = skaliert(s + sampleBytes);
                z[0] = skaliert(s + 2 * sampleBytes);
            }
        }
    }
}

} // namespace bilddatei
