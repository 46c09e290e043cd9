#pragma once
// The terrain pass per pixel, for maps whose pixels are about as large as a cell of the global
// terrain grid or larger: every pixel centre is turned into a longitude and latitude (through the
// inverse projection), the global terrain and vegetation grids are sampled there with one sample
// (the nearest cell) or four (bilinear), the pixel is coloured and its outline coverage recorded.
// The shade is either taken from the grid's own shade values or computed afterwards by a "(Shading)"
// pass, which reads the heights the first pass stored in the height buffer.
//
// The rows are split over the processor cores; reports, cancel and failures come row by row in
// order, as from one thread.
#include "geodata/Datensaetze.h"

#include <chrono>
#include <cstdint>

class TBerechnungThread;
class TPixelGraphic;
class TFarbKontext;

// Samples 1 or 4 (other values sample nothing); GitterSchattierung: the shade values of the grid,
// else a separate shading pass over the height buffer when shading is active.
void GelaendeProPixel(TBerechnungThread& Thread, TPixelGraphic& Bild, int32_t Samples,
                      bool GitterSchattierung);

// The grid's shift by the map centre of ArbeitsEinstellungen: Round(ZentrumLon / 360 * 2700) columns
// and Round(ZentrumLat / 180 * 1350) rows.
struct TZellVersatz {
    int32_t Spalten;
    int32_t Zeilen;
};
TZellVersatz ZellVersatz();
// A grid cell of the relative frame to the true cell: shifted by the centre, the column wrapped into
// 1..2700, and a row beyond a pole reflected with its column moved to the other side of the globe.
void ZelleVerschieben(int32_t& Spalte, int32_t& Zeile);
void ZelleVerschieben(int32_t& Spalte, int32_t& Zeile, const TZellVersatz& v);

// The four true grid cells whose centres enclose the position (lon, lat) of the relative frame, in
// the order (c1, r1), (c2, r1), (c1, r2), (c2, r2), and the weights fx, fy of the second column and
// row.
struct TGitterNachbarn {
    int32_t Spalte[4];
    int32_t Zeile[4];
    double fx, fy;
};
void GitterNachbarnSuchen(double lon, double lat, const TZellVersatz& v, TGitterNachbarn& n);
// The interpolated height code of the four cells (PixelGroesse and ZellGroesse in degrees decide the
// coast codes) and their interpolated vegetation cell (only when FarbPufferNoetig, else zero).
int16_t GitterHoehe(const TGitterNachbarn& n, double PixelGroesse, double ZellGroesse);
TVegZelle GitterVegetation(const TGitterNachbarn& n);

// The shading pass over the height and colour buffers: every pixel of the picture coloured from its
// buffered height and cell, shaded by the kernel (when mitSchatten) and blended by the coverage
// that waits in its blue channel; "(Shading)" reported every schritt rows, stopping at the terminate
// request. Rows are split over the cores like the terrain rows.
void SchattierungsPass(TBerechnungThread& Thread, TPixelGraphic& Bild, const TFarbKontext& Farben,
                       int32_t schritt, bool mitSchatten);
// The scan lines of a picture for the threads of a pass, taken once on the calling thread: the
// picture's own scan-line access checks for sharing and counts on every call.
class TBildZeilen {
public:
    explicit TBildZeilen(TPixelGraphic& bild);
    // Row y (0..height - 1).
    uint8_t* operator[](int32_t y) const { return basis_ + y * schritt_; }

private:
    uint8_t* basis_ = nullptr;
    int64_t schritt_ = 0;
};
// Sets pixel x of a scan line to a colour value.
inline void PixelSetzen(uint8_t* zeile, int32_t x, int32_t farbe) {
    uint8_t* p = zeile + 3 * int64_t(x);
    p[0] = uint8_t(farbe >> 16);
    p[1] = uint8_t(farbe >> 8);
    p[2] = uint8_t(farbe);
}
// How long the latest terrain pass took, smoothing and shading included, in seconds (the benchmark
// reports it beside the whole computation, whose overlays run on one thread).
extern double GelaendeSekunden;
struct TGelaendeUhr {
    TGelaendeUhr();
    ~TGelaendeUhr();
    std::chrono::steady_clock::time_point Start;
};
// Both buffers go at the end of a pass, also when it is left by a failure.
struct TPufferFreigabe {
    bool aktiv;
    ~TPufferFreigabe();
};
