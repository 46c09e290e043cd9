#pragma once
// Numbers as text, the same on every machine: the decimal point is '.' whatever the user's locale
// says (no C locale, no printf/strtod), integers are plain decimal with a leading minus.
#include <cstdint>
#include <string>
#include <string_view>

// Decimal text of an integer: a leading minus for negatives, no separators.
std::string IntToStr(int64_t wert);

// The text-to-integer conversion: an optional sign ('+' or '-') and decimal digits, nothing else (no
// blanks, no hexadecimal), within the 32-bit range. Anything else, an empty text included, raises
// EConvertError::KeinInteger.
int32_t StrToInt(std::string_view text);
// The same without the failure: false (and wert untouched) where StrToInt would raise.
bool TryStrToInt(std::string_view text, int32_t& wert);

// A strict decimal number: an optional sign, digits with at most one decimal separator ('.' or ','),
// at least one digit, and an optional exponent ('e' or 'E', optional sign, digits). Refused: empty
// text, blanks, "nan", "inf", hexadecimal, anything after the number, and values too large for a
// double. A value too small for a double reads as zero. False leaves wert untouched.
bool TextZuDouble(std::string_view text, double& wert);
// TextZuDouble that raises EConvertError ("'x' ist kein gültiger Gleitkommawert") on refusal.
double StrToFloat(std::string_view text);

// Fixed-point text with `dezimalen` digits after the point (0 to 18): '.' as the decimal point, a
// leading minus for negatives, no thousands separators. The value is first rounded to 18 significant
// digits, the precision of the format, and only then to the decimals, halves away from zero (0.125
// with two decimals reads 0.13, 2.5 with none reads 3).
// A result that shows only zeros has no minus. A value of 10^18 or more has more integer digits
// than the format holds and is written in scientific form ("1.00000000000000000E+20"). Not finite:
// "NAN", "INF", "-INF".
std::string FloatToStrFixed(double x, int dezimalen);
