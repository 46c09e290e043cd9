#pragma once
// The 24-bit picture of the image component: pixel and scan-line access (rows from the top, each
// pixel the bytes blue, green, red, as in a device-independent bitmap), over a QImage of format
// BGR888. Sizes are 64-bit where they multiply: a 50000 x 50000 map holds 7.5 GB. Its canvas draws
// into the picture; copies of a picture share its pixels until one of them is written, and each
// keeps a canvas of its own.
#include "platform/Canvas.h"

#include <QImage>
#include <cstdint>

class TPixelGraphic {
public:
    TPixelGraphic() = default;
    TPixelGraphic(int breite, int hoehe);
    TPixelGraphic(const TPixelGraphic& p) : bild_(p.bild_) {}
    TPixelGraphic(TPixelGraphic&& p) noexcept : bild_(std::move(p.bild_)) {}
    TPixelGraphic& operator=(const TPixelGraphic& p) {
        bild_ = p.bild_;
        return *this;
    }
    TPixelGraphic& operator=(TPixelGraphic&& p) noexcept {
        bild_ = std::move(p.bild_);
        return *this;
    }

    // New size; the content is undefined afterwards (Fill sets it). Raises ESpeicherMangel when the
    // picture cannot be allocated.
    void SetSize(int breite, int hoehe);
    int Width() const { return bild_.width(); }
    int Height() const { return bild_.height(); }
    bool Empty() const { return bild_.isNull(); }

    uint8_t* ScanLine(int y) { return bild_.scanLine(y); }
    const uint8_t* ScanLine(int y) const { return bild_.constScanLine(y); }
    int64_t BytesPerLine() const { return bild_.bytesPerLine(); }

    // Colour values R + G*256 + B*65536; reads outside the picture give 0, writes are ignored.
    int32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, int32_t farbe);
    void Fill(int32_t farbe);

    QImage& Image() { return bild_; }
    const QImage& Image() const { return bild_; }
    // Adopts a picture (converted to BGR888 when needed).
    void SetImage(const QImage& bild);

    // The canvas over the picture (pen, brush, font and pen position stay with the object).
    TCanvas& Canvas() { return canvas_; }

private:
    QImage bild_;
    TCanvas canvas_{&bild_};
};
