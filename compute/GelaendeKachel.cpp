#include "compute/GelaendeKachel.h"

#include "compute/Berechnung.h"
#include "compute/Farben.h"
#include "compute/GelaendePixel.h"
#include "compute/Puffer.h"
#include "compute/RandMaske.h"
#include "geodata/Datendateien.h"
#include "geodata/Hoehencode.h"
#include "geodata/KachelCache.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/ProjektionUmriss.h"
#include "platform/Arith.h"
#include "platform/PixelGraphic.h"

#include <algorithm>
#include <cmath>

namespace {

// The vegetation cell of the tile cell last looked up (only when vegetation colours are needed).
TVegZelle LetzteVegZelle(TKachelAufloesung r) {
    if (!FarbPufferNoetig) return TVegZelle{};
    const TLetzteKachelZelle& z = LetzteKachelZelle;
    return r == kaKl ? VegKachelnKl[z.Slot](z.y, z.x) : VegKachelnGr[z.Slot](z.y, z.x);
}

struct TKachelPass {
    TPixelGraphic& Bild;
    int32_t W, H;
    TKachelAufloesung Aufloesung;
    int32_t Samples;
    bool Puffer;   // heights and cells go to the buffers
    bool Schatten; // shading is active
    bool Polar;
    double LonMin, LatMin, C, D, A, B, F;
    double ZellGroesse;
    TProjektionsArt Projektion;
    double ZentrumLat;
    double StartTol; // the w going into the inverse: 1.0 (table) or the iteration's tolerance
    TZellVersatz Versatz;
    TFarbKontext Farben;
};

// Cell coordinates of (lon, lat) in the current tile of extent t.
void KachelPosition(const TGeoRechteck& t, TKachelAufloesung r, double lon, double lat, double& X,
                    double& Y) {
    X = (lon - t.LonMin) / (t.LonMax - t.LonMin) * KachelBreite[r];
    Y = (lat - t.LatMin) / (t.LatMax - t.LatMin) * KachelHoehe[r];
}

void Ablegen(const TKachelPass& p, int32_t x, int32_t y, int16_t h, const TVegZelle& veg, double w) {
    const bool innen = x >= 0 && x < p.W && y >= 0 && y < p.H;
    if (p.Puffer) {
        HoehenPufferSchreiben(x, y, h);
        FarbPufferSchreiben(x, y, veg);
        // The coverage waits in the blue channel for the shading pass.
        if (innen) PixelSetzen(p.Bild.ScanLine(y), x, int32_t(Round(w * 255.0)) << 16);
    } else if (innen) {
        PixelSetzen(p.Bild.ScanLine(y), x, p.Farben.PixelFarbe(h, 0, veg, w, x, y));
    }
}

void KachelPixel(const TKachelPass& p, const TGeoRechteck& t, int32_t x, int32_t y, double lon, double lat,
                 double w) {
    double X, Y;
    KachelPosition(t, p.Aufloesung, lon, lat, X, Y);
    int32_t spalte = TruncInt(X) + 1, zeile = TruncInt(Y) + 1;
    int16_t h;
    if (p.Projektion != paPlateCarree) {
        h = NachbarHoehe(p.Aufloesung, zeile, spalte, p.Polar);
    } else {
        spalte = std::clamp(spalte, 1, KachelBreite[p.Aufloesung]);
        zeile = std::clamp(zeile, 1, KachelHoehe[p.Aufloesung]);
        h = HoeheInKachel(p.Aufloesung, zeile, spalte);
    }
    Ablegen(p, x, y, h, LetzteVegZelle(p.Aufloesung), w);
    RandDeckungMerken(x, y, p.Projektion, w);
}

void KachelPixelInterpoliert(const TKachelPass& p, const TGeoRechteck& t, int32_t x, int32_t y, double lon,
                             double lat, double w) {
    const double g = std::fabs(lat + p.ZentrumLat);
    int16_t h;
    TVegZelle veg;
    if (p.Polar && g >= 87.0) {
        // The tiles thin out toward the pole: the global grid instead.
        TGitterNachbarn n;
        GitterNachbarnSuchen(lon, lat, p.Versatz, n);
        h = GitterHoehe(n, p.F, p.ZellGroesse);
        veg = GitterVegetation(n);
    } else {
        TKachelAufloesung r = p.Aufloesung;
        double zelle = p.ZellGroesse;
        if (p.Polar && g >= 82.0) {
            r = kaKl;
            zelle = 360.0 / GesamtBreite[kaKl];
        }
        double X, Y;
        KachelPosition(t, r, lon, lat, X, Y);
        int32_t c1, c2, r1, r2;
        double fx = Frac(X), fy = Frac(Y);
        GridNeighbours(c1, c2, r1, r2, TruncInt(X) + 1, TruncInt(Y) + 1, fx, fy);
        const int16_t h11 = NachbarHoehe(r, r1, c1, p.Polar);
        const TVegZelle v11 = LetzteVegZelle(r);
        const int16_t h21 = NachbarHoehe(r, r1, c2, p.Polar);
        const TVegZelle v21 = LetzteVegZelle(r);
        const int16_t h12 = NachbarHoehe(r, r2, c1, p.Polar);
        const TVegZelle v12 = LetzteVegZelle(r);
        const int16_t h22 = NachbarHoehe(r, r2, c2, p.Polar);
        const TVegZelle v22 = LetzteVegZelle(r);
        h = HoeheInterpolieren(h11, h21, h12, h22, fx, fy, p.F, zelle);
        veg = FarbPufferNoetig ? FarbeInterpolieren(v11, v21, v12, v22, fx, fy) : TVegZelle{};
    }
    Ablegen(p, x, y, h, veg, w);
    RandDeckungMerken(x, y, p.Projektion, w);
}

} // namespace

void KachelRechteckAnpassen(TPixelRechteck& r, TKachelRechteckZustand& z, TKachelRaender& raender,
                            bool mitPuffern, int32_t W, int32_t H, int32_t Kachelzeile) {
    if (Kachelzeile != z.Kachelzeile) z.a = z.Vorher.YMax; // a new row of tiles
    z.Kachelzeile = Kachelzeile;
    if (int64_t(r.YMin) - z.a == 2) r.YMin = r.YMin - 1;
    if (z.Vorher.XMin != r.XMin) z.b = z.Vorher.XMax;
    if (int64_t(r.XMin) - z.b == 2) r.XMin = r.XMin - 1;
    raender = TKachelRaender{};
    if (mitPuffern) {
        if (r.XMin == 0) raender.Links = -1;
        if (r.XMax == W - 1) raender.Rechts = 1;
        if (r.YMin == 0) raender.Oben = -1;
        if (r.YMax == H - 1) raender.Unten = 1;
    }
    z.Vorher = r;
}

void GelaendeProKachel(TBerechnungThread& Thread, TPixelGraphic& Bild, TKachelAufloesung Aufloesung,
                       double Faktor, int32_t Samples) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    const int32_t W = Bild.Width(), H = Bild.Height();
    const int32_t schritt = std::max<int32_t>(1, Div<int32_t>(10000, W));
    const bool schatten = SchattierungAktiv();
    const bool mitPuffern = schatten || Faktor >= 1.5;
    TPufferFreigabe freigabe{mitPuffern};
    if (mitPuffern) {
        HoehenPufferAnlegen(Bild);
        FarbPufferAnlegen(Bild);
    }

    const TGeoRechteck karte = e.Ausschnitt;
    double A, B;
    ExtentCentre(A, B, karte);
    const double C = karte.LonMax - karte.LonMin, D = karte.LatMax - karte.LatMin;
    // A Winkel map at high quality with more than four pixels per degree iterates its inverse.
    const bool iterieren = e.Projektion == paWinkel && e.Qualitaet == quHoch &&
                           (double(e.Breite) + double(e.Hoehe)) / (C + D) > 4.0;
    const TKachelPass p{Bild,
                        W,
                        H,
                        Aufloesung,
                        Samples,
                        mitPuffern,
                        schatten,
                        e.Projektion == paAzimutalFlaechentreu || e.Projektion == paAzimutalOrthographisch,
                        karte.LonMin,
                        karte.LatMin,
                        C,
                        D,
                        A,
                        B,
                        PixelSizeDeg(e, Bild),
                        360.0 / GesamtBreite[Aufloesung],
                        e.Projektion,
                        e.ZentrumLat,
                        iterieren ? 1e-4 : 1.0,
                        ZellVersatz(),
                        TFarbKontext(W, H)};

    const double kartenFlaeche = DRectArea(karte);
    double akku = 0.0;
    TKachelRechteckZustand zustand;
    bool abbruch = false;
    for (int32_t tr = 1; tr <= KachelZeilen && !abbruch; ++tr) {
        for (int32_t tc = 1; tc <= KachelSpalten && !abbruch; ++tc) {
            TGeoRechteck kachel;
            TileExtent(tc, tr, kachel);
            if (!DRectsOverlap(kachel, karte)) continue;
            if (Aufloesung == kaGr) KachelHolen(kaGr, tc, tr);
            KachelHolen(kaKl, tc, tr);
            TGeoRechteck teil;
            DRectIntersection(kachel, karte, teil);
            TPixelRechteck r;
            ExtentToPixelRect(teil, karte, Bild, r);
            TKachelRaender raender;
            KachelRechteckAnpassen(r, zustand, raender, mitPuffern, W, H, tr);
            const double teilFlaeche = DRectArea(teil);
            for (int64_t y = int64_t(r.YMin) + raender.Oben; y <= int64_t(r.YMax) + raender.Unten; ++y) {
                for (int64_t x = int64_t(r.XMin) + raender.Links; x <= int64_t(r.XMax) + raender.Rechts;
                     ++x) {
                    double lon = p.LonMin + p.C * (double(x) + 0.5) / W;
                    double lat = p.LatMin + p.D * (double(y) + 0.5) / H;
                    double w = 1.0;
                    if (p.Projektion != paPlateCarree) {
                        w = p.StartTol;
                        UnprojectPixel(lon, lat, w, p.A, p.B, p.C, p.D, p.F, Samples == 4, p.ZentrumLat);
                    }
                    BereichErweitern(lon, lat);
                    if (Samples == 1)
                        KachelPixel(p, kachel, int32_t(x), int32_t(y), lon, lat, w);
                    else if (Samples == 4)
                        KachelPixelInterpoliert(p, kachel, int32_t(x), int32_t(y), lon, lat, w);
                    if (Thread.Terminated()) break;
                }
                if (r.YMax >= r.YMin) {
                    akku += teilFlaeche / (double(r.YMax) - double(r.YMin) + 1.0);
                    FortschrittMelden(Thread, "(Terrain)", 100.0 * akku / kartenFlaeche);
                }
                if (Thread.Terminated()) {
                    abbruch = true;
                    break;
                }
            }
        }
    }

    if (!mitPuffern) return;
    if (Faktor >= 1.5) Glaetten(Thread, Bild, Faktor);
    SchattierungsPass(Thread, Bild, p.Farben, schritt, schatten);
}
