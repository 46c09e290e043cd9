#pragma once
// Helpers of the anti-aliased drawing tests: pictures for a look (written when ORBI_TEST_BILDER names
// a folder), and the work pictures as canvases' pictures.
#include "platform/PixelGraphic.h"
#include "smooth/FastBMP.h"

#include <string>

// Writes the picture, enlarged by `zoom` pixel for pixel, as PNG into the folder that the environment
// variable ORBI_TEST_BILDER names; nothing when it is not set.
void BildAblegen(const std::string& name, const TPixelGraphic& bild, int zoom = 1);
// The work picture as a picture of the image component.
TPixelGraphic AlsBild(const TFastBMP& b);
// The blue, green and red bytes of pixel (x, y).
inline const uint8_t* PixelBytes(const TFastBMP& b, int x, int y) {
    return b.Rows[std::size_t(y)] + 3 * x;
}
