#pragma once
// The archive reader on any bytes: a damaged or foreign tile archive. The geodata store asks for the
// member stored under the empty name; the reader either expands it, never more than its cap, or
// refuses the archive with ELhaFehler.
#include "fuzz/Ziel.h"
#include "platform/Lha.h"

namespace fuzz {

// Far below the program's cap, so that a header that claims a large member costs little time, yet
// above every seed's member; the cap itself is kept the same way.
inline constexpr std::size_t LhaZielMaxGroesse = std::size_t(1) << 20;

inline void LhaZiel(const uint8_t* daten, std::size_t n) {
    std::vector<uint8_t> mitglied;
    try {
        mitglied = LhaMitgliedAuspacken(daten, n, "", "TopoKl123.cpr", LhaZielMaxGroesse);
    } catch (const ELhaFehler&) {
        return;
    }
    Sicherstellen(mitglied.size() <= LhaZielMaxGroesse, "a member larger than the cap was expanded");
}

} // namespace fuzz
