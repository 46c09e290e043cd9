#include "tools/Pruefen.h"

#include "geodata/Datendateien.h"
#include "geodata/Datensaetze.h"
#include "geodata/GitterSchattierung.h"
#include "geodata/Hoehencode.h"
#include "geodata/Kacheln.h"
#include "model/Projektion.h"
#include "model/ProjektionTabellen.h"
#include "platform/Datei.h"
#include "platform/Emf.h"
#include "platform/EmfSchreiber.h"
#include "platform/Lha.h"
#include "tools/Ausschnitte.h"
#include "tools/Datenordner.h"
#include "tools/Gelaende.h"
#include "tools/Gmt.h"
#include "tools/GrKacheln.h"
#include "tools/KlKacheln.h"
#include "tools/Linien.h"
#include "tools/Relief.h"
#include "tools/VegKacheln.h"
#include "tools/Vegetation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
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

std::vector<std::string> DateiGroessenPruefen(const std::string& data) {
    std::vector<std::string> fehler;
    struct TGroesse {
        const char* Datei;
        std::size_t Bytes;
    };
    const TGroesse groessen[] = {{"Topo/TopoAr.bin", TopoArGroesse},     {"Veg/VegArr.BIN", VegArrGroesse},
                                 {"Vec/Fluss.DAT", FlussDatGroesse},     {"Vec/See.DAT", SeeDatGroesse},
                                 {"Vec/Serie.DAT", SerieDatGroesse},     {"Vec/City.DAT", CityDatGroesse},
                                 {"Vec/Grenzen.DAT", GrenzenDatGroesse}, {"Math/WK.dat", WKDatGroesse},
                                 {"Math/WG.dat", WGDatGroesse}};
    for (const auto& g : groessen) {
        int64_t n = DateiGroesse(data + "/" + g.Datei);
        if (n != int64_t(g.Bytes))
            fehler.push_back(std::string(g.Datei) + ": " + std::to_string(n) + " bytes, not " +
                             std::to_string(g.Bytes));
    }
    return fehler;
}

std::vector<std::string> DatenPruefen(const std::string& data) {
    std::vector<std::string> fehler = DateiGroessenPruefen(data);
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
    enum TArt { oLand, oMeer, oSenke, oHoch, oTief, oSeeSpiegel, oTotesMeer };
    struct TOrt {
        const char* Name;
        double Lon, Lat;
        TArt Art;
    };
    const TOrt orte[] = {{"Sahara", 10.0, 25.0, oLand},           {"mid-Pacific", -150.0, 0.0, oMeer},
                         {"Caspian Sea", 51.0, 42.0, oSenke},     {"Mount Everest", 86.93, 27.99, oHoch},
                         {"Mariana Trench", 142.2, 11.35, oTief}, {"Greenland", -40.0, 72.0, oLand},
                         {"mid-Atlantic", -30.0, 30.0, oMeer},    {"Lake Ladoga", 31.5, 61.0, oSeeSpiegel},
                         {"Dead Sea", 35.5, 31.5, oTotesMeer}};
    for (const auto& o : orte) {
        int c = ar[zelle(o.Lon, o.Lat)];
        const int tiefste = umgebung(o.Lon, o.Lat, false);
        bool gut = false;
        switch (o.Art) {
        case oLand:
            gut = c > 0 && c <= 9999;
            break;
        case oMeer:
            gut = c < 0 && c >= -14999;
            break;
        case oSenke:
            gut = tiefste < -15000;
            break;
        case oHoch:
            gut = umgebung(o.Lon, o.Lat, true) > 5000;
            break;
        case oTief:
            gut = tiefste < -8000;
            break;
        case oSeeSpiegel: // a lake on land at its surface, no depression
            gut = c >= 0 && c <= 9999;
            break;
        case oTotesMeer: // its surface some 430 m below sea level
            gut = tiefste < -15000 && HoeheAusCode(int16_t(tiefste)) >= -560 &&
                  HoeheAusCode(int16_t(tiefste)) <= -300;
            break;
        }
        if (!gut)
            fehler.push_back(std::string("TopoAr.bin: wrong at ") + o.Name + " (code " + std::to_string(c) +
                             ")");
    }

    // Index records and point files.
    const std::string vec = data + "/Vec/";
    std::set<int> fluesse, seen;
    // A point file that reads, holds at least `mindestens` points and fills its record's box; false
    // when it does not read.
    auto punktDateiPruefen = [&](const std::string& pfad, const TGeoRechteck& bereich,
                                 std::size_t mindestens) {
        try {
            TLinie l = PunktDateiLesen(pfad);
            if (l.size() < mindestens || !BoxPasst(bereich, l))
                fehler.push_back(pfad + ": box does not match");
            return true;
        } catch (const std::exception& e) {
            fehler.push_back(e.what() + std::string(" ") + pfad);
            return false;
        }
    };
    for (const auto& f : Tabelle<TFlussEintrag>(vec + "Fluss.DAT", fehler)) {
        if (f.Nummer == -1) continue;
        if (f.Nummer == 2123 || f.Nummer == 2241)
            fehler.push_back("river number " + std::to_string(f.Nummer));
        fluesse.insert(f.Nummer);
        std::string pfad = vec + "Fluss/" + ObjektDateiName("Fluss", f.Nummer) + ".ASC";
        if (punktDateiPruefen(pfad, f.Bereich, 2) && !(f.Laenge > 0)) fehler.push_back(pfad + ": no length");
    }
    const int sonderSeen[] = {8704, 12250, 11680, 9941};
    for (const auto& s : Tabelle<TSeeEintrag>(vec + "See.DAT", fehler)) {
        if (s.Nummer == -1) continue;
        if (std::find(std::begin(sonderSeen), std::end(sonderSeen), s.Nummer) != std::end(sonderSeen))
            fehler.push_back("lake number " + std::to_string(s.Nummer));
        seen.insert(s.Nummer);
        punktDateiPruefen(vec + "See/" + ObjektDateiNameTief("See", s.Nummer) + ".ASC", s.Bereich, 3);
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
        punktDateiPruefen(vec + "Grenzen/" + ObjektDateiName("Grenze", g.Nummer) + ".ASC", g.Bereich, 2);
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

    for (auto teil : {KlKachelnPruefen, ProjektionsTabellenPruefen, TerrainCachePruefen, AusschnittePruefen,
                      ProgrammordnerPruefen}) {
        std::vector<std::string> f = teil(data);
        fehler.insert(fehler.end(), f.begin(), f.end());
    }
    // The 30" mask lies in the builder's cache beside the Data folder.
    const std::string cache = ExcludeTrailingPathDelimiter(data) + "/../work/gmt";
    for (auto teil : {GrKachelnPruefen, VegKlKachelnPruefen}) {
        std::vector<std::string> f = teil(data, cache);
        fehler.insert(fehler.end(), f.begin(), f.end());
    }
    return fehler;
}

namespace {

// Collects faults from several threads, at most 50.
struct TFehlerListe {
    std::vector<std::string>& Fehler;
    std::mutex Sperre;
    void operator()(const std::string& f) {
        std::lock_guard<std::mutex> l(Sperre);
        if (Fehler.size() < 50) Fehler.push_back(f);
    }
};

// The member of a tile archive, or a fault when it is missing (counted in `fehlend` when given),
// damaged or of another size.
bool MitgliedLesen(const std::string& name, std::size_t bytes, std::vector<uint8_t>& member,
                   TFehlerListe& melden, std::atomic<int>* fehlend = nullptr) {
    if (!FileExists(name)) {
        if (fehlend)
            ++*fehlend;
        else
            melden(name + ": missing");
        return false;
    }
    try {
        std::vector<uint8_t> a = DateiLesen(name);
        member = LhaMitgliedAuspacken(a.data(), a.size(), "", name);
    } catch (const std::exception& e) {
        melden(e.what());
        return false;
    }
    if (member.size() != bytes) {
        melden(name + ": member of " + std::to_string(member.size()) + " bytes, not " +
               std::to_string(bytes));
        return false;
    }
    return true;
}

// The mean step in metres between the cell pairs (both not -9999) that `paar` gives for i = 0..n-1.
// A pair of land and sea is the coast's own step, as large as the coast is high, and no seam: where a
// coast runs along an edge for a stretch, it would outweigh the rows beside it.
template <typename F>
double MittlereStufe(int n, F paar) {
    double s = 0;
    int anzahl = 0;
    for (int i = 0; i < n; ++i) {
        auto [a, b] = paar(i);
        if (a == KeineDaten || b == KeineDaten || IstLandwert(a) != IstLandwert(b)) continue;
        s += std::abs(HoeheAusCode(a) - HoeheAusCode(b));
        ++anzahl;
    }
    return anzahl ? s / anzahl : 0.0;
}

// Rows or columns beside an edge between tiles that it is compared with. A seam would lift the steps
// all along the edge; a ridge or a coast that happens to lie on it lifts only some, and the mean
// keeps those small.
constexpr int StufenNaehe = 8;

// The faults of cells that no tile holds and of a coast too near 0 m.
void ZellFehler(std::vector<std::string>& fehler, const std::string& was, int codes, int kueste) {
    if (codes) fehler.push_back(was + ": " + std::to_string(codes) + " cells with codes no tile holds");
    if (kueste)
        fehler.push_back(was + ": " + std::to_string(kueste) + " cells beside the coast nearer to 0 m than " +
                         std::to_string(KuestenHoehe) + " m");
}
constexpr double StufenSpielraum = 1.5;

} // namespace

std::string GrKanteMessen(const std::vector<int16_t>& a, const std::vector<int16_t>& b, bool nebeneinander) {
    constexpr int W = 1200, H = 600;
    if (a.size() != std::size_t(GrKachelZellen) || b.size() != std::size_t(GrKachelZellen))
        throw ERangeError();
    auto zelle = [](const std::vector<int16_t>& k, int y, int x) {
        return k[std::size_t(y) * W + std::size_t(x)];
    };
    double naht = 0, innen = 0;
    if (nebeneinander) {
        naht = MittlereStufe(H, [&](int y) { return std::pair(zelle(a, y, W - 1), zelle(b, y, 0)); });
        for (int d = 1; d <= StufenNaehe; ++d)
            innen = std::max(
                {innen,
                 MittlereStufe(H,
                               [&](int y) { return std::pair(zelle(a, y, W - 1 - d), zelle(a, y, W - d)); }),
                 MittlereStufe(H, [&](int y) { return std::pair(zelle(b, y, d - 1), zelle(b, y, d)); })});
    } else {
        naht = MittlereStufe(W, [&](int x) { return std::pair(zelle(a, H - 1, x), zelle(b, 0, x)); });
        for (int d = 1; d <= StufenNaehe; ++d)
            innen = std::max(
                {innen,
                 MittlereStufe(W,
                               [&](int x) { return std::pair(zelle(a, H - 1 - d, x), zelle(a, H - d, x)); }),
                 MittlereStufe(W, [&](int x) { return std::pair(zelle(b, d - 1, x), zelle(b, d, x)); })});
    }
    if (naht <= StufenSpielraum * innen + 1.0) return {};
    char text[120];
    std::snprintf(text, sizeof text, "a mean step of %.1f m, %.1f m beside it", naht, innen);
    return text;
}

std::vector<std::string> ArchivePruefen(const std::string& data) {
    std::vector<std::string> fehler;
    TFehlerListe melden{fehler, {}};
    TDatenordnerSetzen ordner(data);
    std::atomic<int> fehlend{0};
    ParallelJe(1, KachelAnzahl + 1, [&](int n) {
        std::vector<uint8_t> m;
        bool land = false;
        if (MitgliedLesen(TopoArchivName(kaKl, n), KlKachelBytes, m, melden, &fehlend)) {
            const int16_t* z = reinterpret_cast<const int16_t*>(m.data());
            land = std::any_of(z, z + KlKachelZellen, [](int16_t c) { return IstLandwert(c); });
        }
        MitgliedLesen(TopoArchivName(kaGr, n), GrKachelBytes, m, melden, &fehlend);
        const std::string veg = VegArchivName(kaKl, n);
        if (land || FileExists(veg)) MitgliedLesen(veg, VegKlKachelBytes, m, melden, &fehlend);
    });
    if (fehlend) fehler.push_back(std::to_string(fehlend) + " tile archives missing");
    return fehler;
}

std::vector<std::string> KlKachelnPruefen(const std::string& data) {
    std::vector<std::string> fehler;
    TFehlerListe melden{fehler, {}};
    std::vector<uint8_t> roh = DateiLesen(IncludeTrailingPathDelimiter(data) + "Topo/TopoAr.bin");
    if (roh.size() != TopoArGroesse) return {"TopoAr.bin: wrong size"};
    TGitter<int16_t> ar(TopoSpalten, TopoZeilen);
    std::memcpy(ar.Werte.data(), roh.data(), TopoArGroesse);

    // The 2' grid put together from the archives; the cells of tiles without one are marked.
    TGitter<int16_t> kl(KlBreite, KlHoehe);
    TGitter<uint8_t> fehlt(KlBreite, KlHoehe, 0);
    TDatenordnerSetzen ordner(data);
    ParallelZeilen(KachelAnzahl, [&](int von, int bis) {
        std::vector<uint8_t> m;
        for (int i = von; i < bis; ++i) {
            const int n = i + 1, x0 = (i % 36) * 300, y0 = (i / 36) * 150;
            if (!MitgliedLesen(TopoArchivName(kaKl, n), KlKachelBytes, m, melden)) {
                for (int y = 0; y < 150; ++y)
                    std::fill_n(&fehlt(x0, y0 + y), 300, uint8_t(1));
                continue;
            }
            for (int y = 0; y < 150; ++y)
                std::memcpy(&kl(x0, y0 + y), m.data() + std::size_t(y) * 600, 600);
        }
    });

    // Each 8' cell from its 4 x 4 cells of 2', where they are all there.
    TGitter<int16_t> abgeleitet = TopoArAusKl(kl);
    int falsch = 0, codes = 0, kueste = 0;
    for (int y = 0; y < TopoZeilen; ++y)
        for (int x = 0; x < TopoSpalten; ++x) {
            int fehlend = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    fehlend += fehlt(4 * x + i, 4 * y + j);
            if (fehlend == 0 && abgeleitet(x, y) != ar(x, y)) ++falsch;
        }
    // Codes, and the coast: land beside the sea at least KuestenHoehe high, the sea beside land at
    // least that deep.
    TGitter<uint8_t> land(KlBreite, KlHoehe);
    for (std::size_t i = 0; i < kl.Werte.size(); ++i) {
        const int16_t c = kl.Werte[i];
        codes += c >= 10000 || c == -15000 || c < -17768;
        land.Werte[i] = IstLandwert(c);
    }
    const TGitter<uint8_t> art = KuestenArt(land, true);
    for (std::size_t i = 0; i < kl.Werte.size(); ++i) {
        if (fehlt.Werte[i]) continue;
        const int16_t c = kl.Werte[i];
        kueste += (art.Werte[i] == kuLand && c >= 0 && c < KuestenHoehe) ||
                  (art.Werte[i] == kuMeer && c > -KuestenHoehe);
    }
    if (falsch)
        fehler.push_back("2' tiles: " + std::to_string(falsch) + " cells of 8' differ from TopoAr.bin");
    ZellFehler(fehler, "2' tiles", codes, kueste);
    return fehler;
}

std::vector<std::string> GrKachelnPruefen(const std::string& data, const std::string& cache) {
    std::vector<std::string> fehler;
    TFehlerListe melden{fehler, {}};
    if (!FeinmaskeVorhanden(cache)) return {"30\" tiles: no 30\" mask to check them against in " + cache};
    TDatenordnerSetzen ordner(data);
    constexpr int W = 1200, H = 600;
    std::vector<std::vector<int16_t>> oben(KachelSpalten); // the tiles of the row above
    std::atomic<int> codes{0}, maske{0}, kueste{0};
    for (int r = 1; r <= KachelZeilen; ++r) {
        const TGitter<uint8_t> fein = FeinmaskeZeile(cache, r);
        std::vector<std::vector<int16_t>> zeile(KachelSpalten);
        ParallelJe(0, KachelSpalten, [&](int c) {
            const int n = (r - 1) * KachelSpalten + c + 1;
            std::vector<uint8_t> m;
            if (!MitgliedLesen(TopoArchivName(kaGr, n), GrKachelBytes, m, melden)) return;
            std::vector<int16_t>& k = zeile[std::size_t(c)];
            k.resize(GrKachelZellen);
            std::memcpy(k.data(), m.data(), GrKachelBytes);
            // Counted per tile and added once: the shared counters of every cell cost more than the
            // check itself.
            int nCodes = 0, nMaske = 0, nKueste = 0;
            TGitter<uint8_t> land(W, H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int16_t z = k[std::size_t(y) * W + std::size_t(x)];
                    const bool l = fein(c * W + x, y) != msOzean;
                    land(x, y) = l;
                    nCodes += z >= 10000 || z == -15000 || z < -17768;
                    nMaske += l != IstLandwert(z);
                }
            const TGitter<uint8_t> art = KuestenArt(land, false);
            for (int i = 0; i < GrKachelZellen; ++i) {
                const int16_t z = k[std::size_t(i)];
                nKueste += (art.Werte[std::size_t(i)] == kuLand && z >= 0 && z < KuestenHoehe) ||
                           (art.Werte[std::size_t(i)] == kuMeer && z > -KuestenHoehe);
            }
            codes += nCodes;
            maske += nMaske;
            kueste += nKueste;
        });
        // The edges: between each tile and the one east of it, and the one above it.
        for (int c = 0; c < KachelSpalten; ++c) {
            const int n = (r - 1) * KachelSpalten + c + 1;
            const std::vector<int16_t>&a = zeile[std::size_t(c)],
                  &b = zeile[std::size_t((c + 1) % KachelSpalten)];
            if (!a.empty() && !b.empty()) {
                const std::string f = GrKanteMessen(a, b, true);
                if (!f.empty()) melden(TopoArchivName(kaGr, n) + ": eastern edge: " + f);
            }
            const std::vector<int16_t>& o = oben[std::size_t(c)];
            if (!a.empty() && !o.empty()) {
                const std::string f = GrKanteMessen(o, a, false);
                if (!f.empty()) melden(TopoArchivName(kaGr, n) + ": northern edge: " + f);
            }
        }
        oben = std::move(zeile);
    }
    if (maske)
        fehler.push_back("30\" tiles: " + std::to_string(maske) +
                         " cells where land and sea differ from the 30\" mask (-9999 counting as sea)");
    ZellFehler(fehler, "30\" tiles", codes, kueste);
    return fehler;
}

std::vector<std::string> VegKlKachelnPruefen(const std::string& data, const std::string& cache) {
    std::vector<std::string> fehler;
    TFehlerListe melden{fehler, {}};
    TGitter<uint8_t> maske;
    try {
        maske = LandmaskeHolen(cache);
    } catch (const std::exception& e) {
        return {std::string("2' vegetation tiles: no mask to check them against: ") + e.what()};
    }
    TDatenordnerSetzen ordner(data);
    const TFarbBytes wasser = VegKlassenFarbe(vkWasser);
    std::atomic<int> landWasser{0};
    ParallelJe(1, KachelAnzahl + 1, [&](int n) {
        const std::string name = VegArchivName(kaKl, n);
        std::vector<uint8_t> m;
        if (!KachelHatLand(maske, n) || !MitgliedLesen(name, VegKlKachelBytes, m, melden)) return;
        const TVegZelle* z = reinterpret_cast<const TVegZelle*>(m.data());
        const int x0 = ((n - 1) % 36) * 300, y0 = ((n - 1) / 36) * 150;
        int kachel = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 300; ++x) {
                const uint8_t s = maske(x0 + x, y0 + y);
                const bool istWasser = std::memcmp(&z[y * 300 + x].Vegetation, &wasser, 3) == 0;
                kachel += s != msSee && s != msTeich && istWasser;
            }
        landWasser += kachel;
    });
    if (landWasser)
        fehler.push_back("2' vegetation tiles: " + std::to_string(landWasser) +
                         " cells outside lakes in the colour of water");
    return fehler;
}

std::vector<std::string> ProjektionsTabellenPruefen(const std::string& data) {
    std::vector<std::string> fehler;
    const std::string math = IncludeTrailingPathDelimiter(data) + "Math/";
    std::vector<uint8_t> wk = DateiLesen(math + "WK.dat"), wg = DateiLesen(math + "WG.dat");
    if (wk.size() != WKDatGroesse || wg.size() != WGDatGroesse) return {"projection tables: wrong size"};
    auto eintrag = [&](int i, int j) {
        TWinkelEintrag e;
        std::memcpy(&e, wk.data() + (std::size_t(i) * WinkelTabelleJ + std::size_t(j)) * sizeof e, sizeof e);
        return e;
    };
    auto vorwaerts = [](double lon, double lat, double& x, double& y) {
        x = lon;
        y = lat;
        ProjectPoint(x, y, paWinkel, 0, 0, 0, 0, 0);
    };
    // The inverse table: at every sample point on the earth, the table's point projects back onto
    // the table position (to the precision of its single floats).
    int geprueft = 0, abweichend = 0;
    for (int i = 0; i < WinkelTabelleI; i += 8)
        for (int j = 0; j < WinkelTabelleJ; j += 4) {
            TWinkelEintrag e = eintrag(i, j);
            if (!(e.Lon >= 0 && e.Lat >= 0)) {
                ++abweichend;
                continue;
            }
            if (e.Lon > 180 || e.Lat > 90) continue; // beyond the outline: no point of the earth
            double x, y;
            vorwaerts(e.Lon, e.Lat, x, y);
            ++geprueft;
            if (std::fabs(x - i / 4.0) > 1e-3 || std::fabs(y - j / 4.0) > 1e-3) ++abweichend;
        }
    if (geprueft < 1000) fehler.push_back("WK.dat: too few entries on the earth");
    if (abweichend)
        fehler.push_back("WK.dat: " + std::to_string(abweichend) + " entries miss the projection");

    // The outline table: the projected edge of the map (the meridian of 180 degrees and the pole line)
    // lies on the limits the table gives at its height and at its position. The side limits reach to
    // the height 90; the upper and lower limits are not compared where the edge meridian runs nearly
    // upright, near the equator, since a tenth of a degree of x spans degrees of y there.
    TWGTabelle t;
    std::memcpy(static_cast<void*>(&t), wg.data(), sizeof t);
    auto zwischen = [](const auto& feld, double v) {
        using F = std::decay_t<decltype(feld)>;
        double s = std::clamp(v * 10.0, double(F::Erster), double(F::Letzter));
        int i = int(std::floor(s));
        if (i >= F::Letzter) return double(feld[F::Letzter]);
        double f = s - i;
        return feld[i] * (1 - f) + feld[i + 1] * f;
    };
    abweichend = 0;
    for (int k = 0; k <= 180; ++k) {
        double x, y;
        vorwaerts(180.0, k * 0.5, x, y); // the edge meridian from the equator to the pole
        if (y <= 90.0 &&
            (std::fabs(zwischen(t.Rechts, y) - x) > 1e-3 || std::fabs(zwischen(t.Links, -y) + x) > 1e-3))
            ++abweichend;
        if (k >= 30 &&
            (std::fabs(zwischen(t.Unten, x) - y) > 1e-3 || std::fabs(zwischen(t.Oben, -x) + y) > 1e-3))
            ++abweichend;
        vorwaerts(k, 90.0, x, y); // the pole line
        if (std::fabs(zwischen(t.Unten, x) - y) > 1e-3 || std::fabs(zwischen(t.Oben, x) + y) > 1e-3)
            ++abweichend;
    }
    if (abweichend) fehler.push_back("WG.dat: " + std::to_string(abweichend) + " points off the outline");
    return fehler;
}

std::vector<std::string> TerrainCachePruefen(const std::string& data) {
    TDatenordnerSetzen ordner(data);
    std::vector<uint8_t> cache = DateiLesen(DataPfad + "Topo\\TopoArr.bin");
    if (cache.size() != TopoArrGroesse) return {"TopoArr.bin: wrong size"};
    TopoArLesen();
    GitterSchattieren();
    std::vector<std::string> fehler;
    int hoehen = 0, schatten = 0;
    const TTopoZelle* c = reinterpret_cast<const TTopoZelle*>(cache.data());
    for (int32_t r = 1; r <= TopoZeilen; ++r)
        for (int32_t s = 1; s <= TopoSpalten; ++s, ++c) {
            hoehen += c->Hoehe != TopoFeld(r, s).Hoehe;
            schatten += c->Schattierung != TopoFeld(r, s).Schattierung;
        }
    if (hoehen)
        fehler.push_back("TopoArr.bin: " + std::to_string(hoehen) + " heights differ from TopoAr.bin");
    if (schatten) fehler.push_back("TopoArr.bin: " + std::to_string(schatten) + " shade values differ");
    return fehler;
}

std::vector<std::string> AusschnittePruefen(const std::string& data) {
    std::vector<std::string> fehler;
    const std::string predefined = IncludeTrailingPathDelimiter(data) + "Predefined/";
    std::set<std::string> erwartet;
    for (const TAusschnittVorlage& v : AusschnittVorlagen())
        erwartet.insert(std::string(AusschnittKategorien[v.Kategorie]) + "/" + v.Name + ".OBL");
    for (const char* kategorie : AusschnittKategorien) {
        const std::string ordner = predefined + kategorie;
        if (!DirectoryExists(ordner)) {
            fehler.push_back(ordner + ": missing");
            continue;
        }
        for (const auto& f : fs::directory_iterator(ordner)) {
            const std::string name = std::string(kategorie) + "/" + f.path().filename().string();
            if (!erwartet.erase(name)) {
                fehler.push_back(name + ": not an extract of the builder's table");
                continue;
            }
            if (f.file_size() != EinstellungsGroesse) {
                fehler.push_back(name + ": " + std::to_string(f.file_size()) + " bytes");
                continue;
            }
            try {
                TKartenEinstellungen e;
                EinstellungsDateiLesen(f.path().string(), e);
                for (const std::string& m : AusschnittMaengel(e))
                    fehler.push_back(name + ": " + m);
            } catch (const std::exception& e) {
                fehler.push_back(name + ": " + e.what());
            }
        }
    }
    for (const std::string& name : erwartet)
        fehler.push_back(name + ": missing");
    return fehler;
}

std::vector<std::string> ProgrammordnerPruefen(const std::string& data) {
    std::vector<std::string> fehler;
    const fs::path programm = fs::path(ExcludeTrailingPathDelimiter(data)).parent_path();
    for (const char* ordner : {"Symbols", "Import", "Pictures", "Help", "Maps", "Utility"})
        if (!fs::is_directory(programm / ordner))
            fehler.push_back(std::string(ordner) + ": no folder beside Data");
    for (const char* symbol : StandardSymbolNamen) {
        try {
            TMetafile m;
            m.LoadFromFile((programm / "Symbols" / symbol).string());
        } catch (const std::exception& e) {
            fehler.push_back(e.what());
        }
    }
    return fehler;
}
