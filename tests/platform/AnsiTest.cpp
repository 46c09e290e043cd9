#include "platform/Ansi.h"

#include <gtest/gtest.h>

namespace {

TEST(Ansi, EveryByteSurvivesTheRoundTrip) {
    std::string alle;
    for (int c = 0; c < 256; ++c)
        alle += static_cast<char>(c);
    const std::string utf8 = AnsiToUtf8(alle);
    EXPECT_EQ(Utf8ToAnsi(utf8), alle);
    for (int c = 0; c < 256; ++c) {
        const std::string ein(1, static_cast<char>(c));
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(ein)), ein) << c;
    }
}

TEST(Ansi, CodePointsOfTheSpecialBytes) {
    struct Fall {
        unsigned char ansi;
        char32_t unicode;
        const char* utf8;
    };
    const Fall faelle[] = {
        {0x80, 0x20AC, "\xE2\x82\xAC"}, // euro sign
        {0xB0, 0x00B0, "\xC2\xB0"},     // degree sign
        {0x9F, 0x0178, "\xC5\xB8"},
        {0x8A, 0x0160, "\xC5\xA0"},
        {0x96, 0x2013, "\xE2\x80\x93"},
        {0xE4, 0x00E4, "\xC3\xA4"},
        {0xFF, 0x00FF, "\xC3\xBF"},
        {0x41, 0x41, "A"},
        // The five unassigned codes stand for their C1 control characters.
        {0x81, 0x81, "\xC2\x81"},
        {0x8D, 0x8D, "\xC2\x8D"},
        {0x8F, 0x8F, "\xC2\x8F"},
        {0x90, 0x90, "\xC2\x90"},
        {0x9D, 0x9D, "\xC2\x9D"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(AnsiZeichenZuUnicode(f.ansi), f.unicode) << int(f.ansi);
        EXPECT_EQ(AnsiToUtf8(std::string(1, static_cast<char>(f.ansi))), f.utf8) << int(f.ansi);
        EXPECT_EQ(Utf8ToAnsi(f.utf8), std::string(1, static_cast<char>(f.ansi))) << int(f.ansi);
    }
    EXPECT_EQ(AnsiToUtf8("12\xB0"
                         "30'"),
              "12\xC2\xB0"
              "30'");
}

TEST(Ansi, UnmappableAndMalformedBecomeQuestionMarks) {
    struct Fall {
        std::string utf8, ansi;
    };
    const Fall faelle[] = {
        {"\xCE\xA9", "?"},                 // Greek Omega: no code
        {"\xF0\x9F\x97\xBA map", "? map"}, // a four-byte character
        {"\xC2\x80", "?"},                 // U+0080 is not the euro's byte
        {"a\x80"
         "b",
         "a?b"},         // a lone continuation byte
        {"a\xC3", "a?"}, // cut off at the end
        {"\xE2\x82"
         "x",
         "??x"},                      // cut off before an ASCII byte
        {"\xC0\xAF", "??"},           // overlong '/'
        {"\xC0\x80", "??"},           // overlong NUL
        {"\xE0\x80\xB0", "???"},      // overlong '0'
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // beyond Unicode
        {"\xFF\xFE", "??"},           // never valid
        {"Stra\xC3\x9F"
         "e",
         "Stra\xDF"
         "e"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Utf8ToAnsi(f.utf8), f.ansi) << f.utf8;
}

// Only a text whose every character has a Windows-1252 code comes back whole; a question mark of its
// own is one of them.
TEST(Ansi, TextsThatComeBackWhole) {
    EXPECT_TRUE(AnsiDarstellbar("/home/J\xC3\xBCrgen/Stra\xC3\x9F"
                                "e?.txt"));
    EXPECT_TRUE(AnsiDarstellbar("\xE2\x82\xAC 5"));                  // the euro sign
    EXPECT_FALSE(AnsiDarstellbar("/home/\xD0\x94\xD0\xBE\xD0\xBA")); // Cyrillic
    EXPECT_FALSE(AnsiDarstellbar("a\x80"
                                 "b")); // malformed UTF-8
}

} // namespace
