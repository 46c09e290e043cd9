#include "compute/GelaendeKachel.h"

#include "compute/Berechnung.h"
#include "compute/Farben.h"
#include "compute/GelaendePixel.h"
#include "compute/Puffer.h"
#include "compute/RandMaske.h"
#include "compute/Zeilen.h"
#include "geodata/Datendateien.h"
#include "geodata/Hoehencode.h"
#include "geodata/KachelCache.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/ProjektionUmriss.h"
#include "platform/Arith.h"
#include "platform/PixelGraphic.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct TKachelPass {
    TBildZeilen Bild;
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
        if (innen) PixelSetzen(p.Bild[y], x, int32_t(Round(w * 255.0)) << 16);
    } else if (innen) {
        PixelSetzen(p.Bild[y], x, p.Farben.PixelFarbe(h, 0, veg, w, x, y));
    }
}

void KachelPixel(const TKachelPass& p, TKachelLeser& l, const TGeoRechteck& t, int32_t x, int32_t y,
                 double lon, double lat, double w) {
    double X, Y;
    KachelPosition(t, p.Aufloesung, lon, lat, X, Y);
    int32_t spalte = TruncInt(X) + 1, zeile = TruncInt(Y) + 1;
    int16_t h;
    if (p.Projektion != paPlateCarree) {
        h = l.NachbarHoehe(p.Aufloesung, zeile, spalte, p.Polar);
    } else {
        spalte = std::clamp(spalte, 1, KachelBreite[p.Aufloesung]);
        zeile = std::clamp(zeile, 1, KachelHoehe[p.Aufloesung]);
        h = l.HoeheInKachel(p.Aufloesung, zeile, spalte);
    }
    Ablegen(p, x, y, h, l.LetzteVeg(), w);
    RandDeckungMerken(x, y, p.Projektion, w);
}

void KachelPixelInterpoliert(const TKachelPass& p, TKachelLeser& l, const TGeoRechteck& t, int32_t x,
                             int32_t y, double lon, double lat, double w) {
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
        const int16_t h11 = l.NachbarHoehe(r, r1, c1, p.Polar);
        const TVegZelle v11 = l.LetzteVeg();
        const int16_t h21 = l.NachbarHoehe(r, r1, c2, p.Polar);
        const TVegZelle v21 = l.LetzteVeg();
        const int16_t h12 = l.NachbarHoehe(r, r2, c1, p.Polar);
        const TVegZelle v12 = l.LetzteVeg();
        const int16_t h22 = l.NachbarHoehe(r, r2, c2, p.Polar);
        const TVegZelle v22 = l.LetzteVeg();
        h = HoeheInterpolieren(h11, h21, h12, h22, fx, fy, p.F, zelle);
        veg = FarbPufferNoetig ? FarbeInterpolieren(v11, v21, v12, v22, fx, fy) : TVegZelle{};
    }
    Ablegen(p, x, y, h, veg, w);
    RandDeckungMerken(x, y, p.Projektion, w);
}

// One stretch of a picture row that one tile samples.
struct TBesuch {
    int32_t Kachel; // index into TZeilenPlan::Kacheln
    int32_t XVon, XBis;
};

struct TPlanKachel {
    int32_t Spalte, Zeile;
    TGeoRechteck Ausdehnung;
};

// The tile loop laid out by picture rows: for each row, the stretches of the tiles that sample it, in
// the order of the tiles. A pixel that two tiles sample keeps the later tile's value, and the edge
// mask sees each row's pixels in the same order, as when the tiles are worked through one after
// another; the rows themselves are then independent of each other.
struct TZeilenPlan {
    int32_t YVon = 0, YBis = -1;
    std::vector<TPlanKachel> Kacheln;
    std::vector<std::size_t> Anfang; // the stretches of row YVon + i: Besuche[Anfang[i]..Anfang[i + 1])
    std::vector<TBesuch> Besuche;
    std::vector<double> Flaeche; // the covered area that row YVon + i adds to the progress
    std::vector<uint8_t> Melden; // whether the progress is reported after row YVon + i
};

TZeilenPlan PlanMachen(const TGeoRechteck& karte, int32_t W, int32_t H, bool mitPuffern) {
    struct TStrecke {
        int32_t Kachel;
        int64_t YVon, YBis, XVon, XBis;
        bool Melden;
        double Flaeche;
    };
    TZeilenPlan plan;
    std::vector<TStrecke> strecken;
    TKachelRechteckZustand zustand;
    int64_t yVon = INT64_MAX, yBis = INT64_MIN;
    for (int32_t tr = 1; tr <= KachelZeilen; ++tr) {
        for (int32_t tc = 1; tc <= KachelSpalten; ++tc) {
            TGeoRechteck kachel;
            TileExtent(tc, tr, kachel);
            if (!DRectsOverlap(kachel, karte)) continue;
            TGeoRechteck teil;
            DRectIntersection(kachel, karte, teil);
            TPixelRechteck r;
            ExtentToPixelRect(teil, karte, W, H, r);
            TKachelRaender raender;
            KachelRechteckAnpassen(r, zustand, raender, mitPuffern, W, H, tr);
            TStrecke s{int32_t(plan.Kacheln.size()),
                       int64_t(r.YMin) + raender.Oben,
                       int64_t(r.YMax) + raender.Unten,
                       int64_t(r.XMin) + raender.Links,
                       int64_t(r.XMax) + raender.Rechts,
                       r.YMax >= r.YMin,
                       0.0};
            if (s.Melden) s.Flaeche = DRectArea(teil) / (double(r.YMax) - double(r.YMin) + 1.0);
            plan.Kacheln.push_back(TPlanKachel{tc, tr, kachel});
            if (s.YVon > s.YBis) continue;
            yVon = std::min(yVon, s.YVon);
            yBis = std::max(yBis, s.YBis);
            strecken.push_back(s);
        }
    }
    if (strecken.empty()) return plan;
    plan.YVon = int32_t(yVon);
    plan.YBis = int32_t(yBis);
    const std::size_t zeilen = std::size_t(yBis - yVon + 1);
    plan.Anfang.assign(zeilen + 1, 0);
    plan.Flaeche.assign(zeilen, 0.0);
    plan.Melden.assign(zeilen, 0);
    for (const TStrecke& s : strecken)
        for (int64_t y = s.YVon; y <= s.YBis; ++y) {
            const std::size_t i = std::size_t(y - yVon);
            if (s.XVon <= s.XBis) ++plan.Anfang[i + 1];
            if (s.Melden) {
                plan.Flaeche[i] += s.Flaeche;
                plan.Melden[i] = 1;
            }
        }
    for (std::size_t i = 0; i < zeilen; ++i)
        plan.Anfang[i + 1] += plan.Anfang[i];
    plan.Besuche.resize(plan.Anfang[zeilen]);
    std::vector<std::size_t> naechster(plan.Anfang.begin(), plan.Anfang.end() - 1);
    for (const TStrecke& s : strecken) {
        if (s.XVon > s.XBis) continue;
        for (int64_t y = s.YVon; y <= s.YBis; ++y)
            plan.Besuche[naechster[std::size_t(y - yVon)]++] =
                TBesuch{s.Kachel, int32_t(s.XVon), int32_t(s.XBis)};
    }
    return plan;
}

// Loads ahead, on the threads of the pass, the tiles that the rows about to come will sample: a few
// pixels of every few rows ahead are unprojected to find their tiles, which go into a queue that each
// thread works off before its next row. Many threads then expand tiles at once, where the tile that
// every thread's row reaches next would otherwise keep all of them waiting for one thread.
class TVorlader {
public:
    TVorlader(const TKachelPass& p, const TZeilenPlan& plan, int64_t start, int32_t vorlauf)
        : p_(p), plan_(plan), start_(start), vorlauf_(vorlauf), naechsteZeile_(plan.YVon),
          gesehen_(std::size_t(2 * 3 * KachelZeilen * KachelSpalten), 0) {
        // Four samples across a tile in each direction.
        schrittX_ = std::max<int32_t>(1, int32_t(p.W * 10.0 / std::max(p.C, 1e-9) / 4.0));
        schrittY_ = std::max<int32_t>(1, int32_t(p.H * 5.0 / std::max(p.D, 1e-9) / 4.0));
    }

    // Before row y: the rows up to vorlauf ahead of it are looked at, and the tiles waiting for rows up
    // to bis are expanded (the rows about to be computed before row y, the others after it, so that a
    // row is not kept back by tiles for later rows).
    void Arbeiten(int32_t y, int32_t bis, const TBerechnungThread& Thread) {
        for (int32_t f = naechsteZeile_.load();
             int64_t(f) <= std::min<int64_t>(int64_t(y) + vorlauf_, plan_.YBis); f = naechsteZeile_.load()) {
            const int32_t weiter =
                f + schrittY_ <= plan_.YBis || f == plan_.YBis ? f + schrittY_ : plan_.YBis;
            if (naechsteZeile_.compare_exchange_weak(f, weiter)) Abtasten(f);
        }
        while (!Thread.Terminated() && Einer(bis)) {
        }
    }

    // Expands the first tile waiting if it is for a row up to bis; False when there is none.
    bool Einer(int32_t bis = INT32_MAX) {
        TAuftrag a;
        {
            const std::lock_guard<std::mutex> lock(sperre_);
            if (auftraege_.empty() || auftraege_.front().Fuer > bis) return false;
            a = auftraege_.front();
            auftraege_.pop_front();
        }
        KachelVorladen(a.Aufloesung, a.Spalte, a.Zeile, start_ + (a.Fuer - plan_.YVon));
        return true;
    }

private:
    struct TAuftrag {
        TKachelAufloesung Aufloesung;
        int32_t Spalte, Zeile, Fuer;
    };

    void Einreihen(TKachelAufloesung r, int32_t spalte, int32_t zeile, int32_t versatz, int32_t fuer) {
        const std::size_t i = ((std::size_t(r) * 3 + std::size_t(versatz / KachelZeilen + 1)) * KachelZeilen +
                               std::size_t(zeile - 1)) *
                                  KachelSpalten +
                              std::size_t(spalte - 1);
        const std::lock_guard<std::mutex> lock(sperre_);
        if (gesehen_[i]) return;
        gesehen_[i] = 1;
        auftraege_.push_back(TAuftrag{r, spalte, zeile + versatz, fuer});
    }

    // The tile that a position of the relative frame samples.
    void Position(double lon, double lat, int32_t fuer) {
        TKachelAufloesung r = p_.Aufloesung;
        if (p_.Polar) {
            const double g = std::fabs(lat + p_.ZentrumLat);
            if (g >= 87.0) return;
            if (g >= 82.0) r = kaKl;
        }
        if (!std::isfinite(lon) || !std::isfinite(lat) || std::fabs(lon) > 1e6 || std::fabs(lat) > 1e6)
            return;
        int32_t spalte = int32_t(std::floor((lon + 180.0) / 10.0)) % KachelSpalten;
        if (spalte < 0) spalte += KachelSpalten;
        int32_t zeile = int32_t(std::floor((lat + 90.0) / 5.0)) + 1;
        int32_t versatz = 0;
        if (p_.Polar && zeile < 1 && zeile >= 1 - KachelZeilen) {
            zeile += KachelZeilen;
            versatz = -KachelZeilen;
        } else if (p_.Polar && zeile > KachelZeilen && zeile <= 2 * KachelZeilen) {
            zeile -= KachelZeilen;
            versatz = KachelZeilen;
        }
        zeile = std::clamp(zeile, 1, KachelZeilen);
        Einreihen(r, spalte + 1, zeile, versatz, fuer);
    }

    void Abtasten(int32_t f) {
        const std::size_t i = std::size_t(f - plan_.YVon);
        for (std::size_t b = plan_.Anfang[i]; b < plan_.Anfang[i + 1]; ++b) {
            const TBesuch& besuch = plan_.Besuche[b];
            const TPlanKachel& kachel = plan_.Kacheln[std::size_t(besuch.Kachel)];
            if (p_.Projektion == paPlateCarree) {
                // Every pixel samples the tile it lies in.
                Einreihen(p_.Aufloesung, kachel.Spalte, kachel.Zeile, 0, f);
                continue;
            }
            for (int32_t x = besuch.XVon;; x = std::min(x + schrittX_, besuch.XBis)) {
                double lon = p_.LonMin + p_.C * (double(x) + 0.5) / p_.W;
                double lat = p_.LatMin + p_.D * (double(f) + 0.5) / p_.H;
                double w = p_.StartTol;
                UnprojectPixel(lon, lat, w, p_.A, p_.B, p_.C, p_.D, p_.F, p_.Samples == 4, p_.ZentrumLat);
                Position(lon, lat, f);
                if (x == besuch.XBis) break;
            }
        }
    }

    const TKachelPass& p_;
    const TZeilenPlan& plan_;
    const int64_t start_;
    const int32_t vorlauf_;
    int32_t schrittX_, schrittY_;
    std::atomic<int32_t> naechsteZeile_;
    std::mutex sperre_;
    std::deque<TAuftrag> auftraege_;
    std::vector<uint8_t> gesehen_;
};

// The pass's clock of rows: once its rows are done, also by a failure, its tiles count as unused.
class TKachelZeit {
public:
    explicit TKachelZeit(int32_t zeilen) : Start(KachelZeitBeginnen(zeilen)) {}
    ~TKachelZeit() { Ende(); }
    void Ende() {
        if (laeuft_) KachelZeitEnde();
        laeuft_ = false;
    }
    const int64_t Start;

private:
    bool laeuft_ = true;
};

// The most the tiles in use may hold: half of the memory the machine has left beside the map.
std::size_t KachelSpeicherGrenze(int32_t W, int32_t H, bool mitPuffern) {
    const int64_t frei = VerfuegbarerSpeicher();
    if (frei < 0) return std::size_t(1) << 30;
    const int64_t rest = (frei - KartenSpeicherBedarf(W, H, mitPuffern)) / 2;
    return std::max(std::size_t(std::max<int64_t>(rest, 0)), KachelCacheBehalten);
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
    const TGelaendeUhr stoppuhr;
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
    const TKachelPass p{TBildZeilen(Bild),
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

    const TZeilenPlan plan = PlanMachen(karte, W, H, mitPuffern);
    const int32_t zeilen = plan.YBis - plan.YVon + 1;
    TKachelZeit uhr(std::max(zeilen, 0));
    KachelCacheGrenzeSetzen(KachelSpeicherGrenze(W, H, mitPuffern));
    std::vector<std::unique_ptr<TKachelLeser>> leser;
    // Tiles are loaded ahead for about one row of tiles below the rows being computed.
    const int32_t vorlauf =
        std::max<int32_t>(4 * ZeilenThreads(), int32_t(std::ceil(H * 5.0 / std::max(D, 1e-9))));
    TVorlader vorlader(p, plan, uhr.Start, vorlauf);
    for (int32_t i = 0; i < ZeilenThreads(); ++i) {
        leser.push_back(std::make_unique<TKachelLeser>());
        // A thread that waits for a tile expands the next one meanwhile.
        leser.back()->Helfen = [&vorlader] { return vorlader.Einer(); };
    }

    const double kartenFlaeche = DRectArea(karte);
    double akku = 0.0;
    uint64_t grGemeldet = 0;
    std::vector<TBereichSammler> bereiche(std::size_t(std::max(zeilen, 0)));
    TZeilenArt art;
    art.ProAuftrag = ZeilenProAuftrag(W, 4096);
    art.Zwischen = [&](int32_t) { vorlader.Arbeiten(plan.YVon, INT32_MAX, Thread); };
    ZeilenVerteilen(
        Thread, plan.YVon, plan.YBis,
        [&](int32_t y, int32_t arbeiter) {
            vorlader.Arbeiten(y, y + 2 * ZeilenThreads() * art.ProAuftrag, Thread);
            const std::size_t i = std::size_t(y - plan.YVon);
            TKachelLeser& l = *leser[std::size_t(arbeiter)];
            l.ZeitSetzen(uhr.Start + int64_t(i));
            TBereichSammler bereich;
            for (std::size_t b = plan.Anfang[i]; b < plan.Anfang[i + 1] && !Thread.Terminated(); ++b) {
                const TBesuch& besuch = plan.Besuche[b];
                const TPlanKachel& kachel = plan.Kacheln[std::size_t(besuch.Kachel)];
                if (Aufloesung == kaGr) l.Holen(kaGr, kachel.Spalte, kachel.Zeile);
                l.Holen(kaKl, kachel.Spalte, kachel.Zeile);
                for (int32_t x = besuch.XVon; x <= besuch.XBis; ++x) {
                    double lon = p.LonMin + p.C * (double(x) + 0.5) / W;
                    double lat = p.LatMin + p.D * (double(y) + 0.5) / H;
                    double w = 1.0;
                    if (p.Projektion != paPlateCarree) {
                        w = p.StartTol;
                        UnprojectPixel(lon, lat, w, p.A, p.B, p.C, p.D, p.F, Samples == 4, p.ZentrumLat);
                    }
                    bereich.Erweitern(lon, lat);
                    if (Samples == 1)
                        KachelPixel(p, l, kachel.Ausdehnung, x, y, lon, lat, w);
                    else if (Samples == 4)
                        KachelPixelInterpoliert(p, l, kachel.Ausdehnung, x, y, lon, lat, w);
                }
            }
            l.Loslassen();
            bereiche[i] = bereich;
        },
        [&](int32_t y) {
            const std::size_t i = std::size_t(y - plan.YVon);
            BereichUebernehmen(bereiche[i]);
            KachelZeitFertig(uhr.Start + int64_t(i) + 1);
            // The tiles are expanded on the helper threads; their stage text comes from here.
            const uint64_t gr = KachelStatistik().GrLadungen;
            if (gr != grGemeldet) {
                grGemeldet = gr;
                FortschrittMelden(Thread, "(Decompress data)", -1);
            }
            if (plan.Melden[i]) {
                akku += plan.Flaeche[i];
                FortschrittMelden(Thread, "(Terrain)", 100.0 * akku / kartenFlaeche);
            }
            return !Thread.Terminated();
        },
        art);
    uhr.Ende();

    // A cancelled map is given up, so its remaining passes do not start.
    if (!mitPuffern || Thread.Terminated()) return;
    if (Faktor >= 1.5) Glaetten(Thread, Bild, Faktor);
    if (Thread.Terminated()) return;
    SchattierungsPass(Thread, Bild, p.Farben, schritt, schatten);
}
