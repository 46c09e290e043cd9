#include "platform/LhaSchreiben.h"
#include "LhaTestDaten.h"
#include "platform/Fehler.h"
#include "platform/Lha.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace lhatest;

namespace {

// The Kraft sum of code lengths in units of 2^-16: exactly 65536 for a complete prefix code.
uint64_t Kraft(const std::vector<uint8_t>& laengen) {
    uint64_t s = 0;
    for (uint8_t l : laengen)
        if (l) s += uint64_t(1) << (16 - l);
    return s;
}

} // namespace

TEST(Lh5CodeLaengen, GivesCompleteCodesOfAtMostSixteenBits) {
    std::vector<uint32_t> fibonacci(30);
    fibonacci[0] = fibonacci[1] = 1;
    for (std::size_t i = 2; i < fibonacci.size(); ++i)
        fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2]; // an unlimited tree would be 29 deep
    std::vector<uint32_t> gleich(510, 3);
    std::vector<uint32_t> zwei(19, 0);
    zwei[4] = 1000;
    zwei[17] = 1;
    std::vector<uint32_t> luecken(14, 0);
    luecken[0] = 5;
    luecken[6] = 5;
    luecken[13] = 90;
    for (const auto& h : {fibonacci, gleich, zwei, luecken}) {
        std::vector<uint8_t> l(h.size());
        Lh5CodeLaengen(h.data(), static_cast<int>(h.size()), l.data());
        EXPECT_EQ(Kraft(l), 65536u);
        for (std::size_t i = 0; i < h.size(); ++i) {
            EXPECT_LE(l[i], Lh5MaxCodeLaenge);
            EXPECT_EQ(l[i] == 0, h[i] == 0) << i;
        }
    }
    // rarer symbols never get shorter codes
    std::vector<uint8_t> l(fibonacci.size());
    Lh5CodeLaengen(fibonacci.data(), static_cast<int>(fibonacci.size()), l.data());
    for (std::size_t i = 1; i < l.size(); ++i)
        EXPECT_GE(l[i - 1], l[i]);
    std::vector<uint32_t> einer(5, 0);
    einer[3] = 9;
    std::vector<uint8_t> le(5);
    Lh5CodeLaengen(einer.data(), 5, le.data());
    EXPECT_EQ(le, (std::vector<uint8_t>{0, 0, 0, 1, 0}));
}

TEST(Lh5Packen, CopiesReachBackTheWholeWindow) {
    // A random block repeated at a distance of exactly 8192 bytes packs to a little over one block;
    // at 8193 bytes it lies beyond the window and costs as much again.
    const std::vector<uint8_t> r = Zufall(8192, 11);
    std::vector<uint8_t> innen = r;
    Anhaengen(innen, r);
    std::vector<uint8_t> aussen = Zufall(8193, 12);
    Anhaengen(aussen, std::vector<uint8_t>(aussen.begin(), aussen.begin() + 8192));
    std::vector<uint8_t> pInnen = Lh5Packen(innen.data(), innen.size());
    std::vector<uint8_t> pAussen = Lh5Packen(aussen.data(), aussen.size());
    EXPECT_LT(pInnen.size(), 8192u + 600u);
    EXPECT_GT(pAussen.size(), 16000u);
    for (const auto* d : {&innen, &aussen}) {
        TLhaSchreibOptionen o;
        o.Verfahren = TLhaVerfahren::Lh5;
        std::vector<uint8_t> archiv = LhaArchivBauen(d->data(), d->size(), o);
        EXPECT_EQ(Auspacken(archiv, ""), *d);
    }
}

TEST(Lh5Packen, PacksTilesAndRepetitionsWell) {
    const std::vector<uint8_t> null(1200 * 600 * 6, 0); // a 30-second vegetation tile of one colour
    EXPECT_LT(Lh5Packen(null.data(), null.size()).size(), 5000u);
    std::vector<uint8_t> text;
    for (int i = 0; i < 20000; ++i)
        Anhaengen(text, "Zeile " + std::to_string(i % 97) + "\n");
    EXPECT_LT(Lh5Packen(text.data(), text.size()).size(), text.size() / 20);
    const std::vector<uint8_t> kachel = Hoehenfeld(1200, 600);
    EXPECT_LT(Lh5Packen(kachel.data(), kachel.size()).size(), kachel.size() * 7 / 10);
}

TEST(LhaArchivBauen, SameDataGiveTheSameArchive) {
    const std::vector<uint8_t> d = Hoehenfeld(300, 150);
    EXPECT_EQ(LhaArchivBauen(d.data(), d.size()), LhaArchivBauen(d.data(), d.size()));
}

TEST(LhaArchivBauen, LevelTwoHeaderSizeNeverLooksLikeTheEndMark) {
    // 26 fixed bytes + 5 for the header CRC + 3 + name: a 222-byte name gives 256, low byte 0.
    const std::vector<uint8_t> d = Zufall(100, 3);
    for (std::size_t laenge : {221u, 222u, 223u, 478u}) {
        TLhaSchreibOptionen o;
        o.Name = std::string(laenge, 'n');
        std::vector<uint8_t> archiv = LhaArchivBauen(d.data(), d.size(), o);
        EXPECT_NE(archiv[0], 0) << laenge;
        EXPECT_EQ(Auspacken(archiv, o.Name), d) << laenge;
    }
}

TEST(LhaArchivBauen, RefusesWhatTheHeaderCannotHold) {
    const std::vector<uint8_t> d(10, 1);
    TLhaSchreibOptionen o;
    o.KopfStufe = 0;
    o.Name = std::string(233, 'a');
    EXPECT_EQ(Auspacken(LhaArchivBauen(d.data(), d.size(), o), o.Name), d);
    o.Name += 'a';
    EXPECT_THROW(LhaArchivBauen(d.data(), d.size(), o), Exception);
    for (int stufe : {1, 3, -1}) {
        TLhaSchreibOptionen s;
        s.KopfStufe = stufe;
        EXPECT_THROW(LhaArchivBauen(d.data(), d.size(), s), Exception) << stufe;
    }
}

TEST(LhaArchivBauen, StoresTheMembersTime) {
    const std::vector<uint8_t> d(10, 1);
    auto le32 = [](const std::vector<uint8_t>& b, std::size_t i) {
        return uint32_t(b[i]) | (uint32_t(b[i + 1]) << 8) | (uint32_t(b[i + 2]) << 16) |
               (uint32_t(b[i + 3]) << 24);
    };
    TLhaSchreibOptionen o;
    o.Zeit = 981173107; // 3 February 2001, 04:05:07 UTC
    o.KopfStufe = 2;
    EXPECT_EQ(le32(LhaArchivBauen(d.data(), d.size(), o), 15), 981173107u);
    o.KopfStufe = 0; // MS-DOS time, in steps of two seconds
    EXPECT_EQ(le32(LhaArchivBauen(d.data(), d.size(), o), 15),
              (21u << 25) | (2u << 21) | (3u << 16) | (4u << 11) | (5u << 5) | 3u);
    o.Zeit = 0;
    EXPECT_EQ(le32(LhaArchivBauen(d.data(), d.size(), o), 15), (1u << 21) | (1u << 16)); // 1 January 1980
}
