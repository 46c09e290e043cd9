#include "model/Texte.h"

#include "model/Zustand.h"
#include "platform/Fehler.h"

#include <clocale>
#include <gtest/gtest.h>
#include <locale.h>
#include <string>

namespace {

// The degree sign as the program's texts hold it: one byte, 0xB0.
std::string G(const std::string& vorher, const std::string& nachher = {}) {
    return vorher + "\xB0" + nachher;
}

class Texte : public ::testing::Test {
protected:
    void SetUp() override { einstellungen_ = AktuelleEinstellungen; }
    void TearDown() override { AktuelleEinstellungen = einstellungen_; }

    void Zentrum(double lon, double lat) {
        AktuelleEinstellungen.ZentrumLon = lon;
        AktuelleEinstellungen.ZentrumLat = lat;
    }

private:
    TKartenEinstellungen einstellungen_{};
};

// The step list with the text of one step at that step.
struct TStufe {
    double nenner;
    const char* text;
};
const TStufe Stufen[] = {{1, "1\xB0"},
                         {2, "0\xB0"
                             "30'"},
                         {4, "0\xB0"
                             "15'"},
                         {6, "0\xB0"
                             "10'"},
                         {12, "0\xB0"
                              "5'"},
                         {30, "0\xB0"
                              "2'"},
                         {60, "0\xB0"
                              "1'"},
                         {120, "0\xB0"
                               "30''"},
                         {240, "0\xB0"
                               "15''"},
                         {360, "0\xB0"
                               "10''"},
                         {720, "0\xB0"
                               "5''"},
                         {1800, "0\xB0"
                                "2''"},
                         {3600, "0\xB0"
                                "1''"}};

void AngleTextFaellePruefen() {
    struct Fall {
        double wert, massstab;
        std::string text;
    };
    const Fall faelle[] = {
        {12.5, 2, G("12", "30'")},
        {12.5, 1, G("12")}, // a tie at the one-degree step: to even
        {13.5, 1, G("14")},
        {12.25, 2, G("12")}, // 24.5 half-degree steps: to even
        {12.75, 2, G("13")},
        {0.125, 4, G("0")},
        {0.375, 4, G("0", "30'")},
        {-0.25, 4, G("0", "15'")}, // the sign is dropped
        {12, 7, G("12")},
        {12 + 30.0 / 3600, 3600, G("12", "30''")}, // no minutes part
        {12.5, 3600, G("12", "30'")},
        {9.99999, 3600, G("10")},
        {9.99999, 1e6, G("10")},
        {59.99999, 3600, G("60")},
        {5.0 / 6, 6, G("0", "50'")}, // seconds of the rounded value reach 60 and carry
        {1 + 1.0 / 60, 60, G("1", "1'")},
        {179.5 + 1.0 / 3600, 3600, G("179", "30'1''")},
        {1.5, 0.5, G("2")},
        {12.5, 0, G("12")}, // scale 0: one-degree steps
        {0, 0, G("0")},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(AngleText(f.wert, f.massstab), f.text) << f.wert << " at " << f.massstab;

    // Each step holds while one pixel is exactly that large and gives way to the next just below.
    const std::size_t n = std::size(Stufen);
    for (std::size_t i = 0; i < n; ++i) {
        const TStufe& s = Stufen[i];
        EXPECT_EQ(AngleText(1 / s.nenner, s.nenner), s.text) << s.nenner;
        EXPECT_EQ(AngleText(-1 / s.nenner, s.nenner), s.text) << s.nenner;
        if (i + 1 < n) {
            const TStufe& naechste = Stufen[i + 1];
            EXPECT_NE(AngleText(1 / naechste.nenner, s.nenner), naechste.text) << s.nenner;
            EXPECT_EQ(AngleText(1 / naechste.nenner, s.nenner * (1 + 1e-9)), naechste.text) << s.nenner;
        }
    }
    EXPECT_EQ(AngleText(0.4 / 3600, 1e9), G("0"));
    EXPECT_EQ(AngleText(0.6 / 3600, 1e9), G("0", "1''"));
}

void ZahlenFaellePruefen() {
    struct Prozent {
        double x;
        int32_t n;
        const char* text;
    };
    const Prozent prozente[] = {
        {45.678, 1, "45.7%"},
        {100, 0, "100%"},
        {0, 1, "0.0%"},
        {0, 0, "0%"},
        {99.95, 1, "100.0%"},
        {99.94, 1, "99.9%"},
        {0.125, 2, "0.13%"},
        {2.5, 0, "3%"}, // halves away
        {2.675, 2, "2.67%"},
        {-3.25, 1, "-3.3%"},
        {-0.04, 1, "0.0%"},
        {-12, 0, "-12%"},
        {1e-7, 2, "0.00%"},
        {0.05, 1, "0.1%"},
        {9.5, 0, "10%"},
        {12.3456, 3, "12.346%"},
        {33.333333, 4, "33.3333%"},
        {123456789.5, 0, "123456790%"},
        {1.0 / 3, 18, "0.333333333333333315%"},
    };
    for (const Prozent& p : prozente)
        EXPECT_EQ(PercentText(p.x, p.n), p.text) << p.x << " with " << p.n;

    struct Groesse {
        const char* text;
        int32_t breite, hoehe;
    };
    const Groesse groessen[] = {
        {"800 x 400", 800, 400}, {"43200 x 21600", 43200, 21600},
        {"800", 800, 800},       {"-5 x 7", -5, 7},
        {"1  x  2", 1, 2},       {"2147483647 x -2147483648", 2147483647, -2147483647 - 1},
    };
    for (const Groesse& g : groessen) {
        int32_t b = -1, h = -1;
        ParseSizeText(g.text, b, h);
        EXPECT_EQ(b, g.breite) << g.text;
        EXPECT_EQ(h, g.hoehe) << g.text;
    }
    for (const char* falsch : {"800x400", "800 x ", " x 400", "", "800 x 4OO", "2147483648 x 1",
                               "1 x 99999999999", "8,5 x 2", "- x 2"}) {
        int32_t b = 0, h = 0;
        EXPECT_THROW(ParseSizeText(falsch, b, h), EConvertError) << falsch;
    }

    struct Ziffern {
        const char* text;
        int32_t ohne, mit; // DigitsToInt, SignedDigitsToInt
    };
    const Ziffern ziffern[] = {
        {"12a3", 123, 123},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-12", 12, -12},
        {"1-2", 12, 12},
        {"x-1", 1, 1},
        {"--5", 5, -5},
        {"00000000000042", 42, 42},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -1, -2147483647 - 1},
        {" 1 0 ", 10, 10},
        {"\xB2"
         "3",
         3, 3},
    };
    for (const Ziffern& z : ziffern) {
        if (z.ohne >= 0)
            EXPECT_EQ(DigitsToInt(z.text), z.ohne) << z.text;
        else
            EXPECT_THROW(DigitsToInt(z.text), EConvertError) << z.text;
        EXPECT_EQ(SignedDigitsToInt(z.text), z.mit) << z.text;
    }
    for (const char* falsch : {"12345678901", "2147483648", "1a2b3c4d5e6f7g8h9i0j1"})
        EXPECT_THROW(DigitsToInt(falsch), EConvertError) << falsch;
    for (const char* falsch : {"-", "-x", "-2147483649", "12345678901"})
        EXPECT_THROW(SignedDigitsToInt(falsch), EConvertError) << falsch;
}

TEST_F(Texte, AngleText) {
    AngleTextFaellePruefen();
}

TEST_F(Texte, PositionTextsOfTheCurrentMap) {
    Zentrum(10, 0);
    EXPECT_EQ(LonText(0, 1), G("10", " East"));
    EXPECT_EQ(LonText(-20, 1), G("10", " West"));
    EXPECT_EQ(LonText(-10, 1), G("0", " East"));
    EXPECT_EQ(LonText(-10.25, 4), G("0", "15' West"));
    EXPECT_EQ(LonText(175, 1), G("175", " West")); // 185 wraps to -175
    EXPECT_EQ(LatText(-45, 1), G("45", " North"));
    EXPECT_EQ(LatText(30.5, 2), G("30", "30' South"));
    EXPECT_EQ(LatText(0, 1), G("0", " South"));
    Zentrum(20, -20);
    EXPECT_EQ(LonText(170, 3600), G("170", " West"));
    EXPECT_EQ(LatText(-80, 1), G("80", " North")); // -100 reflected at the pole

    Zentrum(0, 0);
    EXPECT_EQ(LonLabel(0, 4), G("0"));
    EXPECT_EQ(LonLabel(0.5, 4), G("0", "30'E"));
    EXPECT_EQ(LonLabel(-0.5, 4), G("0", "30'W"));
    EXPECT_EQ(LonLabel(5e-8, 4), G("0"));
    EXPECT_EQ(LonLabel(-5e-8, 4), G("0"));
    EXPECT_EQ(LonLabel(2e-7, 4), G("0", "E")); // the letter follows the value, not the rounded text
    EXPECT_EQ(LonLabel(180, 1), G("180", "E"));
    EXPECT_EQ(LonLabel(-180, 1), G("180", "W"));
    EXPECT_EQ(LatLabel(0, 1), G("0"));
    EXPECT_EQ(LatLabel(-10, 1), G("10", "N"));
    EXPECT_EQ(LatLabel(10, 1), G("10", "S"));
    Zentrum(-30, 5);
    EXPECT_EQ(LonLabel(30, 1), G("0"));
    EXPECT_EQ(LatLabel(-5, 1), G("0"));
    EXPECT_EQ(LatLabel(-15, 12), G("10", "N"));
}

TEST_F(Texte, BorderEditFields) {
    struct Fall {
        double x;
        const char *grad, *minuten, *sekunden;
    };
    const Fall faelle[] = {
        {-12.5, "12\xB0", "30'", "0''"}, {59.99999, "60\xB0", "0'", "0''"},
        {10.25, "10\xB0", "15'", "0''"}, {1 + 1.0 / 60 + 7.0 / 3600, "1\xB0", "1'", "7''"},
        {0, "0\xB0", "0'", "0''"},       {179.99986, "179\xB0", "59'", "59''"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(GradText(f.x), f.grad) << f.x;
        EXPECT_EQ(MinutenText(f.x), f.minuten) << f.x;
        EXPECT_EQ(SekundenText(f.x), f.sekunden) << f.x;
    }
}

TEST_F(Texte, NumbersAndParsers) {
    ZahlenFaellePruefen();
    EXPECT_TRUE(IsDigit('0'));
    EXPECT_TRUE(IsDigit('9'));
    for (char c : {'/', ':', 'a', ' ', '-', '\xB2', '\xB9', '\0'})
        EXPECT_FALSE(IsDigit(c)) << int(c);
}

TEST_F(Texte, EnumerationNames) {
    const char* schattierung[] = {"none", "very low", "low", "medium", "high", "very high"};
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(SchattierungsStufeName(TSchattierungsStufe(i)), schattierung[i]);
    const char* dichte[] = {"very low", "low", "medium", "high", "very high"};
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(DichteStufeName(TDichteStufe(i)), dichte[i]);
    EXPECT_EQ(SchattierungsStufeName(TSchattierungsStufe(6)), "");
    EXPECT_EQ(DichteStufeName(TDichteStufe(200)), "");
    ASSERT_EQ(QualitaetNamen.size(), 3u);
    EXPECT_STREQ(QualitaetNamen[quNiedrig], "low");
    EXPECT_STREQ(QualitaetNamen[quMittel], "medium");
    EXPECT_STREQ(QualitaetNamen[quHoch], "high");
}

TEST_F(Texte, ProperCase) {
    struct Fall {
        const char *text, *ergebnis;
    };
    const Fall faelle[] = {
        {"NEW YORK", "New York"},
        {"WINSTON-SALEM", "Winston-Salem"},
        {"ST. LOUIS", "St. Louis"},
        {"N'DJAMENA", "N'Djamena"},
        {"new york", "new york"}, // never raised
        {"", ""},
        {"A", "A"},
        {"a", "a"},
        {"AB", "Ab"},
        {"McDONALD", "Mcdonald"},
        {"RIO DE JANEIRO", "Rio De Janeiro"},
        {"A.B.C", "A.B.C"},
        {"X--Y", "X--Y"},
        {"M\xDCNCHEN", "M\xDCnchen"}, // an accented capital keeps its case
        {"\xC9VORA", "\xC9vora"},     // and does not start a word
        {"S\xC3O PAULO", "S\xC3o Paulo"},
        {"TEL AVIV(YAFO)", "Tel Aviv(yafo)"},
        {"'S-HERTOGENBOSCH", "'S-Hertogenbosch"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(ProperCase(f.text), f.ergebnis) << f.text;
}

// The texts must not follow the locale: a German numeric locale writes numbers with a decimal comma.
class TexteDeutsch : public Texte {
protected:
    void SetUp() override {
        Texte::SetUp();
        const char* alt = std::setlocale(LC_NUMERIC, nullptr);
        alt_ = alt ? alt : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro", "de_DE.ISO-8859-1",
                                 "de_AT.UTF-8", "de_CH.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                gesetzt_ = true;
                break;
            }
            locale_t l = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
            if (l) {
                eigenes_ = l;
                vorher_ = uselocale(l);
                break;
            }
        }
    }
    void TearDown() override {
        if (gesetzt_) std::setlocale(LC_NUMERIC, alt_.c_str());
        if (eigenes_) {
            uselocale(vorher_);
            freelocale(eigenes_);
        }
        Texte::TearDown();
    }
    bool Aktiv() const { return gesetzt_ || eigenes_; }

private:
    std::string alt_;
    bool gesetzt_ = false;
    locale_t eigenes_ = static_cast<locale_t>(0);
    locale_t vorher_ = static_cast<locale_t>(0);
};

TEST_F(TexteDeutsch, TextsIgnoreTheLocale) {
    if (!Aktiv()) GTEST_SKIP() << "no German locale on this machine";
    ASSERT_STREQ(localeconv()->decimal_point, ",");
    AngleTextFaellePruefen();
    ZahlenFaellePruefen();
    Zentrum(0, 0);
    EXPECT_EQ(LonLabel(0.5, 4), G("0", "30'E"));
    EXPECT_EQ(GradText(-12.5), G("12"));
}

} // namespace
