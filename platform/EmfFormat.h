#pragma once
// The record types and constants of the Enhanced Metafile format that the player and the writer
// know. An EMF file is a sequence of little-endian records, each beginning with its type and its
// size in bytes (a multiple of 4, the two words included); the first is the header, the last EOF.
#include <cstdint>

namespace Emf {
constexpr uint32_t EMR_HEADER = 1;
constexpr uint32_t EMR_POLYGON = 3;
constexpr uint32_t EMR_POLYLINE = 4;
constexpr uint32_t EMR_SETWINDOWEXTEX = 9;
constexpr uint32_t EMR_SETWINDOWORGEX = 10;
constexpr uint32_t EMR_SETVIEWPORTEXTEX = 11;
constexpr uint32_t EMR_SETVIEWPORTORGEX = 12;
constexpr uint32_t EMR_EOF = 14;
constexpr uint32_t EMR_SETMAPMODE = 17;
constexpr uint32_t EMR_SETBKMODE = 18;
constexpr uint32_t EMR_SETPOLYFILLMODE = 19;
constexpr uint32_t EMR_SAVEDC = 33;
constexpr uint32_t EMR_RESTOREDC = 34;
constexpr uint32_t EMR_SELECTOBJECT = 37;
constexpr uint32_t EMR_CREATEPEN = 38;
constexpr uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr uint32_t EMR_DELETEOBJECT = 40;
constexpr uint32_t EMR_ELLIPSE = 42;
constexpr uint32_t EMR_RECTANGLE = 43;
constexpr uint32_t EMR_POLYGON16 = 86;
constexpr uint32_t EMR_POLYLINE16 = 87;
constexpr uint32_t EMR_POLYPOLYGON16 = 91;
constexpr uint32_t EMR_EXTCREATEPEN = 95;

constexpr uint32_t Signatur = 0x464D4520; // " EMF"
constexpr uint32_t Version = 0x00010000;
constexpr uint32_t KopfMindestGroesse = 88; // the header up to the reference device in millimetres

// Mapping modes.
constexpr uint32_t MM_TEXT = 1;
constexpr uint32_t MM_LOMETRIC = 2;
constexpr uint32_t MM_HIMETRIC = 3;
constexpr uint32_t MM_LOENGLISH = 4;
constexpr uint32_t MM_HIENGLISH = 5;
constexpr uint32_t MM_TWIPS = 6;
constexpr uint32_t MM_ISOTROPIC = 7;
constexpr uint32_t MM_ANISOTROPIC = 8;

// Polygon fill and background modes.
constexpr uint32_t ALTERNATE = 1;
constexpr uint32_t WINDING = 2;
constexpr uint32_t TRANSPARENT = 1;
constexpr uint32_t OPAQUE = 2;

// Pen styles (low four bits), the geometric-pen flag, brush styles.
constexpr uint32_t PS_SOLID = 0;
constexpr uint32_t PS_NULL = 5;
constexpr uint32_t PS_INSIDEFRAME = 6;
constexpr uint32_t PS_STYLE_MASK = 0x0000000F;
constexpr uint32_t PS_GEOMETRIC = 0x00010000;
constexpr uint32_t PS_TYPE_MASK = 0x000F0000;
constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t BS_NULL = 1;
constexpr uint32_t BS_HATCHED = 2;

// Stock objects: the index with the top bit set.
constexpr uint32_t STOCK = 0x80000000u;
constexpr uint32_t WHITE_BRUSH = 0;
constexpr uint32_t LTGRAY_BRUSH = 1;
constexpr uint32_t GRAY_BRUSH = 2;
constexpr uint32_t DKGRAY_BRUSH = 3;
constexpr uint32_t BLACK_BRUSH = 4;
constexpr uint32_t NULL_BRUSH = 5;
constexpr uint32_t WHITE_PEN = 6;
constexpr uint32_t BLACK_PEN = 7;
constexpr uint32_t NULL_PEN = 8;
constexpr uint32_t DC_BRUSH = 18;
constexpr uint32_t DC_PEN = 19;
} // namespace Emf
