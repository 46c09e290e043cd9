#include "tools/VegKacheln.h"

#include "geodata/Hoehencode.h"
#include "geodata/Kacheln.h"
#include "platform/Datei.h"
#include "platform/Fehler.h"
#include "platform/LhaSchreiben.h"
#include "tools/Datenordner.h"
#include "tools/Gmt.h"
#include "tools/Vegetation.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the tile members are little-endian images");

namespace {

// For every cell the index of the nearest cell where `ziel` is true (steps to any of the eight
// neighbours, columns wrapping), -1 when there is none.
TGitter<int32_t> NaechsteZelle(const TGitter<uint8_t>& ziel) {
    const int b = ziel.Breite, h = ziel.Hoehe;
    TGitter<int32_t> naechste(b, h, -1);
    std::vector<int32_t> welle, neu;
    for (int i = 0; i < int(ziel.Werte.size()); ++i)
        if (ziel.Werte[std::size_t(i)]) {
            naechste.Werte[std::size_t(i)] = i;
            welle.push_back(i);
        }
    while (!welle.empty()) {
        neu.clear();
        for (int32_t k : welle) {
            NachbarnBesuchen(b, h, k % b, k / b, true, [&](int xx, int yy) {
                int32_t& n = naechste(xx, yy);
                if (n >= 0) return;
                n = naechste.Werte[std::size_t(k)];
                neu.push_back(yy * b + xx);
            });
        }
        std::swap(welle, neu);
    }
    return naechste;
}

uint8_t KlArt(uint8_t stufe) {
    return stufe == msOzean ? faOzean : (stufe == msSee || stufe == msTeich) ? faWasser : faLand;
}

} // namespace

TGitter<uint8_t> FarbArtenAr(const TGitter<int16_t>& ar, const TGitter<TVegZelle>& veg) {
    if (ar.Breite != veg.Breite || ar.Hoehe != veg.Hoehe) throw ERangeError();
    const TFarbBytes wasser = VegKlassenFarbe(vkWasser);
    TGitter<uint8_t> art(ar.Breite, ar.Hoehe);
    for (std::size_t i = 0; i < ar.Werte.size(); ++i)
        art.Werte[i] = !IstLandwert(ar.Werte[i])                                ? faOzean
                       : std::memcmp(&veg.Werte[i].Vegetation, &wasser, 3) == 0 ? faWasser
                                                                                : faLand;
    return art;
}

TVegKlQuelle VegKlQuelleBauen(const TGitter<int16_t>& ar, const TGitter<TVegZelle>& veg,
                              const TGitter<uint8_t>& maske, const TGitter<uint8_t>& mitLand) {
    TVegKlQuelle q;
    q.Veg = &veg;
    q.Maske = &maske;
    const int kb = mitLand.Breite, kh = mitLand.Hoehe;
    q.Kueste = TGitter<uint8_t>(kb, kh, 0);
    for (int y = 0; y < kh; ++y)
        for (int x = 0; x < kb; ++x) {
            if (!mitLand(x, y) && maske(x, y) == msOzean) continue;
            // The program builds a 30" tile's colours from the 2' cell of each block of 4 × 4 and
            // the cells west and north of it, which it mixes in by 3/8: the coast takes in two cells
            // on those sides.
            for (int j = std::max(0, y - 2); j <= std::min(kh - 1, y + 1); ++j)
                for (int i = -2; i <= 1; ++i)
                    q.Kueste((x + i + kb) % kb, j) = 1;
        }
    q.Art = FarbArtenAr(ar, veg);
    TGitter<uint8_t> ziel(ar.Breite, ar.Hoehe);
    for (std::size_t i = 0; i < ziel.Werte.size(); ++i)
        ziel.Werte[i] = q.Art.Werte[i] == faLand;
    q.NaechstesLand = NaechsteZelle(ziel);
    for (std::size_t i = 0; i < ziel.Werte.size(); ++i)
        ziel.Werte[i] = q.Art.Werte[i] == faOzean;
    q.NaechsterOzean = NaechsteZelle(ziel);
    return q;
}

std::vector<TVegZelle> VegKlKachelBauen(const TVegKlQuelle& q, int n) {
    if (n < 1 || n > KachelAnzahl) throw ERangeError();
    const TGitter<TVegZelle>& veg = *q.Veg;
    const int b = veg.Breite, h = veg.Hoehe;
    const int gx0 = ((n - 1) % 36) * 300, gy0 = ((n - 1) / 36) * 150;
    std::vector<TVegZelle> zellen(150 * 300);
    for (int y = 0; y < 150; ++y) {
        const double fy = (gy0 + y + 0.5) / 4.0 - 0.5; // in 8' cells, centres at whole numbers
        const int j0 = int(std::floor(fy));
        const double v = fy - j0;
        const int ja = std::clamp(j0, 0, h - 1), jb = std::clamp(j0 + 1, 0, h - 1);
        for (int x = 0; x < 300; ++x) {
            const double fx = (gx0 + x + 0.5) / 4.0 - 0.5;
            const int i0 = int(std::floor(fx));
            const double u = fx - i0;
            const int ia = (i0 + b) % b, ib = (i0 + 1) % b;
            const int idx[4] = {ja * b + ia, ja * b + ib, jb * b + ia, jb * b + ib};
            const double gewicht[4] = {(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v};
            const int im = int(std::floor((gx0 + x) / 4.0)), jm = int(std::floor((gy0 + y) / 4.0));
            // Both colours of a kind: from the four 8' cells of that kind (a lake also from the ocean,
            // or from the land when neither is there), else from the nearest cell of that kind.
            auto farbe = [&](uint8_t art) {
                auto passt = [&](uint8_t a, bool mitLand) {
                    return art == faWasser ? (a != faLand || mitLand) : a == art;
                };
                double summe[6] = {};
                double w = 0;
                for (bool mitLand : {false, true}) {
                    for (int k = 0; k < 4; ++k) {
                        if (!passt(q.Art.Werte[std::size_t(idx[k])], mitLand) || gewicht[k] <= 0) continue;
                        const uint8_t* f = reinterpret_cast<const uint8_t*>(&veg.Werte[std::size_t(idx[k])]);
                        for (int c = 0; c < 6; ++c)
                            summe[c] += gewicht[k] * f[c];
                        w += gewicht[k];
                    }
                    if (w > 0 || art != faWasser) break;
                }
                if (w <= 0) {
                    const int32_t nah = (art == faOzean ? q.NaechsterOzean : q.NaechstesLand)(im, jm);
                    return veg.Werte[std::size_t(nah >= 0 ? nah : jm * b + im)];
                }
                TVegZelle z;
                uint8_t* f = reinterpret_cast<uint8_t*>(&z);
                for (int c = 0; c < 6; ++c)
                    f[c] = uint8_t(std::clamp<long>(std::lround(summe[c] / w), 0, 255));
                return z;
            };
            const uint8_t art = KlArt((*q.Maske)(gx0 + x, gy0 + y));
            TVegZelle& z = zellen[std::size_t(y) * 300 + std::size_t(x)];
            z = farbe(art);
            // The program draws the vegetation colour on land only: the ocean carries the land's, so
            // that land beside it, which mixes the colours of the cells around it, never takes the
            // colour of water; so does the satellite colour of the ocean at the coast.
            if (art == faOzean) {
                const TVegZelle land = farbe(faLand);
                z.Vegetation = land.Vegetation;
                if (q.Kueste(gx0 + x, gy0 + y)) z.Satellit = land.Satellit;
            }
        }
    }
    return zellen;
}

bool KachelHatLand(const TGitter<uint8_t>& maske, int n) {
    const int gx0 = ((n - 1) % 36) * 300, gy0 = ((n - 1) / 36) * 150;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            if (maske(gx0 + x, gy0 + y) != msOzean) return true;
    return false;
}

int VegKlKachelnSchreiben(const TGitter<int16_t>& ar, const TGitter<TVegZelle>& veg,
                          const TGitter<uint8_t>& maske, const TGitter<uint8_t>& mitLand,
                          const std::string& data) {
    TDatenordnerSetzen ordner(data);
    ForceDirectories(DataPfad + "Veg");
    const TVegKlQuelle q = VegKlQuelleBauen(ar, veg, maske, mitLand);
    std::atomic<int> geschrieben{0};
    TLhaSchreibOptionen optionen;
    ParallelJe(1, KachelAnzahl + 1, [&](int n) {
        const std::string name = VegArchivName(kaKl, n);
        if (!KachelHatLand(maske, n)) {
            if (FileExists(name) && !DeleteFile(name))
                throw EInOutError("an archive of an earlier build cannot be removed", name);
            return;
        }
        const std::vector<TVegZelle> zellen = VegKlKachelBauen(q, n);
        LhaArchivSchreiben(name, reinterpret_cast<const uint8_t*>(zellen.data()), VegKlKachelBytes, optionen);
        ++geschrieben;
    });
    return geschrieben;
}
