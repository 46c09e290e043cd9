#pragma once
// The system colours of Windows in place of GetSysColor: a fixed table of our own with the values of
// the Windows classic scheme, so that a map looks the same on every machine. A colour value whose
// top bit is set names a system colour by its low byte (clWindowText = 0x80000008 names entry 8).
#include "platform/Schrift.h" // clWindowText and the plain colours

#include <cstdint>

constexpr int32_t SystemFarbBit = int32_t(0x80000000u);

constexpr int32_t clScrollBar = SystemFarbBit | 0;
constexpr int32_t clBackground = SystemFarbBit | 1;
constexpr int32_t clActiveCaption = SystemFarbBit | 2;
constexpr int32_t clInactiveCaption = SystemFarbBit | 3;
constexpr int32_t clMenu = SystemFarbBit | 4;
constexpr int32_t clWindow = SystemFarbBit | 5;
constexpr int32_t clWindowFrame = SystemFarbBit | 6;
constexpr int32_t clMenuText = SystemFarbBit | 7;
static_assert(clWindowText == (SystemFarbBit | 8));
constexpr int32_t clCaptionText = SystemFarbBit | 9;
constexpr int32_t clActiveBorder = SystemFarbBit | 10;
constexpr int32_t clInactiveBorder = SystemFarbBit | 11;
constexpr int32_t clAppWorkSpace = SystemFarbBit | 12;
constexpr int32_t clHighlight = SystemFarbBit | 13;
constexpr int32_t clHighlightText = SystemFarbBit | 14;
constexpr int32_t clBtnFace = SystemFarbBit | 15;
constexpr int32_t clBtnShadow = SystemFarbBit | 16;
constexpr int32_t clGrayText = SystemFarbBit | 17;
constexpr int32_t clBtnText = SystemFarbBit | 18;
constexpr int32_t clInactiveCaptionText = SystemFarbBit | 19;
constexpr int32_t clBtnHighlight = SystemFarbBit | 20;
constexpr int32_t cl3DDkShadow = SystemFarbBit | 21;
constexpr int32_t cl3DLight = SystemFarbBit | 22;
constexpr int32_t clInfoText = SystemFarbBit | 23;
constexpr int32_t clInfoBk = SystemFarbBit | 24;
constexpr int32_t clHotLight = SystemFarbBit | 26;
constexpr int32_t clGradientActiveCaption = SystemFarbBit | 27;
constexpr int32_t clGradientInactiveCaption = SystemFarbBit | 28;
constexpr int32_t clMenuHighlight = SystemFarbBit | 29;
constexpr int32_t clMenuBar = SystemFarbBit | 30;

// The colour R + G*256 + B*65536 of a system-colour index (GetSysColor); black for an index
// without a colour.
int32_t SystemFarbWert(int32_t index);
// A colour value resolved to RGB: a system colour (top bit set) through the table, every other value
// unchanged.
int32_t SystemFarbe(int32_t farbe);
