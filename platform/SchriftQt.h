#pragma once
// The Qt side of the font objects: the typeface that stands for a Windows font name, the QFont of a
// font object and the measures the canvas draws text with.
//
// Windows names resolve through a table of our own, not through the machine's fontconfig aliases:
// Arial and the other sans-serif faces of Windows become Liberation Sans, Times New Roman and the
// serif faces Liberation Serif, Courier New and the fixed-pitch faces Liberation Mono (the metric
// twins of the Windows core fonts). Any other name is used when a family of that name is installed,
// else it falls back to Liberation Sans.
//
// Text is rendered aliased and without hinting (QFont::NoAntialias, QFont::PreferNoHinting): the
// glyphs are the plain scaled outlines, which neither the machine's fontconfig settings (hint style,
// autohinter, antialiasing, subpixel order) nor the font's hinting instructions change, so that the
// same font gives the same pixels on every machine. Glyphs are neither kerned nor shaped nor taken
// from other fonts.
#include "platform/Schrift.h"

#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The installed family for a typeface name (Windows-1252).
QString SchriftFamilie(const std::string& name);
// The em height in pixels: -Height for a negative Height, the size whose ascent plus descent is
// Height for a positive one, the Size in points at BildschirmPPI when Height is 0. Held to
// 1..MaxSchriftPixel, so that a damaged settings record cannot ask for a giant font.
constexpr int32_t MaxSchriftPixel = 10000;
int32_t SchriftEmPixel(const TFont& schrift);
// The font of a font object as the canvas renders it (family, em size, bold, italic, underline,
// strike-out; aliased, unhinted, unkerned).
QFont SchriftAlsQFont(const TFont& schrift);

// The measures of one font for the canvas, all in whole pixels.
struct TSchriftMetrik {
    TFont Schluessel;     // the font object it was made from (its colour plays no part)
    QFont Font;           // SchriftAlsQFont without underline and strike-out, which the canvas draws itself
    int32_t Aufstieg = 0; // ascent: baseline below the top of the text
    int32_t Abstieg = 0;  // descent
    bool Unterstrichen = false;
    bool Durchgestrichen = false;
    int32_t UnterstrichY = 0;          // top of the underline below the baseline
    int32_t DurchstrichY = 0;          // top of the strike-out line above the baseline
    int32_t LinienDicke = 1;           // thickness of both lines
    std::array<int32_t, 256> Breite{}; // advance width of each character code
};
std::shared_ptr<const TSchriftMetrik> SchriftMetrikErzeugen(const TFont& schrift);
// Whether two font objects render alike: everything but the colour.
bool GleicheSchrift(const TFont& a, const TFont& b);
