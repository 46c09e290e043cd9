#include "platform/PixelGraphic.h"

#include "platform/Fehler.h"

#include <string>

TPixelGraphic::TPixelGraphic(int breite, int hoehe) {
    SetSize(breite, hoehe);
}

void TPixelGraphic::SetSize(int breite, int hoehe) {
    if (breite < 0 || hoehe < 0) throw ERangeError();
    if (breite == Width() && hoehe == Height() && !bild_.isNull()) return;
    bild_ = QImage();
    if (breite == 0 || hoehe == 0) return;
    QImage neu(breite, hoehe, QImage::Format_BGR888);
    if (neu.isNull())
        throw ESpeicherMangel("Nicht genug Arbeitsspeicher für ein Bild von " + std::to_string(breite) +
                              " x " + std::to_string(hoehe) + " Pixeln");
    bild_ = std::move(neu);
}

int32_t TPixelGraphic::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    const uint8_t* p = ScanLine(y) + 3 * static_cast<int64_t>(x);
    return p[2] | (p[1] << 8) | (p[0] << 16);
}

void TPixelGraphic::SetPixel(int x, int y, int32_t farbe) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    uint8_t* p = ScanLine(y) + 3 * static_cast<int64_t>(x);
    p[0] = static_cast<uint8_t>(farbe >> 16);
    p[1] = static_cast<uint8_t>(farbe >> 8);
    p[2] = static_cast<uint8_t>(farbe);
}

void TPixelGraphic::Fill(int32_t farbe) {
    const uint8_t b = static_cast<uint8_t>(farbe >> 16), g = static_cast<uint8_t>(farbe >> 8),
                  r = static_cast<uint8_t>(farbe);
    for (int y = 0; y < Height(); ++y) {
        uint8_t* p = ScanLine(y);
        for (int x = 0; x < Width(); ++x, p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

void TPixelGraphic::SetImage(const QImage& bild) {
    bild_ = bild.format() == QImage::Format_BGR888 ? bild : bild.convertToFormat(QImage::Format_BGR888);
}
