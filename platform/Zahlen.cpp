#include "platform/Zahlen.h"

#include "platform/Ansi.h"
#include "platform/Fehler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Whether a number text that from_chars found out of range is too small (rather than too large):
// the decimal exponent of its first significant digit is negative. `s` has passed the grammar of
// TextZuDouble, with '.' as its separator.
bool ZuKlein(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    int64_t stelle = 0; // decimal exponent of the first significant digit
    bool gefunden = false;
    int64_t vorKomma = 0;
    bool nachKomma = false;
    int64_t nullenNachKomma = 0;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        char c = s[i];
        if (c == '.') {
            nachKomma = true;
            continue;
        }
        if (!gefunden && c == '0') {
            if (nachKomma) ++nullenNachKomma;
            continue;
        }
        if (!gefunden) {
            gefunden = true;
            if (nachKomma) stelle = -(nullenNachKomma + 1);
        }
        if (!nachKomma) ++vorKomma;
    }
    if (vorKomma > 0) stelle = vorKomma - 1;
    int64_t exponent = 0;
    bool negativ = false;
    if (i < s.size()) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativ = s[i++] == '-';
        for (; i < s.size(); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (s[i] - '0'), 1000000000);
    }
    return stelle + (negativ ? -exponent : exponent) < 0;
}

} // namespace

std::string IntToStr(int64_t wert) {
    char puffer[24];
    auto r = std::to_chars(puffer, puffer + sizeof puffer, wert);
    return std::string(puffer, r.ptr);
}

bool TryStrToInt(std::string_view text, int32_t& wert) {
    std::size_t i = 0;
    bool negativ = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negativ = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return false;
    int64_t betrag = 0;
    for (; i < text.size(); ++i) {
        if (!IstZiffer(text[i])) return false;
        betrag = betrag * 10 + (text[i] - '0');
        if (betrag > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    int64_t v = negativ ? -betrag : betrag;
    if (v > std::numeric_limits<int32_t>::max()) return false;
    wert = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t wert = 0;
    if (!TryStrToInt(text, wert)) throw EConvertError::KeinInteger(AnsiToUtf8(text));
    return wert;
}

bool TextZuDouble(std::string_view text, double& wert) {
    // The text is checked against the grammar here, so that from_chars sees only plain decimals
    // (it would take "inf", "nan" and more); a comma becomes the point it stands for.
    std::string s;
    s.reserve(text.size() + 1);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') s += '-';
        ++i;
    }
    std::size_t ziffern = 0;
    bool trenner = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IstZiffer(c)) {
            s += c;
            ++ziffern;
        } else if ((c == '.' || c == ',') && !trenner) {
            trenner = true;
            s += '.';
        } else {
            break;
        }
    }
    if (ziffern == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        s += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) s += text[i++];
        std::size_t expZiffern = 0;
        for (; i < text.size() && IstZiffer(text[i]); ++i, ++expZiffern)
            s += text[i];
        if (expZiffern == 0) return false;
    }
    if (i != text.size()) return false;

    double v = 0.0;
    const char* anfang = s.data();
    const char* ende = s.data() + s.size();
    auto r = std::from_chars(anfang, ende, v, std::chars_format::general);
    if (r.ptr != ende) return false;
    if (r.ec == std::errc::result_out_of_range) {
        if (!ZuKlein(s)) return false;
        v = s[0] == '-' ? -0.0 : 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    wert = v;
    return true;
}

double StrToFloat(std::string_view text) {
    double wert = 0.0;
    if (!TextZuDouble(text, wert))
        throw EConvertError("'" + AnsiToUtf8(text) + "' ist kein gültiger Gleitkommawert");
    return wert;
}

std::string FloatToStrFixed(double x, int dezimalen) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    const int d = std::clamp(dezimalen, 0, 18);

    // The integer |x| * 10^d, as decimal digits, from the 18 significant digits of |x|.
    std::string ganz;
    if (x == 0.0) {
        ganz.assign(1, '0');
    } else {
        char puffer[40];
        auto r =
            std::to_chars(puffer, puffer + sizeof puffer, std::fabs(x), std::chars_format::scientific, 17);
        std::string_view sci(puffer, static_cast<std::size_t>(r.ptr - puffer)); // d.ddd...e±xx
        std::string ziffern;
        ziffern += sci[0];
        ziffern.append(sci.substr(2, 17));
        int exponent = 0;
        std::string_view expText = sci.substr(sci.find('e') + 1);
        bool expNegativ = expText[0] == '-';
        std::from_chars(expText.data() + 1, expText.data() + expText.size(), exponent);
        if (expNegativ) exponent = -exponent;
        if (exponent >= 18) {
            // More integer digits than the format's 18: written in scientific form instead.
            std::string wissenschaftlich(sci);
            wissenschaftlich[wissenschaftlich.find('e')] = 'E';
            return (x < 0 ? "-" : "") + wissenschaftlich;
        }

        const int behalten = exponent + d + 1; // digits at or above the last decimal place
        if (behalten <= 0) {
            ganz.assign(1, (behalten == 0 && ziffern[0] >= '5') ? '1' : '0');
        } else if (behalten >= 18) {
            ganz = ziffern + std::string(static_cast<std::size_t>(behalten - 18), '0');
        } else {
            ganz = ziffern.substr(0, static_cast<std::size_t>(behalten));
            if (ziffern[static_cast<std::size_t>(behalten)] >= '5') { // halves away from zero
                int k = behalten - 1;
                while (k >= 0 && ganz[static_cast<std::size_t>(k)] == '9')
                    ganz[static_cast<std::size_t>(k--)] = '0';
                if (k < 0)
                    ganz = "1" + ganz;
                else
                    ++ganz[static_cast<std::size_t>(k)];
            }
        }
    }
    if (ganz.size() < static_cast<std::size_t>(d) + 1)
        ganz = std::string(static_cast<std::size_t>(d) + 1 - ganz.size(), '0') + ganz;

    std::string ergebnis;
    bool nurNullen = ganz.find_first_not_of('0') == std::string::npos;
    if (x < 0 && !nurNullen) ergebnis += '-';
    ergebnis.append(ganz, 0, ganz.size() - static_cast<std::size_t>(d));
    if (d > 0) {
        ergebnis += '.';
        ergebnis.append(ganz, ganz.size() - static_cast<std::size_t>(d), std::string::npos);
    }
    return ergebnis;
}
