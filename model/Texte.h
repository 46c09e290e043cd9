#pragma once
// Angles and numbers as the windows show them, and reading numbers back from what the user typed or a
// list holds. Texts are Windows-1252 byte strings: the degree sign is the single byte 0xB0, the minute
// sign "'", the second sign "''". The locale plays no part either way. Stateless; the angle texts read
// the map centre of AktuelleEinstellungen.
#include "model/Einstellungen.h"

#include <array>
#include <cstdint>
#include <string>

// The degree sign of the program's texts.
inline constexpr const char* GradZeichen = "\xB0";

bool IsDigit(char c);

// |wert| in degrees, minutes and seconds, rounded to a step that suits the scale (pixels per degree):
// 1 degree down to 1 second.
std::string AngleText(double wert, double massstab);
// The status bar's position texts: a relative longitude or latitude of the current map as a true one,
// with " West"/" East" and " North"/" South" (latitudes grow southward).
std::string LonText(double x, double massstab);
std::string LatText(double y, double massstab);
// The graticule labels: the same with the letters W, E, N, S, and no letter on 0.
std::string LonLabel(double x, double massstab);
std::string LatLabel(double y, double massstab);

// The three fields of a border edit: degrees, minutes and seconds of |x|.
std::string GradText(double x);
std::string MinutenText(double x);
std::string SekundenText(double x);

// x with n decimals and a decimal point, followed by "%".
std::string PercentText(double x, int32_t n);

// "800 x 400": the number before the first blank and the number after the last blank.
void ParseSizeText(const std::string& text, int32_t& breite, int32_t& hoehe);
// The number formed by the text's digits, every other character dropped; 0 without any digit.
int32_t DigitsToInt(const std::string& text);
// As DigitsToInt, keeping a minus sign in the first position.
int32_t SignedDigitsToInt(const std::string& text);

std::string SchattierungsStufeName(TSchattierungsStufe stufe);
std::string DichteStufeName(TDichteStufe stufe);
// The names of TQualitaet, in order.
inline constexpr std::array<const char*, 3> QualitaetNamen{"low", "medium", "high"};

// Town names: capitals lowered except at the start of a word (after a blank, "-", "." or "'").
std::string ProperCase(const std::string& text);
