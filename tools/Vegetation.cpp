#include "tools/Vegetation.h"

#include "platform/Fehler.h"
#include "tools/Gelaende.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

TFarbBytes VegKlassenFarbe(TVegKlasse k) {
    switch (k) {
    case vkWasser:
        return {60, 100, 170};
    case vkEis:
        return {244, 246, 250};
    case vkFels:
        return {150, 138, 126};
    case vkWueste:
        return {232, 208, 152};
    case vkSteppe:
        return {204, 190, 122};
    case vkGrasland:
        return {162, 196, 98};
    case vkTundra:
        return {168, 170, 132};
    case vkNadelwald:
        return {46, 96, 72};
    case vkLaubwald:
        return {72, 136, 58};
    case vkRegenwald:
        return {28, 108, 38};
    default:
        return {0, 0, 0};
    }
}

namespace {
constexpr double EisBreite = 42.0; // degrees: poleward of this, bright ground is snow or ice
constexpr int EisHoehe = 3800;     // metres: above this too
} // namespace

TVegKlasse VegKlasseBestimmen(const TRGB& s, int hoehe, double breite) {
    const int r = s[0], g = s[1], b = s[2];
    const double hell = (r + g + b) / 3.0;
    const int spanne = std::max({r, g, b}) - std::min({r, g, b});
    const double gruen = double(g - r) / (g + r + 1); // > 0 where green outweighs red
    const double phi = std::fabs(breite);
    // A rough warmth of the place: falling with latitude and with height.
    const double waerme = 30.0 - 0.45 * phi - 0.0065 * std::max(0, hoehe);
    if (b > r + 20 && b > g + 5 && hell < 150) return vkWasser; // lakes show as water
    // Bright and grey is snow and ice where it is cold: in higher latitudes and on high mountains.
    // Nearer the equator and lower down it is salt: the flats and sabkhas of the deserts (Bodélé,
    // Utah, the Gulf coast, Oman, the Altiplano).
    const bool kalt = phi >= EisBreite || hoehe >= EisHoehe;
    if ((hell > 185 && spanne < 45) || (phi > 60 && hell > 160 && spanne < 50))
        return kalt ? vkEis : vkWueste;
    if (hoehe > 4200 || (hoehe > 3000 && gruen < 0.0 && hell > 90)) return vkFels;
    const bool wald = gruen > 0.18 || (gruen > 0.12 && hell < 50);
    if (wald) {
        if (waerme >= 18) return vkRegenwald;
        if (waerme < 6.5) return vkNadelwald;
        return vkLaubwald;
    }
    if (waerme < 1) return vkTundra;
    // Savanna and dry woodland: in a warm climate a dark colour that is not red is a closed cover of
    // grass and trees (the bare ground of steppes and deserts is bright, or red like inner Australia).
    if (waerme >= 15 && hell < 100 && gruen > -0.12) return vkGrasland;
    if (hell > 140 && gruen < -0.05) return vkWueste;
    if (gruen > 0.05) return vkGrasland;
    return vkSteppe;
}

TGitter<uint8_t> FlachesFeldFinden(const TGitter<TRGB>& bild, int x0, int x1, int y0, int y1) {
    std::map<int, int> zaehler;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const TRGB& p = bild(x, y);
            ++zaehler[(p[0] / 2) << 16 | (p[1] / 2) << 8 | (p[2] / 2)];
        }
    int haeufig = 0, anzahl = -1;
    for (auto& [k, n] : zaehler)
        if (n > anzahl) haeufig = k, anzahl = n;
    const int fr = ((haeufig >> 16) & 255) * 2 + 1, fg = ((haeufig >> 8) & 255) * 2 + 1,
              fb = (haeufig & 255) * 2 + 1;
    TGitter<uint8_t> nah(bild.Breite, bild.Hoehe, 0), mark(bild.Breite, bild.Hoehe, 0);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const TRGB& p = bild(x, y);
            nah(x, y) = std::abs(p[0] - fr) + std::abs(p[1] - fg) + std::abs(p[2] - fb) <= 10;
        }
    // A pixel belongs to the patch when most of its 5 × 5 neighbourhood has the patch colour too, so
    // that single dark pixels of the real ocean stay as they are.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!nah(x, y)) continue;
            int n = 0;
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i) {
                    int xx = std::clamp(x + i, x0, x1), yy = std::clamp(y + j, y0, y1);
                    n += nah(xx, yy);
                }
            mark(x, y) = n >= 18;
        }
    // Along the patch's edges the compressed picture rings into a seam of near-black pixels, several
    // pixels wide and darker than the patch itself: every pixel that dark and connected to the patch
    // belongs to it. (The deep sea around the patch is as dark only where it is as deep, so taking it
    // in recolours it from its depth much as it was.)
    std::vector<std::pair<int, int>> offen;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (mark(x, y)) offen.emplace_back(x, y);
    while (!offen.empty()) {
        auto [x, y] = offen.back();
        offen.pop_back();
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const int xx = x + i, yy = y + j;
                if (xx < x0 || xx > x1 || yy < y0 || yy > y1 || mark(xx, yy)) continue;
                const TRGB& p = bild(xx, yy);
                if (p[0] + p[1] + p[2] > 3 * 15) continue;
                mark(xx, yy) = 1;
                offen.emplace_back(xx, yy);
            }
    }
    // The patch's edge: dark pixels up to two pixels beside it.
    for (int runde = 0; runde < 2; ++runde) {
        TGitter<uint8_t> alt = mark;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const TRGB& p = bild(x, y);
                if (alt(x, y) || p[0] + p[1] + p[2] > 3 * 45) continue;
                for (int j = -1; j <= 1 && !mark(x, y); ++j)
                    for (int i = -1; i <= 1; ++i)
                        if (alt(std::clamp(x + i, x0, x1), std::clamp(y + j, y0, y1))) {
                            mark(x, y) = 1;
                            break;
                        }
            }
    }
    return mark;
}

void NachTiefeEinfaerben(TGitter<TRGB>& bild, const TGitter<uint8_t>& markiert, const TGitter<int16_t>& ar,
                         int y0, int y1) {
    constexpr int Band = 250, Baender = 40;
    double summe[Baender][3] = {};
    int zahl[Baender] = {};
    auto band = [](int code) { return std::clamp(-code / Band, 0, Baender - 1); };
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < bild.Breite; ++x) {
            int16_t c = ar(x, y);
            if (IstLandwert(c) || markiert(x, y)) continue;
            int k = band(c);
            for (int i = 0; i < 3; ++i)
                summe[k][i] += bild(x, y)[std::size_t(i)];
            ++zahl[k];
        }
    // Bands without samples take the colour of the nearest band with some.
    TRGB farbe[Baender];
    for (int k = 0; k < Baender; ++k) {
        int q = -1;
        for (int d = 0; d < Baender && q < 0; ++d) {
            if (k - d >= 0 && zahl[k - d] > 20)
                q = k - d;
            else if (k + d < Baender && zahl[k + d] > 20)
                q = k + d;
        }
        if (q < 0) {
            farbe[k] = {10, 20, 60};
            continue;
        }
        for (int i = 0; i < 3; ++i)
            farbe[k][std::size_t(i)] = uint8_t(std::lround(summe[q][i] / zahl[q]));
    }
    // Marked land (the coast of the ice) takes the mean colour of the unmarked land of these rows.
    double land[3] = {};
    int landZahl = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < bild.Breite; ++x)
            if (IstLandwert(ar(x, y)) && !markiert(x, y)) {
                for (int i = 0; i < 3; ++i)
                    land[i] += bild(x, y)[std::size_t(i)];
                ++landZahl;
            }
    TRGB landFarbe{230, 235, 240};
    if (landZahl > 0)
        for (int i = 0; i < 3; ++i)
            landFarbe[std::size_t(i)] = uint8_t(std::lround(land[i] / landZahl));
    for (int y = 0; y < bild.Hoehe; ++y)
        for (int x = 0; x < bild.Breite; ++x)
            if (markiert(x, y)) bild(x, y) = IstLandwert(ar(x, y)) ? landFarbe : farbe[band(ar(x, y))];
}

TGitter<TVegZelle> VegetationBauen(const std::string& blueMarble, const TGitter<int16_t>& ar) {
    TGitter<TRGB> sat = JpegFarbeLesen(blueMarble);
    if (sat.Breite != TopoSpalten || sat.Hoehe != TopoZeilen)
        throw EUngueltigeDatei("Blue Marble picture is not 2700 × 1350 pixels", blueMarble);
    if (ar.Breite != TopoSpalten || ar.Hoehe != TopoZeilen) throw ERangeError();
    // The patch: 55° S to 80° S, 85° W to 100° E (rows and columns of 8').
    auto spalte = [](double lon) { return int((lon + 180.0) * 7.5); };
    auto zeile = [](double latSued) { return int((latSued + 90.0) * 7.5); };
    const int x0 = spalte(-85), x1 = spalte(100), y0 = zeile(55), y1 = zeile(80);
    TGitter<uint8_t> feld = FlachesFeldFinden(sat, x0, x1, y0, y1);
    NachTiefeEinfaerben(sat, feld, ar, zeile(55), zeile(80));

    TGitter<TVegZelle> veg(TopoSpalten, TopoZeilen);
    ParallelZeilen(TopoZeilen, [&](int von, int bis) {
        for (int y = von; y < bis; ++y) {
            double breite = 90.0 - (y + 0.5) * 2.0 / 15.0;
            for (int x = 0; x < TopoSpalten; ++x) {
                const TRGB& s = sat(x, y);
                int16_t c = ar(x, y);
                TVegKlasse k = IstLandwert(c) ? VegKlasseBestimmen(s, HoeheAusCode(c), breite) : vkWasser;
                veg(x, y).Vegetation = VegKlassenFarbe(k);
                veg(x, y).Satellit = {s[0], s[1], s[2]};
            }
        }
    });
    return veg;
}
