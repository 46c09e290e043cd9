#include "geodata/KachelErsatz.h"

#include "geodata/Datendateien.h"
#include "geodata/Hoehencode.h"
#include "geodata/KachelArchiv.h"
#include "platform/Arith.h"
#include "platform/Datei.h"

#include <cstring>
#include <utility>

TTopoKachelKl KlArbeit;
TVegKachelKl VegKlArbeit;
TTopoKachelGr GrArbeit;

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

template <int H, int W>
void Glaetten(TRaster<int16_t, H, W>& kachel, TRaster<int16_t, H, W>& kopie, int durchgaenge) {
    for (int k = 0; k < durchgaenge; ++k) {
        std::memcpy(&kopie, &kachel, sizeof(kachel));
        for (int y = 2; y <= H - 1; ++y) {
            const int16_t* zeilen[3] = {kopie.Zeile(y - 1), kopie.Zeile(y), kopie.Zeile(y + 1)};
            int16_t* ziel = kachel.Zeile(y);
            for (int x = 2; x <= W - 1; ++x) {
                int32_t summe = 0;
                bool senke = false;
                for (const int16_t* z : zeilen) {
                    for (int i = x - 2; i <= x; ++i) {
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
                ziel[x - 1] = static_cast<int16_t>(mittel);
            }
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

} // namespace

void KachelGlaetten(TTopoKachelKl& Kachel, int Durchgaenge) {
    Glaetten(Kachel, KlArbeit, Durchgaenge);
}

void KachelGlaetten(TTopoKachelGr& Kachel, int Durchgaenge) {
    Glaetten(Kachel, GrArbeit, Durchgaenge);
}

void TopoKlErsatzBauen(int32_t Nummer, TTopoKachelKl& Ziel, bool Gespiegelt) {
    double X0, Y0;
    GitterUrsprung(Nummer, X0, Y0);
    Bauen(TopoFeld, Ziel, X0, Y0, 4, 0.625, THoehenMischung{});
    KachelGlaetten(Ziel, 3);
    if (Gespiegelt) ZeilenUmkehren(Ziel);
}

void TopoKachelErsatz(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer, bool Gespiegelt) {
    if (Aufloesung == kaKl) {
        TopoKlErsatzBauen(Nummer, TopoKachelnKl[Slot], Gespiegelt);
        return;
    }
    double X0, Y0;
    GitterUrsprung(Nummer, X0, Y0);
    TTopoKachelGr& ziel = TopoKachelnGr[Slot];
    const std::string kl = TopoArchivName(kaKl, Nummer);
    if (FileExists(kl)) {
        KachelMitgliedLesen(kl, &TopoPufferKl, sizeof(TopoPufferKl));
        std::memcpy(&KlArbeit, &TopoPufferKl, sizeof(KlArbeit));
        Bauen(KlArbeit, ziel, 0.0, 0.0, 4, 0.625, THoehenMischung{});
        KachelGlaetten(ziel, 3);
    } else {
        Bauen(TopoFeld, ziel, X0, Y0, 16, 0.5625, THoehenMischung{});
        KachelGlaetten(ziel, 10);
    }
    if (Gespiegelt) ZeilenUmkehren(ziel);
}

void VegKachelErsatz(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer) {
    const bool gespiegelt = KachelGespiegelt;
    double X0, Y0;
    GitterUrsprung(Nummer, X0, Y0);
    if (Aufloesung == kaKl) {
        TVegKachelKl& ziel = VegKachelnKl[Slot];
        Bauen(VegFeld, ziel, X0, Y0, 4, 0.625, TFarbMischung{});
        if (gespiegelt) ZeilenUmkehren(ziel);
        return;
    }
    TVegKachelGr& ziel = VegKachelnGr[Slot];
    const std::string kl = VegArchivName(kaKl, Nummer);
    if (FileExists(kl)) {
        KachelMitgliedLesen(kl, &VegPufferKl, sizeof(VegPufferKl));
        std::memcpy(&VegKlArbeit, &VegPufferKl, sizeof(VegKlArbeit));
        Bauen(VegKlArbeit, ziel, 0.0, 0.0, 4, 0.625, TFarbMischung{});
    } else {
        Bauen(VegFeld, ziel, X0, Y0, 16, 0.5625, TFarbMischung{});
    }
    if (gespiegelt) ZeilenUmkehren(ziel);
}
