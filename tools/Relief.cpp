#include "tools/Relief.h"

#include "platform/Fehler.h"
#include "tools/BildDateien.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Stop positions (grey / 255) and heights: seacolors.leg 0.00 .. 0.38 against the legend's -11000 ..
// 0 m, landcolors.leg 0.38 .. 0.95 against 0 .. 7000 m; the top stop 1.00 is taken as 9000 m.
constexpr double Stopp[][2] = {{0.00, -11000}, {0.07, -6500}, {0.14, -4000}, {0.21, -2000},
                               {0.28, -200},   {0.31, -50},   {0.38, 0},     {0.45, 50},
                               {0.52, 200},    {0.59, 500},   {0.70, 1000},  {0.77, 2000},
                               {0.83, 3500},   {0.90, 5000},  {0.95, 7000},  {1.00, 9000}};
constexpr int StoppZahl = sizeof(Stopp) / sizeof(Stopp[0]);
constexpr int KachelSeite = 675;
} // namespace

double GrauZuHoehe(double grau) {
    double f = grau / 255.0;
    if (f <= Stopp[0][0]) return Stopp[0][1];
    for (int i = 1; i < StoppZahl; ++i) {
        if (f <= Stopp[i][0]) {
            double t = (f - Stopp[i - 1][0]) / (Stopp[i][0] - Stopp[i - 1][0]);
            return Stopp[i - 1][1] + t * (Stopp[i][1] - Stopp[i - 1][1]);
        }
    }
    return Stopp[StoppZahl - 1][1];
}

TGitter<uint8_t> ReliefLesen(const std::string& ordner) {
    TGitter<uint8_t> mosaik(KlBreite, KlHoehe);
    const int spalten = KlBreite / KachelSeite, zeilen = KlHoehe / KachelSeite;
    ParallelZeilen(zeilen * spalten, [&](int von, int bis) {
        for (int k = von; k < bis; ++k) {
            int zeile = k / spalten, spalte = k % spalten;
            char name[64];
            std::snprintf(name, sizeof name, "/%06d/%06d_%06d.jpg", zeile, zeile, spalte);
            TGitter<uint8_t> kachel = JpegGrauLesen(ordner + name);
            if (kachel.Breite != KachelSeite || kachel.Hoehe != KachelSeite)
                throw EUngueltigeDatei("Reliefkachel hat nicht 675 × 675 Pixel", ordner + name);
            for (int y = 0; y < KachelSeite; ++y)
                std::copy_n(&kachel(0, y), KachelSeite,
                            &mosaik(spalte * KachelSeite, zeile * KachelSeite + y));
        }
    });
    return mosaik;
}

TGitter<float> ReliefDetail(const TGitter<uint8_t>& grau, float grenze) {
    const int b = grau.Breite, h = grau.Hoehe;
    float tabelle[256];
    for (int g = 0; g < 256; ++g)
        tabelle[g] = float(std::max(0.0, GrauZuHoehe(g)));
    // Heights with a light [1 2 1] smoothing against the JPEG noise, then the smooth copy with a
    // triangle of half-width 3 cells (6'), about what the bilinear 5' grid resolves.
    TGitter<float> hoehe(b, h), quer(b, h), glatt(b, h);
    ParallelZeilen(h, [&](int von, int bis) {
        for (int y = von; y < bis; ++y)
            for (int x = 0; x < b; ++x)
                hoehe(x, y) = tabelle[grau(x, y)];
    });
    auto falten = [&](const TGitter<float>& ein, TGitter<float>& aus, const float* k, int r, bool waagrecht) {
        ParallelZeilen(h, [&](int von, int bis) {
            for (int y = von; y < bis; ++y)
                for (int x = 0; x < b; ++x) {
                    float s = 0, w = 0;
                    for (int d = -r; d <= r; ++d) {
                        int xx = x, yy = y;
                        if (waagrecht)
                            xx = (x + d + b) % b;
                        else
                            yy = std::clamp(y + d, 0, h - 1);
                        s += k[d + r] * ein(xx, yy);
                        w += k[d + r];
                    }
                    aus(x, y) = s / w;
                }
        });
    };
    const float fein[3] = {1, 2, 1};
    const float grob[5] = {1, 2, 3, 2, 1};
    falten(hoehe, quer, fein, 1, true);
    falten(quer, hoehe, fein, 1, false);
    falten(hoehe, quer, grob, 2, true);
    falten(quer, glatt, grob, 2, false);
    ParallelZeilen(h, [&](int von, int bis) {
        for (int y = von; y < bis; ++y)
            for (int x = 0; x < b; ++x)
                glatt(x, y) = std::clamp(hoehe(x, y) - glatt(x, y), -grenze, grenze);
    });
    return glatt;
}
