#pragma once
// Anti-aliased text for the map labels and the label previews. A character is drawn once per font,
// black on white 16, 8 or 4 times too large, and shrunk to a glyph of coverage bytes (255 paper, 0
// ink). A font's glyphs make a character set; up to 1000 sets are cached, kept loosely under
// MaxGlyphSpeicher bytes and evicted in turn. A text is put together from its glyphs, tinted with the
// font's colour over what lies beneath and copied onto the canvas. Measuring uses the same glyphs, so
// a label takes the room that was planned for it.
//
// The cache and the text work pictures are shared by the whole program without a lock, so only one
// thread may use the three text functions at a time. That holds: the computation thread labels main
// maps only, and the map-type editor, their user on the main thread, cannot be open meanwhile.
#include "model/Einstellungen.h"
#include "model/Feld.h"
#include "platform/Canvas.h"
#include "smooth/FastBMP.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One character of a set: Width x Height coverage bytes row by row from the top; Width = Height = -1
// means not rendered yet.
struct TGlyph {
    std::vector<uint8_t> Bits;
    int32_t Height = -1;
    int32_t Width = -1;
    bool Gerendert() const { return !(Width == -1 && Height == -1); }
};

class TSmoothZeichensatz {
public:
    TFont Font; // a copy of the font this set renders (its colour plays no part)
    std::array<TGlyph, 256> Glyphen;
};

constexpr int32_t ZeichensatzPlaetze = 1000;
constexpr int64_t MaxGlyphSpeicher = 1000000;
// The largest em height, in pixels, at which glyphs are rendered: a larger font (from a damaged
// settings record, say) is rendered at this size, so that a glyph's enlarged rendering stays within
// a few million pixels.
constexpr int32_t MaxGlattSchriftPixel = 400;

// The cache: the used slots are always 1..k; the cursor is 0 or a used slot.
extern TFeld<std::unique_ptr<TSmoothZeichensatz>, 1, ZeichensatzPlaetze> Zeichensaetze;
extern TFeld<bool, 1, ZeichensatzPlaetze> ZeichensatzBelegt;
extern int32_t ErsetzungsZeiger;

// The text work pictures, made by the first SmoothTextOut and only ever enlarged.
extern std::unique_ptr<TFastBMP> TextMaskeBMP;
extern std::unique_ptr<TFastBMP> TextAusgabeBMP;
extern int32_t TextBreite;
extern int32_t TextHoehe;

// Draws the text in the canvas's font and font colour; a solid brush fills the background in its
// colour, any other brush style keeps the canvas under the text. Alignment 0: (X, Y) is the top-left
// corner; 1: X is the right edge; 2: the text is centred on (X, Y); any other value acts as 0. What
// lies outside the canvas is left out.
void SmoothTextOut(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Text, uint8_t Ausrichtung);
// The sum of the glyph widths of the text in the canvas's font; 0 for an empty text.
int32_t SmoothTextWidth(TCanvas& Canvas, const std::string& Text);
// The rounded mean of the glyph heights (the height of "X" in the font); an empty text counts as "X".
int32_t SmoothTextHeight(TCanvas& Canvas, const std::string& Text);

// The cache's steps, for the text operations and their tests.
bool ZeichensatzVorhanden(const TFont& Font);
void ZeichensatzAnlegen(const TFont& Font);
int32_t ZeichensatzSuchen(const TFont& Font);
// The slot of the font's set, made when missing.
int32_t ZeichensatzHolen(const TFont& Font);
// The sum of Width x Height over the rendered glyphs of the used slots.
int64_t GlyphSpeicher();
// Frees the set of the next used slot after the cursor and returns that slot.
int32_t ZeichensatzVerdraengen();
// The enlargement at which glyphs are rendered, from the height of "X" at the normal size: 16, above
// 50 pixels 8, above 100 pixels 4.
int32_t GlyphFaktor(int32_t XHoehe);
// Renders glyph `Code` of the set.
void GlyphRendern(TSmoothZeichensatz& Satz, uint8_t Code);
// Frees every set and sets the cursor to 0 (the cache as at start).
void ZeichensatzCacheLeeren();

// Fills the rectangle (X, Y, W, H) of the picture, cut to it, with the colour.
void FastBMPFuellen(TFastBMP& Bild, int32_t X, int32_t Y, int32_t W, int32_t H, const TFarbanteile& Farbe);
