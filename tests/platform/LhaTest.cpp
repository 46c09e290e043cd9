#include "platform/Lha.h"
#include "LhaTestDaten.h"
#include "TestHilfen.h"
#include "platform/Datei.h"
#include "platform/LhaSchreiben.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace lhatest;
namespace fs = std::filesystem;

namespace {

std::string Verfahren(const std::vector<uint8_t>& archiv) {
    return std::string(archiv.begin() + 2, archiv.begin() + 7);
}

// The failure's message, or "" when the call succeeded.
template <typename F>
std::string Fehlertext(F f) {
    try {
        f();
    } catch (const ELhaFehler& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(LhaCrc16, IsTheCrcOfLhaArchives) {
    const std::string pruef = "123456789"; // the check value of this CRC (CRC-16/ARC) is 0xBB3D
    EXPECT_EQ(LhaCrc16(reinterpret_cast<const uint8_t*>(pruef.data()), pruef.size()), 0xBB3D);
    // continued over two pieces it is the same
    uint16_t teil = LhaCrc16(reinterpret_cast<const uint8_t*>(pruef.data()), 4);
    EXPECT_EQ(LhaCrc16(reinterpret_cast<const uint8_t*>(pruef.data()) + 4, 5, teil), 0xBB3D);
}

TEST(LhaArchiv, RoundTripsEveryShapeThroughBothMethodsAndHeaderLevels) {
    struct Fall {
        const char* Name;
        std::vector<uint8_t> Daten;
        const char* AutomatischesVerfahren;
    };
    const Fall faelle[] = {
        {"empty", {}, "-lh0-"},
        {"one byte", {0x42}, "-lh0-"},
        {"two different bytes", {0x00, 0x01}, "-lh0-"},
        {"three equal bytes", {5, 5, 5}, "-lh0-"},
        {"all zero", std::vector<uint8_t>(300000, 0), "-lh5-"},
        {"random", Zufall(300000, 7), "-lh0-"},
        {"2-minute tile", Hoehenfeld(300, 150), "-lh5-"},
        {"30-second tile", Hoehenfeld(1200, 600), "-lh5-"},
    };
    for (const Fall& f : faelle) {
        for (int stufe : {0, 2}) {
            for (TLhaVerfahren v : {TLhaVerfahren::Lh0, TLhaVerfahren::Lh5, TLhaVerfahren::Automatisch}) {
                SCOPED_TRACE(std::string(f.Name) + ", level " + std::to_string(stufe) + ", method " +
                             std::to_string(static_cast<int>(v)));
                TLhaSchreibOptionen o;
                o.KopfStufe = stufe;
                o.Verfahren = v;
                std::vector<uint8_t> archiv = LhaArchivBauen(f.Daten.data(), f.Daten.size(), o);
                std::string erwartet = v == TLhaVerfahren::Lh0   ? "-lh0-"
                                       : v == TLhaVerfahren::Lh5 ? "-lh5-"
                                                                 : f.AutomatischesVerfahren;
                EXPECT_EQ(Verfahren(archiv), erwartet);
                EXPECT_EQ(archiv[20], stufe);
                EXPECT_EQ(Auspacken(archiv, ""), f.Daten);
            }
        }
    }
}

TEST(LhaArchiv, EmptyNameIsAMemberNameOfItsOwn) {
    const std::vector<uint8_t> d = Zufall(100, 1);
    std::vector<uint8_t> leer = LhaArchivBauen(d.data(), d.size());
    EXPECT_EQ(Auspacken(leer, ""), d);
    EXPECT_NE(Fehlertext([&] { Auspacken(leer, "x"); }).find("nicht gefunden"), std::string::npos);

    TLhaSchreibOptionen o;
    o.Name = "Kachel.bin";
    std::vector<uint8_t> benannt = LhaArchivBauen(d.data(), d.size(), o);
    EXPECT_EQ(Auspacken(benannt, "KACHEL.BIN"), d);
    EXPECT_NE(Fehlertext([&] { Auspacken(benannt, ""); }).find("Mitglied \"\" nicht gefunden"),
              std::string::npos);
}

TEST(LhaArchiv, MemberWithADirectoryMatchesOnlyItsFullPath) {
    const std::vector<uint8_t> d = Zufall(50, 2);
    std::vector<std::vector<uint8_t>> archive;
    for (int stufe : {0, 2}) {
        TLhaSchreibOptionen o;
        o.Name = "Topo\\TopoKl1.bin";
        o.KopfStufe = stufe;
        archive.push_back(LhaArchivBauen(d.data(), d.size(), o));
    }
    archive.push_back(MitEnde(Stufe1("-lh0-", "TopoKl1.bin", d, 50, Crc(d), {{0x02, Bytes("Topo\xFF")}})));
    archive.push_back(
        MitEnde(Stufe2("-lh0-", d, 50, Crc(d), {{0x01, Bytes("TopoKl1.bin")}, {0x02, Bytes("Topo")}})));
    for (std::size_t i = 0; i < archive.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Auspacken(archive[i], "topo/topokl1.BIN"), d);
        EXPECT_EQ(Auspacken(archive[i], "TOPO\\TOPOKL1.BIN"), d);
        EXPECT_THROW(Auspacken(archive[i], "TopoKl1.bin"), ELhaFehler);
        EXPECT_THROW(Auspacken(archive[i], ""), ELhaFehler);
        EXPECT_THROW(Auspacken(archive[i], "Topo\\"), ELhaFehler);
    }
}

TEST(LhaArchiv, ReadsHandMadeHeadersOfEveryLevel) {
    const std::vector<uint8_t> d = Hoehenfeld(40, 30);
    const std::vector<uint8_t> lh5 = Lh5Packen(d.data(), d.size());
    const uint32_t n = static_cast<uint32_t>(d.size());
    const uint16_t crc = Crc(d);
    std::vector<uint8_t> gross64;
    Le32(gross64, static_cast<uint32_t>(lh5.size()));
    Le32(gross64, 0);
    Le32(gross64, n);
    Le32(gross64, 0);
    struct Fall {
        const char* Name;
        std::vector<uint8_t> Archiv;
        const char* Mitglied;
    };
    const Fall faelle[] = {
        {"level 0, stored", Stufe0("-lh0-", "", d, n, crc), ""},
        {"level 0, Unix extension after the CRC",
         Stufe0("-lh5-", "A.B", lh5, n, crc, {'U', 1, 2, 3, 4, 0xE8, 3}), "a.b"},
        {"level 1 with header CRC and unknown extensions",
         Stufe1("-lh5-", "", lh5, n, crc, {{0x50, {0xA4, 0x81}}, {0x54, Bytes("user")}, {0x7E, {}}}), ""},
        {"level 1 without header CRC", Stufe1("-lh5-", "K.DAT", lh5, n, crc, {{0x40, {0x20, 0}}}, false),
         "k.dat"},
        {"level 1, name extension replaces the base name",
         Stufe1("-lh0-", "OLD", d, n, crc, {{0x01, Bytes("New.bin")}}), "NEW.BIN"},
        {"level 1 without any extension", Stufe1("-lh0-", "", d, n, crc, {}, false), ""},
        {"level 2, padding after the extensions",
         Stufe2("-lh5-", lh5, n, crc, {{0x01, {}}, {0x41, std::vector<uint8_t>(24, 9)}}, true, 3), ""},
        {"level 2 without header CRC and name", Stufe2("-lh5-", lh5, n, crc, {{0x54, Bytes("x")}}, false),
         ""},
        {"level 2 with 64-bit sizes", Stufe2("-lh5-", lh5, 0xFFFFFFFF, crc, {{0x01, {}}, {0x42, gross64}}),
         ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Name);
        EXPECT_EQ(Auspacken(MitEnde(f.Archiv), f.Mitglied), d);
        EXPECT_EQ(Auspacken(f.Archiv, f.Mitglied), d); // the end mark may be missing
    }
}

TEST(LhaArchiv, FindsTheFirstMatchingMemberBehindOthers) {
    const std::vector<uint8_t> a = Zufall(300, 3), b = Zufall(200, 4), c = Zufall(100, 5);
    std::vector<uint8_t> archiv;
    Anhaengen(archiv, Stufe2("-lhd-", {}, 0, 0, {{0x01, {}}})); // a directory entry stored under ""
    Anhaengen(archiv, Stufe0("-lh0-", "first", a, 300, Crc(a)));
    Anhaengen(archiv, Stufe1("-lh0-", "second", b, 200, Crc(b), {{0x50, {1, 2}}}));
    Anhaengen(archiv, Stufe2("-lh0-", c, 100, Crc(c), {{0x01, {}}}));
    Anhaengen(archiv, Stufe0("-lh0-", "", a, 300, Crc(a))); // a later member of the same name
    archiv.push_back(0);
    EXPECT_EQ(Auspacken(archiv, "FIRST"), a);
    EXPECT_EQ(Auspacken(archiv, "Second"), b);
    EXPECT_EQ(Auspacken(archiv, ""), c);
    EXPECT_THROW(Auspacken(archiv, "third"), ELhaFehler);
}

TEST(LhaArchiv, RefusesDamagedArchivesWithTheComponentsFailure) {
    const std::vector<uint8_t> d = Hoehenfeld(40, 30);
    const std::vector<uint8_t> lh5 = Lh5Packen(d.data(), d.size());
    const uint32_t n = static_cast<uint32_t>(d.size());
    const uint16_t crc = Crc(d);
    auto geaendert = [](std::vector<uint8_t> b, std::size_t stelle, uint8_t xorWert) {
        b[stelle] ^= xorWert;
        return b;
    };
    std::vector<uint8_t> stufe0 = MitEnde(Stufe0("-lh0-", "", d, n, crc));
    std::vector<uint8_t> stufe2 = MitEnde(Stufe2("-lh5-", lh5, n, crc, {{0x01, Bytes("name")}}));
    std::vector<uint8_t> stufe1 = MitEnde(Stufe1("-lh5-", "", lh5, n, crc, {{0x50, {1, 2}}}));
    std::vector<uint8_t> abgeschnitten = Stufe0("-lh0-", "", d, n, crc);
    abgeschnitten.resize(abgeschnitten.size() - 1);
    std::vector<uint8_t> kopfZuKlein = Stufe2("-lh0-", d, n, crc, {});
    kopfZuKlein[0] = 25;
    kopfZuKlein[1] = 0;
    std::vector<uint8_t> stufe1ErwZuGross = Stufe1("-lh0-", "", d, n, crc, {{0x50, {1, 2}}}, false);
    stufe1ErwZuGross[7] = 4; // skip size smaller than the extensions
    stufe1ErwZuGross[8] = stufe1ErwZuGross[9] = stufe1ErwZuGross[10] = 0;
    PruefsummeEintragen(stufe1ErwZuGross);
    // level 0 with a name longer than its header
    std::vector<uint8_t> nameZuLang = Stufe0("-lh0-", "abc", d, n, crc);
    nameZuLang[21] = 200;

    struct Fall {
        const char* Name;
        std::vector<uint8_t> Archiv;
        const char* Text;
    };
    const Fall faelle[] = {
        {"stored data changed", geaendert(stufe0, 40, 0x10), "CRC der Daten falsch"},
        {"data CRC in the header changed", Stufe0("-lh0-", "", d, n, crc ^ 1), "CRC der Daten falsch"},
        {"packed data changed", geaendert(stufe2, 60, 0x01), ""},
        {"level 0 checksum wrong", geaendert(stufe0, 1, 0x01), "Prüfsumme des Kopfes falsch"},
        {"level 1 checksum wrong", geaendert(stufe1, 1, 0x80), "Prüfsumme des Kopfes falsch"},
        {"level 1 extension changed", geaendert(stufe1, stufe1[0] + 2 + 6, 0x01), "CRC des Kopfes falsch"},
        {"level 2 name changed", geaendert(stufe2, 35, 0x20), "CRC des Kopfes falsch"},
        {"unknown method", MitEnde(Stufe0("-lh9-", "", d, n, crc)), "unbekanntes Packverfahren -lh9-"},
        {"method the decoder lacks", MitEnde(Stufe0("-lh2-", "", d, n, crc)),
         "unbekanntes Packverfahren -lh2-"},
        {"foreign method", MitEnde(Stufe0("-pm2-", "", d, n, crc)), "unbekanntes Packverfahren -pm2-"},
        {"unknown header level", geaendert(stufe2, 20, 0x01), "unbekannte Kopfstufe 3"},
        {"member beyond the file", abgeschnitten, "Daten abgeschnitten"},
        {"stored member shorter than its size",
         MitEnde(Stufe0("-lh0-", "", std::vector<uint8_t>(d.begin(), d.end() - 10), n, crc)),
         "Daten kürzer als angegeben"},
        {"packed member shorter than its size", MitEnde(Stufe0("-lh5-", "", lh5, n + 1000, crc)),
         "Daten kürzer als angegeben"},
        {"member above the size limit",
         MitEnde(Stufe0("-lh5-", "", lh5, uint32_t(LhaMaxMitgliedGroesse) + 1, crc)), "Mitglied zu groß"},
        {"level 2 header below its fixed part", kopfZuKlein, "Kopfgröße ungültig"},
        {"level 1 extensions larger than the member", stufe1ErwZuGross, "Kopfgröße ungültig"},
        {"level 0 name beyond the header", nameZuLang, "Kopfgröße ungültig"},
        {"empty file", {}, "Mitglied \"\" nicht gefunden"},
        {"only the end mark", {0}, "nicht gefunden"},
        {"a few stray bytes", {1, 2, 3, 4, 5}, "Kopf abgeschnitten"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Name);
        std::string text = Fehlertext([&] { Auspacken(f.Archiv, ""); });
        ASSERT_NE(text, "");
        EXPECT_NE(text.find(f.Text), std::string::npos) << text;
        EXPECT_NE(text.find("a.lzh"), std::string::npos) << text;
    }
}

TEST(LhaArchiv, LevelTwoExtensionOfFewerThanThreeBytesIsRefused) {
    const std::vector<uint8_t> d = Zufall(10, 6);
    std::vector<uint8_t> b = MitEnde(Stufe2("-lh0-", d, 10, Crc(d), {{0x01, {}}}, false));
    b[24] = 2; // size of the first extension
    EXPECT_NE(Fehlertext([&] { Auspacken(b, ""); }).find("Erweiterungskopf ungültig"), std::string::npos);
    b[24] = 200; // reaching beyond the header
    EXPECT_NE(Fehlertext([&] { Auspacken(b, ""); }).find("Erweiterungskopf ungültig"), std::string::npos);
}

TEST(LhaArchiv, EveryCutOfAnArchiveIsRefusedExceptTheEndMark) {
    const std::vector<uint8_t> d = Hoehenfeld(37, 23);
    for (int stufe : {0, 2}) {
        for (TLhaVerfahren v : {TLhaVerfahren::Lh0, TLhaVerfahren::Lh5}) {
            TLhaSchreibOptionen o;
            o.KopfStufe = stufe;
            o.Verfahren = v;
            o.Name = "k";
            std::vector<uint8_t> archiv = LhaArchivBauen(d.data(), d.size(), o);
            for (std::size_t schnitt = 0; schnitt + 1 < archiv.size(); ++schnitt) {
                std::vector<uint8_t> teil(archiv.begin(), archiv.begin() + schnitt);
                EXPECT_THROW(Auspacken(teil, "k"), ELhaFehler) << "level " << stufe << ", cut at " << schnitt;
            }
            std::vector<uint8_t> ohneEnde(archiv.begin(), archiv.end() - 1);
            EXPECT_EQ(Auspacken(ohneEnde, "k"), d);
        }
    }
}

TEST(LhaArchiv, ChangedArchivesFailOnlyWithTheComponentsFailure) {
    // Random damage to archives of every level: the reader must either expand a member or raise
    // its own failure, never anything else (and, in sanitizer builds, never touch memory outside).
    const std::vector<uint8_t> d = Hoehenfeld(30, 20);
    const std::vector<uint8_t> lh5 = Lh5Packen(d.data(), d.size());
    const uint32_t n = static_cast<uint32_t>(d.size());
    std::vector<uint8_t> gross64;
    Le32(gross64, n);
    Le32(gross64, 0);
    Le32(gross64, n);
    Le32(gross64, 0);
    const std::vector<std::vector<uint8_t>> vorlagen = {
        MitEnde(Stufe0("-lh5-", "", lh5, n, Crc(d))),
        MitEnde(Stufe1("-lh5-", "", lh5, n, Crc(d), {{0x50, {1, 2}}, {0x02, Bytes("a\xFF")}})),
        MitEnde(Stufe1("-lh0-", "", d, n, Crc(d), {}, false)),
        MitEnde(Stufe2("-lh5-", lh5, n, Crc(d), {{0x01, {}}}, false)),
        MitEnde(Stufe2("-lh0-", d, n, Crc(d), {{0x01, {}}, {0x42, gross64}}, false)),
    };
    std::mt19937 g(2024);
    int ausgepackt = 0;
    for (int runde = 0; runde < 4000; ++runde) {
        std::vector<uint8_t> b = vorlagen[runde % vorlagen.size()];
        const int aenderungen = 1 + static_cast<int>(g() % 4);
        for (int k = 0; k < aenderungen; ++k) {
            // most changes hit the headers, where the reader's own logic is
            std::size_t stelle = (g() % 3 != 0) ? g() % std::min<std::size_t>(b.size(), 48) : g() % b.size();
            switch (g() % 4) {
            case 0:
                b[stelle] = static_cast<uint8_t>(g());
                break;
            case 1:
                b[stelle] ^= static_cast<uint8_t>(1u << (g() % 8));
                break;
            case 2:
                b.resize(stelle);
                break;
            default:
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(stelle), static_cast<uint8_t>(g()));
                break;
            }
            if (b.empty()) break;
        }
        try {
            Auspacken(b, "", std::size_t(1) << 20);
            ++ausgepackt;
        } catch (const ELhaFehler&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "round " << runde << ": " << e.what();
        }
    }
    EXPECT_LT(ausgepackt, 4000);
}

TEST(TCompLHA, AppendsTheMemberToWhatTheStreamHolds) {
    TTempOrdner tmp;
    const std::vector<uint8_t> d = Hoehenfeld(300, 150);
    LhaArchivSchreiben(tmp.Unter("TopoKl1.cpr"), d.data(), d.size());
    TCompLHA lha;
    std::vector<uint8_t> strom{1, 2, 3};
    lha.ExpandToStream(tmp.Unter("TopoKl1.cpr"), strom, "");
    ASSERT_EQ(strom.size(), 3 + d.size());
    EXPECT_EQ(std::vector<uint8_t>(strom.begin(), strom.begin() + 3), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(std::equal(d.begin(), d.end(), strom.begin() + 3));
}

TEST(TCompLHA, FindsTheArchiveThroughAProgramPath) {
    TTempOrdner tmp;
    const std::vector<uint8_t> d = Zufall(1000, 8);
    ASSERT_TRUE(ForceDirectories(tmp.Unter("Data/Topo")));
    LhaArchivSchreiben(tmp.Unter("Data/Topo/TopoGr17.cpr"), d.data(), d.size());
    TCompLHA lha;
    std::vector<uint8_t> strom;
    lha.ExpandToStream(tmp.Pfad() + "\\DATA\\topo\\TOPOGR17.CPR", strom, "");
    EXPECT_EQ(strom, d);
}

TEST(TCompLHA, ArchiveThatCannotBeOpenedRaisesTheComponentsFailure) {
    TTempOrdner tmp;
    TCompLHA lha;
    std::vector<uint8_t> strom;
    const std::string fehlt = tmp.Unter("TopoKl5.cpr");
    try {
        lha.ExpandToStream(fehlt, strom, "");
        FAIL() << "no failure";
    } catch (const ELhaFehler& e) {
        EXPECT_EQ(e.FehlerCode(), ENOENT);
        EXPECT_EQ(e.DateiName(), fehlt);
        EXPECT_NE(std::string(e.what()).find(fehlt), std::string::npos);
    }
    EXPECT_THROW(lha.ExpandToStream(tmp.Pfad(), strom, ""), ELhaFehler); // a folder
    EXPECT_THROW(lha.ExpandToStream(tmp.Schreiben("leer.cpr", std::string()), strom, ""), EInOutError);
    EXPECT_TRUE(strom.empty());
    // Failures name the archive as this system has it, not as the program builds its path.
    tmp.Schreiben("Data/Topo/TopoKl6.cpr", std::string("kein Archiv"));
    for (const char* name : {"\\Data\\Topo\\TopoKl6.cpr", "\\Data\\Topo\\TopoKl7.cpr"}) {
        try {
            lha.ExpandToStream(tmp.Pfad() + name, strom, "");
            ADD_FAILURE() << name;
        } catch (const ELhaFehler& e) {
            EXPECT_EQ(std::string(e.what()).find('\\'), std::string::npos) << e.what();
            EXPECT_EQ(e.DateiName().rfind(tmp.Pfad() + "/Data/Topo/TopoKl", 0), 0u) << e.DateiName();
        }
    }
}

TEST(TCompLHA, RefusesMembersAboveItsLimit) {
    TTempOrdner tmp;
    const std::vector<uint8_t> klein(1000, 7), gross(1001, 7);
    LhaArchivSchreiben(tmp.Unter("k.cpr"), klein.data(), klein.size());
    LhaArchivSchreiben(tmp.Unter("g.cpr"), gross.data(), gross.size());
    TCompLHA lha(4, 1 << 20, 1000);
    std::vector<uint8_t> strom;
    lha.ExpandToStream(tmp.Unter("k.cpr"), strom, "");
    EXPECT_EQ(strom, klein);
    EXPECT_THROW(lha.ExpandToStream(tmp.Unter("g.cpr"), strom, ""), ELhaFehler);
    EXPECT_EQ(strom, klein);
}

TEST(TCompLHACache, SameArchiveTwiceIsDecodedOnce) {
    TTempOrdner tmp;
    const std::vector<uint8_t> d = Hoehenfeld(300, 150);
    LhaArchivSchreiben(tmp.Unter("a.cpr"), d.data(), d.size());
    TCompLHA lha;
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> strom;
        lha.ExpandToStream(tmp.Unter("a.cpr"), strom, "");
        EXPECT_EQ(strom, d);
    }
    EXPECT_EQ(lha.Dekodierungen(), 1u);
    // another member name of the same archive is a question of its own
    std::vector<uint8_t> strom;
    EXPECT_THROW(lha.ExpandToStream(tmp.Unter("a.cpr"), strom, "andere"), ELhaFehler);
    lha.CacheLeeren();
    lha.ExpandToStream(tmp.Unter("a.cpr"), strom, "");
    EXPECT_EQ(lha.Dekodierungen(), 2u);
}

TEST(TCompLHACache, RewrittenArchiveIsReadAgain) {
    TTempOrdner tmp;
    const std::string pfad = tmp.Unter("a.cpr");
    const std::vector<uint8_t> eins = Zufall(5000, 1), zwei = Zufall(5000, 2), drei = Zufall(5000, 3);
    TCompLHA lha;
    std::vector<uint8_t> strom;
    LhaArchivSchreiben(pfad, eins.data(), eins.size());
    lha.ExpandToStream(pfad, strom, "");
    EXPECT_EQ(strom, eins);

    // replaced through a rename (a new file of the same size)
    LhaArchivSchreiben(pfad, zwei.data(), zwei.size());
    strom.clear();
    lha.ExpandToStream(pfad, strom, "");
    EXPECT_EQ(strom, zwei);

    // overwritten in place with the same size; its time moves on
    const auto zeit = fs::last_write_time(pfad);
    {
        std::vector<uint8_t> archiv = LhaArchivBauen(drei.data(), drei.size());
        std::fstream f(pfad, std::ios::in | std::ios::out | std::ios::binary);
        f.write(reinterpret_cast<const char*>(archiv.data()), static_cast<std::streamsize>(archiv.size()));
    }
    fs::last_write_time(pfad, zeit + std::chrono::seconds(2));
    strom.clear();
    lha.ExpandToStream(pfad, strom, "");
    EXPECT_EQ(strom, drei);
    EXPECT_EQ(lha.Dekodierungen(), 3u);
}

TEST(TCompLHACache, GivesUpTheLeastRecentlyUsedMember) {
    TTempOrdner tmp;
    std::vector<std::string> pfade;
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> d = Zufall(1000, static_cast<uint32_t>(i));
        pfade.push_back(tmp.Unter("k" + std::to_string(i) + ".cpr"));
        LhaArchivSchreiben(pfade.back(), d.data(), d.size());
    }
    TCompLHA lha(2);
    // each step: archive fetched, decodes counted so far
    const std::pair<int, uint64_t> schritte[] = {
        {0, 1}, {1, 2}, {0, 2}, // 0 is now the most recent
        {2, 3},                 // gives up 1
        {0, 3}, {1, 4},         // 1 was given up; it now gives up 2
        {0, 4}, {2, 5},
    };
    for (const auto& [archiv, dekodiert] : schritte) {
        std::vector<uint8_t> strom;
        lha.ExpandToStream(pfade[archiv], strom, "");
        EXPECT_EQ(lha.Dekodierungen(), dekodiert) << "archive " << archiv;
    }

    // the byte limit also gives members up, and a member above it is never kept
    TCompLHA knapp(8, 1500);
    std::vector<uint8_t> strom;
    knapp.ExpandToStream(pfade[0], strom, "");
    knapp.ExpandToStream(pfade[1], strom, ""); // 2000 bytes: gives up 0
    knapp.ExpandToStream(pfade[1], strom, "");
    EXPECT_EQ(knapp.Dekodierungen(), 2u);
    knapp.ExpandToStream(pfade[0], strom, "");
    EXPECT_EQ(knapp.Dekodierungen(), 3u);
    TCompLHA winzig(8, 999);
    winzig.ExpandToStream(pfade[0], strom, "");
    winzig.ExpandToStream(pfade[0], strom, "");
    EXPECT_EQ(winzig.Dekodierungen(), 2u);
    // nor is a member above the largest kept, however much room there is
    TCompLHA auswahl(8, 1 << 20, LhaMaxMitgliedGroesse, 999);
    auswahl.ExpandToStream(pfade[0], strom, "");
    auswahl.ExpandToStream(pfade[0], strom, "");
    EXPECT_EQ(auswahl.Dekodierungen(), 2u);
}

TEST(TCompLHACache, ServesSeveralThreadsAtOnce) {
    TTempOrdner tmp;
    std::vector<std::vector<uint8_t>> daten;
    std::vector<std::string> pfade;
    for (int i = 0; i < 4; ++i) {
        daten.push_back(Hoehenfeld(60 + i, 40));
        pfade.push_back(tmp.Unter("t" + std::to_string(i) + ".cpr"));
        LhaArchivSchreiben(pfade.back(), daten.back().data(), daten.back().size());
    }
    TCompLHA lha(2); // fewer places than archives: members come and go all the time
    std::atomic<int> falsch{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 60; ++k) {
                int i = (k * (t + 1)) % 4;
                std::vector<uint8_t> strom;
                lha.ExpandToStream(pfade[i], strom, "");
                if (strom != daten[i]) ++falsch;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(falsch.load(), 0);
}
