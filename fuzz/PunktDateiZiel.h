#pragma once
// The point-file reader of the overlay layers on any text: a lake, river or border file edited by
// hand. It yields finite points only, never more than the text has lines, and ends.
#include "fuzz/Ziel.h"
#include "layers/PunktDateien.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fuzz {

inline void PunktDateiZiel(const uint8_t* daten, std::size_t n) {
    std::string text(reinterpret_cast<const char*>(daten), n);
    const std::size_t zeilen =
        1 + std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r');
    auto leser = TPunktLeser::AusText(std::move(text));
    std::size_t punkte = 0;
    double lon = 0, lat = 0;
    while (leser->Lesen(lon, lat)) {
        Sicherstellen(std::isfinite(lon) && std::isfinite(lat), "a point that is not finite");
        Sicherstellen(++punkte <= zeilen, "more points than lines");
    }
    Sicherstellen(leser->Ende(), "the reader stopped before its end");
}

} // namespace fuzz
