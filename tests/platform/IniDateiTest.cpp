#include "platform/IniDatei.h"

#include "TestHilfen.h"
#include "platform/Datei.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace {

std::string Text(const std::string& pfad) {
    std::vector<uint8_t> d = LeseAlles(pfad);
    return std::string(d.begin(), d.end());
}

const char* const Beispiel = "; Fensterlage\r\n"
                             "[MainWindow]\r\n"
                             "Left=20\r\n"
                             "  top  =  30 \r\n"
                             "Pfad=C:\\Orbi\\Data\\\r\n"
                             "Zitat=\"a b\"\r\n"
                             ";Width=5\r\n"
                             "kaputte Zeile\r\n"
                             "=7\r\n"
                             "Maximized=1\r\n"
                             "Breit=20px\r\n"
                             "Leer=\r\n"
                             "\r\n"
                             "[Other]\r\n"
                             "Left=1\r\n"
                             "[mainwindow]\r\n"
                             "Left=99\r\n"
                             "Height=400";

TEST(IniDatei, LooksUpWithoutRegardToCaseAndKeepsValuesRaw) {
    TTempOrdner t;
    TIniFile ini(t.Schreiben("Orbilith.INI", Beispiel));
    EXPECT_EQ(ini.ReadInteger("MAINWINDOW", "left", 0), 20); // the first of two equal sections
    EXPECT_EQ(ini.ReadInteger("mainwindow", "TOP", 0), 30);
    EXPECT_EQ(ini.ReadInteger("other", "LEFT", 0), 1);
    EXPECT_EQ(ini.ReadString("MainWindow", "Pfad", ""), "C:\\Orbi\\Data\\");
    EXPECT_EQ(ini.ReadString("MainWindow", "Zitat", ""), "\"a b\"");
    EXPECT_EQ(ini.ReadString("MainWindow", "Leer", "x"), "");
    EXPECT_TRUE(ini.ValueExists("MainWindow", "Leer"));
    EXPECT_FALSE(ini.ValueExists("MainWindow", "Width"));  // commented out
    EXPECT_FALSE(ini.ValueExists("MainWindow", "Height")); // only in the second, ignored section
    EXPECT_FALSE(ini.ValueExists("MainWindow", "kaputte Zeile"));
    EXPECT_FALSE(ini.ValueExists("MainWindow", ""));
    EXPECT_EQ(ini.ReadInteger("MainWindow", "Width", 594), 594);
    EXPECT_EQ(ini.ReadInteger("MainWindow", "Breit", 594), 594); // not an integer
    EXPECT_EQ(ini.ReadInteger("Fehlt", "Left", 20), 20);
    EXPECT_TRUE(ini.ReadBool("MainWindow", "Maximized", false));
    EXPECT_TRUE(ini.ReadBool("MainWindow", "Fehlt", true));
    EXPECT_TRUE(ini.ReadBool("MainWindow", "Left", false)); // non-zero
    EXPECT_FALSE(ini.ReadBool("MainWindow", "Breit", false));
    EXPECT_TRUE(ini.ReadBool("MainWindow", "Breit", true));
}

TEST(IniDatei, RewriteKeepsOrderAndTheLinesItDoesNotUnderstand) {
    TTempOrdner t;
    const std::string pfad = t.Schreiben("Orbilith.INI", Beispiel);
    {
        TIniFile ini(pfad);
        ini.WriteBool("MAINWINDOW", "maximized", false);
        ini.WriteInteger("MainWindow", "Width", 800);
        ini.WriteInteger("Other", "Top", -5);
        ini.WriteString("Neu", "Pfad", "D:\\Karten\\");
        ini.WriteString("Neu", "Zeilen", "a\r\n[Boese]\nb");
        ini.UpdateFile();
    }
    EXPECT_EQ(Text(pfad), "; Fensterlage\n"
                          "[MainWindow]\n"
                          "Left=20\n"
                          "top=30\n"
                          "Pfad=C:\\Orbi\\Data\\\n"
                          "Zitat=\"a b\"\n"
                          ";Width=5\n"
                          "kaputte Zeile\n"
                          "=7\n"
                          "Maximized=0\n"
                          "Breit=20px\n"
                          "Leer=\n"
                          "Width=800\n"
                          "\n"
                          "[Other]\n"
                          "Left=1\n"
                          "Top=-5\n"
                          "[mainwindow]\n"
                          "Left=99\n"
                          "Height=400\n"
                          "[Neu]\n"
                          "Pfad=D:\\Karten\\\n"
                          "Zeilen=a  [Boese] b\n");
    TIniFile wieder(pfad);
    EXPECT_FALSE(wieder.ReadBool("MainWindow", "Maximized", true));
    EXPECT_EQ(wieder.ReadInteger("mainwindow", "width", 0), 800);
    EXPECT_EQ(wieder.ReadString("neu", "pfad", ""), "D:\\Karten\\");
    EXPECT_FALSE(wieder.ValueExists("Boese", "b"));
}

TEST(IniDatei, MissingFileReadsEmptyAndIsCreatedWithItsFolder) {
    TTempOrdner t;
    const std::string pfad = t.Pfad() + "\\config\\Orbilithon\\Orbilith.INI";
    TIniFile ini(pfad);
    EXPECT_EQ(ini.ReadInteger("MainWindow", "Left", 20), 20);
    EXPECT_FALSE(ini.ReadBool("MainWindow", "Maximized", false));
    ini.WriteBool("MainWindow", "Maximized", true);
    ini.WriteInteger("MainWindow", "Left", 20);
    ini.UpdateFile();
    EXPECT_EQ(Text(t.Unter("config/Orbilithon/Orbilith.INI")), "[MainWindow]\nMaximized=1\nLeft=20\n");

    // Lines ahead of the first section, a byte-order mark, a folder as the file: no keys, no failure.
    TIniFile mitMarke(t.Schreiben("b.ini", "\xEF\xBB\xBF"
                                           "vorher=1\n[A]\nk=v"));
    EXPECT_EQ(mitMarke.ReadString("A", "k", ""), "v");
    EXPECT_FALSE(mitMarke.ValueExists("", "vorher"));
    TIniFile ordner(t.Pfad());
    EXPECT_FALSE(ordner.ValueExists("A", "k"));
    EXPECT_THROW(ordner.UpdateFile(), EInOutError);
}

TEST(IniDatei, AnyBytesReadWithoutHarm) {
    TTempOrdner t;
    std::mt19937 zufall(1234);
    const char bausteine[] = {'[', ']', '=', ';', '\r', '\n', ' ', '\t', 'a', 'B', '\\', '\0', '\xFF', '"'};
    for (int runde = 0; runde < 200; ++runde) {
        std::string text;
        const int laenge = static_cast<int>(zufall() % 400);
        for (int i = 0; i < laenge; ++i)
            text += (zufall() % 4 == 0) ? static_cast<char>(zufall() % 256)
                                        : bausteine[zufall() % sizeof bausteine];
        const std::string pfad = t.Schreiben("z.ini", text);
        TIniFile ini(pfad);
        ini.ReadString("a", "a", "");
        ini.WriteString("a", "b", "c");
        ini.UpdateFile();
        TIniFile wieder(pfad);
        EXPECT_EQ(wieder.ReadString("A", "B", ""), "c") << runde;
    }
    // Many lines stay linear.
    std::string gross;
    for (int i = 0; i < 100000; ++i)
        gross += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    TIniFile ini(t.Schreiben("gross.ini", gross));
    EXPECT_EQ(ini.ReadInteger("S99999", "K", 0), 99999);
}

} // namespace
