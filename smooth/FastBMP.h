#pragma once
// The work picture of the anti-aliased drawing: a 24-bit picture in memory that the canvas draws into
// and copies from (DC) and that the program reads and writes byte by byte through a table of row
// addresses. Row 0 is the top row; pixel (x, y) is the three bytes Rows[y] + 3x in the order blue,
// green, red; each row is padded to a multiple of 4 bytes, as a device-independent bitmap is. A new
// picture is black.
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

    int32_t RowPadding = 0; // Width mod 4: bytes of padding at the end of each row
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
