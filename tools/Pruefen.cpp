#include "tools/Pruefen.h"

#include "geodata/Datensaetze.h"
#include "platform/Datei.h"
#include "tools/Gelaende.h"
#include "tools/Linien.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

template <typename T>
std::vector<T> Tabelle(const std::string& pfad, std::vector<std::string>& fehler) {
    std::vector<uint8_t> roh = DateiLesen(pfad);
    std::vector<T> t(roh.size() / sizeof(T));
    std::memcpy(static_cast<void*>(t.data()), roh.data(), t.size() * sizeof(T));
    (void)fehler;
    return t;
}

bool BoxPasst(const TGeoRechteck& box, const TLinie& punkte) {
    TGeoRechteck b = Bereich(punkte);
    const double eps = 2e-5;
    return std::fabs(b.LonMin - box.LonMin) < eps && std::fabs(b.LonMax - box.LonMax) < eps &&
           std::fabs(b.LatMin - box.LatMin) < eps && std::fabs(b.LatMax - box.LatMax) < eps;
}

} // namespace

std::vector<std::string> DatenPruefen(const std::string& data) {
    std::vector<std::string> fehler;
    struct TGroesse {
        const char* Datei;
        std::size_t Bytes;
    };
    const TGroesse groessen[] = {{"Topo/TopoAr.bin", TopoArGroesse},    {"Veg/VegArr.BIN", VegArrGroesse},
                                 {"Vec/Fluss.DAT", FlussDatGroesse},    {"Vec/See.DAT", SeeDatGroesse},
                                 {"Vec/Serie.DAT", SerieDatGroesse},    {"Vec/City.DAT", CityDatGroesse},
                                 {"Vec/Grenzen.DAT", GrenzenDatGroesse}};
    for (const auto& g : groessen) {
        int64_t n = DateiGroesse(data + "/" + g.Datei);
        if (n != int64_t(g.Bytes))
            fehler.push_back(std::string(g.Datei) + ": " + std::to_string(n) + " bytes, not " +
                             std::to_string(g.Bytes));
    }
    if (!fehler.empty()) return fehler;

    // Height codes.
    std::vector<int16_t> ar = Tabelle<int16_t>(data + "/Topo/TopoAr.bin", fehler);
    for (int16_t c : ar)
        if (c > 9999 || (c < -14999 && c > -15001) || c < -17768) {
            fehler.push_back("TopoAr.bin: code " + std::to_string(c) + " out of range");
            break;
        }
    auto zelle = [&](double lon, double lat) {
        int x = std::clamp(int((lon + 180.0) * 7.5), 0, TopoSpalten - 1);
        int y = std::clamp(int((90.0 - lat) * 7.5), 0, TopoZeilen - 1);
        return std::size_t(y) * TopoSpalten + std::size_t(x);
    };
    // The highest and lowest code in a box of 5 × 5 cells around a place.
    auto umgebung = [&](double lon, double lat, bool hoechste) {
        int best = hoechste ? -32768 : 32767;
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i) {
                int c = ar[zelle(lon + i * 2.0 / 15.0, lat + j * 2.0 / 15.0)];
                best = hoechste ? std::max(best, c) : std::min(best, c);
            }
        return best;
    };
    struct TOrt {
        const char* Name;
        double Lon, Lat;
        int Art; // 0 land above 0 m, 1 sea, 2 land below sea level, 3 higher than 5000 m, 4 deeper than 8000
                 // m
    };
    const TOrt orte[] = {{"Sahara", 10.0, 25.0, 0},          {"mid-Pacific", -150.0, 0.0, 1},
                         {"Dead Sea", 35.5, 31.5, 2},        {"Caspian Sea", 51.0, 42.0, 2},
                         {"Mount Everest", 86.93, 27.99, 3}, {"Mariana Trench", 142.2, 11.35, 4},
                         {"Greenland", -40.0, 72.0, 0},      {"mid-Atlantic", -30.0, 30.0, 1}};
    for (const auto& o : orte) {
        int c = ar[zelle(o.Lon, o.Lat)];
        bool gut = o.Art == 0   ? (c > 0 && c <= 9999)
                   : o.Art == 1 ? (c < 0 && c >= -14999)
                   : o.Art == 2 ? umgebung(o.Lon, o.Lat, false) < -15000
                   : o.Art == 3 ? umgebung(o.Lon, o.Lat, true) > 5000
                                : umgebung(o.Lon, o.Lat, false) < -8000;
        if (!gut)
            fehler.push_back(std::string("TopoAr.bin: wrong at ") + o.Name + " (code " + std::to_string(c) +
                             ")");
    }

    // Index records and point files.
    const std::string vec = data + "/Vec/";
    std::set<int> fluesse, seen;
    for (const auto& f : Tabelle<TFlussEintrag>(vec + "Fluss.DAT", fehler)) {
        if (f.Nummer == -1) continue;
        if (f.Nummer == 2123 || f.Nummer == 2241)
            fehler.push_back("river number " + std::to_string(f.Nummer));
        fluesse.insert(f.Nummer);
        std::string pfad = vec + "Fluss/" + ObjektDateiName("Fluss", f.Nummer) + ".ASC";
        try {
            TLinie l = PunktDateiLesen(pfad);
            if (l.size() < 2 || !BoxPasst(f.Bereich, l)) fehler.push_back(pfad + ": box does not match");
            if (!(f.Laenge > 0)) fehler.push_back(pfad + ": no length");
        } catch (const std::exception& e) {
            fehler.push_back(e.what() + std::string(" ") + pfad);
        }
    }
    const int sonderSeen[] = {8704, 12250, 11680, 9941};
    for (const auto& s : Tabelle<TSeeEintrag>(vec + "See.DAT", fehler)) {
        if (s.Nummer == -1) continue;
        if (std::find(std::begin(sonderSeen), std::end(sonderSeen), s.Nummer) != std::end(sonderSeen))
            fehler.push_back("lake number " + std::to_string(s.Nummer));
        seen.insert(s.Nummer);
        std::string pfad = vec + "See/" + ObjektDateiNameTief("See", s.Nummer) + ".ASC";
        try {
            TLinie l = PunktDateiLesen(pfad);
            if (l.size() < 3 || !BoxPasst(s.Bereich, l)) fehler.push_back(pfad + ": box does not match");
        } catch (const std::exception& e) {
            fehler.push_back(e.what() + std::string(" ") + pfad);
        }
    }
    for (const auto& s : Tabelle<TSeeEintrag>(vec + "See.DAT", fehler)) {
        if (s.Nummer == -1 || s.Eltern == 0) continue;
        if (s.Eltern > 0 ? !seen.count(s.Eltern) : !fluesse.count(-s.Eltern))
            fehler.push_back("island " + std::to_string(s.Nummer) + " of a missing parent");
    }
    for (const auto& s : Tabelle<TSerieEintrag>(vec + "Serie.DAT", fehler)) {
        if (s.Mitglieder[1] == -1) continue;
        for (int m : s.Mitglieder)
            if ((m > 0 && !fluesse.count(m)) || (m < 0 && !seen.count(-m)))
                fehler.push_back("series member " + std::to_string(m) + " missing");
        if (!(s.EigenLaenge + s.StartLaenge > 0)) fehler.push_back("series without length");
    }
    for (const auto& g : Tabelle<TGrenzEintrag>(vec + "Grenzen.DAT", fehler)) {
        if (g.Nummer == -1) continue;
        std::string pfad = vec + "Grenzen/" + ObjektDateiName("Grenze", g.Nummer) + ".ASC";
        try {
            TLinie l = PunktDateiLesen(pfad);
            if (l.size() < 2 || !BoxPasst(g.Bereich, l)) fehler.push_back(pfad + ": box does not match");
        } catch (const std::exception& e) {
            fehler.push_back(e.what() + std::string(" ") + pfad);
        }
    }
    int staedte = 0;
    for (const auto& s : Tabelle<TStadtEintrag>(vec + "City.DAT", fehler)) {
        if (s.Nummer == -1) continue;
        ++staedte;
        if (s.Name.Laenge > 43 || s.Name.Laenge == 0)
            fehler.push_back("town " + std::to_string(s.Nummer) + ": name length");
        if (s.Einwohner < 100000)
            fehler.push_back("town " + std::to_string(s.Nummer) + ": fewer than 100000 people");
        if (std::fabs(s.Laenge) > 180 || std::fabs(s.Breite) > 90)
            fehler.push_back("town " + std::to_string(s.Nummer) + ": position");
    }
    if (fluesse.empty() || seen.empty() || staedte == 0) fehler.push_back("empty index tables");
    return fehler;
}
