#include "platform/SystemFarben.h"

namespace {
constexpr int32_t Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// The Windows classic ("Windows Standard") scheme.
constexpr int32_t Tabelle[] = {
    Rgb(192, 192, 192), // 0 scroll bar
    Rgb(0, 128, 128),   // 1 desktop
    Rgb(0, 0, 128),     // 2 active caption
    Rgb(128, 128, 128), // 3 inactive caption
    Rgb(192, 192, 192), // 4 menu
    Rgb(255, 255, 255), // 5 window
    Rgb(0, 0, 0),       // 6 window frame
    Rgb(0, 0, 0),       // 7 menu text
    Rgb(0, 0, 0),       // 8 window text
    Rgb(255, 255, 255), // 9 caption text
    Rgb(192, 192, 192), // 10 active border
    Rgb(192, 192, 192), // 11 inactive border
    Rgb(128, 128, 128), // 12 application work space
    Rgb(0, 0, 128),     // 13 highlight
    Rgb(255, 255, 255), // 14 highlight text
    Rgb(192, 192, 192), // 15 button face
    Rgb(128, 128, 128), // 16 button shadow
    Rgb(128, 128, 128), // 17 grey text
    Rgb(0, 0, 0),       // 18 button text
    Rgb(192, 192, 192), // 19 inactive caption text
    Rgb(255, 255, 255), // 20 button highlight
    Rgb(0, 0, 0),       // 21 3-D dark shadow
    Rgb(223, 223, 223), // 22 3-D light
    Rgb(0, 0, 0),       // 23 tool-tip text
    Rgb(255, 255, 225), // 24 tool-tip background
    Rgb(0, 0, 0),       // 25 (no colour)
    Rgb(0, 0, 128),     // 26 hot-tracked item
    Rgb(16, 132, 208),  // 27 gradient of the active caption
    Rgb(192, 192, 192), // 28 gradient of the inactive caption
    Rgb(0, 0, 128),     // 29 highlighted menu item
    Rgb(192, 192, 192), // 30 menu bar
};
} // namespace

int32_t SystemFarbWert(int32_t index) {
    if (index < 0 || index >= int32_t(sizeof(Tabelle) / sizeof(Tabelle[0]))) return 0;
    return Tabelle[index];
}

int32_t SystemFarbe(int32_t farbe) {
    if (farbe >= 0) return farbe;
    return SystemFarbWert(farbe & 0xFF);
}
