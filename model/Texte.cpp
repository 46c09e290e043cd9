#include "model/Texte.h"

#include "model/Hilfen.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Fehler.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Decimal, a leading minus for negatives, no separators; the same in every locale.
std::string GanzzahlText(int64_t n) {
    char puffer[24];
    auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, n);
    (void)fehler; // 24 characters hold every 64-bit value
    return std::string(puffer, ende);
}

// An optional sign and decimal digits, nothing else, in the int32 range; otherwise the conversion
// failure (an empty text included).
int32_t GanzzahlAusText(const std::string& text) {
    const char* anfang = text.data();
    const char* ende = text.data() + text.size();
    bool negativ = false;
    if (anfang != ende && (*anfang == '-' || *anfang == '+')) {
        negativ = *anfang == '-';
        ++anfang;
    }
    if (anfang == ende || !IsDigit(*anfang)) throw EConvertError::KeinInteger(text);
    uint64_t betrag = 0;
    auto [stelle, fehler] = std::from_chars(anfang, ende, betrag);
    if (fehler != std::errc() || stelle != ende) throw EConvertError::KeinInteger(text);
    const uint64_t grenze = negativ ? uint64_t(std::numeric_limits<int32_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int32_t>::max());
    if (betrag > grenze) throw EConvertError::KeinInteger(text);
    return negativ ? int32_t(-int64_t(betrag)) : int32_t(betrag);
}

// Fixed-point text of x with n decimals: x is first taken to 18 significant digits, which are then
// rounded to n decimals, halves away from zero. A value that rounds to zero has no minus. A value of
// 10^18 or more is written in scientific form.
std::string FestkommaText(double x, int32_t n) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    if (n < 0) n = 0;
    if (n > 18) n = 18;
    const bool negativ = x < 0;
    const double betrag = std::fabs(x);

    // "d.ddddddddddddddddde+XX": 18 significant digits, correctly rounded.
    char puffer[40];
    auto [ende, fehler] =
        std::to_chars(puffer, puffer + sizeof puffer, betrag, std::chars_format::scientific, 17);
    (void)fehler; // 40 characters hold every double in this form
    std::string text(puffer, ende);
    const std::size_t e = text.find('e');
    int exponent = 0;
    const char* hoch = text.data() + e + 1;
    const bool hochNegativ = *hoch == '-';
    std::from_chars(hoch + 1, text.data() + text.size(), exponent); // the sign is always written
    if (hochNegativ) exponent = -exponent;
    if (betrag != 0 && exponent >= 18) {
        std::string wissenschaftlich = text;
        for (char& c : wissenschaftlich)
            if (c == 'e') c = 'E';
        return (negativ ? "-" : "") + wissenschaftlich;
    }
    std::string ziffern = text.substr(0, 1) + text.substr(2, e - 2);

    // The digits with the decimal point after `vorKomma` of them.
    long vorKomma = betrag == 0 ? 1 : exponent + 1;
    if (vorKomma < 1) {
        ziffern = std::string(std::size_t(1 - vorKomma), '0') + ziffern;
        vorKomma = 1;
    }
    const std::size_t behalten = std::size_t(vorKomma) + std::size_t(n);
    if (ziffern.size() < behalten + 1) ziffern.append(behalten + 1 - ziffern.size(), '0');
    const bool aufrunden = ziffern[behalten] >= '5';
    ziffern.resize(behalten);
    if (aufrunden) {
        std::size_t i = behalten;
        while (i > 0 && ziffern[i - 1] == '9') {
            ziffern[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            ziffern = "1" + ziffern;
            ++vorKomma;
        } else {
            ++ziffern[i - 1];
        }
    }
    // One leading zero at most before the point.
    std::size_t fuehrend = 0;
    while (fuehrend + 1 < std::size_t(vorKomma) && ziffern[fuehrend] == '0')
        ++fuehrend;
    std::string ergebnis;
    if (negativ && ziffern.find_first_not_of('0') != std::string::npos) ergebnis += '-';
    ergebnis.append(ziffern, fuehrend, std::size_t(vorKomma) - fuehrend);
    if (n > 0) {
        ergebnis += '.';
        ergebnis.append(ziffern, std::size_t(vorKomma));
    }
    return ergebnis;
}

// The digits of the text, in order; with `vorzeichen` a minus in the first position is kept.
int32_t ZiffernZuZahl(const std::string& text, bool vorzeichen) {
    std::string ziffern;
    if (vorzeichen && !text.empty() && text[0] == '-') ziffern += '-';
    for (char c : text)
        if (IsDigit(c)) ziffern += c;
    if (ziffern.empty()) return 0;
    return GanzzahlAusText(ziffern);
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
    std::string text = GanzzahlText(d) + GradZeichen;
    if (m != 0) text += GanzzahlText(m) + "'";
    if (s != 0) text += GanzzahlText(s) + "''";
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
    return GanzzahlText(dms.Grad) + GradZeichen;
}

std::string MinutenText(double x) {
    TGradMinSek dms;
    DegToDMS(x, dms);
    return GanzzahlText(dms.Minuten) + "'";
}

std::string SekundenText(double x) {
    TGradMinSek dms;
    DegToDMS(x, dms);
    return GanzzahlText(dms.Sekunden) + "''";
}

std::string PercentText(double x, int32_t n) {
    return FestkommaText(x, n) + "%";
}

void ParseSizeText(const std::string& text, int32_t& breite, int32_t& hoehe) {
    const std::size_t erstes = text.find(' ');
    const std::size_t letztes = text.rfind(' ');
    breite = GanzzahlAusText(erstes == std::string::npos ? text : text.substr(0, erstes));
    hoehe = GanzzahlAusText(letztes == std::string::npos ? text : text.substr(letztes + 1));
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
