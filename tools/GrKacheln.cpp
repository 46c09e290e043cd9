#include "tools/GrKacheln.h"

#include "geodata/Hoehencode.h"
#include "geodata/Kacheln.h"
#include "platform/Datei.h"
#include "platform/Fehler.h"
#include "platform/LhaSchreiben.h"
#include "tools/Datenordner.h"
#include "tools/Gelaende.h"
#include "tools/Gmt.h"
#include "tools/Relief.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

static_assert(std::endian::native == std::endian::little, "the tile members are little-endian images");

namespace {

constexpr int LandTraegt = 4; // 2' cells of sea that the land heights are carried into

// Carries the values of the cells where `hat` is set into the cells around them, `runden` times a
// ring of the mean of the values beside it; returns where values are now.
void Hinaustragen(TGitter<float>& werte, TGitter<uint8_t> hat, int runden) {
    const int b = werte.Breite, h = werte.Hoehe;
    for (int runde = 0; runde < runden; ++runde) {
        TGitter<uint8_t> neu = hat;
        ParallelZeilen(h, [&](int von, int bis) {
            for (int y = von; y < bis; ++y)
                for (int x = 0; x < b; ++x) {
                    if (hat(x, y)) continue;
                    double summe = 0;
                    int n = 0;
                    NachbarnBesuchen(b, h, x, y, true, [&](int xx, int yy) {
                        if (!hat(xx, yy)) return;
                        summe += werte(xx, yy);
                        ++n;
                    });
                    if (n) {
                        werte(x, y) = float(summe / n);
                        neu(x, y) = 1;
                    }
                }
        });
        hat = std::move(neu);
    }
}

bool IstSee(uint8_t stufe) {
    return stufe == msSee || stufe == msTeich;
}

} // namespace

TGrQuelle GrQuelleBauen(const TGitter<int16_t>& klRoh, const TGitter<int16_t>& kl,
                        const TGitter<uint8_t>& maske) {
    const int b = klRoh.Breite, h = klRoh.Hoehe;
    TGrQuelle q;
    q.KlRoh = &klRoh;
    q.Kl = &kl;
    q.Maske = &maske;
    q.Land = TGitter<float>(b, h, 0.0f);
    q.Meer = TGitter<float>(b, h, -float(KuestenHoehe));
    TGitter<uint8_t> land(b, h, 0), meer(b, h, 0);
    q.Veraendert = TGitter<uint8_t>(b, h, 0);
    for (std::size_t i = 0; i < klRoh.Werte.size(); ++i) {
        const int16_t k = kl.Werte[i];
        q.Veraendert.Werte[i] = k != klRoh.Werte[i] || IstLandwert(k);
        const int16_t c = klRoh.Werte[i];
        if (IstLandwert(c)) {
            q.Land.Werte[i] = float(HoeheAusCode(c));
            land.Werte[i] = 1;
        } else {
            q.Meer.Werte[i] = float(c);
            meer.Werte[i] = 1;
        }
    }
    // What is left lies far from the 2' land or sea and holds only islands or straits too small for
    // it: land at 0 m, sea at -KuestenHoehe.
    Hinaustragen(q.Land, std::move(land), LandTraegt);
    Hinaustragen(q.Meer, std::move(meer), LandTraegt);
    return q;
}

TGitter<uint8_t> FeinmaskeMitRand(const TGitter<uint8_t>* oben, const TGitter<uint8_t>& zeile,
                                  const TGitter<uint8_t>* unten) {
    constexpr int R = MeerRinge, H = GrKachelZeilen;
    if (zeile.Breite != GrBreite || zeile.Hoehe != H) throw ERangeError();
    TGitter<uint8_t> m(GrBreite, H + 2 * R);
    for (int k = 0; k < R; ++k) {
        std::copy_n(oben ? &(*oben)(0, H - R + k) : &zeile(0, 0), GrBreite, &m(0, k));
        std::copy_n(unten ? &(*unten)(0, k) : &zeile(0, H - 1), GrBreite, &m(0, H + R + k));
    }
    std::copy(zeile.Werte.begin(), zeile.Werte.end(), &m(0, R));
    return m;
}

namespace {

// Bilinear between the values wert(x, y) of the four 2' cells around a point given in 2' cells
// (centres at whole numbers) of a grid of breite × hoehe; columns wrap, rows are held at the poles.
template <typename F>
double Bilinear(int breite, int hoehe, double fx, double fy, F wert) {
    const int i0 = int(std::floor(fx)), j0 = int(std::floor(fy));
    const double u = fx - i0, v = fy - j0;
    const int ia = ((i0 % breite) + breite) % breite, ib = (ia + 1) % breite;
    const int ja = std::clamp(j0, 0, hoehe - 1), jb = std::clamp(j0 + 1, 0, hoehe - 1);
    return wert(ia, ja) * (1 - u) * (1 - v) + wert(ib, ja) * u * (1 - v) + wert(ia, jb) * (1 - u) * v +
           wert(ib, jb) * u * v;
}

double Bilinear(const TGitter<float>& g, double fx, double fy) {
    return Bilinear(g.Breite, g.Hoehe, fx, fy, [&](int x, int y) { return double(g(x, y)); });
}

// A cubic B-spline over the sixteen 2' cells around a point, as Bilinear: the slopes, and so the hill
// shading, run on smoothly from one 2' cell to the next instead of breaking at each, and the noise of
// single 2' cells is evened out a little.
double Bikubisch(const TGitter<float>& g, double fx, double fy) {
    const int b = g.Breite, h = g.Hoehe;
    const int i0 = int(std::floor(fx)), j0 = int(std::floor(fy));
    const double u = fx - i0, v = fy - j0;
    auto gewichte = [](double t, double w[4]) {
        const double t2 = t * t, t3 = t2 * t;
        w[0] = (1 - 3 * t + 3 * t2 - t3) / 6;
        w[1] = (3 * t3 - 6 * t2 + 4) / 6;
        w[2] = (-3 * t3 + 3 * t2 + 3 * t + 1) / 6;
        w[3] = t3 / 6;
    };
    double wu[4], wv[4];
    gewichte(u, wu);
    gewichte(v, wv);
    double summe = 0;
    for (int j = 0; j < 4; ++j) {
        const int jj = std::clamp(j0 - 1 + j, 0, h - 1);
        double zeile = 0;
        for (int i = 0; i < 4; ++i)
            zeile += wu[i] * g((((i0 - 1 + i) % b) + b) % b, jj);
        summe += wv[j] * zeile;
    }
    return summe;
}

// Steps (to any of the eight neighbours) from every cell to the nearest land cell, up to `grenze`.
TGitter<uint8_t> LandAbstand(const TGitter<uint8_t>& land, int grenze) {
    const int b = land.Breite, h = land.Hoehe;
    TGitter<uint8_t> d(b, h);
    for (std::size_t i = 0; i < d.Werte.size(); ++i)
        d.Werte[i] = land.Werte[i] ? 0 : uint8_t(grenze);
    auto mini = [&](int x, int y, int xx, int yy) {
        if (xx < 0 || xx >= b || yy < 0 || yy >= h) return;
        d(x, y) = std::min<uint8_t>(d(x, y), uint8_t(d(xx, yy) + 1));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < b; ++x)
            if (d(x, y)) {
                mini(x, y, x - 1, y);
                mini(x, y, x - 1, y - 1);
                mini(x, y, x, y - 1);
                mini(x, y, x + 1, y - 1);
            }
    for (int y = h - 1; y >= 0; --y)
        for (int x = b - 1; x >= 0; --x)
            if (d(x, y)) {
                mini(x, y, x + 1, y);
                mini(x, y, x + 1, y + 1);
                mini(x, y, x, y + 1);
                mini(x, y, x - 1, y + 1);
            }
    return d;
}

// Whether the program, filling a no-data cell at (fx, fy) (in 2' cells, centres whole) from the four
// 2' cells around it, would read land or a depth that the 2' coast changed.
bool FuellungVerfaelscht(const TGrQuelle& q, double fx, double fy) {
    const TGitter<uint8_t>& v = q.Veraendert;
    const int i0 = int(std::floor(fx)), j0 = int(std::floor(fy));
    const int ia = ((i0 % v.Breite) + v.Breite) % v.Breite, ib = (ia + 1) % v.Breite;
    const int ja = std::clamp(j0, 0, v.Hoehe - 1), jb = std::clamp(j0 + 1, 0, v.Hoehe - 1);
    return v(ia, ja) || v(ib, ja) || v(ia, jb) || v(ib, jb);
}

// The distance between centres from every sea cell to the nearest land cell, in cells, where it is at
// most `grenze`; grenze + 1 elsewhere. `schritte` is LandAbstand(land, grenze + 1): the nearest land lies
// no further than that many steps, each at most a diagonal long.
TGitter<float> LandEntfernung(const TGitter<uint8_t>& land, const TGitter<uint8_t>& schritte, int grenze) {
    const int b = land.Breite, h = land.Hoehe;
    TGitter<float> e(b, h, float(grenze + 1));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < b; ++x) {
            const int s = schritte(x, y);
            if (s == 0) {
                e(x, y) = 0;
                continue;
            }
            if (s > grenze) continue;
            const int r = int(std::floor(s * std::sqrt(2.0)));
            int best = 2 * s * s + 1;
            for (int j = std::max(0, y - r); j <= std::min(h - 1, y + r); ++j)
                for (int i = std::max(0, x - r); i <= std::min(b - 1, x + r); ++i) {
                    const int d = (i - x) * (i - x) + (j - y) * (j - y);
                    if (d < best && land(i, j)) best = d;
                }
            e(x, y) = std::min(float(grenze + 1), float(std::sqrt(double(best))));
        }
    return e;
}

// The code of a 30" land cell before its coast is set: a lake at the surface of the nearest 2' lake
// cell within two cells, everything else at the bilinear 2' land height.
int16_t LandCode(const TGrQuelle& q, uint8_t stufe, int gx, int gy) {
    const TGitter<int16_t>& kl = *q.KlRoh;
    const TGitter<uint8_t>& maske = *q.Maske;
    const int kb = kl.Breite, kh = kl.Hoehe;
    const double fx = (gx + 0.5) / 4.0 - 0.5, fy = (gy + 0.5) / 4.0 - 0.5; // 2' cells, centres whole
    if (IstSee(stufe)) {
        int best = -1;
        double naehe = 1e9;
        for (int j = -2; j <= 2; ++j) {
            const int yy = gy / 4 + j;
            if (yy < 0 || yy >= kh) continue;
            for (int i = -2; i <= 2; ++i) {
                const int xx = (gx / 4 + i + kb) % kb;
                if (!IstSee(maske(xx, yy))) continue;
                const double d = std::hypot(gx / 4 + i - fx, yy - fy);
                if (d < naehe) {
                    naehe = d;
                    best = yy * kb + xx;
                }
            }
        }
        if (best >= 0) return kl.Werte[std::size_t(best)];
    }
    const int in = int(std::floor(fx + 0.5)) % kb, jn = std::clamp(int(std::floor(fy + 0.5)), 0, kh - 1);
    return HoehenCode(Bikubisch(q.Land, fx, fy), true, kl(in, jn) < -15000);
}

} // namespace

std::vector<int16_t> GrKachelBauen(const TGrQuelle& q, const TGitter<uint8_t>& fein, int n) {
    constexpr int W = 1200, H = 600, R = MeerRinge;
    if (n < 1 || n > KachelAnzahl) throw ERangeError();
    if (fein.Breite != GrBreite || fein.Hoehe != H + 2 * R) throw ERangeError();
    const int gx0 = ((n - 1) % 36) * W, gy0 = ((n - 1) / 36) * H;

    // The tile with MeerRinge cells of its neighbours all round: land and sea, the land's heights,
    // its coast, and how far the sea lies from land.
    constexpr int B = W + 2 * R, T = H + 2 * R;
    TGitter<uint8_t> land(B, T);
    TGitter<int16_t> codes(B, T, KeineDaten);
    TGitter<float> hoehe(B, T, 0.0f);
    for (int y = 0; y < T; ++y) {
        const int gy = std::clamp(gy0 + y - R, 0, GrHoehe - 1);
        for (int x = 0; x < B; ++x) {
            const int gx = (gx0 + x - R + GrBreite) % GrBreite;
            const uint8_t stufe = fein(gx, y);
            land(x, y) = stufe != msOzean;
            if (!land(x, y)) continue;
            codes(x, y) = LandCode(q, stufe, gx, gy);
            hoehe(x, y) = float(HoeheAusCode(codes(x, y)));
        }
    }
    const TGitter<uint8_t> art = KuestenArt(land, false);
    const TGitter<float> entfernung = LandEntfernung(land, LandAbstand(land, R + 1), R);

    std::vector<int16_t> zellen(GrKachelZellen);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int gx = gx0 + x, gy = gy0 + y;
            const int16_t code = codes(x + R, y + R);
            int16_t& zelle = zellen[std::size_t(y) * W + std::size_t(x)];
            if (land(x + R, y + R)) {
                zelle =
                    (art(x + R, y + R) == kuLand && code >= 0 && code < KuestenHoehe) ? KuestenHoehe : code;
                continue;
            }
            const double fx = (gx + 0.5) / 4.0 - 0.5, fy = (gy + 0.5) / 4.0 - 0.5;
            const bool kueste = art(x + R, y + R) == kuMeer;
            const double w = std::min(1.0, (double(entfernung(x + R, y + R)) - 1) / MeerRinge);
            if (!kueste && w >= 1 && !FuellungVerfaelscht(q, fx, fy)) {
                zelle = KeineDaten; // the program fills in the same depth
                continue;
            }
            // The sea beside land as deep as the land beside it is high, and somewhat deeper; over the
            // rings further out the depth goes over into the sea floor as it was before the 2' coast
            // made the 2' cells beside land shallow, slowly at first: the smoothing at high quality
            // reaches a few cells out and must not pull the shore under water.
            const double boden = Bilinear(q.Meer, fx, fy);
            double t = boden;
            if (kueste)
                t = KuestenMeerFaktor * KuestenTiefe(hoehe, land, x + R, y + R, false);
            else if (w < 1) {
                const double nah =
                    -KuestenMeerFaktor * std::max(double(KuestenHoehe), Bilinear(q.Land, fx, fy));
                t = nah + (boden - nah) * w * w * w * (4 - 3 * w);
            }
            zelle = HoehenCode(t, false, false);
            if (zelle == KeineDaten) zelle = KeineDaten - 1; // a depth, not the mark of no data
        }
    return zellen;
}

int GrKachelnSchreiben(const TGitter<int16_t>& klRoh, const TGitter<int16_t>& kl,
                       const TGitter<uint8_t>& maske, const std::string& cache, const std::string& data,
                       const std::function<void(int)>& melden) {
    TDatenordnerSetzen ordner(data);
    ForceDirectories(DataPfad + "Topo");
    const TGrQuelle q = GrQuelleBauen(klRoh, kl, maske);
    std::atomic<int> mitLand{0};
    TLhaSchreibOptionen optionen; // the empty member name, a fixed time: the same data give the same files
    TGitter<uint8_t> oben, zeile = FeinmaskeZeile(cache, 1), unten;
    for (int r = 1; r <= KachelZeilen; ++r) {
        if (r < KachelZeilen) unten = FeinmaskeZeile(cache, r + 1);
        const TGitter<uint8_t> fein =
            FeinmaskeMitRand(r > 1 ? &oben : nullptr, zeile, r < KachelZeilen ? &unten : nullptr);
        ParallelJe(0, KachelSpalten, [&](int c) {
            const int n = (r - 1) * KachelSpalten + c + 1;
            const std::vector<int16_t> zellen = GrKachelBauen(q, fein, n);
            if (std::any_of(zellen.begin(), zellen.end(), [](int16_t z) { return IstLandwert(z); }))
                ++mitLand;
            LhaArchivSchreiben(TopoArchivName(kaGr, n), reinterpret_cast<const uint8_t*>(zellen.data()),
                               GrKachelBytes, optionen);
        });
        if (melden) melden(r);
        oben = std::move(zeile);
        zeile = std::move(unten);
        unten = {};
    }
    return mitLand;
}
