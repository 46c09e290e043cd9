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
#include "tools/KlKacheln.h"
#include "tools/Linien.h"
#include "tools/Relief.h"

#include <algorithm>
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

    for (auto teil : {KlKachelnPruefen, ProjektionsTabellenPruefen, TerrainCachePruefen, AusschnittePruefen,
                      ProgrammordnerPruefen}) {
        std::vector<std::string> f = teil(data);
        fehler.insert(fehler.end(), f.begin(), f.end());
    }
    return fehler;
}

std::vector<std::string> KlKachelnPruefen(const std::string& data) {
    std::vector<std::string> fehler;
    std::mutex sperre;
    auto melden = [&](const std::string& f) {
        std::lock_guard<std::mutex> l(sperre);
        if (fehler.size() < 50) fehler.push_back(f);
    };
    std::vector<uint8_t> roh = DateiLesen(IncludeTrailingPathDelimiter(data) + "Topo/TopoAr.bin");
    if (roh.size() != TopoArGroesse) return {"TopoAr.bin: wrong size"};
    TGitter<int16_t> ar(TopoSpalten, TopoZeilen);
    std::memcpy(ar.Werte.data(), roh.data(), TopoArGroesse);

    // The 2' grid put together from the archives; the cells of tiles without one are marked.
    TGitter<int16_t> kl(KlBreite, KlHoehe);
    TGitter<uint8_t> fehlt(KlBreite, KlHoehe, 0);
    TDatenordnerSetzen ordner(data);
    int archive = 0;
    ParallelZeilen(KachelAnzahl, [&](int von, int bis) {
        for (int i = von; i < bis; ++i) {
            const int n = i + 1, x0 = (i % 36) * 300, y0 = (i / 36) * 150;
            const std::string name = TopoArchivName(kaKl, n);
            if (!FileExists(name)) {
                for (int y = 0; y < 150; ++y)
                    std::fill_n(&fehlt(x0, y0 + y), 300, uint8_t(1));
                continue;
            }
            try {
                std::vector<uint8_t> a = DateiLesen(name);
                std::vector<uint8_t> m = LhaMitgliedAuspacken(a.data(), a.size(), "", name);
                if (m.size() != KlKachelBytes) {
                    melden(name + ": member of " + std::to_string(m.size()) + " bytes, not " +
                           std::to_string(KlKachelBytes));
                    m.resize(KlKachelBytes);
                }
                for (int y = 0; y < 150; ++y)
                    std::memcpy(&kl(x0, y0 + y), m.data() + std::size_t(y) * 600, 600);
                std::lock_guard<std::mutex> l(sperre);
                ++archive;
            } catch (const std::exception& e) {
                melden(e.what());
            }
        }
    });
    if (archive == 0) fehler.push_back("no 2' tile archives");

    // Each 8' cell from its 4 x 4 cells of 2': wholly in archives, the cell the builder derived from
    // them; wholly in tiles without one, sea.
    TGitter<int16_t> abgeleitet = TopoArAusKl(kl);
    int falsch = 0, landOhneArchiv = 0;
    for (int y = 0; y < TopoZeilen; ++y)
        for (int x = 0; x < TopoSpalten; ++x) {
            int fehlend = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    fehlend += fehlt(4 * x + i, 4 * y + j);
            if (fehlend == 0 && abgeleitet(x, y) != ar(x, y)) ++falsch;
            if (fehlend == 16 && IstLandwert(ar(x, y))) ++landOhneArchiv;
        }
    if (falsch)
        fehler.push_back("2' tiles: " + std::to_string(falsch) + " cells of 8' differ from TopoAr.bin");
    if (landOhneArchiv)
        fehler.push_back("2' tiles: " + std::to_string(landOhneArchiv) +
                         " cells of land in tiles without an archive");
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
