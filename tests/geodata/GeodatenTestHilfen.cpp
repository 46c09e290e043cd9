#include "GeodatenTestHilfen.h"

#include "geodata/Datendateien.h"
#include "geodata/KachelCache.h"
#include "model/Einstellungen.h"
#include "model/Zustand.h"
#include "platform/Datei.h"
#include "platform/Lha.h"
#include "platform/LhaSchreiben.h"

#include <cstring>

TDatenOrdner::TDatenOrdner() : altDataPfad_(DataPfad) {
    DataPfad = ordner_.Pfad() + "\\";
    GeodatenZuruecksetzen();
}

TDatenOrdner::~TDatenOrdner() {
    DataPfad = altDataPfad_;
}

std::string TDatenOrdner::Programmpfad(const std::string& name) const {
    return DataPfad + name;
}

void TDatenOrdner::Schreiben(const std::string& name, const std::vector<uint8_t>& inhalt) const {
    ordner_.Schreiben(name, inhalt);
}

void TDatenOrdner::Archiv(const std::string& name, const std::vector<uint8_t>& member) const {
    ForceDirectories(ExtractFilePath(Linux(name)));
    TLhaSchreibOptionen o;
    o.Verfahren = member.size() > 100000 ? TLhaVerfahren::Lh0 : TLhaVerfahren::Automatisch;
    LhaArchivSchreiben(Linux(name), member.data(), member.size(), o);
}

void TDatenOrdner::TopoKachel(TKachelAufloesung a, int32_t nummer,
                              const std::function<int16_t(int y, int x)>& zelle) const {
    const int H = KachelHoehe[a], W = KachelBreite[a];
    std::vector<uint8_t> member(std::size_t(H) * W * 2);
    for (int y = 1; y <= H; ++y)
        for (int x = 1; x <= W; ++x) {
            int16_t v = zelle(y, x);
            std::memcpy(&member[(std::size_t(y - 1) * W + (x - 1)) * 2], &v, 2);
        }
    Archiv(std::string("Topo/") + (a == kaKl ? "TopoKl" : "TopoGr") + std::to_string(nummer) + ".cpr",
           member);
}

void TDatenOrdner::VegKachel(TKachelAufloesung a, int32_t nummer,
                             const std::function<TVegZelle(int y, int x)>& zelle) const {
    const int H = KachelHoehe[a], W = KachelBreite[a];
    std::vector<uint8_t> member(std::size_t(H) * W * 6);
    for (int y = 1; y <= H; ++y)
        for (int x = 1; x <= W; ++x) {
            TVegZelle v = zelle(y, x);
            std::memcpy(&member[(std::size_t(y - 1) * W + (x - 1)) * 6], &v, 6);
        }
    Archiv(std::string("Veg/") + (a == kaKl ? "VegKl" : "VegGr") + std::to_string(nummer) + ".cpr", member);
}

void GeodatenZuruecksetzen() {
    std::memset(&TopoFeld, 0, sizeof(TopoFeld));
    std::memset(&VegFeld, 0, sizeof(VegFeld));
    std::memset(&TopoKachelnKl, 0, sizeof(TopoKachelnKl));
    std::memset(&TopoKachelnGr, 0, sizeof(TopoKachelnGr));
    std::memset(&VegKachelnKl, 0, sizeof(VegKachelnKl));
    std::memset(&VegKachelnGr, 0, sizeof(VegKachelnGr));
    KachelCacheLeeren();
    FarbPufferNoetig = false;
    VegFeldGeladen = false;
    KachelGespiegelt = false;
    ZentrumSetzen(0, 0);
    Compressor.CacheLeeren();
}

void ZentrumSetzen(double lon, double lat) {
    ArbeitsEinstellungen.ZentrumLon = lon;
    ArbeitsEinstellungen.ZentrumLat = lat;
}
