#include "geodata/Hoehencode.h"

#include "platform/Arith.h"

namespace {

double Bilinear(double a, double b, double c, double d, double fx, double fy) {
    return a * (1.0 - fx) * (1.0 - fy) + b * fx * (1.0 - fy) + c * (1.0 - fx) * fy + d * fx * fy;
}

int16_t Int16(int64_t v) {
    if (v < INT16_MIN || v > INT16_MAX) throw ERangeError();
    return static_cast<int16_t>(v);
}

uint8_t Byte(int64_t v) {
    if (v < 0 || v > 255) throw ERangeError();
    return static_cast<uint8_t>(v);
}

bool IstSenke(int16_t code) {
    return code < -15000;
}

} // namespace

bool IstLandwert(int16_t code) {
    return code >= 0 || code < -15000;
}

bool IstKuestenwert(int16_t code) {
    return code >= 10000;
}

int32_t HoeheAusCode(int16_t code) {
    return IstSenke(code) ? int32_t(code) + 15000 : int32_t(code);
}

bool KuesteImQuadrat(int16_t a, int16_t b, int16_t c, int16_t d) {
    int16_t w[4] = {a, b, c, d};
    bool alleLand = true, alleSee = true;
    for (int16_t& v : w) {
        if (IstSenke(v)) v = 1;
        if (v >= 0)
            alleSee = false;
        else
            alleLand = false;
    }
    return !alleLand && !alleSee;
}

int16_t HoeheInterpolieren(int16_t a, int16_t b, int16_t c, int16_t d, double fx, double fy,
                           double PixelGroesse, double ZellGroesse) {
    if (KuesteImQuadrat(a, b, c, d) && PixelGroesse > ZellGroesse) {
        // Every negative code counts as sea here, a depression included.
        auto vorzeichen = [](int16_t v) { return v >= 0 ? 1.0 : -1.0; };
        double t = Bilinear(vorzeichen(a), vorzeichen(b), vorzeichen(c), vorzeichen(d), fx, fy);
        return Int16(Round(t * 5000.0 + 15000.0));
    }
    bool senke = IstSenke(a) || IstSenke(b) || IstSenke(c) || IstSenke(d);
    int64_t h = Round(Bilinear(HoeheAusCode(a), HoeheAusCode(b), HoeheAusCode(c), HoeheAusCode(d), fx, fy));
    if (senke && h < 0) return Int16(h - 15000);
    return Int16(h);
}

TVegZelle FarbeInterpolieren(const TVegZelle& a, const TVegZelle& b, const TVegZelle& c, const TVegZelle& d,
                             double fx, double fy) {
    auto kanal = [&](uint8_t va, uint8_t vb, uint8_t vc, uint8_t vd) {
        return Byte(Round(Bilinear(va, vb, vc, vd, fx, fy)));
    };
    TVegZelle r;
    r.Vegetation.R = kanal(a.Vegetation.R, b.Vegetation.R, c.Vegetation.R, d.Vegetation.R);
    r.Vegetation.G = kanal(a.Vegetation.G, b.Vegetation.G, c.Vegetation.G, d.Vegetation.G);
    r.Vegetation.B = kanal(a.Vegetation.B, b.Vegetation.B, c.Vegetation.B, d.Vegetation.B);
    r.Satellit.R = kanal(a.Satellit.R, b.Satellit.R, c.Satellit.R, d.Satellit.R);
    r.Satellit.G = kanal(a.Satellit.G, b.Satellit.G, c.Satellit.G, d.Satellit.G);
    r.Satellit.B = kanal(a.Satellit.B, b.Satellit.B, c.Satellit.B, d.Satellit.B);
    return r;
}
