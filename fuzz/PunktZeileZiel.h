#pragma once
// The line parser of the lake, river and border point files on any text: a point file edited by
// hand. Each line either yields a finite longitude and latitude or is refused with EConvertError,
// the two values then as they were.
#include "fuzz/Ziel.h"
#include "model/Ausschnitt.h"
#include "platform/Fehler.h"

#include <cmath>
#include <string>

namespace fuzz {

inline void PunktZeileZiel(const uint8_t* daten, std::size_t n) {
    const std::string text(reinterpret_cast<const char*>(daten), n);
    std::size_t anfang = 0;
    while (anfang <= text.size()) {
        std::size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) ende = text.size();
        const std::string zeile = text.substr(anfang, ende - anfang);
        anfang = ende + 1;
        double lon = 1234.5, lat = -678.25;
        try {
            ParseLonLat(zeile, lon, lat);
        } catch (const EConvertError&) {
            Sicherstellen(lon == 1234.5 && lat == -678.25, "a refused line changed the point");
            continue;
        }
        Sicherstellen(std::isfinite(lon) && std::isfinite(lat), "a line gave a point that is not finite");
    }
}

} // namespace fuzz
