#include "tools/Gelaende.h"

#include "platform/Arith.h"
#include "platform/Fehler.h"
#include "tools/Gmt.h"
#include "tools/Relief.h"

#include <algorithm>
#include <cmath>

int16_t HoehenCode(double meter, bool land, bool senke) {
    int64_t h = Round(meter);
    if (!land) return int16_t(std::clamp<int64_t>(h, -14999, -1));
    if (senke && h < 0) return int16_t(std::max<int64_t>(h, -17768) - 15000);
    return int16_t(std::clamp<int64_t>(h, 0, 9999));
}

TGitter<uint8_t> Abstand(const TGitter<uint8_t>& ziel, int grenze) {
    const int b = ziel.Breite, h = ziel.Hoehe;
    TGitter<uint8_t> d(b, h);
    for (std::size_t i = 0; i < d.Werte.size(); ++i)
        d.Werte[i] = ziel.Werte[i] ? 0 : uint8_t(grenze);
    auto mini = [](uint8_t& a, int v) {
        if (v < a) a = uint8_t(v);
    };
    // Two sweeps forward and backward; the wrap of the columns is handled by running each row twice.
    for (int y = 0; y < h; ++y) {
        for (int runde = 0; runde < 2; ++runde)
            for (int x = 0; x < b; ++x) {
                uint8_t& z = d(x, y);
                mini(z, d((x + b - 1) % b, y) + 1);
                if (y > 0) {
                    mini(z, d((x + b - 1) % b, y - 1) + 1);
                    mini(z, d(x, y - 1) + 1);
                    mini(z, d((x + 1) % b, y - 1) + 1);
                }
            }
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int runde = 0; runde < 2; ++runde)
            for (int x = b - 1; x >= 0; --x) {
                uint8_t& z = d(x, y);
                mini(z, d((x + 1) % b, y) + 1);
                if (y < h - 1) {
                    mini(z, d((x + 1) % b, y + 1) + 1);
                    mini(z, d(x, y + 1) + 1);
                    mini(z, d((x + b - 1) % b, y + 1) + 1);
                }
            }
    }
    return d;
}

int Regionen(const TGitter<uint8_t>& teil, TGitter<int32_t>& marke) {
    const int b = teil.Breite, h = teil.Hoehe;
    marke = TGitter<int32_t>(b, h, 0);
    int anzahl = 0;
    std::vector<std::pair<int, int>> stapel;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < b; ++x) {
            if (!teil(x, y) || marke(x, y)) continue;
            ++anzahl;
            marke(x, y) = anzahl;
            stapel.push_back({x, y});
            while (!stapel.empty()) {
                auto [cx, cy] = stapel.back();
                stapel.pop_back();
                const int nx[4] = {(cx + 1) % b, (cx + b - 1) % b, cx, cx};
                const int ny[4] = {cy, cy, cy - 1, cy + 1};
                for (int k = 0; k < 4; ++k) {
                    if (ny[k] < 0 || ny[k] >= h) continue;
                    if (teil(nx[k], ny[k]) && !marke(nx[k], ny[k])) {
                        marke(nx[k], ny[k]) = anzahl;
                        stapel.push_back({nx[k], ny[k]});
                    }
                }
            }
        }
    return anzahl;
}

namespace {
constexpr double SchelfeisHoehe = 40.0;      // metres: the surface of an ice shelf above the sea
constexpr float SeeSenkeMindestens = -12.0f; // metres: a lake below sea level lies at least this low
} // namespace

TGitter<int16_t> KlGitterBauen(const TEtopo& etopo, const TGitter<float>& detail,
                               const TGitter<uint8_t>& maske) {
    const int b = KlBreite, h = KlHoehe;
    if (maske.Breite != b || maske.Hoehe != h || detail.Breite != b || detail.Hoehe != h)
        throw Exception("2' mask and relief detail must be 10800 × 5400 cells");
    auto lonVon = [](int x) { return -180.0 + (x + 0.5) / 30.0; };
    auto latVon = [](int y) { return 90.0 - (y + 0.5) / 30.0; };

    // The 5' heights at every cell centre.
    TGitter<float> grund(b, h);
    ParallelZeilen(h, [&](int von, int bis) {
        for (int y = von; y < bis; ++y)
            for (int x = 0; x < b; ++x)
                grund(x, y) = float(etopo.Hoehe(lonVon(x), latVon(y)));
    });

    // Distance to the ocean, and the lakes (with ponds) as regions.
    TGitter<uint8_t> ozean(b, h), seen(b, h);
    for (std::size_t i = 0; i < maske.Werte.size(); ++i) {
        ozean.Werte[i] = maske.Werte[i] == msOzean;
        seen.Werte[i] = maske.Werte[i] == msSee || maske.Werte[i] == msTeich;
    }
    TGitter<uint8_t> abstand = Abstand(ozean, SenkeAbstand + 1);
    TGitter<int32_t> marke;
    int anzahl = Regionen(seen, marke);
    // The shore of every lake: land cells up to two cells from it.
    std::vector<std::vector<float>> ufer(std::size_t(anzahl) + 1);
    std::vector<int> naehe(std::size_t(anzahl) + 1, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < b; ++x) {
            int m = marke(x, y);
            if (!m) continue;
            naehe[std::size_t(m)] = std::min<int>(naehe[std::size_t(m)], abstand(x, y));
            const bool innen = marke((x + 1) % b, y) == m && marke((x + b - 1) % b, y) == m &&
                               (y == 0 || marke(x, y - 1) == m) && (y == h - 1 || marke(x, y + 1) == m);
            if (innen) continue;
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i) {
                    int xx = (x + i + b) % b, yy = y + j;
                    if (yy < 0 || yy >= h || marke(xx, yy) || maske(xx, yy) == msOzean) continue;
                    ufer[std::size_t(m)].push_back(grund(xx, yy));
                }
        }
    std::vector<float> spiegel(std::size_t(anzahl) + 1, 0.0f);
    for (int m = 1; m <= anzahl; ++m) {
        auto& w = ufer[std::size_t(m)];
        float s = 0;
        if (!w.empty()) {
            std::size_t k = w.size() / 10;
            std::nth_element(w.begin(), w.begin() + std::ptrdiff_t(k), w.end());
            s = w[k];
        }
        // A lake by the ocean lies at sea level at the lowest; so does one whose shore is only a few
        // metres below it, where the 5' grid puts -10 m for much of the northern lowlands.
        if (s < 0 && (naehe[std::size_t(m)] <= SenkeAbstand || s > SeeSenkeMindestens)) s = 0;
        spiegel[std::size_t(m)] = s;
        w = {};
    }

    TGitter<int16_t> kl(b, h);
    ParallelZeilen(h, [&](int von, int bis) {
        for (int y = von; y < bis; ++y)
            for (int x = 0; x < b; ++x) {
                uint8_t stufe = maske(x, y);
                const bool antarktis = latVon(y) < -60.0;
                bool senke = abstand(x, y) > SenkeAbstand && !antarktis;
                double g = grund(x, y);
                // The ice shelves count as land; the 5' grid holds the sea floor beneath them.
                if (antarktis && stufe != msOzean && g < SchelfeisHoehe) g = SchelfeisHoehe;
                if (stufe == msOzean)
                    kl(x, y) = HoehenCode(g, false, false);
                else if (marke(x, y))
                    kl(x, y) = HoehenCode(spiegel[std::size_t(marke(x, y))], true, senke);
                else
                    kl(x, y) = HoehenCode(g + detail(x, y), true, senke);
            }
    });
    return kl;
}

TGitter<int16_t> TopoArAusKl(const TGitter<int16_t>& kl) {
    const int b = kl.Breite / 4, h = kl.Hoehe / 4;
    TGitter<int16_t> ar(b, h);
    ParallelZeilen(h, [&](int von, int bis) {
        for (int y = von; y < bis; ++y)
            for (int x = 0; x < b; ++x) {
                int land = 0, senken = 0;
                double summeLand = 0, summeSee = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) {
                        int16_t c = kl(4 * x + i, 4 * y + j);
                        if (IstLandwert(c)) {
                            ++land;
                            summeLand += HoeheAusCode(c);
                            if (c < -15000) ++senken;
                        } else {
                            summeSee += c;
                        }
                    }
                if (land >= 8)
                    ar(x, y) = HoehenCode(summeLand / land, true, senken > 0);
                else
                    ar(x, y) = HoehenCode(summeSee / (16 - land), false, false);
            }
    });
    return ar;
}

std::vector<int16_t> TopoKlKachel(const TGitter<int16_t>& kl, int n) {
    if (n < 1 || n > 1296) throw ERangeError();
    const int c0 = (n - 1) % 36, r0 = (n - 1) / 36;
    std::vector<int16_t> zellen(150 * 300);
    for (int y = 0; y < 150; ++y)
        std::copy_n(&kl(c0 * 300, r0 * 150 + y), 300, &zellen[std::size_t(y) * 300]);
    return zellen;
}
