#include "tools/KlKacheln.h"

#include "geodata/Hoehencode.h"
#include "geodata/Kacheln.h"
#include "platform/Datei.h"
#include "platform/Fehler.h"
#include "platform/LhaSchreiben.h"
#include "tools/Datenordner.h"
#include "tools/Gelaende.h"

#include <algorithm>
#include <atomic>
#include <bit>

static_assert(std::endian::native == std::endian::little, "the tile members are little-endian images");

int KlKachelnSchreiben(const TGitter<int16_t>& kl, const std::string& data) {
    TDatenordnerSetzen ordner(data);
    ForceDirectories(DataPfad + "Topo");
    std::atomic<int> mitLand{0};
    TLhaSchreibOptionen optionen; // the empty member name, a fixed time: the same grid gives the same files
    // Tiles of open sea pack quickly and land tiles slowly, so each core takes the next tile in turn.
    ParallelJe(1, KachelAnzahl + 1, [&](int n) {
        const std::string name = TopoArchivName(kaKl, n);
        std::vector<int16_t> zellen = TopoKlKachel(kl, n);
        if (std::any_of(zellen.begin(), zellen.end(), [](int16_t c) { return IstLandwert(c); })) ++mitLand;
        LhaArchivSchreiben(name, reinterpret_cast<const uint8_t*>(zellen.data()), KlKachelBytes, optionen);
    });
    return mitLand;
}
