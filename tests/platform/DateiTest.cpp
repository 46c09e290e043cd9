#include "platform/Datei.h"

#include "TestHilfen.h"

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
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

    // The name as the program builds it is shown as this system has it.
    const std::string fehlt = t.Pfad() + "\\gibts\\nicht.bin";
    try {
        TDateiStrom g(fehlt, TDateiStrom::fmOpenRead);
        FAIL() << "a missing file must fail";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.DateiName(), t.Pfad() + "/gibts/nicht.bin");
        EXPECT_EQ(std::string(e.what()),
                  std::string(std::strerror(ENOENT)) + ": " + t.Pfad() + "/gibts/nicht.bin");
        EXPECT_EQ(e.FehlerCode(), ENOENT);
    }
    t.Schreiben("Data/Topo/TopoAr.bin", "ab");
    try {
        TDateiStrom g(t.Pfad() + "\\DATA\\topo\\TopoAr.bin", TDateiStrom::fmOpenRead);
        g.ReadBuffer(puffer, 4);
        FAIL() << "a short read must fail";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.DateiName(), t.Pfad() + "/Data/Topo/TopoAr.bin");
    }
    EXPECT_THROW(TDateiStrom(t.Pfad(), TDateiStrom::fmOpenRead), EInOutError); // a folder
    EXPECT_THROW(DateiLesen(fehlt), EInOutError);
}

TEST(Datei, OnlyRegularFilesAreOpenedForReading) {
    TTempOrdner t;
    const std::string fifo = t.Fifo("Data/Math/WK.dat");
    fs::create_directories(t.Unter("Ordner.dat"));
    fs::create_symlink("/dev/zero", t.Unter("Null.dat"));
    const std::string echt = t.Schreiben("echt.bin", "abc");
    fs::create_symlink(echt, t.Unter("Verweis.dat"));
    struct Fall {
        std::string pfad, text;
    } faelle[] = {
        {t.Pfad() + "\\Data\\Math\\WK.dat", "Keine reguläre Datei: " + fifo},
        {t.Unter("Null.dat"), "Keine reguläre Datei: " + t.Unter("Null.dat")},
        {"/dev/null", "Keine reguläre Datei: /dev/null"},
        {t.Unter("Ordner.dat"), std::string(std::strerror(EISDIR)) + ": " + t.Unter("Ordner.dat")},
    };
    for (const Fall& f : faelle) {
        EXPECT_TRUE(PfadVorhanden(f.pfad)) << f.pfad;
        EXPECT_FALSE(FileExists(f.pfad)) << f.pfad;
        for (auto lesen : {std::function<void()>([&] { TDateiStrom d(f.pfad, TDateiStrom::fmOpenRead); }),
                           std::function<void()>([&] { DateiLesen(f.pfad); }), std::function<void()>([&] {
                               DateienNurLesen(true);
                               try {
                                   TDateiStrom d(f.pfad, TDateiStrom::fmOpenReadWrite);
                               } catch (...) {
                                   DateienNurLesen(false);
                                   throw;
                               }
                               DateienNurLesen(false);
                           })}) {
            bool gewartet = false;
            const std::exception_ptr fehler = OhneWarten(fifo, lesen, gewartet);
            EXPECT_FALSE(gewartet) << f.pfad << " was waited for";
            try {
                if (fehler) std::rethrow_exception(fehler);
                ADD_FAILURE() << f.pfad << " was opened for reading";
            } catch (const EInOutError& e) {
                EXPECT_EQ(std::string(e.what()), f.text);
            }
        }
    }
    EXPECT_FALSE(PfadVorhanden(t.Unter("fehlt.dat")));
    // A link to a regular file is that file.
    EXPECT_EQ(DateiLesen(t.Unter("Verweis.dat")), (std::vector<uint8_t>{'a', 'b', 'c'}));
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
    {
        TDateigrenze grenze(1000);
        EXPECT_THROW(DateiSchreibenSicher(ziel, neu.data(), neu.size()), EInOutError);
    }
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

TEST(Datei, AFailedWriteNamesTheTargetNotItsTemporary) {
    TTempOrdner t;
    const std::string ziel = t.Unter("M.BMP");
    const std::string gross(5000, 'x');
    try {
        TDateigrenze grenze(1000);
        DateiSchreibenSicher(ziel, gross.data(), gross.size());
        ADD_FAILURE() << "written beyond the limit";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.DateiName(), ziel);
        EXPECT_EQ(std::string(e.what()).find(".tmp"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Eintraege(t.Pfad()).empty());
}

// A picture and its settings file replace the old pair together or not at all.
TEST(Datei, ASetOfFilesReplacesItsTargetsTogetherOrNotAtAll) {
    TTempOrdner t;
    auto satz = [&](const std::string& bildInhalt, const std::string& zweiter) {
        TSicheresSchreiben bild(t.Unter("K.PNG"));
        TSicheresSchreiben settings(t.Unter(zweiter));
        bild.Schreiben(bildInhalt.data(), bildInhalt.size());
        settings.Schreiben("neu", 3);
        TSicheresSchreiben::Commit({&bild, &settings});
    };
    const auto inhalt = [](const std::string& pfad) {
        const std::vector<uint8_t> b = LeseAlles(pfad);
        return std::string(b.begin(), b.end());
    };
    // Both in place.
    t.Schreiben("K.PNG", "altes Bild");
    t.Schreiben("K.OBL", "alt");
    satz("neues Bild", "K.OBL");
    EXPECT_EQ(inhalt(t.Unter("K.PNG")), "neues Bild");
    EXPECT_EQ(inhalt(t.Unter("K.OBL")), "neu");
    EXPECT_EQ(Eintraege(t.Pfad()), (std::vector<std::string>{"K.OBL", "K.PNG"}));

    // The second cannot replace its target (a folder stands there): the first keeps its old file,
    // and a first target that did not exist before does not exist after.
    fs::create_directories(t.Unter("K.ORD/drin"));
    try {
        satz("drittes Bild", "K.ORD");
        ADD_FAILURE() << "replaced a folder";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.DateiName(), t.Unter("K.ORD"));
    }
    EXPECT_EQ(inhalt(t.Unter("K.PNG")), "neues Bild");
    EXPECT_EQ(Eintraege(t.Pfad()), (std::vector<std::string>{"K.OBL", "K.ORD", "K.PNG"}));
    fs::remove(t.Unter("K.PNG"));
    EXPECT_THROW(satz("viertes Bild", "K.ORD"), EInOutError);
    EXPECT_EQ(Eintraege(t.Pfad()), (std::vector<std::string>{"K.OBL", "K.ORD"}));
}

// A write cut short by a signal: SIGKILL leaves its temporary, which the next write into that folder
// removes (its process no longer runs); SIGTERM, where the program asked for it, removes it at once.
// The test runs itself as the second process that is cut short.
TEST(Datei, AWriteCutShortByASignalLeavesNoTemporaryBehind) {
    if (const char* ordner = std::getenv("ORBI_SCHREIB_PROZESS")) {
        if (std::getenv("ORBI_SCHREIB_SIGNAL")) TempDateienBeiSignalEntfernen();
        TSicheresSchreiben s(std::string(ordner) + "/K.PNG");
        TDateiStrom f(s.TempPfad(), TDateiStrom::fmCreate);
        f.WriteBuffer(std::string(1000, 'x').data(), 1000);
        std::printf("writing\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return;
    }
    for (int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal);
        TTempOrdner t;
        QProcess p;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert("ORBI_SCHREIB_PROZESS", QString::fromStdString(t.Pfad()));
        if (signal == SIGTERM) umgebung.insert("ORBI_SCHREIB_SIGNAL", "1");
        p.setProcessEnvironment(umgebung);
        p.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Datei.AWriteCutShortByASignalLeavesNoTemporaryBehind"});
        std::string ausgabe;
        while (ausgabe.find("writing") == std::string::npos && p.waitForReadyRead(30000))
            ausgabe += p.readAll().toStdString();
        ASSERT_NE(ausgabe.find("writing"), std::string::npos) << ausgabe;
        const std::vector<std::string> waehrend = Eintraege(t.Pfad());
        ASSERT_EQ(waehrend.size(), 1u);
        EXPECT_EQ(waehrend[0].rfind("K.PNG.orbi" + std::to_string(p.processId()) + "-", 0), 0u)
            << waehrend[0];
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        if (signal == SIGTERM) {
            EXPECT_TRUE(Eintraege(t.Pfad()).empty());
            continue;
        }
        EXPECT_EQ(Eintraege(t.Pfad()), waehrend);
        // The next write removes it, and leaves what is not a left-over of an ended process: a
        // temporary of a running one (process 1), and names that only look alike.
        const std::vector<std::string> bleiben = {"K.PNG.orbi1-7.tmp", "K.PNG.orbix-1.tmp",
                                                  "K.PNG.tmp437124"};
        for (const std::string& n : bleiben)
            t.Schreiben(n, "x");
        DateiSchreibenSicher(t.Unter("L.OBL"), "neu", 3);
        std::vector<std::string> erwartet = bleiben;
        erwartet.push_back("L.OBL");
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(Eintraege(t.Pfad()), erwartet);
    }
}

// A process ended while a set of files was committed, between moving a target's old file aside (where
// the file system has no hard links) and putting the new one in its place: the next write into the
// folder brings the old file back, and removes one whose target has been replaced.
TEST(Datei, AnOldFileKeptAsideComesBackWhereItsTargetIsMissing) {
    TTempOrdner t;
    const std::string ende = "999999999"; // no process has that number
    t.Schreiben("K.OBL.orbialt" + ende + "-1.tmp", "altes K");
    t.Schreiben("L.OBL.orbialt" + ende + "-2.tmp", "altes L");
    t.Schreiben("L.OBL", "neues L");
    t.Schreiben("K.PNG.orbi" + ende + "-3.tmp", "halbes neues K");
    DateiSchreibenSicher(t.Unter("M.OBL"), "M", 1);
    EXPECT_EQ(Eintraege(t.Pfad()), (std::vector<std::string>{"K.OBL", "L.OBL", "M.OBL"}));
    const std::vector<uint8_t> k = LeseAlles(t.Unter("K.OBL")), l = LeseAlles(t.Unter("L.OBL"));
    EXPECT_EQ(std::string(k.begin(), k.end()), "altes K");
    EXPECT_EQ(std::string(l.begin(), l.end()), "neues L");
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
