#pragma once
// The work buffers of the terrain passes: a height code and a vegetation cell per pixel, sampled
// first and coloured, smoothed and shaded later. Also here: whether a map needs vegetation colours
// (the vegetation grid is then read once), smoothing the heights, and GezeichneterBereich, the extent
// the map covers, against which the overlay layers test their objects.
//
// Both buffers hold the pixels -1..W and -1..H (a border of one pixel on every side for the 3 x 3
// kernels); pixel (x, y) lies at byte (y + 1) * stride + (x + 1) * cell size, computed in 64 bits.
// They start zeroed: the tile pass does not visit the parts of an extent beyond relative +-180.
#include "geodata/Datensaetze.h"
#include "model/Einstellungen.h"
#include "platform/Fehler.h"

#include <cstdint>

class TPixelGraphic;
class TBerechnungThread;

// FarbPufferNoetig (this computation uses vegetation or satellite colours) is the geodata store's,
// which loads tiles with their vegetation tiles when it is set.
extern TVegZelle* FarbPuffer;      // (W + 2) x (H + 2) cells, or none
extern int32_t FarbPufferBreite;   // row stride in bytes, (W + 2) * 6
extern int16_t* HoehenPuffer;      // (W + 2) x (H + 2) height codes, or none
extern int32_t HoehenPufferBreite; // row stride in bytes, (W + 2) * 2
extern int32_t PufferW, PufferH;   // the picture size the buffers were made for
// The box (relative to the map centre) of every pixel position of the last computation.
extern TGeoRechteck GezeichneterBereich;

// FarbPufferNoetig := the land or sea is coloured from vegetation or satellite cells; when needed,
// the vegetation grid is read once per run.
void FarbPufferPruefen();
// Allocate (zeroed) and release the buffers for a picture; the colour buffer only when
// FarbPufferNoetig. Raise ESpeicherMangel when the memory cannot be had.
void FarbPufferAnlegen(const TPixelGraphic& bild);
void FarbPufferFreigeben();
void HoehenPufferAnlegen(const TPixelGraphic& bild);
void HoehenPufferFreigeben();

namespace PufferIntern {
[[noreturn]] void AusserhalbDesPuffers();
inline int64_t Versatz(int32_t x, int32_t y, int32_t stride, int32_t zelle) {
    if (x < -1 || x > PufferW || y < -1 || y > PufferH) AusserhalbDesPuffers();
    return (int64_t(y) + 1) * stride + (int64_t(x) + 1) * zelle;
}
} // namespace PufferIntern

// Only when FarbPufferNoetig: store the cell of pixel (x, y). Without the colour buffer nothing
// happens.
inline void FarbPufferSchreiben(int32_t x, int32_t y, const TVegZelle& z) {
    if (!FarbPuffer) return;
    *reinterpret_cast<TVegZelle*>(reinterpret_cast<uint8_t*>(FarbPuffer) +
                                  PufferIntern::Versatz(x, y, FarbPufferBreite, sizeof(TVegZelle))) = z;
}
// The stored cell; two white triples without the colour buffer.
inline TVegZelle FarbPufferLesen(int32_t x, int32_t y) {
    if (!FarbPuffer) return TVegZelle{{255, 255, 255}, {255, 255, 255}};
    return *reinterpret_cast<const TVegZelle*>(
        reinterpret_cast<const uint8_t*>(FarbPuffer) +
        PufferIntern::Versatz(x, y, FarbPufferBreite, sizeof(TVegZelle)));
}
inline void HoehenPufferSchreiben(int32_t x, int32_t y, int16_t code) {
    *reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(HoehenPuffer) +
                                PufferIntern::Versatz(x, y, HoehenPufferBreite, sizeof(int16_t))) = code;
}
// The height of pixel (x, y) in place; the pixels -1..W of a row follow each other.
inline int16_t& HoehenPufferZelle(int32_t x, int32_t y) {
    return *reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(HoehenPuffer) +
                                       PufferIntern::Versatz(x, y, HoehenPufferBreite, sizeof(int16_t)));
}
inline int16_t HoehenPufferLesen(int32_t x, int32_t y) {
    return *reinterpret_cast<const int16_t*>(
        reinterpret_cast<const uint8_t*>(HoehenPuffer) +
        PufferIntern::Versatz(x, y, HoehenPufferBreite, sizeof(int16_t)));
}

// Passes of the two smoothing stages for a smoothing factor f: stage 1 (sea depths) and stage 2 (all
// heights, only from f >= 6).
int32_t GlaettStufe1Durchgaenge(double f);
int32_t GlaettStufe2Durchgaenge(double f);
// Smooths the height buffer of the picture with the factor; reports "(Smoothing)" after every row
// and stops there when the thread is to end.
void Glaetten(TBerechnungThread& Thread, const TPixelGraphic& bild, double Faktor);

// GezeichneterBereich := the inverted, empty box (LonMin 180, LonMax -180, LatMin 90, LatMax -90).
void BereichZuruecksetzen();
// Widens GezeichneterBereich to the point, then limits it to -180..180 and -90..90.
void BereichErweitern(double lon, double lat);

// A box that grows by points; joined into GezeichneterBereich in one step (the passes keep one per
// picture row).
struct TBereichSammler {
    double LonMin = 180.0, LonMax = -180.0, LatMin = 90.0, LatMax = -90.0;
    void Erweitern(double lon, double lat) {
        if (lon < LonMin) LonMin = lon;
        if (lon > LonMax) LonMax = lon;
        if (lat < LatMin) LatMin = lat;
        if (lat > LatMax) LatMax = lat;
    }
};
// GezeichneterBereich widened by every point of the box, then limited as BereichErweitern does:
// the same result as widening by each point in turn.
void BereichUebernehmen(const TBereichSammler& s);

// The memory a map needs during its terrain pass: the picture, and with buffers the height buffer and
// (when FarbPufferNoetig) the colour buffer.
int64_t KartenSpeicherBedarf(int32_t W, int32_t H, bool mitPuffern);
// The memory the machine can still give (MemAvailable of /proc/meminfo); -1 when unknown.
int64_t VerfuegbarerSpeicher();
// Raises ESpeicherMangel with a message for the user when the map needs more than the machine has
// left, keeping a reserve for the rest of the program.
void KartenSpeicherPruefen(int32_t W, int32_t H, bool mitPuffern);
