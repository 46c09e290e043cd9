#include "compute/Puffer.h"

#include "compute/Berechnung.h"
#include "compute/RandMaske.h"
#include "compute/Zeilen.h"
#include "geodata/Datendateien.h"
#include "geodata/KachelCache.h"
#include "platform/Arith.h"
#include "platform/PixelGraphic.h"
#include "platform/Zahlen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

TVegZelle* FarbPuffer = nullptr;
int32_t FarbPufferBreite = 0;
int16_t* HoehenPuffer = nullptr;
int32_t HoehenPufferBreite = 0;
int32_t PufferW = 0, PufferH = 0;
TGeoRechteck GezeichneterBereich{180.0, -180.0, 90.0, -90.0};

namespace {

int64_t PufferZellen(int32_t W, int32_t H) {
    return (int64_t(W) + 2) * (int64_t(H) + 2);
}

void* NullSpeicher(int64_t zellen, std::size_t groesse, int32_t W, int32_t H) {
    void* p = std::calloc(std::size_t(zellen), groesse);
    if (!p)
        throw ESpeicherMangel("Nicht genug Arbeitsspeicher für die Arbeitspuffer einer Karte von " +
                              IntToStr(W) + " x " + IntToStr(H) + " Pixeln");
    return p;
}

void PufferGroesse(const TPixelGraphic& bild) {
    PufferW = bild.Width();
    PufferH = bild.Height();
}

double Begrenzt(double v, double grenze) {
    return v < -grenze ? -grenze : v > grenze ? grenze : v;
}

void BereichBegrenzen() {
    TGeoRechteck& b = GezeichneterBereich;
    b.LonMin = Begrenzt(b.LonMin, 180.0);
    b.LonMax = Begrenzt(b.LonMax, 180.0);
    b.LatMin = Begrenzt(b.LatMin, 90.0);
    b.LatMax = Begrenzt(b.LatMax, 90.0);
}

// The heights of row y, pixels -1..W at [-1..W] of the pointer.
const int16_t* PufferZeile(int32_t y) {
    return &HoehenPufferZelle(0, y);
}

// Stage 1: a sea depth becomes the mean of its 3 x 3 block, land and depressions counting as -1.
// o, m, u: the rows above, at and below the pixels, z: the new values of the row.
void SeeMittel(const int16_t* o, const int16_t* m, const int16_t* u, int16_t* z, int32_t W) {
    const int16_t* zeilen[3] = {o, m, u};
    for (int32_t x = 0; x < W; ++x) {
        const int16_t h = m[x];
        if (!(h > -15000 && h < 0)) {
            z[x] = h;
            continue;
        }
        int32_t summe = 0;
        for (const int16_t* r : zeilen)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const int16_t v = r[x + dx];
                summe += v >= 0 || v < -15000 ? -1 : v;
            }
        z[x] = int16_t(Round(summe / 9.0));
    }
}

// Stage 2: the mean of all nine heights; a coast code counts as its land fraction around sea level,
// and a negative mean of a block with a depression stays a depression code.
void HoehenMittel(const int16_t* o, const int16_t* m, const int16_t* u, int16_t* z, int32_t W) {
    const int16_t* zeilen[3] = {o, m, u};
    for (int32_t x = 0; x < W; ++x) {
        bool senke = m[x] < -15000;
        double summe = 0.0;
        for (const int16_t* r : zeilen)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                double v = r[x + dx];
                if (v < -15000.0) {
                    v = v + 15000.0;
                    senke = true;
                } else if (v >= 10000.0) {
                    v = (v - 15000.0) * 0.0002;
                }
                summe += v;
            }
        int64_t mittel = Round(summe / 9.0);
        if (senke && mittel < 0) mittel = mittel - 15000;
        z[x] = int16_t(mittel);
    }
}

// The share of the rows done after row y of H (the last row completes the pass).
double ZeilenAnteil(int32_t y, int32_t n, int32_t H) {
    if (H <= 1) return 1.0 / n;
    return double(y) / (double(n) * (double(H) - 1.0));
}

} // namespace

void PufferIntern::AusserhalbDesPuffers() {
    throw ERangeError();
}

void FarbPufferPruefen() {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    FarbPufferNoetig =
        e.LandQuelle == lfVegetation || e.LandQuelle == lfSatellit || e.WasserQuelle == wfSatellit;
    if (FarbPufferNoetig && !VegFeldGeladen) {
        VegFeldLaden();
        VegFeldGeladen = true;
    }
}

void FarbPufferAnlegen(const TPixelGraphic& bild) {
    if (!FarbPufferNoetig) return;
    FarbPufferFreigeben();
    const int32_t W = bild.Width(), H = bild.Height();
    FarbPuffer = static_cast<TVegZelle*>(NullSpeicher(PufferZellen(W, H), sizeof(TVegZelle), W, H));
    FarbPufferBreite = Int32((int64_t(W) + 2) * int64_t(sizeof(TVegZelle)));
    PufferGroesse(bild);
}

void FarbPufferFreigeben() {
    std::free(FarbPuffer);
    FarbPuffer = nullptr;
}

void HoehenPufferAnlegen(const TPixelGraphic& bild) {
    HoehenPufferFreigeben();
    const int32_t W = bild.Width(), H = bild.Height();
    HoehenPuffer = static_cast<int16_t*>(NullSpeicher(PufferZellen(W, H), sizeof(int16_t), W, H));
    HoehenPufferBreite = Int32((int64_t(W) + 2) * int64_t(sizeof(int16_t)));
    PufferGroesse(bild);
}

void HoehenPufferFreigeben() {
    std::free(HoehenPuffer);
    HoehenPuffer = nullptr;
}

int32_t GlaettStufe1Durchgaenge(double f) {
    if (f < 1.5) return 0;
    if (f < 2) return 1;
    if (f < 2.5) return 2;
    if (f < 3) return 3;
    if (f < 3.5) return 4;
    return 5;
}

int32_t GlaettStufe2Durchgaenge(double f) {
    if (f < 6) return 0;
    if (f < 9) return 1;
    if (f < 13) return 2;
    if (f < 18) return 3;
    if (f < 25) return 4;
    if (f < 40) return 5;
    if (f < 60) return 6;
    if (f < 100) return 7;
    return 8;
}

void Glaetten(TBerechnungThread& Thread, const TPixelGraphic& bild, double Faktor) {
    const int32_t W = bild.Width(), H = bild.Height();
    const int32_t n1 = GlaettStufe1Durchgaenge(Faktor);
    const int32_t n2 = GlaettStufe2Durchgaenge(Faktor);
    const double s = n2 > 0 ? 0.5 : 1.0;
    // Each new value comes from unsmoothed neighbours: a row's new values wait until the rows beside
    // it have been computed, then nach writes them back. The rows computed ahead of that are bounded,
    // and so are the rows of new values waiting.
    TZeilenArt art;
    art.ProAuftrag = ZeilenProAuftrag(W, 32768);
    art.Vorlauf = 4 * ZeilenThreads() * art.ProAuftrag;
    // A row's slot serves again once the row after it has been handed over.
    const std::size_t ring = std::size_t(art.Vorlauf) + 2;
    std::vector<int16_t> neu(ring * std::size_t(W));
    auto zeileNeu = [&](int32_t y) { return neu.data() + std::size_t(y) % ring * std::size_t(W); };

    auto durchgang = [&](void (*wert)(const int16_t*, const int16_t*, const int16_t*, int16_t*, int32_t),
                         auto prozent) {
        bool fertig = false;
        ZeilenVerteilen(
            Thread, 0, H - 1,
            [&](int32_t y, int32_t) {
                if (y < H - 1) wert(PufferZeile(y - 1), PufferZeile(y), PufferZeile(y + 1), zeileNeu(y), W);
            },
            [&](int32_t y) {
                if (y > 0)
                    std::memcpy(&HoehenPufferZelle(0, y - 1), zeileNeu(y - 1),
                                sizeof(int16_t) * std::size_t(W));
                FortschrittMelden(Thread, "(Smoothing)", prozent(y));
                fertig = y == H - 1;
                return !Thread.Terminated();
            },
            art);
        return (fertig || H <= 0) && !Thread.Terminated();
    };
    // A cancelled map is given up whole: smoothing ends after the row in which the cancel came, or
    // before the first pass, instead of keeping a large map's cancel waiting for minutes.
    bool weiter = !Thread.Terminated();
    for (int32_t pass = 1; pass <= n1 && weiter; ++pass)
        weiter = durchgang(SeeMittel, [&](int32_t y) {
            return 100.0 * s * (double(pass - 1) / n1 + ZeilenAnteil(y, n1, H));
        });
    for (int32_t pass = 1; pass <= n2 && weiter; ++pass)
        weiter = durchgang(HoehenMittel, [&](int32_t y) {
            return 50.0 + 50.0 * (double(pass - 1) / n2 + ZeilenAnteil(y, n2, H));
        });
}

void BereichZuruecksetzen() {
    GezeichneterBereich = TGeoRechteck{180.0, -180.0, 90.0, -90.0};
}

void BereichErweitern(double lon, double lat) {
    TGeoRechteck& b = GezeichneterBereich;
    if (lon < b.LonMin) b.LonMin = lon;
    if (lon > b.LonMax) b.LonMax = lon;
    if (lat < b.LatMin) b.LatMin = lat;
    if (lat > b.LatMax) b.LatMax = lat;
    BereichBegrenzen();
}

void BereichUebernehmen(const TBereichSammler& s) {
    TGeoRechteck& b = GezeichneterBereich;
    if (s.LonMin < b.LonMin) b.LonMin = s.LonMin;
    if (s.LonMax > b.LonMax) b.LonMax = s.LonMax;
    if (s.LatMin < b.LatMin) b.LatMin = s.LatMin;
    if (s.LatMax > b.LatMax) b.LatMax = s.LatMax;
    BereichBegrenzen();
}

int64_t KartenSpeicherBedarf(int32_t W, int32_t H, bool mitPuffern) {
    const int64_t zeile = (int64_t(W) * 3 + 3) / 4 * 4;
    int64_t bedarf = zeile * H + RandMaskeBedarf(H);
    if (mitPuffern) {
        bedarf += PufferZellen(W, H) * int64_t(sizeof(int16_t));
        if (FarbPufferNoetig) bedarf += PufferZellen(W, H) * int64_t(sizeof(TVegZelle));
    }
    return bedarf;
}

int64_t VerfuegbarerSpeicher() {
    std::ifstream datei("/proc/meminfo");
    std::string name, einheit;
    int64_t wert = 0;
    while (datei >> name >> wert) {
        std::getline(datei, einheit);
        if (name == "MemAvailable:") return wert * 1024;
    }
    return -1;
}

void KartenSpeicherPruefen(int32_t W, int32_t H, bool mitPuffern) {
    const int64_t bedarf = KartenSpeicherBedarf(W, H, mitPuffern);
    const int64_t frei = VerfuegbarerSpeicher();
    if (frei < 0) return;
    // What the rest of the program allocates meanwhile (tiles, layers, the windows).
    constexpr int64_t MB = 1024 * 1024;
    const int64_t reserve = std::max<int64_t>(64 * MB, bedarf / 20);
    if (bedarf + reserve <= frei) return;
    throw ESpeicherMangel("Nicht genug Arbeitsspeicher für eine Karte von " + IntToStr(W) + " x " +
                          IntToStr(H) + " Pixeln: sie braucht etwa " + IntToStr((bedarf + reserve) / MB) +
                          " MB, frei sind " + IntToStr(frei / MB) + " MB.");
}
