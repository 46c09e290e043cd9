#pragma once
// A metafile symbol rendered once at its final pixel size with anti-aliased edges: per pixel a colour
// and a coverage 0..255, found by supersampling: the metafile is played f times larger over black
// and over red, and a sample is covered unless both backgrounds show through.
// Draw blends the symbol onto a canvas by its coverage.
//
// The smooth-bitmap file: int32 Width, int32 Height (little-endian), then the colours row by row from
// the top as the bytes red, green, blue, then one coverage byte per pixel in the same order.
#include "model/Einstellungen.h"
#include "platform/Emf.h"
#include "smooth/FastBMP.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The largest supersampled rendering, in samples; a finer factor than fits is lowered to the largest
// one that does.
constexpr int64_t MaxSymbolAbtastungen = int64_t(4096) * 4096;
// The bounds of a rendered symbol (town symbols, imported symbols, smooth-bitmap files), whose sizes
// come from settings files and symbol lists: no side longer than the largest map, and no more pixels
// than the samples of the largest rendering, so that it renders at least at factor 1.
constexpr int32_t MaxSymbolPixel = MaxBildSeite;
constexpr int64_t MaxSymbolFlaeche = MaxSymbolAbtastungen;
// Whether a symbol of this size lies within the bounds.
bool SymbolGroesseErlaubt(int64_t Width, int64_t Height);

// The supersampling factor of a quality: 0 -> 1, 1 -> 2, 2 -> 4, 3 -> 8, anything else 16.
int32_t SmoothFaktor(uint8_t Qualitaet);

class TSmoothBitmap {
public:
    TSmoothBitmap() = default;
    TSmoothBitmap(const TSmoothBitmap&) = delete;
    TSmoothBitmap& operator=(const TSmoothBitmap&) = delete;
    TSmoothBitmap(TSmoothBitmap&&) = default;
    TSmoothBitmap& operator=(TSmoothBitmap&&) = default;

    std::unique_ptr<TFastBMP> ColorBMP; // the mean colour of the covered samples; black where none
    std::unique_ptr<TFastBMP> MaskBMP;  // the coverage, the same value in all three bytes
    int32_t Width = 0;
    int32_t Height = 0;

    // Renders the metafile at its own size. The failures of GetStretchedMetaFile.
    void GetMetaFile(const TMetafile& Bild, uint8_t Qualitaet);
    // Renders the metafile stretched to Width x Height. A metafile without width or height (an empty
    // one) raises EZeroDivide, a size beyond the bounds ERangeError; the object keeps what it
    // held then.
    void GetStretchedMetaFile(const TMetafile& Bild, int32_t Width, int32_t Height, uint8_t Qualitaet);
    // Reads a smooth-bitmap file: EInOutError when it cannot be read, EUngueltigeDatei when its sizes
    // are negative, beyond the bounds or do not match its length. On a failure the object keeps
    // what it held.
    void LoadFromFile(const std::string& Datei);
    // The same for a file's content held in memory (the name only for the messages).
    void LoadFromBytes(std::span<const uint8_t> Daten, const std::string& Name = {});
    // Writes a smooth-bitmap file (through a temporary beside it); EInOutError on failure.
    void SaveToFile(const std::string& Datei) const;
    // The file's content.
    std::vector<uint8_t> SaveToBytes() const;
    // Blends the symbol in with its top-left corner at (X, Y), clipped to the canvas.
    void Draw(TCanvas& Canvas, int32_t X, int32_t Y) const;
};

// Draws the metafile scaled by (SkalaX, SkalaY) at the factor f of the quality and reduces it into the
// colour and mask pictures: per output pixel, the mean colour of the drawn samples of its f x f block
// (not written when none is drawn) and the count of drawn samples 255 div f f. The player's pixels
// never depend on what lies beneath, so one rendering over a ground that no drawing leaves stands for
// the renderings on black and on red.
void RenderSmooth(TFastBMP& Farbe, TFastBMP& Maske, const TMetafile& Bild, uint8_t Qualitaet, double SkalaX,
                  double SkalaY);
// Per pixel and byte with a the coverage: d (255 - a) div 255 + c a div 255.
void BlendCoverage(TFastBMP& Arbeit, const TFastBMP& Farbe, const TFastBMP& Maske, int32_t W, int32_t H);
