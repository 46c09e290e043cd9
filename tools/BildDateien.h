#pragma once
// The picture files the data builder reads (JPEG relief tiles and the satellite mosaic) and the PNG
// pictures it writes to show what it made.
#include "tools/Raster.h"

#include <array>
#include <cstdint>
#include <string>

using TRGB = std::array<uint8_t, 3>;

// A JPEG as grey values (colour pictures are reduced to their luminance by the decoder).
TGitter<uint8_t> JpegGrauLesen(const std::string& pfad);
// A JPEG as red, green, blue.
TGitter<TRGB> JpegFarbeLesen(const std::string& pfad);
// Writes an RGB picture as PNG; raises EInOutError when the file cannot be written.
void PngSchreiben(const std::string& pfad, const TGitter<TRGB>& bild);
