#include "geodata/Kacheln.h"

#include "geodata/Fortschritt.h"
#include "geodata/Hoehencode.h"
#include "geodata/KachelArchiv.h"
#include "geodata/KachelErsatz.h"
#include "model/Einstellungen.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Datei.h"

#include <cstring>
#include <memory>

TKachelFeld<TTopoKachelKl> TopoKachelnKl;
TKachelFeld<TTopoKachelGr> TopoKachelnGr;
TKachelFeld<TVegKachelKl> VegKachelnKl;
TKachelFeld<TVegKachelGr> VegKachelnGr;

namespace {
// Allocated by a thread at its first expansion, freed when it ends; not zeroed, since every expansion
// writes what it reads.
thread_local std::unique_ptr<TTopoKachelKl> topoPufferKl(new TTopoKachelKl);
thread_local std::unique_ptr<TTopoKachelGr> topoPufferGr(new TTopoKachelGr);
thread_local std::unique_ptr<TVegKachelKl> vegPufferKl(new TVegKachelKl);
thread_local std::unique_ptr<TVegKachelGr> vegPufferGr(new TVegKachelGr);
thread_local std::unique_ptr<TFeld<TFeld<TTopoKachelKl, -1, 1>, -1, 1>>
    klNachbarschaft(new TFeld<TFeld<TTopoKachelKl, -1, 1>, -1, 1>);
} // namespace

thread_local TTopoKachelKl& TopoPufferKl = *topoPufferKl;
thread_local TTopoKachelGr& TopoPufferGr = *topoPufferGr;
thread_local TVegKachelKl& VegPufferKl = *vegPufferKl;
thread_local TVegKachelGr& VegPufferGr = *vegPufferGr;
thread_local TFeld<TFeld<TTopoKachelKl, -1, 1>, -1, 1>& KlNachbarschaft = *klNachbarschaft;
thread_local bool KachelGespiegelt = false;
thread_local bool KachelMeldungenStumm = false;

static void KeineMeldung(const std::string&, int32_t) {}
TFortschrittMelder GeodatenFortschritt = &KeineMeldung;

namespace {

// Expands an archive's member into a staging buffer of its kind (the member's own row order).
template <typename T, int H, int W>
void Auspacken(const std::string& archiv, TRaster<T, H, W>& puffer) {
    KachelMitgliedLesen(archiv, &puffer, sizeof(puffer));
}

// Copies a staged member into a tile, rows reversed when the tile is mirrored.
template <typename T, int H, int W>
void Einsetzen(const TRaster<T, H, W>& quelle, TRaster<T, H, W>& ziel, bool gespiegelt) {
    for (int y = 1; y <= H; ++y)
        std::memcpy(ziel.Zeile(y), quelle.Zeile(gespiegelt ? H + 1 - y : y), sizeof(T) * W);
}

// A 2-minute terrain tile of the neighbourhood: from its archive, or its substitute when the archive
// is missing.
void KlNachbarLaden(int32_t spalte, int32_t zeile, TTopoKachelKl& ziel, bool gespiegelt) {
    const int32_t nummer = (zeile - 1) * KachelSpalten + spalte;
    const std::string name = TopoArchivName(kaKl, nummer);
    if (FileExists(name)) {
        Auspacken(name, TopoPufferKl);
        Einsetzen(TopoPufferKl, ziel, gespiegelt);
    } else {
        TopoKlErsatzBauen(nummer, ziel, gespiegelt);
    }
}

bool HatLuecken(const TTopoKachelGr& kachel) {
    for (int y = 1; y <= TTopoKachelGr::Zeilen; ++y) {
        const int16_t* zeile = kachel.Zeile(y);
        for (int x = 0; x < TTopoKachelGr::Spalten; ++x)
            if (zeile[x] == KeineDaten) return true;
    }
    return false;
}

// A 2-minute cell as a source of the filling: a sea depth keeps its value, anything else (land, a
// depression, -15000) counts as the shallowest sea.
double FuellWert(int16_t k) {
    return (k > -15000 && k < 0) ? double(k) : -1.0;
}

} // namespace

int32_t KachelNummer(int32_t Spalte, int32_t Zeile) {
    KachelGespiegelt = false;
    int64_t c = int64_t(Spalte) + Round(0.1 * ArbeitsEinstellungen.ZentrumLon);
    if (c > KachelSpalten) c -= KachelSpalten;
    if (c < 1) c += KachelSpalten;
    if (c < 1 || c > KachelSpalten) {
        c = (c - 1) % KachelSpalten;
        if (c < 0) c += KachelSpalten;
        c += 1;
    }
    int64_t r = int64_t(Zeile) + Round(0.2 * ArbeitsEinstellungen.ZentrumLat);
    // Over a pole: the opposite meridian, upside down. A row that crosses the other pole as well is
    // back on its own meridian and upright again, so each crossing turns the tile over.
    auto spiegeln = [&c] {
        KachelGespiegelt = !KachelGespiegelt;
        c = c > 18 ? c - 18 : c + 18;
    };
    if (r > KachelZeilen) {
        r = 73 - r;
        spiegeln();
    }
    if (r < 1) {
        r = 1 - r;
        spiegeln();
    }
    if (r < 1 || r > KachelZeilen) {
        // More than a turn away: over both poles is a whole turn of 72 rows on the same meridian.
        r = (r - 1) % 72;
        if (r < 0) r += 72;
        r += 1;
        if (r > KachelZeilen) {
            r = 73 - r;
            spiegeln();
        }
    }
    return Int32((r - 1) * KachelSpalten + c);
}

std::string TopoArchivName(TKachelAufloesung Aufloesung, int32_t Nummer) {
    return DataPfad + (Aufloesung == kaKl ? "Topo\\TopoKl" : "Topo\\TopoGr") + std::to_string(Nummer) +
           ".cpr";
}

std::string VegArchivName(TKachelAufloesung Aufloesung, int32_t Nummer) {
    return DataPfad + (Aufloesung == kaKl ? "Veg\\VegKl" : "Veg\\VegGr") + std::to_string(Nummer) + ".cpr";
}

void SegmentMelden(const std::string& Text) {
    if (!KachelMeldungenStumm) GeodatenFortschritt(Text, -1);
}

void TopoDekomprimieren(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Spalte, int32_t Zeile,
                        int32_t& Nummer, bool MitVeg) {
    Nummer = KachelNummer(Spalte, Zeile);
    if (Aufloesung == kaGr) SegmentMelden("(Decompress data)");
    const std::string name = TopoArchivName(Aufloesung, Nummer);
    if (FileExists(name)) {
        if (Aufloesung == kaKl) {
            Auspacken(name, TopoPufferKl);
            Einsetzen(TopoPufferKl, TopoKachelnKl[Slot], KachelGespiegelt);
        } else {
            Auspacken(name, TopoPufferGr);
            Einsetzen(TopoPufferGr, TopoKachelnGr[Slot], KachelGespiegelt);
            GrKachelAuffuellen(Nummer, Slot);
        }
    } else {
        TopoKachelErsatz(Aufloesung, Slot, Nummer, KachelGespiegelt);
    }
    if (MitVeg) VegDekomprimieren(Aufloesung, Slot, Nummer);
}

void VegDekomprimieren(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer) {
    const std::string name = VegArchivName(Aufloesung, Nummer);
    if (!FileExists(name)) {
        VegKachelErsatz(Aufloesung, Slot, Nummer);
        return;
    }
    if (Aufloesung == kaKl) {
        Auspacken(name, VegPufferKl);
        Einsetzen(VegPufferKl, VegKachelnKl[Slot], KachelGespiegelt);
    } else {
        SegmentMelden("(Decompress data)");
        Auspacken(name, VegPufferGr);
        Einsetzen(VegPufferGr, VegKachelnGr[Slot], KachelGespiegelt);
    }
}

void GrKachelAuffuellen(int32_t Nummer, int32_t Slot) {
    GrKachelAuffuellen(Nummer, TopoKachelnGr[Slot], KachelGespiegelt);
}

void GrKachelAuffuellen(int32_t Nummer, TTopoKachelGr& kachel, bool gespiegelt) {
    if (Nummer < 1 || Nummer > KachelAnzahl) throw ERangeError();
    // Most tiles have no gap; they need none of the nine neighbours.
    if (!HatLuecken(kachel)) return;

    const int32_t spalte = (Nummer - 1) % KachelSpalten + 1;
    const int32_t zeile = (Nummer - 1) / KachelSpalten + 1;

    // The neighbourhood in the orientation of the tile: in a mirrored tile the real northern neighbour
    // lies below it.
    TTopoKachelKl& mitte = KlNachbarschaft[0][0];
    KlNachbarLaden(spalte, zeile, mitte, gespiegelt);
    for (int a = -1; a <= 1; ++a) {
        for (int b = -1; b <= 1; ++b) {
            if (a == 0 && b == 0) continue;
            int32_t c = spalte + a;
            if (c < 1) c = KachelSpalten;
            if (c > KachelSpalten) c = 1;
            const int32_t r = zeile + b;
            TTopoKachelKl& ziel = KlNachbarschaft[a][gespiegelt ? -b : b];
            if (r < 1 || r > KachelZeilen) {
                // Beyond the pole: the tile's own row at that pole, repeated.
                const int echteKante = r < 1 ? 1 : TTopoKachelKl::Zeilen;
                const int16_t* kante =
                    mitte.Zeile(gespiegelt ? TTopoKachelKl::Zeilen + 1 - echteKante : echteKante);
                for (int y = 1; y <= TTopoKachelKl::Zeilen; ++y)
                    std::memcpy(ziel.Zeile(y), kante, sizeof(int16_t) * TTopoKachelKl::Spalten);
            } else {
                KlNachbarLaden(c, r, ziel, gespiegelt);
            }
        }
    }

    constexpr int W = TTopoKachelKl::Spalten, H = TTopoKachelKl::Zeilen;
    for (int y = 1; y <= TTopoKachelGr::Zeilen; ++y) {
        for (int x = 1; x <= TTopoKachelGr::Spalten; ++x) {
            int16_t& zelle = kachel(y, x);
            if (zelle != KeineDaten) continue;
            // The four 2-minute cells around the centre of this 30-second cell.
            const double fx = (x - 0.5) / 1200 * 300 + 0.5;
            int32_t xi = TruncInt(fx);
            int32_t x1 = xi + 1;
            const double u = fx - xi;
            const double fy = (y - 0.5) / 600 * 150 + 0.5;
            int32_t yi = TruncInt(fy);
            int32_t y1 = yi + 1;
            const double v = fy - yi;
            int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
            if (xi < 1) {
                a0 = -1;
                xi = W - xi;
            }
            if (x1 > W) {
                a1 = 1;
                x1 = x1 - W;
            }
            if (yi < 1) {
                b0 = -1;
                yi = H - yi;
            }
            if (y1 > H) {
                b1 = 1;
                y1 = y1 - H;
            }
            const double k00 = FuellWert(KlNachbarschaft[a0][b0](yi, xi));
            const double k10 = FuellWert(KlNachbarschaft[a1][b0](yi, x1));
            const double k01 = FuellWert(KlNachbarschaft[a0][b1](y1, xi));
            const double k11 = FuellWert(KlNachbarschaft[a1][b1](y1, x1));
            zelle = static_cast<int16_t>(
                Round(k00 * (1 - u) * (1 - v) + k10 * u * (1 - v) + k01 * (1 - u) * v + k11 * u * v));
        }
    }
}

std::string ObjektDateiName(const std::string& Stamm, int32_t Nummer) {
    const std::string s = std::to_string(Nummer);
    return s.substr(0, 1) + "\\" + Stamm + s;
}

std::string ObjektDateiNameTief(const std::string& Stamm, int32_t Nummer) {
    const std::string s = std::to_string(Nummer);
    if (Nummer < 10000 && s[0] != '1') return ObjektDateiName(Stamm, Nummer);
    const char d = Nummer >= 10 ? s[1] : '0';
    return s.substr(0, 1) + "\\" + s.substr(0, 1) + d + "\\" + Stamm + s;
}
