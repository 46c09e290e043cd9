#pragma once
// The glyph cache's sets kept on disk, so that a later run need not render them again: one pair of
// files per font in the folder FontCacheOrdner, a ".Hdr" file with the font and the glyph sizes
// (FontCacheKopf, 2164 bytes, little-endian) and a ".Dat" file with the bytes of the rendered glyphs
// in character-code order. The store is switched off: FontCacheAktiv is false, and nothing in the
// program turns it on; the folder is then never made.
#include "platform/Schrift.h"

#include <cstdint>
#include <string>

extern bool FontCacheAktiv;
// The folder, relative to the current folder.
extern std::string FontCacheOrdner;
constexpr int64_t MaxFontCacheGroesse = 5000000;
constexpr int32_t FontCacheKopfGroesse = 2164;

// Bold 1 + italic 2 + underline 4 + strike-out 8.
int32_t StilBits(const TFont& Font);
// The pitch (0 default, 1 variable, 2 fixed); the fonts of this platform have the default pitch.
int32_t PitchWert(const TFont& Font);
// Pixels per inch of the fonts.
int32_t FontPixelsPerInch(const TFont& Font);

// The pair's path without its extension: the folder, then style, pitch, Size and Height in decimal,
// each followed by "_", then the font name with every character other than a letter, digit, blank,
// "-" or "_" written as "%" and two hexadecimal digits. The name stays inside the folder whatever it
// holds, and different fonts never share a pair.
std::string FontCacheName(const TFont& Font);
// The folder and the font's ".Hdr" file exist.
bool CacheVorhanden(const TFont& Font);
// Stores the set of the slot: the ".Dat" file first, then the ".Hdr" file, so that a header always
// has its glyphs; nothing when the ".Hdr" file exists and is read-only. EInOutError on failure.
void CacheSchreiben(int32_t Slot);
// Reads the glyphs of the slot's set from its pair. False (the glyphs stay as they were) when the pair
// is not of this font or its sizes do not match the ".Dat" file; EInOutError when a file cannot be read.
bool CacheLesen(int32_t Slot);
// While the pairs take more than MaxFontCacheGroesse bytes (each ".Dat" file's size plus a header),
// deletes the pair whose ".Dat" file is oldest. A pair that cannot be deleted is passed over.
void CacheTrimmen();

// The disk cache as the glyph cache uses it while FontCacheAktiv is on: an evicted set is stored and
// the folder trimmed, a new set is read from its pair when there is one. The first failure of either
// (a folder that cannot be written, a pair that cannot be read) sets FontCacheAusgefallen, and the
// disk cache is passed over for the rest of the run: it must never stop a map.
extern bool FontCacheAusgefallen;
void CacheAuslagern(int32_t Slot);
void CacheEinlesen(int32_t Slot);
