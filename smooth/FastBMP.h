#pragma once
// The anti-aliased drawing's scratch picture: 24 bits in memory, drawn into and copied from through
// its canvas (DC), and walked byte by byte through Rows. Row 0 is the top; pixel (x, y) starts at
// Rows[y] + 3x, blue first; rows are padded to whole 32-bit words, as in a device-independent bitmap.
// A new picture is black.
#include "platform/Canvas.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

class TFastBMP {
public:
    // Raises EIntOverflow when the byte sizes do not fit into 32 bits, ERangeError for a negative
    // size and ESpeicherMangel when the memory cannot be had. A width or height of 0 gives a picture
    // without pixels, which copies into and out of it leave alone.
    TFastBMP(int32_t Width, int32_t Height);
    TFastBMP(const TFastBMP&) = delete;
    TFastBMP& operator=(const TFastBMP&) = delete;

    int32_t RowPadding = 0; // Width mod 4, the fill bytes after a row's pixels
    int32_t RowSize = 0;    // 3 Width + RowPadding
    int32_t TotalSize = 0;  // RowSize Height
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t*> Rows; // Height addresses: Rows[y] = Bits + y RowSize
    uint8_t* Bits = nullptr;    // the pixel memory (owned by the picture); none without pixels

    // The canvas over the pixels, for the exchange with other canvases (BitBlt) and for drawing.
    TCanvas& DC() { return dc_; }
    const TCanvas& DC() const { return dc_; }

private:
    std::unique_ptr<uint8_t[]> speicher_;
    QImage bild_;
    TCanvas dc_;
};
