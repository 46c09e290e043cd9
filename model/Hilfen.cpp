#include "model/Hilfen.h"

#include "platform/Arith.h"

#include <cmath>
#include <numbers>

double NonZero(double x) {
    return x == 0.0 ? 1e-100 : x;
}

double SafeSqrt(double x) {
    return x <= 0.0 ? 0.0 : std::sqrt(x);
}

double DegToRad(double x) {
    return std::numbers::pi * x * (1.0 / 180.0);
}

double RadToDeg(double x) {
    return x * 180.0 * (1.0 / std::numbers::pi);
}

double SinDeg(double x) {
    return std::sin(DegToRad(x));
}

double CosDeg(double x) {
    return std::cos(DegToRad(x));
}

double Tan(double x) {
    return std::sin(x) / std::cos(x);
}

double TanDeg(double x) {
    return Tan(DegToRad(x));
}

double ArcTanDeg(double x) {
    return RadToDeg(std::atan(x));
}

double ArcSinDeg(double x) {
    return ArcTanDeg(x / NonZero(SafeSqrt(1.0 - x * x)));
}

double ArcCosDeg(double x) {
    double v = ArcTanDeg(SafeSqrt(1.0 - x * x) / NonZero(x));
    return x < 0.0 ? v + 180.0 : v;
}

double MinD(double a, double b) {
    return a < b ? a : b;
}

double MaxD(double a, double b) {
    return a > b ? a : b;
}

int32_t Max3(int32_t a, int32_t b, int32_t c) {
    int32_t m = a > b ? a : b;
    return m > c ? m : c;
}

int32_t SignD(double x) {
    return x >= 0.0 ? 1 : -1;
}

int32_t BoolToSign(bool b) {
    return b ? -1 : 1;
}

double SupplementAngle(double x) {
    return x >= 0.0 ? 180.0 - x : -180.0 - x;
}

namespace {
// Interval b meets interval a (closed).
bool Trifft(double aLo, double aHi, double bLo, double bHi) {
    return (bLo >= aLo && bLo <= aHi) || (bHi >= aLo && bHi <= aHi) || (bLo <= aLo && bHi >= aHi);
}

TGeoRechteck AlsDouble(const TPixelRechteck& p) {
    return TGeoRechteck{double(p.XMin), double(p.XMax), double(p.YMin), double(p.YMax)};
}
} // namespace

bool DRectsOverlap(const TGeoRechteck& p, const TGeoRechteck& q) {
    bool qTrifftP =
        Trifft(p.LonMin, p.LonMax, q.LonMin, q.LonMax) && Trifft(p.LatMin, p.LatMax, q.LatMin, q.LatMax);
    bool pTrifftQ =
        Trifft(q.LonMin, q.LonMax, p.LonMin, p.LonMax) && Trifft(q.LatMin, q.LatMax, p.LatMin, p.LatMax);
    return qTrifftP || pTrifftQ;
}

bool RectsOverlap(const TPixelRechteck& p, const TPixelRechteck& q) {
    if (p.XMin >= p.XMax || p.YMax <= p.YMin) return false;
    return DRectsOverlap(AlsDouble(p), AlsDouble(q));
}

void DRectIntersection(const TGeoRechteck& p, const TGeoRechteck& q, TGeoRechteck& r) {
    r.LonMin = MaxD(p.LonMin, q.LonMin);
    r.LatMin = MaxD(p.LatMin, q.LatMin);
    r.LonMax = MinD(p.LonMax, q.LonMax);
    r.LatMax = MinD(p.LatMax, q.LatMax);
}

void RectIntersection(const TPixelRechteck& p, const TPixelRechteck& q, TPixelRechteck& r) {
    TGeoRechteck d;
    DRectIntersection(AlsDouble(p), AlsDouble(q), d);
    r.XMin = RoundInt(d.LonMin);
    r.XMax = RoundInt(d.LonMax);
    r.YMin = RoundInt(d.LatMin);
    r.YMax = RoundInt(d.LatMax);
}

double DRectArea(const TGeoRechteck& p) {
    return (p.LonMax - p.LonMin) * (p.LatMax - p.LatMin);
}

uint8_t OppositeEdge(uint8_t kante) {
    switch (kante) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return 0;
    }
}

void DegToDMS(double x, TGradMinSek& dms) {
    double v = std::fabs(x);
    int32_t d = TruncInt(v);
    int32_t m = TruncInt((v - d) * 60.0);
    int32_t s = RoundInt(((v - d) - m * (1.0 / 60.0)) * 3600.0);
    if (s >= 60) {
        m = m + 1;
        s = 0;
    }
    if (m >= 60) {
        d = AddChecked(d, 1);
        m = 0;
    }
    dms = TGradMinSek{d, m, s};
}

double DMSToDeg(const TGradMinSek& dms) {
    return dms.Grad + dms.Minuten * (1.0 / 60.0) + dms.Sekunden * (1.0 / 3600.0);
}

TSchattierungsStufe ToSchattierungsStufe(int32_t index) {
    return (index >= 0 && index <= 4) ? TSchattierungsStufe(index) : ssSehrHoch;
}

TDichteStufe ToDichteStufe(int32_t index) {
    return (index >= 0 && index <= 3) ? TDichteStufe(index) : dsSehrHoch;
}

TProjektionsArt ToProjektionsArt(int32_t index) {
    return (index >= 0 && index <= 4) ? TProjektionsArt(index) : paAzimutalOrthographisch;
}

double DichteFaktor(TDichteStufe d) {
    switch (d) {
    case dsSehrNiedrig:
        return 0.1;
    case dsNiedrig:
        return 0.045;
    case dsMittel:
        return 0.03;
    case dsHoch:
        return 0.02;
    case dsSehrHoch:
        return 0.01;
    default:
        return 0.03;
    }
}

int32_t RGBToColor(const TFarbanteile& f) {
    return AddChecked(AddChecked(f.R, MulChecked(f.G, 256)), MulChecked(f.B, 65536));
}

void ColorToRGB(int32_t c, TFarbanteile& f) {
    int32_t b = c / 65536;
    int32_t g = (c - b * 65536) / 256;
    f.B = b;
    f.G = g;
    f.R = c - b * 65536 - g * 256;
}

void ColorToRGBBytes(int32_t c, TFarbBytes& f) {
    TFarbanteile a;
    ColorToRGB(c, a);
    if (a.R < 0 || a.R > 255 || a.G < 0 || a.G > 255 || a.B < 0 || a.B > 255) throw ERangeError();
    f = TFarbBytes{uint8_t(a.R), uint8_t(a.G), uint8_t(a.B)};
}

void ClampByte(int32_t& v) {
    if (v > 255)
        v = 255;
    else if (v < 0)
        v = 0;
}

void ClampRGB(TFarbanteile& f) {
    ClampByte(f.R);
    ClampByte(f.G);
    ClampByte(f.B);
}

void MakeRGB(int32_t r, int32_t g, int32_t b, TFarbanteile& f) {
    f = TFarbanteile{r, g, b};
}

void MakeRGBBytes(uint8_t r, uint8_t g, uint8_t b, TFarbBytes& f) {
    f = TFarbBytes{r, g, b};
}

namespace {
// Channels of colours read from files may hold any int32: the blends work in double and 64-bit and
// clamp to a byte, so a wild value gives a clamped channel instead of an overflow.
int32_t Byte(int64_t v) {
    return v > 255 ? 255 : v < 0 ? 0 : int32_t(v);
}
int32_t Kanal(double v) {
    return Byte(SatRound(v));
}
int32_t Interpoliert(int32_t a, int32_t b, double t) {
    return Byte(int64_t(a) + SatRound((double(b) - a) * t));
}
} // namespace

void InterpolateRGB(const TFarbanteile& a, const TFarbanteile& b, double t, TFarbanteile& r) {
    r.R = Interpoliert(a.R, b.R, t);
    r.G = Interpoliert(a.G, b.G, t);
    r.B = Interpoliert(a.B, b.B, t);
}

void MixRGB(const TFarbanteile& a, const TFarbanteile& b, double t, TFarbanteile& r) {
    r.R = Kanal(a.R * t + (1.0 - t) * b.R);
    r.G = Kanal(a.G * t + (1.0 - t) * b.G);
    r.B = Kanal(a.B * t + (1.0 - t) * b.B);
}

int32_t MixColor(int32_t c, const TFarbanteile& f, double t) {
    if (t == 0.0) return RGBToColor(f);
    if (t == 1.0) return c;
    TFarbanteile a, r;
    ColorToRGB(c, a);
    r.R = Kanal(a.R * t + (1.0 - t) * f.R);
    r.G = Kanal(a.G * t + (1.0 - t) * f.G);
    r.B = Kanal(a.B * t + (1.0 - t) * f.B);
    return RGBToColor(r);
}

int32_t ScaleColor(int32_t c, double k) {
    TFarbanteile a;
    ColorToRGB(c, a);
    a.R = Kanal(a.R * k);
    a.G = Kanal(a.G * k);
    a.B = Kanal(a.B * k);
    return RGBToColor(a);
}

bool ColorsClose(const TFarbanteile& a, const TFarbanteile& b, int32_t toleranz) {
    int64_t d =
        std::llabs(int64_t(a.R) - b.R) + std::llabs(int64_t(a.G) - b.G) + std::llabs(int64_t(a.B) - b.B);
    return d <= toleranz;
}
