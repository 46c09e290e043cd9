#include "tools/Gelaende.h"

#include "platform/Arith.h"
#include "platform/Fehler.h"
#include "tools/Gmt.h"
#include "tools/Relief.h"

#include <algorithm>
#include <cmath>
#include <queue>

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

// The land below sea level of the earth, and the hollows around it, that the 5' grid shows rightly.
struct TBekannteSenke {
    double LonMin, LonMax, LatMin, LatMax; // degrees east and north
};
constexpr TBekannteSenke BekannteSenken[] = {
    {35.0, 36.0, 29.5, 33.0},     // Dead Sea and Jordan valley
    {44.0, 60.0, 35.5, 48.5},     // Caspian Sea, Karagiye, Akdzhakaya
    {19.0, 30.5, 28.0, 31.5},     // Qattara, Siwa, Wadi Natrun, the Libyan sabkhas
    {88.0, 91.0, 42.0, 43.5},     // Turpan
    {39.5, 43.5, 10.5, 15.5},     // Afar: Danakil, Lake Assal
    {-117.6, -116.2, 35.5, 37.0}, // Death Valley
    {-116.5, -114.8, 32.3, 33.8}, // Salton Sea
    {136.0, 139.0, -30.0, -27.0}, // Lake Eyre
    {-70.0, -68.5, -50.0, -49.0}, // Gran Bajo de San Julián
    {-65.0, -63.5, -43.0, -42.0}, // Valdés peninsula
    {5.0, 9.0, 33.0, 35.0},       // Chott Melrhir, Chott el Gharsa
    {-13.5, -12.5, 27.3, 28.0},   // Sebkha Tah
    {-72.2, -71.3, 18.2, 18.8},   // Lake Enriquillo
};

bool InBekannterSenke(double lon, double lat) {
    for (const TBekannteSenke& s : BekannteSenken)
        if (lon >= s.LonMin && lon <= s.LonMax && lat >= s.LatMin && lat <= s.LatMax) return true;
    return false;
}

constexpr double SchelfeisHoehe = 40.0;      // metres: the surface of an ice shelf above the sea
constexpr float SeeSenkeMindestens = -12.0f; // metres: a lake below sea level lies at least this low
} // namespace

int GrubenFuellen(TEtopo& e, const TGitter<uint8_t>& maske, int hoechstens) {
    const int b = e.Werte.Breite, h = e.Werte.Hoehe;
    auto lonVon = [&](int x) {
        double lon = std::fmod(e.Lon0 + x * e.DLon + 540.0, 360.0) - 180.0;
        return lon;
    };
    auto latVon = [&](int y) { return e.Lat0 + y * e.DLat; };
    auto land = [&](int x, int y) {
        const int mx = std::clamp(int((lonVon(x) + 180.0) * 30.0), 0, maske.Breite - 1);
        const int my = std::clamp(int((90.0 - latVon(y)) * 30.0), 0, maske.Hoehe - 1);
        return maske(mx, my) != msOzean;
    };
    int gefuellt = 0;
    std::vector<int> becken;
    std::vector<int> gesehen;
    for (int y = 1; y + 1 < h; ++y) {
        if (latVon(y) < -60.0 || latVon(y) > 85.0) continue; // under the ice, and the pole
        for (int x = 0; x < b; ++x) {
            const float v = e.Werte(x, y);
            bool grube = true;
            for (int j = -1; j <= 1 && grube; ++j)
                for (int i = -1; i <= 1; ++i)
                    if ((i || j) && e.Werte((x + i + b) % b, y + j) <= v) {
                        grube = false;
                        break;
                    }
            if (!grube || !land(x, y) || InBekannterSenke(lonVon(x), latVon(y))) continue;
            // Flood from the lowest node: the next lowest node beside the hollow joins it until one is
            // lower than the water, which then spills over the node that joined last.
            using TRand = std::pair<float, int>;
            std::priority_queue<TRand, std::vector<TRand>, std::greater<TRand>> rand;
            becken.assign(1, y * b + x);
            gesehen.assign(1, y * b + x);
            float pegel = v;
            bool fuellen = false;
            auto nachbarnDazu = [&](int k) {
                const int kx = k % b, ky = k / b;
                for (int j = -1; j <= 1; ++j)
                    for (int i = -1; i <= 1; ++i) {
                        const int yy = ky + j;
                        if ((!i && !j) || yy < 0 || yy >= h) continue;
                        const int n = yy * b + (kx + i + b) % b;
                        if (std::find(gesehen.begin(), gesehen.end(), n) != gesehen.end()) continue;
                        gesehen.push_back(n);
                        rand.push({e.Werte.Werte[std::size_t(n)], n});
                    }
            };
            nachbarnDazu(becken[0]);
            while (!rand.empty()) {
                const auto [hn, n] = rand.top();
                rand.pop();
                if (!land(n % b, n / b)) break; // it drains to the sea
                if (hn < pegel) {
                    fuellen = true;
                    break;
                }
                pegel = hn;
                becken.push_back(n);
                if (int(becken.size()) > hoechstens) break; // a basin of its own
                nachbarnDazu(n);
            }
            if (!fuellen) continue;
            for (int k : becken)
                e.Werte.Werte[std::size_t(k)] = std::max(e.Werte.Werte[std::size_t(k)], pegel);
            ++gefuellt;
        }
    }
    return gefuellt;
}

TGitter<int16_t> KlGitterBauen(const TEtopo& etopo, const TGitter<uint8_t>& relief,
                               const TGitter<float>& detail, const TGitter<uint8_t>& maske) {
    const int b = KlBreite, h = KlHoehe;
    if (maske.Breite != b || maske.Hoehe != h || detail.Breite != b || detail.Hoehe != h ||
        relief.Breite != b || relief.Hoehe != h)
        throw Exception("2' mask and relief must be 10800 × 5400 cells");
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
    // The surface of every lake from the relief mosaic, which holds the lakes' surfaces where the 5'
    // grid holds the floor of some of them: the median over the lake's cells and the land around it.
    std::vector<std::vector<uint8_t>> grauwerte(std::size_t(anzahl) + 1);
    std::vector<int> naehe(std::size_t(anzahl) + 1, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < b; ++x) {
            int m = marke(x, y);
            if (m) {
                naehe[std::size_t(m)] = std::min<int>(naehe[std::size_t(m)], abstand(x, y));
                grauwerte[std::size_t(m)].push_back(relief(x, y));
                continue;
            }
            if (maske(x, y) == msOzean) continue;
            // A shore cell counts once for each lake beside it.
            int gezaehlt[8];
            int n = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const int yy = y + j;
                    if (yy < 0 || yy >= h) continue;
                    const int k = marke((x + i + b) % b, yy);
                    if (k && std::find(gezaehlt, gezaehlt + n, k) == gezaehlt + n) {
                        gezaehlt[n++] = k;
                        grauwerte[std::size_t(k)].push_back(relief(x, y));
                    }
                }
        }
    std::vector<float> spiegel(std::size_t(anzahl) + 1, 0.0f);
    for (int m = 1; m <= anzahl; ++m) {
        auto& w = grauwerte[std::size_t(m)];
        const std::size_t k = w.size() / 2;
        std::nth_element(w.begin(), w.begin() + std::ptrdiff_t(k), w.end());
        float s = float(GrauZuHoehe(w[k]));
        // A lake by the ocean lies at sea level at the lowest; so does one whose surface is only a
        // few metres below it: the grey steps of the mosaic are that coarse.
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
    KuesteSetzen(ar);
    return ar;
}

TGitter<uint8_t> KuestenArt(const TGitter<uint8_t>& land, bool umbrechen) {
    const int b = land.Breite, h = land.Hoehe;
    TGitter<uint8_t> art(b, h, kuBinnen);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < b; ++x) {
            const uint8_t selbst = land(x, y);
            bool anders = false;
            NachbarnBesuchen(b, h, x, y, umbrechen,
                             [&](int xx, int yy) { anders |= land(xx, yy) != selbst; });
            if (anders) art(x, y) = selbst ? kuLand : kuMeer;
        }
    return art;
}

double KuestenTiefe(const TGitter<float>& hoehe, const TGitter<uint8_t>& land, int x, int y, bool umbrechen) {
    double summe = 0;
    int n = 0;
    NachbarnBesuchen(hoehe.Breite, hoehe.Hoehe, x, y, umbrechen, [&](int xx, int yy) {
        if (!land(xx, yy)) return;
        summe += std::max<double>(KuestenHoehe, hoehe(xx, yy));
        ++n;
    });
    return -(n ? summe / n : double(KuestenHoehe));
}

void KuesteSetzen(TGitter<int16_t>& codes) {
    const int b = codes.Breite, h = codes.Hoehe;
    TGitter<uint8_t> land(b, h);
    TGitter<float> hoehe(b, h);
    for (std::size_t i = 0; i < codes.Werte.size(); ++i) {
        land.Werte[i] = IstLandwert(codes.Werte[i]);
        hoehe.Werte[i] = float(HoeheAusCode(codes.Werte[i]));
    }
    const TGitter<uint8_t> art = KuestenArt(land, true);
    ParallelZeilen(h, [&](int von, int bis) {
        for (int y = von; y < bis; ++y)
            for (int x = 0; x < b; ++x) {
                int16_t& c = codes(x, y);
                if (art(x, y) == kuMeer)
                    c = HoehenCode(KuestenTiefe(hoehe, land, x, y, true), false, false);
                else if (art(x, y) == kuLand && c >= 0 && c < KuestenHoehe)
                    c = KuestenHoehe; // a depression keeps its code
            }
    });
}

std::vector<int16_t> TopoKlKachel(const TGitter<int16_t>& kl, int n) {
    if (n < 1 || n > 1296) throw ERangeError();
    const int c0 = (n - 1) % 36, r0 = (n - 1) / 36;
    std::vector<int16_t> zellen(150 * 300);
    for (int y = 0; y < 150; ++y)
        std::copy_n(&kl(c0 * 300, r0 * 150 + y), 300, &zellen[std::size_t(y) * 300]);
    return zellen;
}
