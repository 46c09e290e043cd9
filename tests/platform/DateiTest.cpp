#include "platform/Datei.h"

#include "TestHilfen.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Eintraege(const std::string& ordner) {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner))
        namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

TEST(Datei, ProgramPathsFindFilesWhateverTheSeparatorAndLetterCase) {
    TTempOrdner t;
    std::string echt = t.Schreiben("Data/Topo/TopoArr.bin", "abc");
    const std::string programmPfad = t.Pfad() + "\\data\\TOPO\\topoarr.BIN";
    EXPECT_EQ(LinuxPfad(programmPfad), fs::path(echt));
    EXPECT_TRUE(FileExists(programmPfad));
    EXPECT_TRUE(DirectoryExists(t.Pfad() + "\\DATA\\topo\\"));
    EXPECT_FALSE(FileExists(t.Pfad() + "\\DATA\\topo"));
    EXPECT_EQ(DateiGroesse(programmPfad), 3);
    EXPECT_EQ(DateiGroesse(t.Pfad() + "\\Data\\fehlt.bin"), -1);
    std::vector<uint8_t> inhalt = DateiLesen(programmPfad);
    EXPECT_EQ(std::string(inhalt.begin(), inhalt.end()), "abc");
    // An exact name wins over one that differs in case only.
    std::string genau = t.Schreiben("Data/Topo/topoarr.bin", "x");
    EXPECT_EQ(LinuxPfad(t.Pfad() + "\\Data\\Topo\\topoarr.bin"), fs::path(genau));
}

TEST(Datei, NewFileKeepsTheNameAsGivenInsideAnExistingFolder) {
    TTempOrdner t;
    fs::create_directories(t.Unter("Maps"));
    {
        TDateiStrom f(t.Pfad() + "\\MAPS\\Neue Karte.OBL", TDateiStrom::fmCreate);
        f.WriteBuffer("12345", 5);
        EXPECT_EQ(f.Position(), 5);
        f.Close();
    }
    EXPECT_EQ(Eintraege(t.Unter("Maps")), std::vector<std::string>{"Neue Karte.OBL"});
    TDateiStrom f(t.Unter("maps/neue karte.obl"), TDateiStrom::fmOpenRead);
    EXPECT_EQ(f.Size(), 5);
}

TEST(Datei, FailuresRaiseInOutErrorWithTheFileName) {
    TTempOrdner t;
    const std::string kurz = t.Schreiben("kurz.bin", "abc");
    TDateiStrom f(kurz, TDateiStrom::fmOpenRead);
    char puffer[4];
    try {
        f.ReadBuffer(puffer, 4);
        FAIL() << "a short read must fail";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.DateiName(), kurz);
        EXPECT_NE(std::string(e.what()).find(kurz), std::string::npos);
    }
    // Read itself reports how much there was.
    f.Seek(1);
    EXPECT_EQ(f.Read(puffer, 4), 2u);

    const std::string fehlt = t.Pfad() + "\\gibts\\nicht.bin";
    try {
        TDateiStrom g(fehlt, TDateiStrom::fmOpenRead);
        FAIL() << "a missing file must fail";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.DateiName(), fehlt);
        EXPECT_EQ(e.FehlerCode(), ENOENT);
    }
    EXPECT_THROW(TDateiStrom(t.Pfad(), TDateiStrom::fmOpenRead), EInOutError); // a folder
    EXPECT_THROW(DateiLesen(fehlt), EInOutError);
}

TEST(Datei, ReadOnlySwitchOpensReadWriteForReading) {
    TTempOrdner t;
    const std::string pfad = t.Schreiben("daten.bin", "abc");
    DateienNurLesen(true);
    {
        TDateiStrom f(pfad, TDateiStrom::fmOpenReadWrite);
        EXPECT_THROW(f.WriteBuffer("x", 1), EInOutError);
    }
    DateienNurLesen(false);
    TDateiStrom f(pfad, TDateiStrom::fmOpenReadWrite);
    f.WriteBuffer("x", 1);
    f.Close();
    EXPECT_EQ(LeseAlles(pfad), (std::vector<uint8_t>{'x', 'b', 'c'}));
}

TEST(Datei, SafeWriteReplacesWholeOrLeavesTheOldFile) {
    TTempOrdner t;
    const std::string ziel = t.Schreiben("Karte.OBL", "alt");
    const std::string neu(5000, 'n');
    DateiSchreibenSicher(ziel, neu.data(), neu.size());
    EXPECT_EQ(LeseAlles(ziel).size(), 5000u);
    EXPECT_EQ(Eintraege(t.Pfad()), std::vector<std::string>{"Karte.OBL"});

    // A write that fails half-way (the file size limit stops it, for root as well).
    t.Schreiben("Karte.OBL", "alt");
    struct rlimit vorher;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &vorher), 0);
    auto signalVorher = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit grenze = vorher;
    grenze.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grenze), 0);
    EXPECT_THROW(DateiSchreibenSicher(ziel, neu.data(), neu.size()), EInOutError);
    setrlimit(RLIMIT_FSIZE, &vorher);
    std::signal(SIGXFSZ, signalVorher);
    EXPECT_EQ(LeseAlles(ziel), (std::vector<uint8_t>{'a', 'l', 't'}));
    EXPECT_EQ(Eintraege(t.Pfad()), std::vector<std::string>{"Karte.OBL"});

    // A rename that fails: the target is a folder.
    fs::create_directories(t.Unter("Ordner/drin"));
    EXPECT_THROW(DateiSchreibenSicher(t.Unter("Ordner"), neu.data(), neu.size()), EInOutError);
    EXPECT_EQ(Eintraege(t.Pfad()), (std::vector<std::string>{"Karte.OBL", "Ordner"}));

    // A folder without write permission (root may write anywhere, so only for other users).
    if (geteuid() != 0) {
        fs::create_directories(t.Unter("gesperrt"));
        const std::string gesperrt = t.Schreiben("gesperrt/a.ini", "alt");
        fs::permissions(t.Unter("gesperrt"), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(DateiSchreibenSicher(gesperrt, neu.data(), neu.size()), EInOutError);
        fs::permissions(t.Unter("gesperrt"), fs::perms::owner_all);
        EXPECT_EQ(LeseAlles(gesperrt), (std::vector<uint8_t>{'a', 'l', 't'}));
        EXPECT_EQ(Eintraege(t.Unter("gesperrt")), std::vector<std::string>{"a.ini"});
    }

    // Without Commit the temporary goes again.
    {
        TSicheresSchreiben s(ziel);
        TDateiStrom f(s.TempPfad(), TDateiStrom::fmCreate);
        f.WriteBuffer("neu", 3);
    }
    EXPECT_EQ(Eintraege(t.Pfad()), (std::vector<std::string>{"Karte.OBL", "Ordner"}));
    EXPECT_EQ(LeseAlles(ziel), (std::vector<uint8_t>{'a', 'l', 't'}));
}

TEST(Datei, PathPieces) {
    struct Fall {
        const char* pfad;
        const char* ordner;
        const char* name;
        const char* endung;
        const char* mitObl;
    };
    const Fall faelle[] = {
        {"C:\\Maps\\Map1.bmp", "C:\\Maps\\", "Map1.bmp", ".bmp", "C:\\Maps\\Map1.OBL"},
        {"/home/u/Karten/Welt.tif", "/home/u/Karten/", "Welt.tif", ".tif", "/home/u/Karten/Welt.OBL"},
        {"Data\\v1.2\\Liste", "Data\\v1.2\\", "Liste", "", "Data\\v1.2\\Liste.OBL"}, // dot in a folder
        {"archiv.tar.gz", "", "archiv.tar.gz", ".gz", "archiv.tar.OBL"},
        {"Maps/", "Maps/", "", "", "Maps/.OBL"},
        {"", "", "", "", ".OBL"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(ExtractFilePath(f.pfad), f.ordner) << f.pfad;
        EXPECT_EQ(ExtractFileName(f.pfad), f.name) << f.pfad;
        EXPECT_EQ(ExtractFileExt(f.pfad), f.endung) << f.pfad;
        EXPECT_EQ(ChangeFileExt(f.pfad, ".OBL"), f.mitObl) << f.pfad;
    }
    EXPECT_EQ(ChangeFileExt("Map1.bmp", ""), "Map1");
    EXPECT_EQ(IncludeTrailingPathDelimiter("Data"), "Data/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("Data\\"), "Data\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("Data\\//"), "Data");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_TRUE(SameText("Orbilith.INI", "orbilith.ini"));
    EXPECT_FALSE(SameText("Orbilith.INI", "orbilith.in"));
    EXPECT_FALSE(SameText("\xC4", "\xE4")); // only ASCII letters fold
    EXPECT_EQ(UpperCase("abc\xE4z"), "ABC\xE4Z");
    EXPECT_EQ(LowerCase("ABC\xC4Z"), "abc\xC4z");
}

} // namespace
