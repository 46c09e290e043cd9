#include "geodata/GitterSchattierung.h"

#include "geodata/Datendateien.h"
#include "geodata/Hoehencode.h"
#include "platform/Arith.h"

#include <cmath>

TSchattierungsWurzeln SchattierungsWurzeln(double P1, double P2) {
    return {std::sqrt(std::sqrt(7.5 * P1)), std::sqrt(7.5 * P2)};
}

int16_t Schattierungswert(const THoehenBlock& N, const TSchattierungsWurzeln& W) {
    // Coast codes count as sea level, depressions by their height.
    auto h = [&](int dx, int dy) -> int32_t {
        int16_t code = N[dx][dy];
        if (IstKuestenwert(code)) return 0;
        return HoeheAusCode(code);
    };
    int32_t Sx = h(1, -1) + h(1, 0) + h(1, 1) - h(-1, -1) - h(-1, 0) - h(-1, 1);
    int32_t Sy = h(-1, 1) + h(0, 1) + h(1, 1) - h(-1, -1) - h(0, -1) - h(1, -1);
    int64_t wert = Round(0.005 * (7.5 * (Sx / 3.0) / W.A + 7.5 * (Sy / 3.0) / W.B));
    if (wert > 128) wert = 128;
    if (wert < -128) wert = -128;
    return static_cast<int16_t>(wert);
}

int16_t Schattierungswert(const THoehenBlock& N, double P1, double P2) {
    return Schattierungswert(N, SchattierungsWurzeln(P1, P2));
}

void GitterSchattieren() {
    const TSchattierungsWurzeln wurzeln = SchattierungsWurzeln(2.0 / 15.0, 2.0 / 15.0);
    THoehenBlock N;
    for (int32_t r = 1; r <= TopoZeilen; ++r) {
        for (int32_t c = 1; c <= TopoSpalten; ++c) {
            for (int dy = -1; dy <= 1; ++dy) {
                int32_t zeile = r + dy;
                ZeileBegrenzen(zeile);
                for (int dx = -1; dx <= 1; ++dx) {
                    int32_t spalte = c + dx;
                    SpalteUmbrechen(spalte);
                    N[dx][dy] = TopoFeld(zeile, spalte).Hoehe;
                }
            }
            TopoFeld(r, c).Schattierung = Schattierungswert(N, wurzeln);
        }
    }
}
