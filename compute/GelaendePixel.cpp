#include "compute/GelaendePixel.h"

#include "compute/Berechnung.h"
#include "compute/Farben.h"
#include "compute/Puffer.h"
#include "compute/RandMaske.h"
#include "compute/Zeilen.h"
#include "geodata/Datendateien.h"
#include "geodata/Hoehencode.h"
#include "geodata/KachelCache.h"
#include "model/Ausschnitt.h"
#include "model/ProjektionUmriss.h"
#include "platform/Arith.h"
#include "platform/PixelGraphic.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr double GitterZelle = 2.0 / 15.0;

int32_t SpalteImGitter(int32_t s) {
    while (s > TopoSpalten)
        s -= TopoSpalten;
    while (s < 1)
        s += TopoSpalten;
    return s;
}

// The other side of the globe, for a row reflected at a pole.
int32_t Gegenseite(int32_t s) {
    return s > TopoSpalten / 2 ? s - TopoSpalten / 2 : s + TopoSpalten / 2;
}

// The row part of ZelleVerschieben: shifted by the centre, reflected at a pole; True when the cell
// moves to the other side of the globe (reflected once, not twice).
bool ZeileVerschieben(int32_t& Zeile, const TZellVersatz& v) {
    bool gegenseite = false;
    Zeile = Zeile + v.Zeilen;
    if (Zeile > TopoZeilen) {
        Zeile = 2 * TopoZeilen + 1 - Zeile;
        gegenseite = !gegenseite;
    }
    if (Zeile < 1) {
        Zeile = 1 - Zeile;
        gegenseite = !gegenseite;
    }
    return gegenseite;
}

double Bilinear(double a, double b, double c, double d, double fx, double fy) {
    return a * (1.0 - fx) * (1.0 - fy) + b * fx * (1.0 - fy) + c * (1.0 - fx) * fy + d * fx * fy;
}

// What the pass keeps fixed for the whole map.
struct TPixelPass {
    TPixelGraphic& Bild;
    int32_t W, H;
    int32_t Samples;
    bool Gitter;      // shade values from the grid
    bool PufferModus; // heights to the buffers, then a shading pass
    double LonMin, LatMin, C, D, A, B, F;
    TProjektionsArt Projektion;
    double ZentrumLat;
    TZellVersatz Versatz;
    bool MitVeg;
    TFarbKontext Farben;
};

// One pixel: its position, inverse projection, covered extent, sample and colour.
void PixelBerechnen(const TPixelPass& p, int32_t x, int32_t y, uint8_t* zeile, TBereichSammler& bereich) {
    double lon = p.LonMin + p.C * (x + 0.5) / p.W;
    double lat = p.LatMin + p.D * (y + 0.5) / p.H;
    double w = 1.0;
    if (p.Projektion != paPlateCarree)
        UnprojectPixel(lon, lat, w, p.A, p.B, p.C, p.D, p.F, !p.Gitter, p.ZentrumLat);
    bereich.Erweitern(lon, lat);

    if (p.Samples == 1) {
        int32_t spalte = TruncInt((lon + 180.0) / 360.0 * TopoSpalten) + 1;
        int32_t reihe = TruncInt((lat + 90.0) / 180.0 * TopoZeilen) + 1;
        SpalteUmbrechen(spalte);
        ZelleVerschieben(spalte, reihe, p.Versatz);
        const TVegZelle veg = p.MitVeg ? VegFeld(reihe, spalte) : TVegZelle{};
        const TTopoZelle& t = TopoFeld(reihe, spalte);
        if (zeile) PixelSetzen(zeile, x, p.Farben.PixelFarbe(t.Hoehe, t.Schattierung, veg, w, x, y));
    } else if (p.Samples == 4) {
        TGitterNachbarn n;
        GitterNachbarnSuchen(lon, lat, p.Versatz, n);
        const TTopoZelle* t[4];
        for (int i = 0; i < 4; ++i)
            t[i] = &TopoFeld(n.Zeile[i], n.Spalte[i]);
        const int16_t h = HoeheInterpolieren(t[0]->Hoehe, t[1]->Hoehe, t[2]->Hoehe, t[3]->Hoehe, n.fx, n.fy,
                                             p.F, GitterZelle);
        const TVegZelle veg = p.MitVeg ? GitterVegetation(n) : TVegZelle{};
        if (p.Gitter) {
            const int16_t schatten = int16_t(Round(Bilinear(
                t[0]->Schattierung, t[1]->Schattierung, t[2]->Schattierung, t[3]->Schattierung, n.fx, n.fy)));
            if (zeile) PixelSetzen(zeile, x, p.Farben.PixelFarbe(h, schatten, veg, w, x, y));
        } else if (p.PufferModus) {
            HoehenPufferSchreiben(x, y, h);
            FarbPufferSchreiben(x, y, veg);
            // The coverage waits in the blue channel for the shading pass.
            if (zeile) PixelSetzen(zeile, x, int32_t(Round(w * 255.0)) << 16);
        } else {
            if (zeile) PixelSetzen(zeile, x, p.Farben.PixelFarbe(h, 0, veg, w, x, y));
        }
    } else {
        return;
    }
    RandDeckungMerken(x, y, p.Projektion, w);
}

} // namespace

double GelaendeSekunden = 0.0;

TGelaendeUhr::TGelaendeUhr() : Start(std::chrono::steady_clock::now()) {}

TGelaendeUhr::~TGelaendeUhr() {
    GelaendeSekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

TBildZeilen::TBildZeilen(TPixelGraphic& bild) {
    if (bild.Height() < 1) return;
    basis_ = bild.ScanLine(0);
    schritt_ = bild.BytesPerLine();
}

TPufferFreigabe::~TPufferFreigabe() {
    if (!aktiv) return;
    HoehenPufferFreigeben();
    FarbPufferFreigeben();
}

TZellVersatz ZellVersatz() {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    return {RoundInt(e.ZentrumLon / 360.0 * TopoSpalten), RoundInt(e.ZentrumLat / 180.0 * TopoZeilen)};
}

void ZelleVerschieben(int32_t& Spalte, int32_t& Zeile) {
    ZelleVerschieben(Spalte, Zeile, ZellVersatz());
}

void ZelleVerschieben(int32_t& Spalte, int32_t& Zeile, const TZellVersatz& v) {
    Spalte = SpalteImGitter(Spalte + v.Spalten);
    if (ZeileVerschieben(Zeile, v)) Spalte = Gegenseite(Spalte);
}

void GitterNachbarnSuchen(double lon, double lat, const TZellVersatz& v, TGitterNachbarn& n) {
    const double X = (lon + 180.0) / 360.0 * TopoSpalten;
    const double Y = (lat + 90.0) / 180.0 * TopoZeilen;
    int32_t c1, c2, r1, r2;
    n.fx = Frac(X);
    n.fy = Frac(Y);
    GridNeighbours(c1, c2, r1, r2, TruncInt(X) + 1, TruncInt(Y) + 1, n.fx, n.fy);
    // ZelleVerschieben, the column wrap and the row clamp of each of the four cells, for the two rows
    // and the two columns once each.
    int32_t zeilen[2] = {r1, r2};
    bool gegenseite[2];
    for (int j = 0; j < 2; ++j) {
        gegenseite[j] = ZeileVerschieben(zeilen[j], v);
        ZeileBegrenzen(zeilen[j]);
    }
    const int32_t spalten[2] = {SpalteImGitter(c1 + v.Spalten), SpalteImGitter(c2 + v.Spalten)};
    for (int i = 0; i < 4; ++i) {
        const int j = i / 2;
        n.Zeile[i] = zeilen[j];
        n.Spalte[i] = gegenseite[j] ? Gegenseite(spalten[i % 2]) : spalten[i % 2];
    }
}

int16_t GitterHoehe(const TGitterNachbarn& n, double PixelGroesse, double ZellGroesse) {
    auto h = [&](int i) { return TopoFeld(n.Zeile[i], n.Spalte[i]).Hoehe; };
    return HoeheInterpolieren(h(0), h(1), h(2), h(3), n.fx, n.fy, PixelGroesse, ZellGroesse);
}

TVegZelle GitterVegetation(const TGitterNachbarn& n) {
    if (!FarbPufferNoetig) return TVegZelle{};
    auto v = [&](int i) -> const TVegZelle& { return VegFeld(n.Zeile[i], n.Spalte[i]); };
    return FarbeInterpolieren(v(0), v(1), v(2), v(3), n.fx, n.fy);
}

void GelaendeProPixel(TBerechnungThread& Thread, TPixelGraphic& Bild, int32_t Samples,
                      bool GitterSchattierung) {
    const TGelaendeUhr uhr;
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    const int32_t W = Bild.Width(), H = Bild.Height();
    const int32_t schritt = std::max<int32_t>(1, Div<int32_t>(10000, W));
    const bool pufferModus = !GitterSchattierung && SchattierungAktiv();
    const std::string text = !pufferModus && SchattierungAktiv() ? "(Terrain + shading)" : "(Terrain)";
    TPufferFreigabe freigabe{pufferModus};
    if (pufferModus) {
        HoehenPufferAnlegen(Bild);
        FarbPufferAnlegen(Bild);
    }

    const TGeoRechteck& a = e.Ausschnitt;
    double A, B;
    ExtentCentre(A, B, a);
    const TPixelPass p{Bild,
                       W,
                       H,
                       Samples,
                       GitterSchattierung,
                       pufferModus,
                       a.LonMin,
                       a.LatMin,
                       a.LonMax - a.LonMin,
                       a.LatMax - a.LatMin,
                       A,
                       B,
                       PixelSizeDeg(e, Bild),
                       e.Projektion,
                       e.ZentrumLat,
                       ZellVersatz(),
                       FarbPufferNoetig,
                       TFarbKontext(W, H)};

    // Each row widens a box of its own; the boxes join GezeichneterBereich in row order.
    std::vector<TBereichSammler> bereiche(std::size_t(H) + 2);
    const TBildZeilen zeilen(Bild);
    TZeilenArt art;
    art.ProAuftrag = ZeilenProAuftrag(W, 8192);
    ZeilenVerteilen(
        Thread, -1, H,
        [&](int32_t y, int32_t) {
            const bool innen = y >= 0 && y < H;
            // The border around the picture only for the shading kernel.
            if (!innen && !pufferModus) return;
            uint8_t* zeile = innen ? zeilen[y] : nullptr;
            // Kept on this thread's stack during the row: the rows' boxes lie side by side.
            TBereichSammler bereich;
            const int32_t xVon = pufferModus ? -1 : 0, xBis = pufferModus ? W : W - 1;
            for (int32_t x = xVon; x <= xBis; ++x)
                PixelBerechnen(p, x, y, x >= 0 && x < W ? zeile : nullptr, bereich);
            bereiche[std::size_t(y + 1)] = bereich;
        },
        [&](int32_t y) {
            BereichUebernehmen(bereiche[std::size_t(y + 1)]);
            if (y % schritt == 0)
                FortschrittMelden(Thread, text, (double(y) + 1.0) * 100.0 / (double(H) + 1.0));
            return !Thread.Terminated();
        },
        art);

    if (pufferModus) SchattierungsPass(Thread, Bild, p.Farben, schritt, true);
}

void SchattierungsPass(TBerechnungThread& Thread, TPixelGraphic& Bild, const TFarbKontext& Farben,
                       int32_t schritt, bool mitSchatten) {
    const int32_t W = Bild.Width(), H = Bild.Height();
    const TBildZeilen zeilen(Bild);
    TZeilenArt art;
    art.ProAuftrag = ZeilenProAuftrag(W, 16384);
    ZeilenVerteilen(
        Thread, 0, H - 1,
        [&](int32_t y, int32_t) {
            uint8_t* zeile = zeilen[y];
            for (int32_t x = 0; x < W; ++x) {
                const double w = zeile[3 * int64_t(x)] / 255.0;
                const TVegZelle veg = FarbPufferLesen(x, y);
                const int16_t h = HoehenPufferLesen(x, y);
                const int16_t schatten = mitSchatten ? Farben.Schattieren(x, y) : 0;
                PixelSetzen(zeile, x, Farben.PixelFarbe(h, schatten, veg, w, x, y));
            }
        },
        [&](int32_t y) {
            if (y % schritt == 0)
                FortschrittMelden(Thread, "(Shading)", H > 1 ? double(y) * 100.0 / (double(H) - 1.0) : 100.0);
            return !Thread.Terminated();
        },
        art);
}
