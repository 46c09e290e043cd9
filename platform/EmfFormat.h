#pragma once
// The record types and constants of the Enhanced Metafile format that the player and the writer
// know. An EMF file is a sequence of little-endian records, each beginning with its type and its
// size in bytes (a multiple of 4, the two words included); the first is the header, the last EOF.
#include <cstdint>

namespace Emf {
constexpr uint32_t EMR_HEADER = 1;
constexpr uint32_t EMR_POLYBEZIER = 2;
constexpr uint32_t EMR_POLYGON = 3;
constexpr uint32_t EMR_POLYLINE = 4;
constexpr uint32_t EMR_POLYBEZIERTO = 5;
constexpr uint32_t EMR_POLYLINETO = 6;
constexpr uint32_t EMR_POLYPOLYLINE = 7;
constexpr uint32_t EMR_POLYPOLYGON = 8;
constexpr uint32_t EMR_SETWINDOWEXTEX = 9;
constexpr uint32_t EMR_SETWINDOWORGEX = 10;
constexpr uint32_t EMR_SETVIEWPORTEXTEX = 11;
constexpr uint32_t EMR_SETVIEWPORTORGEX = 12;
constexpr uint32_t EMR_EOF = 14;
constexpr uint32_t EMR_SETPIXELV = 15;
constexpr uint32_t EMR_SETMAPMODE = 17;
constexpr uint32_t EMR_SETBKMODE = 18;
constexpr uint32_t EMR_SETPOLYFILLMODE = 19;
constexpr uint32_t EMR_SETTEXTALIGN = 22;
constexpr uint32_t EMR_SETTEXTCOLOR = 24;
constexpr uint32_t EMR_SETBKCOLOR = 25;
constexpr uint32_t EMR_OFFSETCLIPRGN = 26;
constexpr uint32_t EMR_MOVETOEX = 27;
constexpr uint32_t EMR_EXCLUDECLIPRECT = 29;
constexpr uint32_t EMR_INTERSECTCLIPRECT = 30;
constexpr uint32_t EMR_SCALEVIEWPORTEXTEX = 31;
constexpr uint32_t EMR_SCALEWINDOWEXTEX = 32;
constexpr uint32_t EMR_SAVEDC = 33;
constexpr uint32_t EMR_RESTOREDC = 34;
constexpr uint32_t EMR_SETWORLDTRANSFORM = 35;
constexpr uint32_t EMR_MODIFYWORLDTRANSFORM = 36;
constexpr uint32_t EMR_SELECTOBJECT = 37;
constexpr uint32_t EMR_CREATEPEN = 38;
constexpr uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr uint32_t EMR_DELETEOBJECT = 40;
constexpr uint32_t EMR_ANGLEARC = 41;
constexpr uint32_t EMR_ELLIPSE = 42;
constexpr uint32_t EMR_RECTANGLE = 43;
constexpr uint32_t EMR_ROUNDRECT = 44;
constexpr uint32_t EMR_ARC = 45;
constexpr uint32_t EMR_CHORD = 46;
constexpr uint32_t EMR_PIE = 47;
constexpr uint32_t EMR_LINETO = 54;
constexpr uint32_t EMR_ARCTO = 55;
constexpr uint32_t EMR_POLYDRAW = 56;
constexpr uint32_t EMR_SETARCDIRECTION = 57;
constexpr uint32_t EMR_SETMITERLIMIT = 58;
constexpr uint32_t EMR_BEGINPATH = 59;
constexpr uint32_t EMR_ENDPATH = 60;
constexpr uint32_t EMR_CLOSEFIGURE = 61;
constexpr uint32_t EMR_FILLPATH = 62;
constexpr uint32_t EMR_STROKEANDFILLPATH = 63;
constexpr uint32_t EMR_STROKEPATH = 64;
constexpr uint32_t EMR_FLATTENPATH = 65;
constexpr uint32_t EMR_WIDENPATH = 66;
constexpr uint32_t EMR_SELECTCLIPPATH = 67;
constexpr uint32_t EMR_ABORTPATH = 68;
constexpr uint32_t EMR_GDICOMMENT = 70;
constexpr uint32_t EMR_FILLRGN = 71;
constexpr uint32_t EMR_PAINTRGN = 74;
constexpr uint32_t EMR_EXTSELECTCLIPRGN = 75;
constexpr uint32_t EMR_BITBLT = 76;
constexpr uint32_t EMR_STRETCHBLT = 77;
constexpr uint32_t EMR_STRETCHDIBITS = 81;
constexpr uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr uint32_t EMR_EXTTEXTOUTA = 83;
constexpr uint32_t EMR_EXTTEXTOUTW = 84;
constexpr uint32_t EMR_POLYBEZIER16 = 85;
constexpr uint32_t EMR_POLYGON16 = 86;
constexpr uint32_t EMR_POLYLINE16 = 87;
constexpr uint32_t EMR_POLYBEZIERTO16 = 88;
constexpr uint32_t EMR_POLYLINETO16 = 89;
constexpr uint32_t EMR_POLYPOLYLINE16 = 90;
constexpr uint32_t EMR_POLYPOLYGON16 = 91;
constexpr uint32_t EMR_POLYDRAW16 = 92;
constexpr uint32_t EMR_CREATEMONOBRUSH = 93;
constexpr uint32_t EMR_CREATEDIBPATTERNBRUSHPT = 94;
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

// Pen styles (low four bits), end caps, joins, the geometric-pen flag, brush styles and hatches.
constexpr uint32_t PS_SOLID = 0;
constexpr uint32_t PS_DASH = 1;
constexpr uint32_t PS_DOT = 2;
constexpr uint32_t PS_DASHDOT = 3;
constexpr uint32_t PS_DASHDOTDOT = 4;
constexpr uint32_t PS_NULL = 5;
constexpr uint32_t PS_INSIDEFRAME = 6;
constexpr uint32_t PS_USERSTYLE = 7;
constexpr uint32_t PS_ALTERNATE = 8;
constexpr uint32_t PS_STYLE_MASK = 0x0000000F;
constexpr uint32_t PS_ENDCAP_ROUND = 0x00000000;
constexpr uint32_t PS_ENDCAP_SQUARE = 0x00000100;
constexpr uint32_t PS_ENDCAP_FLAT = 0x00000200;
constexpr uint32_t PS_ENDCAP_MASK = 0x00000F00;
constexpr uint32_t PS_JOIN_ROUND = 0x00000000;
constexpr uint32_t PS_JOIN_BEVEL = 0x00001000;
constexpr uint32_t PS_JOIN_MITER = 0x00002000;
constexpr uint32_t PS_JOIN_MASK = 0x0000F000;
constexpr uint32_t PS_GEOMETRIC = 0x00010000;
constexpr uint32_t PS_TYPE_MASK = 0x000F0000;
constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t BS_NULL = 1;
constexpr uint32_t BS_HATCHED = 2;
constexpr uint32_t BS_PATTERN = 3;
constexpr uint32_t BS_DIBPATTERN = 5;
constexpr uint32_t BS_DIBPATTERNPT = 6;
constexpr uint32_t HS_HORIZONTAL = 0;
constexpr uint32_t HS_VERTICAL = 1;
constexpr uint32_t HS_FDIAGONAL = 2;
constexpr uint32_t HS_BDIAGONAL = 3;
constexpr uint32_t HS_CROSS = 4;
constexpr uint32_t HS_DIAGCROSS = 5;

// Text alignment and the options of a text record.
constexpr uint32_t TA_UPDATECP = 1;
constexpr uint32_t TA_RIGHT = 2;
constexpr uint32_t TA_CENTER = 6;
constexpr uint32_t TA_BOTTOM = 8;
constexpr uint32_t TA_BASELINE = 24;
constexpr uint32_t ETO_OPAQUE = 0x0002;
constexpr uint32_t ETO_GLYPH_INDEX = 0x0010;
constexpr uint32_t ETO_NO_RECT = 0x0100;
constexpr uint32_t ETO_PDY = 0x2000;

// World transforms, region combinations, arc directions, point types of a poly-draw.
constexpr uint32_t MWT_IDENTITY = 1;
constexpr uint32_t MWT_LEFTMULTIPLY = 2;
constexpr uint32_t MWT_RIGHTMULTIPLY = 3;
constexpr uint32_t MWT_SET = 4;
constexpr uint32_t RGN_AND = 1;
constexpr uint32_t RGN_OR = 2;
constexpr uint32_t RGN_XOR = 3;
constexpr uint32_t RGN_DIFF = 4;
constexpr uint32_t RGN_COPY = 5;
constexpr uint32_t AD_COUNTERCLOCKWISE = 1;
constexpr uint32_t AD_CLOCKWISE = 2;
constexpr uint8_t PT_CLOSEFIGURE = 1;
constexpr uint8_t PT_LINETO = 2;
constexpr uint8_t PT_BEZIERTO = 4;
constexpr uint8_t PT_MOVETO = 6;

// Raster operations of the picture records that the player draws.
constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t PATCOPY = 0x00F00021;
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;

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

// The Windows metafile (WMF): an optional placeable header of 22 bytes, the header of 18 bytes, then
// records of 16-bit words: the size in words (32 bits), the function (16 bits), the parameters.
namespace Wmf {
constexpr uint32_t PlatzierbarSchluessel = 0x9AC6CDD7;
constexpr uint16_t META_EOF = 0x0000;
constexpr uint16_t META_SAVEDC = 0x001E;
constexpr uint16_t META_SETBKMODE = 0x0102;
constexpr uint16_t META_SETMAPMODE = 0x0103;
constexpr uint16_t META_SETPOLYFILLMODE = 0x0106;
constexpr uint16_t META_RESTOREDC = 0x0127;
constexpr uint16_t META_SELECTCLIPREGION = 0x012C;
constexpr uint16_t META_SELECTOBJECT = 0x012D;
constexpr uint16_t META_SETTEXTALIGN = 0x012E;
constexpr uint16_t META_DELETEOBJECT = 0x01F0;
constexpr uint16_t META_SETBKCOLOR = 0x0201;
constexpr uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr uint16_t META_SETWINDOWORG = 0x020B;
constexpr uint16_t META_SETWINDOWEXT = 0x020C;
constexpr uint16_t META_OFFSETWINDOWORG = 0x020F;
constexpr uint16_t META_LINETO = 0x0213;
constexpr uint16_t META_MOVETO = 0x0214;
constexpr uint16_t META_POLYGON = 0x0324;
constexpr uint16_t META_POLYLINE = 0x0325;
constexpr uint16_t META_SCALEWINDOWEXT = 0x0410;
constexpr uint16_t META_EXCLUDECLIPRECT = 0x0415;
constexpr uint16_t META_INTERSECTCLIPRECT = 0x0416;
constexpr uint16_t META_ELLIPSE = 0x0418;
constexpr uint16_t META_RECTANGLE = 0x041B;
constexpr uint16_t META_SETPIXEL = 0x041F;
constexpr uint16_t META_TEXTOUT = 0x0521;
constexpr uint16_t META_POLYPOLYGON = 0x0538;
constexpr uint16_t META_ROUNDRECT = 0x061C;
constexpr uint16_t META_ARC = 0x0817;
constexpr uint16_t META_PIE = 0x081A;
constexpr uint16_t META_CHORD = 0x0830;
constexpr uint16_t META_EXTTEXTOUT = 0x0A32;
constexpr uint16_t META_DIBBITBLT = 0x0940;
constexpr uint16_t META_DIBSTRETCHBLT = 0x0B41;
constexpr uint16_t META_STRETCHDIB = 0x0F43;
// The records that create an object in the lowest free slot of the object table.
constexpr uint16_t META_CREATEPALETTE = 0x00F7;
constexpr uint16_t META_CREATEPATTERNBRUSH = 0x01F9;
constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t META_DIBCREATEPATTERNBRUSH = 0x0142;
constexpr uint16_t META_CREATEREGION = 0x06FF;
} // namespace Wmf
