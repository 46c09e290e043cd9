#include "GlattTestHilfen.h"

#include "platform/Bilddatei.h"

#include <cstdlib>

void BildAblegen(const std::string& name, const TPixelGraphic& bild, int zoom) {
    const char* ordner = std::getenv("ORBI_TEST_BILDER");
    if (!ordner || !*ordner || bild.Empty()) return;
    TPixelGraphic gross(bild.Width() * zoom, bild.Height() * zoom);
    for (int y = 0; y < gross.Height(); ++y)
        for (int x = 0; x < gross.Width(); ++x)
            gross.SetPixel(x, y, bild.Pixel(x / zoom, y / zoom));
    BildSpeichern(gross, std::string(ordner) + "/" + name + ".png");
}

TPixelGraphic AlsBild(const TFastBMP& b) {
    TPixelGraphic bild(b.Width, b.Height);
    BitBlt(bild.Canvas(), 0, 0, b.Width, b.Height, b.DC(), 0, 0);
    return bild;
}
