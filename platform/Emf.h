#pragma once
// Metafiles, enhanced (EMF) and Windows (WMF, with or without the placeable header): loading from a
// file with a check of its structure, the picture's size, and a player of our own that draws it
// stretched into a rectangle of a canvas (TCanvas::StretchDraw) with the canvas's pixel rules
// (EmfGeraet.h).
//
// The player draws what drawing programs write: paths of lines and Béziers (filled, stroked, as clip),
// polygons and lines in 16 and 32 bits, rectangles, rounded rectangles, ellipses, arcs, chords, pies,
// text in the program's fonts, pictures (STRETCHDIBITS, BITBLT, STRETCHBLT of uncompressed pictures
// with SRCCOPY), the mapping modes, world transforms, SAVEDC/RESTOREDC, clip rectangles, regions and
// paths, pens with dashes, caps, joins and the miter limit, hatched brushes; pattern brushes fill in
// their mean colour. The classic records of a file with an EMF+ part are drawn, its EMF+ records (in
// comments) passed over, as is every other record.
//
// A loaded metafile is immutable and may be copied cheaply and drawn by several threads at once.
#include "platform/Canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Bounds of what a file may ask for; anything beyond them is refused as not a valid metafile.
constexpr int64_t MaxEmfDateiGroesse = 64 * 1024 * 1024;
constexpr int32_t MaxEmfPixel = 1000000; // the picture's width or height

// The fields of the header that the program uses.
struct TEmfKopf {
    TRect Bounds;        // device units of the reference device, inclusive
    TRect Frame;         // 0.01 mm, the picture's frame
    int32_t GeraetX = 0; // reference device in pixels
    int32_t GeraetY = 0;
    int32_t MillimeterX = 0; // and in millimetres
    int32_t MillimeterY = 0;
    uint16_t Handles = 0; // size of the object table, entry 0 reserved
    uint32_t KopfGroesse = 0;
    uint32_t Bytes = 0; // the file's length by its header
};

class TMetafile {
public:
    // Reads and checks a metafile; EInOutError when the file cannot be read, EUngueltigeDatei when it
    // is no enhanced or Windows metafile, is truncated or damaged, or has a frame of no width or
    // height. On a failure the object keeps what it held.
    void LoadFromFile(const std::string& pfad);
    // The same for a file's content held in memory (name only for the messages).
    void LoadFromBytes(std::vector<uint8_t> daten, const std::string& name = {});
    void Clear() { daten_.reset(); }
    bool Empty() const { return !daten_; }

    // The picture's size in pixels: its frame converted to the reference device (a Windows metafile:
    // its frame at 96 pixels per inch, or a plain one's window in logical units), 0 when empty.
    int32_t Width() const;
    int32_t Height() const;
    // The frame's width and height in 0.01 mm (0 for a Windows metafile).
    int32_t MMWidth() const;
    int32_t MMHeight() const;
    const TEmfKopf& Kopf() const;

    struct TDaten;
    const TDaten* Daten() const { return daten_.get(); }

private:
    std::shared_ptr<const TDaten> daten_;
};

// Plays the metafile into the rectangle ziel of the canvas: the picture's frame is mapped onto the
// rectangle, drawing starts from the defaults of a device context (black cosmetic pen, white brush,
// MM_TEXT, alternate fill) and lands over what the canvas holds, unclipped but for the picture's
// edges. The canvas's pen, brush, fill mode and pen position are the same afterwards.
void EmfAbspielen(TCanvas& canvas, const TRect& ziel, const TMetafile& bild);
