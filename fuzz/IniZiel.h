#pragma once
// The window settings file on any bytes: a broken "Orbilith.INI". The program reads the main window's
// five keys at start-up and writes them back at exit; the reader takes any file, and the file written
// again reads back with the values it was given and every other key as it was.
#include "fuzz/Ziel.h"
#include "platform/Datei.h"
#include "platform/IniDatei.h"

#include <string>

namespace fuzz {

inline void IniZiel(const uint8_t* daten, std::size_t n) {
    const std::string pfad = ZielOrdner() + "/Orbilith.INI";
    DateiSchreibenSicher(pfad, daten, n);

    const char* const schluessel[] = {"Left", "Top", "Width", "Height", "Maximized"};
    const std::string fehlt = "\x01(missing)";
    TIniFile ini(pfad);
    std::string vorher[5];
    for (int i = 0; i < 5; ++i) {
        vorher[i] = ini.ReadString("mainwindow", schluessel[i], fehlt);
        Sicherstellen(ini.ValueExists("MainWindow", schluessel[i]) ==
                          (ini.ReadString("MAINWINDOW", schluessel[i], "") == vorher[i]),
                      "ValueExists and ReadString disagree");
        ini.ReadInteger("MainWindow", schluessel[i], -1);
    }
    ini.ReadBool("MainWindow", "Maximized", false);

    // At exit the program writes the window's position; the other keys stay as they were.
    ini.WriteInteger("MainWindow", "Left", -123);
    ini.WriteBool("MainWindow", "Maximized", true);
    ini.UpdateFile();
    TIniFile wieder(pfad);
    Sicherstellen(wieder.ReadInteger("MainWindow", "Left", 0) == -123,
                  "a written integer does not read back");
    Sicherstellen(wieder.ReadBool("MainWindow", "Maximized", false), "a written flag does not read back");
    for (int i = 1; i < 4; ++i)
        Sicherstellen(wieder.ReadString("MainWindow", schluessel[i], fehlt) == vorher[i],
                      std::string("the key ") + schluessel[i] + " changed when the file was written again");
}

} // namespace fuzz
