#include "model/Texte.h"

#include "model/Hilfen.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Fehler.h"
#include "platform/Zahlen.h"

#include <cmath>

namespace {

// The digits of the text, in order; with `vorzeichen` a minus in the first position is kept.
int32_t ZiffernZuZahl(const std::string& text, bool vorzeichen) {
    std::string ziffern;
    if (vorzeichen && !text.empty() && text[0] == '-') ziffern += '-';
    for (char c : text)
        if (IsDigit(c)) ziffern += c;
    if (ziffern.empty()) return 0;
    return StrToInt(ziffern);
}

} // namespace

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string AngleText(double wert, double massstab) {
    // The size of one pixel in degrees, and the rounding step: the largest of 1 degree, 30', 15',
    // 10', 5', 2', 1', 30'', 15'', 10'', 5'', 2'', 1'' that does not exceed it.
    const double q = 1 / NonZero(massstab);
    double schritt = 1;
    if (q < 1.0) schritt = 1.0 / 2;
    if (q < 1.0 / 2) schritt = 1.0 / 4;
    if (q < 1.0 / 4) schritt = 1.0 / 6;
    if (q < 1.0 / 6) schritt = 1.0 / 12;
    if (q < 1.0 / 12) schritt = 1.0 / 30;
    if (q < 1.0 / 30) schritt = 1.0 / 60;
    if (q < 1.0 / 60) schritt = 1.0 / 120;
    if (q < 1.0 / 120) schritt = 1.0 / 240;
    if (q < 1.0 / 240) schritt = 1.0 / 360;
    if (q < 1.0 / 360) schritt = 1.0 / 720;
    if (q < 1.0 / 720) schritt = 1.0 / 1800;
    if (q < 1.0 / 1800) schritt = 1.0 / 3600;

    const double r = double(Round(std::fabs(wert) / schritt)) * schritt;
    int64_t d = Trunc(r);
    int64_t m = Trunc((r - double(d)) * 60);
    int64_t s = Round(((r - double(d)) - double(m) * (1.0 / 60)) * 3600);
    if (s >= 60) {
        s = s - 60;
        m = m + 1;
    }
    if (m >= 60) {
        m = m - 60;
        d = d + 1;
    }
    std::string text = IntToStr(d) + GradZeichen;
    if (m != 0) text += IntToStr(m) + "'";
    if (s != 0) text += IntToStr(s) + "''";
    return text;
}

std::string LonText(double x, double massstab) {
    const double lon = LaengeAbsolut(x);
    return AngleText(lon, massstab) + (lon < 0 ? " West" : " East");
}

std::string LatText(double y, double massstab) {
    const double lat = BreiteAbsolut(y);
    return AngleText(lat, massstab) + (lat < 0 ? " North" : " South");
}

std::string LonLabel(double x, double massstab) {
    const double lon = LaengeAbsolut(x);
    std::string text = AngleText(lon, massstab);
    if (std::fabs(lon) >= 1e-7) text += lon < 0 ? "W" : "E";
    return text;
}

std::string LatLabel(double y, double massstab) {
    const double lat = BreiteAbsolut(y);
    std::string text = AngleText(lat, massstab);
    if (std::fabs(lat) >= 1e-7) text += lat < 0 ? "N" : "S";
    return text;
}

std::string GradText(double x) {
    TGradMinSek dms;
    DegToDMS(x, dms);
    return IntToStr(dms.Grad) + GradZeichen;
}

std::string MinutenText(double x) {
    TGradMinSek dms;
    DegToDMS(x, dms);
    return IntToStr(dms.Minuten) + "'";
}

std::string SekundenText(double x) {
    TGradMinSek dms;
    DegToDMS(x, dms);
    return IntToStr(dms.Sekunden) + "''";
}

std::string PercentText(double x, int32_t n) {
    return FloatToStrFixed(x, n) + "%";
}

void ParseSizeText(const std::string& text, int32_t& breite, int32_t& hoehe) {
    const std::size_t erstes = text.find(' ');
    const std::size_t letztes = text.rfind(' ');
    breite = StrToInt(erstes == std::string::npos ? text : text.substr(0, erstes));
    hoehe = StrToInt(letztes == std::string::npos ? text : text.substr(letztes + 1));
}

int32_t DigitsToInt(const std::string& text) {
    return ZiffernZuZahl(text, false);
}

int32_t SignedDigitsToInt(const std::string& text) {
    return ZiffernZuZahl(text, true);
}

std::string SchattierungsStufeName(TSchattierungsStufe stufe) {
    switch (stufe) {
    case ssKeine:
        return "none";
    case ssSehrNiedrig:
        return "very low";
    case ssNiedrig:
        return "low";
    case ssMittel:
        return "medium";
    case ssHoch:
        return "high";
    case ssSehrHoch:
        return "very high";
    }
    return {};
}

std::string DichteStufeName(TDichteStufe stufe) {
    switch (stufe) {
    case dsSehrNiedrig:
        return "very low";
    case dsNiedrig:
        return "low";
    case dsMittel:
        return "medium";
    case dsHoch:
        return "high";
    case dsSehrHoch:
        return "very high";
    }
    return {};
}

std::string ProperCase(const std::string& text) {
    std::string ergebnis = text;
    for (std::size_t i = 1; i < ergebnis.size(); ++i) {
        const char c = ergebnis[i];
        const char davor = ergebnis[i - 1];
        if (c >= 'A' && c <= 'Z' && davor != ' ' && davor != '-' && davor != '.' && davor != '\'')
            ergebnis[i] = char(c - 'A' + 'a');
    }
    return ergebnis;
}
