#pragma once
// The symbol-list reader on any bytes: a symbol list of the user's. The file is split into lines and
// each line either yields finite numbers (longitude, latitude, width) and a name or is refused, to be
// skipped by the layer.
#include "fuzz/Ziel.h"
#include "platform/Datei.h"
#include "smooth/ImportSymbol.h"

#include <cmath>
#include <string>

namespace fuzz {

inline void SymbolListeZiel(const uint8_t* daten, std::size_t n) {
    const std::string pfad = ZielOrdner() + "/Symbole.txt";
    DateiSchreibenSicher(pfad, daten, n);
    std::size_t zeichen = 0;
    for (const std::string& zeile : SymbolListeLesen(pfad)) {
        Sicherstellen(zeile.find('\n') == std::string::npos && zeile.find('\r') == std::string::npos,
                      "a line of a symbol list holds a line end");
        zeichen += zeile.size();
        double lon = 0, lat = 0, breite = 0;
        std::string datei;
        if (!ImportZeileLesen(zeile, lon, lat, breite, datei)) continue;
        Sicherstellen(std::isfinite(lon) && std::isfinite(lat) && std::isfinite(breite),
                      "a symbol-list line gave a number that is not finite");
        Sicherstellen(datei.size() <= zeile.size(), "a symbol's file name is longer than its line");
    }
    Sicherstellen(zeichen <= n, "the lines of a symbol list hold more than the file");
}

} // namespace fuzz
