#pragma once
// Font objects: plain data (typeface name in Windows-1252, height, size, style, colour), kept in a
// registry for the whole run. The settings record refers to them by 32-bit handles (0 = none);
// handles are never reused and objects are never freed before the program ends, since backups and
// the other settings copies may still refer to them.
#include <cstdint>
#include <string>

constexpr int BildschirmPPI = 96; // pixels per inch of the screen the font sizes refer to

enum TFontStyleBit : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Windows colour values (R + G*256 + B*65536); a value with the top bit set names a system colour.
constexpr int32_t clBlack = 0x000000;
constexpr int32_t clWhite = 0xFFFFFF;
constexpr int32_t clRed = 0x0000FF;
constexpr int32_t clWindowText = int32_t(0x80000008u);

struct TFont {
    std::string Name = "MS Sans Serif"; // the default typeface of Windows dialogs
    int32_t Height = -11;               // negative: character height without internal leading, pixels
    int32_t Size = 8;                   // points at BildschirmPPI
    uint8_t Style = 0;                  // TFontStyleBit
    int32_t Color = clWindowText;

    // Size and Height are two views of one value: setting either sets the other.
    void SetSize(int32_t punkte);
    void SetHeight(int32_t pixel);
};

// Creates a font object for the run and returns its handle (never 0).
uint32_t SchriftNeu(const TFont& vorlage = TFont());
// The font object of a handle; a null pointer for 0 or an unknown handle.
TFont* SchriftHolen(uint32_t handle);
