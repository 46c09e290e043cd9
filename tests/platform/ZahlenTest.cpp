#include "platform/Zahlen.h"

#include "platform/Fehler.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

void IntegerTexte() {
    struct Fall {
        const char* text;
        bool gut;
        int32_t wert;
    };
    const Fall faelle[] = {
        {"0", true, 0},
        {"800", true, 800},
        {"-12", true, -12},
        {"+7", true, 7},
        {"-0", true, 0},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"1-2", false, 0},
        {"12a3", false, 0},
        {"$FF", false, 0},
        {"0x10", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"--1", false, 0},
    };
    for (const Fall& f : faelle) {
        int32_t wert = 4711;
        EXPECT_EQ(TryStrToInt(f.text, wert), f.gut) << '"' << f.text << '"';
        if (f.gut) {
            EXPECT_EQ(wert, f.wert) << f.text;
            EXPECT_EQ(StrToInt(f.text), f.wert) << f.text;
        } else {
            EXPECT_EQ(wert, 4711) << f.text;
            try {
                StrToInt(f.text);
                ADD_FAILURE() << '"' << f.text << "\" must not convert";
            } catch (const EConvertError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "'" + std::string(f.text) + "' ist kein gültiger Integerwert");
            }
        }
    }
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-45), "-45");
    EXPECT_EQ(IntToStr(1234567), "1234567");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

void DezimalTexte() {
    struct Fall {
        const char* text;
        bool gut;
        double wert;
    };
    const Fall faelle[] = {
        {"12.5", true, 12.5},
        {"12,5", true, 12.5},
        {"-47.25", true, -47.25},
        {"+3", true, 3.0},
        {"0", true, 0.0},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"-,25", true, -0.25},
        {"1e3", true, 1000.0},
        {"1.5E-2", true, 0.015},
        {"2,5e+1", true, 25.0},
        {"0.1", true, 0.1},
        {"179.99999999999997", true, 179.99999999999997},
        {"1e-400", true, 0.0}, // too small: zero
        {"1.7976931348623157e308", true, 1.7976931348623157e308},
        {"1e309", false, 0},
        {"-1e400", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {",", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1.2.3", false, 0},
        {"1,2.3", false, 0},
        {"1,5;2", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"12.5x", false, 0},
        {"nan", false, 0},
        {"NaN", false, 0},
        {"inf", false, 0},
        {"-Infinity", false, 0},
        {"0x1p3", false, 0},
        {"0x10", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"1e5.5", false, 0},
    };
    for (const Fall& f : faelle) {
        double wert = 4711.0;
        EXPECT_EQ(TextZuDouble(f.text, wert), f.gut) << '"' << f.text << '"';
        if (f.gut) {
            EXPECT_EQ(wert, f.wert) << f.text;
            EXPECT_EQ(StrToFloat(f.text), f.wert) << f.text;
        } else {
            EXPECT_EQ(wert, 4711.0) << f.text;
            EXPECT_THROW(StrToFloat(f.text), EConvertError) << f.text;
        }
    }
    // Long digit strings: far below the smallest double is zero, far above the largest is refused.
    double lang = 1.0;
    ASSERT_TRUE(TextZuDouble("0." + std::string(400, '0') + "1", lang));
    EXPECT_EQ(lang, 0.0);
    ASSERT_TRUE(TextZuDouble("0." + std::string(300, '0') + "1", lang));
    EXPECT_EQ(lang, 1e-301);
    EXPECT_FALSE(TextZuDouble("1" + std::string(400, '0'), lang));
    ASSERT_TRUE(TextZuDouble("1" + std::string(300, '0') + "e-300", lang));
    EXPECT_EQ(lang, 1.0);
    double null = 1.0;
    ASSERT_TRUE(TextZuDouble("-1e-400", null));
    EXPECT_TRUE(std::signbit(null));
    // Only the text given counts, not what follows it in memory.
    const char zeile[] = "12.5;-47.25";
    double lon = 0;
    ASSERT_TRUE(TextZuDouble(std::string_view(zeile, 4), lon));
    EXPECT_EQ(lon, 12.5);
}

void FestkommaTexte() {
    struct Fall {
        double x;
        int dezimalen;
        const char* text;
    };
    const Fall faelle[] = {
        {45.678, 1, "45.7"},
        {100.0, 0, "100"},
        {0.0, 2, "0.00"},
        {-0.0, 1, "0.0"},
        {-0.04, 1, "0.0"}, // only zeros: no minus
        {-0.05, 1, "-0.1"},
        {2.5, 0, "3"}, // halves away from zero
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {0.125, 2, "0.13"},
        {0.145, 2, "0.14"}, // the double lies below the half
        {9.995, 2, "9.99"},
        {99.96, 1, "100.0"},
        {-1234567.891, 2, "-1234567.89"},
        {0.001, 1, "0.0"},
        {0.05, 1, "0.1"},
        {0.0004, 3, "0.000"},
        {0.0005, 3, "0.001"},
        {123456789012345678.0, 0, "123456789012345680"},
        {999999999999999872.0, 1, "999999999999999872.0"},
        {1e18, 1, "1.00000000000000000E+18"},
        {-1e20, 1, "-1.00000000000000000E+20"},
        {0.1, 18, "0.100000000000000006"},
        {1.5, -3, "2"},
        {1.25, 40, "1.250000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "NAN"},
        {std::numeric_limits<double>::infinity(), 2, "INF"},
        {-std::numeric_limits<double>::infinity(), 2, "-INF"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(FloatToStrFixed(f.x, f.dezimalen), f.text) << f.x << " / " << f.dezimalen;
}

TEST(Zahlen, IntegerTexts) {
    IntegerTexte();
}

TEST(Zahlen, DecimalTexts) {
    DezimalTexte();
}

TEST(Zahlen, FixedPointTexts) {
    FestkommaTexte();
}

// Under a locale whose decimal separator is the comma, nothing changes.
TEST(Zahlen, SameUnderAGermanLocale) {
    const char* vorher = std::setlocale(LC_NUMERIC, nullptr);
    const std::string gemerkt = vorher ? vorher : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    IntegerTexte();
    DezimalTexte();
    FestkommaTexte();
    std::setlocale(LC_NUMERIC, gemerkt.c_str());
}

} // namespace
