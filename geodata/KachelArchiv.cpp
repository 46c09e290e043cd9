#include "geodata/KachelArchiv.h"

#include "platform/Lha.h"

#include <cstring>

void KachelArchivExpandieren(const std::string& Archiv, std::vector<uint8_t>& Ziel) {
    Ziel.clear();
    Compressor.ExpandToStream(Archiv, Ziel, "");
}

void KachelMitgliedLesen(const std::string& Archiv, void* Ziel, std::size_t n) {
    std::vector<uint8_t> strom;
    KachelArchivExpandieren(Archiv, strom);
    if (strom.size() < n)
        throw ELhaFehler("LHA-Archiv beschädigt (Kachel mit " + std::to_string(strom.size()) + " statt " +
                             std::to_string(n) + " Bytes)",
                         Archiv);
    std::memcpy(Ziel, strom.data(), n);
}
