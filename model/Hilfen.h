#pragma once
// Maths, rectangle and colour helpers: guarded division and square root, trigonometry in degrees,
// box overlap, degrees/minutes/seconds, list indexes to enumerations, and the conversions and blends
// of the three colour forms. Stateless; safe on any thread.
#include "model/Einstellungen.h"

#include <cstdint>

// Guards and trigonometry (degrees unless the name says radians).
double NonZero(double x);  // exactly 1e-100 for either zero
double SafeSqrt(double x); // 0 for x <= 0
inline double Square(double x) {
    return x * x;
}
double DegToRad(double x);
double RadToDeg(double x);
double SinDeg(double x);
double CosDeg(double x);
double Tan(double x); // radians: sin x / cos x
double TanDeg(double x);
double ArcTanDeg(double x);
double ArcSinDeg(double x); // saturates at +-90
double ArcCosDeg(double x); // 0..180, saturating
double MinD(double a, double b);
double MaxD(double a, double b);
int32_t Max3(int32_t a, int32_t b, int32_t c);
int32_t SignD(double x); // +1 for x >= 0 (either zero), else -1
int32_t BoolToSign(bool b);
double SupplementAngle(double x);

// Rectangles.
bool DRectsOverlap(const TGeoRechteck& p, const TGeoRechteck& q);
bool RectsOverlap(const TPixelRechteck& p, const TPixelRechteck& q);
void DRectIntersection(const TGeoRechteck& p, const TGeoRechteck& q, TGeoRechteck& r);
void RectIntersection(const TPixelRechteck& p, const TPixelRechteck& q, TPixelRechteck& r);
double DRectArea(const TGeoRechteck& p);
uint8_t OppositeEdge(uint8_t kante);

// Degrees and enumerations.
struct TGradMinSek {
    int32_t Grad;
    int32_t Minuten;
    int32_t Sekunden;
};
void DegToDMS(double x, TGradMinSek& dms);
double DMSToDeg(const TGradMinSek& dms);
TSchattierungsStufe ToSchattierungsStufe(int32_t index);
TDichteStufe ToDichteStufe(int32_t index);
TProjektionsArt ToProjektionsArt(int32_t index);
double DichteFaktor(TDichteStufe d);

// Colours. A colour value is R + G*256 + B*65536; a value with the top bit set names a system colour.
int32_t RGBToColor(const TFarbanteile& f);
void ColorToRGB(int32_t c, TFarbanteile& f);
void ColorToRGBBytes(int32_t c, TFarbBytes& f);
void ClampByte(int32_t& v);
void ClampRGB(TFarbanteile& f);
void MakeRGB(int32_t r, int32_t g, int32_t b, TFarbanteile& f);
void MakeRGBBytes(uint8_t r, uint8_t g, uint8_t b, TFarbBytes& f);
void InterpolateRGB(const TFarbanteile& a, const TFarbanteile& b, double t, TFarbanteile& r);
void MixRGB(const TFarbanteile& a, const TFarbanteile& b, double t, TFarbanteile& r);
int32_t MixColor(int32_t c, const TFarbanteile& f, double t);
int32_t ScaleColor(int32_t c, double k);
bool ColorsClose(const TFarbanteile& a, const TFarbanteile& b, int32_t toleranz);
