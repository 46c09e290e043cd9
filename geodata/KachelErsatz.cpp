#include "geodata/KachelErsatz.h"

#include "geodata/Datendateien.h"
#include "geodata/Hoehencode.h"
#include "geodata/KachelArchiv.h"
#include "platform/Arith.h"
#include "platform/Datei.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

int16_t Hoehe(const TTopoZelle& z) {
    return z.Hoehe;
}
int16_t Hoehe(int16_t code) {
    return code;
}

struct THoehenMischung {
    template <typename Z>
    int16_t operator()(const Z& a, const Z& b, const Z& c, const Z& d, double u, double v) const {
        // Pixel size 1 against cell size 2: never a coast code.
        return HoeheInterpolieren(Hoehe(a), Hoehe(b), Hoehe(c), Hoehe(d), u, v, 1.0, 2.0);
    }
};

struct TFarbMischung {
    TVegZelle operator()(const TVegZelle& a, const TVegZelle& b, const TVegZelle& c, const TVegZelle& d,
                         double u, double v) const {
        return FarbeInterpolieren(a, b, c, d, u, v);
    }
};

void Begrenzen(int32_t& i, int32_t hoechstens) {
    if (i < 1) i = 1;
    if (i > hoechstens) i = hoechstens;
}

// Every tile cell samples the source between four cells at (X0 + (x - 1) div Teiler + Versatz,
// Y0 + (y - 1) div Teiler + Versatz), in source cells: Teiler neighbouring tile cells share one sample,
// so the tile is built of equal blocks. Source indexes are clamped (no wrap over the date line).
template <typename Q, typename Z, typename Mischung>
void Bauen(const Q& quelle, Z& ziel, double X0, double Y0, int teiler, double versatz, Mischung mischen) {
    for (int y = 1; y <= Z::Zeilen; ++y) {
        const double fy = Y0 + ((y - 1) / teiler) + versatz;
        int32_t j0 = TruncInt(fy);
        int32_t j1 = j0 + 1;
        const double v = fy - j0;
        Begrenzen(j0, Q::Zeilen);
        Begrenzen(j1, Q::Zeilen);
        for (int x = 1; x <= Z::Spalten; ++x) {
            const double fx = X0 + ((x - 1) / teiler) + versatz;
            int32_t i0 = TruncInt(fx);
            int32_t i1 = i0 + 1;
            const double u = fx - i0;
            Begrenzen(i0, Q::Spalten);
            Begrenzen(i1, Q::Spalten);
            ziel(y, x) = mischen(quelle(j0, i0), quelle(j0, i1), quelle(j1, i0), quelle(j1, i1), u, v);
        }
    }
}

template <typename T, int H, int W>
void ZeilenUmkehren(TRaster<T, H, W>& kachel) {
    for (int y = 1; y <= H / 2; ++y)
        std::swap_ranges(kachel.Zeile(y), kachel.Zeile(y) + W, kachel.Zeile(H + 1 - y));
}

// The tile's first global grid column and row, counted from 0 (a tile spans 75 columns, 37.5 rows).
void GitterUrsprung(int32_t nummer, double& X0, double& Y0) {
    if (nummer < 1 || nummer > KachelAnzahl) throw ERangeError();
    X0 = 75.0 * ((nummer - 1) % KachelSpalten);
    Y0 = 37.5 * ((nummer - 1) / KachelSpalten);
}

// The cells a terrain tile of real tile `nummer` is made of before any smoothing, upright: its archive
// (a 30-second one with its no-data cells filled), or else the samples its substitute is built from.
void RohKachel(int32_t nummer, TTopoKachelKl& ziel) {
    const std::string name = TopoArchivName(kaKl, nummer);
    if (FileExists(name)) {
        KachelMitgliedLesen(name, &ziel, sizeof(ziel));
        return;
    }
    double X0, Y0;
    GitterUrsprung(nummer, X0, Y0);
    Bauen(TopoFeld, ziel, X0, Y0, 4, 0.625, THoehenMischung{});
}

// Which source a 30-second substitute of real tile `nummer` is built from, and how often smoothed.
int GrDurchgaenge(int32_t nummer) {
    return FileExists(TopoArchivName(kaKl, nummer)) ? 3 : 10;
}

void RohKachel(int32_t nummer, TTopoKachelGr& ziel) {
    const std::string gr = TopoArchivName(kaGr, nummer);
    if (FileExists(gr)) {
        KachelMitgliedLesen(gr, &ziel, sizeof(ziel));
        GrKachelAuffuellen(nummer, ziel, false);
        return;
    }
    const std::string kl = TopoArchivName(kaKl, nummer);
    if (FileExists(kl)) {
        auto quelle = std::make_unique<TTopoKachelKl>();
        KachelMitgliedLesen(kl, quelle.get(), sizeof(*quelle));
        Bauen(*quelle, ziel, 0.0, 0.0, 4, 0.625, THoehenMischung{});
        return;
    }
    double X0, Y0;
    GitterUrsprung(nummer, X0, Y0);
    Bauen(TopoFeld, ziel, X0, Y0, 16, 0.5625, THoehenMischung{});
}

// The tile with a margin of Rand cells of its neighbours' unsmoothed cells all round, row by row.
struct TRandFeld {
    int Breite, Hoehe, Rand;
    std::vector<int16_t> Werte;
    int16_t& operator()(int x, int y) { return Werte[std::size_t(y) * std::size_t(Breite) + std::size_t(x)]; }
};

// A terrain substitute: the unsmoothed cells of the tile and of its eight neighbours (wrapping at the
// date line; beyond a pole the tile's edge row stands in) smoothed as one field, so that the tile's
// outermost rows and columns are smoothed like the others and neighbouring substitutes join. Every
// cell comes from archives and the global grid, never from the tile cache, so a substitute is the
// same whatever the cache holds.
template <typename K>
void ErsatzGlaetten(int32_t nummer, K& ziel, int durchgaenge) {
    constexpr int W = K::Spalten, H = K::Zeilen;
    const int R = durchgaenge;
    TRandFeld feld{W + 2 * R, H + 2 * R, R, std::vector<int16_t>(std::size_t(W + 2 * R) * (H + 2 * R))};
    const int32_t spalte = (nummer - 1) % KachelSpalten + 1, zeile = (nummer - 1) / KachelSpalten + 1;
    auto nachbar = std::make_unique<K>();
    for (int b = -1; b <= 1; ++b) {
        const int32_t r = zeile + b;
        if (r < 1 || r > KachelZeilen) continue;
        for (int a = -1; a <= 1; ++a) {
            int32_t c = spalte + a;
            if (c < 1) c = KachelSpalten;
            if (c > KachelSpalten) c = 1;
            const K& quelle =
                (a == 0 && b == 0) ? ziel : (RohKachel((r - 1) * KachelSpalten + c, *nachbar), *nachbar);
            // The part of this tile that lies in the field.
            const int x0 = a < 0 ? W - R : 0, x1 = a > 0 ? R : W;
            const int y0 = b < 0 ? H - R : 0, y1 = b > 0 ? R : H;
            const int fx = R + a * W, fy = R + b * H;
            for (int y = y0; y < y1; ++y)
                std::memcpy(&feld(fx + x0, fy + y), quelle.Zeile(y + 1) + x0,
                            sizeof(int16_t) * std::size_t(x1 - x0));
        }
    }
    for (int y = 0; y < R; ++y) {
        if (zeile == 1) std::memcpy(&feld(0, y), &feld(0, R), sizeof(int16_t) * std::size_t(feld.Breite));
        if (zeile == KachelZeilen)
            std::memcpy(&feld(0, R + H + y), &feld(0, R + H - 1), sizeof(int16_t) * std::size_t(feld.Breite));
    }
    FeldGlaetten(feld.Werte.data(), feld.Breite, feld.Hoehe, durchgaenge);
    for (int y = 0; y < H; ++y)
        std::memcpy(ziel.Zeile(y + 1), &feld(R, R + y), sizeof(int16_t) * W);
}

} // namespace

void FeldGlaetten(int16_t* feld, int breite, int hoehe, int durchgaenge) {
    std::vector<int16_t> kopie(std::size_t(breite) * std::size_t(hoehe));
    for (int k = 0; k < durchgaenge; ++k) {
        std::memcpy(kopie.data(), feld, sizeof(int16_t) * kopie.size());
        for (int y = 1; y < hoehe - 1; ++y) {
            const int16_t* zeilen[3] = {&kopie[std::size_t(y - 1) * breite], &kopie[std::size_t(y) * breite],
                                        &kopie[std::size_t(y + 1) * breite]};
            int16_t* ziel = feld + std::size_t(y) * breite;
            for (int x = 1; x < breite - 1; ++x) {
                int32_t summe = 0;
                bool senke = false;
                for (const int16_t* z : zeilen) {
                    for (int i = x - 1; i <= x + 1; ++i) {
                        int32_t wert = z[i];
                        if (wert <= -15000) {
                            wert += 15000;
                            senke = true;
                        }
                        summe += wert;
                    }
                }
                int64_t mittel = Round(summe / 9.0);
                if (senke && mittel < 0) mittel -= 15000;
                ziel[x] = static_cast<int16_t>(mittel);
            }
        }
    }
}

void TopoKlErsatzBauen(int32_t Nummer, TTopoKachelKl& Ziel, bool Gespiegelt) {
    double X0, Y0;
    GitterUrsprung(Nummer, X0, Y0);
    Bauen(TopoFeld, Ziel, X0, Y0, 4, 0.625, THoehenMischung{});
    ErsatzGlaetten(Nummer, Ziel, 3);
    if (Gespiegelt) ZeilenUmkehren(Ziel);
}

void TopoGrErsatzBauen(int32_t Nummer, TTopoKachelGr& Ziel, bool Gespiegelt) {
    double X0, Y0;
    GitterUrsprung(Nummer, X0, Y0);
    const std::string kl = TopoArchivName(kaKl, Nummer);
    if (FileExists(kl)) {
        auto quelle = std::make_unique<TTopoKachelKl>();
        KachelMitgliedLesen(kl, quelle.get(), sizeof(*quelle));
        Bauen(*quelle, Ziel, 0.0, 0.0, 4, 0.625, THoehenMischung{});
    } else {
        Bauen(TopoFeld, Ziel, X0, Y0, 16, 0.5625, THoehenMischung{});
    }
    ErsatzGlaetten(Nummer, Ziel, GrDurchgaenge(Nummer));
    if (Gespiegelt) ZeilenUmkehren(Ziel);
}

void TopoKachelErsatz(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer, bool Gespiegelt) {
    if (Aufloesung == kaKl)
        TopoKlErsatzBauen(Nummer, TopoKachelnKl[Slot], Gespiegelt);
    else
        TopoGrErsatzBauen(Nummer, TopoKachelnGr[Slot], Gespiegelt);
}

void VegKlErsatzBauen(int32_t Nummer, TVegKachelKl& Ziel, bool Gespiegelt) {
    double X0, Y0;
    GitterUrsprung(Nummer, X0, Y0);
    Bauen(VegFeld, Ziel, X0, Y0, 4, 0.625, TFarbMischung{});
    if (Gespiegelt) ZeilenUmkehren(Ziel);
}

void VegGrErsatzBauen(int32_t Nummer, TVegKachelGr& Ziel, bool Gespiegelt) {
    double X0, Y0;
    GitterUrsprung(Nummer, X0, Y0);
    const std::string kl = VegArchivName(kaKl, Nummer);
    if (FileExists(kl)) {
        auto quelle = std::make_unique<TVegKachelKl>();
        KachelMitgliedLesen(kl, quelle.get(), sizeof(*quelle));
        Bauen(*quelle, Ziel, 0.0, 0.0, 4, 0.625, TFarbMischung{});
    } else {
        Bauen(VegFeld, Ziel, X0, Y0, 16, 0.5625, TFarbMischung{});
    }
    if (Gespiegelt) ZeilenUmkehren(Ziel);
}

void VegKachelErsatz(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer) {
    if (Aufloesung == kaKl)
        VegKlErsatzBauen(Nummer, VegKachelnKl[Slot], KachelGespiegelt);
    else
        VegGrErsatzBauen(Nummer, VegKachelnGr[Slot], KachelGespiegelt);
}
