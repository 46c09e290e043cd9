#include "tools/Gmt.h"

#include "platform/Datei.h"
#include "platform/Fehler.h"
#include "tools/Relief.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <netcdf.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A private temporary folder, removed with everything in it when the object goes.
struct TTempOrdnerGmt {
    std::string Pfad;
    TTempOrdnerGmt() {
        std::string muster = (fs::temp_directory_path() / "orbilithon-gmt-XXXXXX").string();
        std::vector<char> puffer(muster.begin(), muster.end());
        puffer.push_back('\0');
        if (!::mkdtemp(puffer.data())) throw EInOutError(std::strerror(errno), muster);
        Pfad = puffer.data();
    }
    ~TTempOrdnerGmt() {
        std::error_code ec;
        fs::remove_all(Pfad, ec);
    }
};

std::string DateiText(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void PruefenNc(int status, const std::string& pfad) {
    if (status != NC_NOERR) throw EUngueltigeDatei(std::string("netCDF: ") + nc_strerror(status), pfad);
}

// Reads a GMT grid of bytes (pixel registered) of nx × ny cells into a raster with row 0 at the north.
TGitter<uint8_t> MaskeLesen(const std::string& pfad, size_t breite, size_t hoehe) {
    // The netCDF library is not safe to call from two threads at once.
    static std::mutex netcdf;
    std::lock_guard<std::mutex> sperre(netcdf);
    int nc = 0;
    PruefenNc(nc_open(pfad.c_str(), NC_NOWRITE, &nc), pfad);
    struct TZu {
        int id;
        ~TZu() { nc_close(id); }
    } zu{nc};
    int var = 0;
    PruefenNc(nc_inq_varid(nc, "z", &var), pfad);
    int dims[2];
    int ndim = 0;
    PruefenNc(nc_inq_varndims(nc, var, &ndim), pfad);
    if (ndim != 2) throw EUngueltigeDatei("Maske ist kein zweidimensionales Gitter", pfad);
    PruefenNc(nc_inq_vardimid(nc, var, dims), pfad);
    size_t ny = 0, nx = 0;
    PruefenNc(nc_inq_dimlen(nc, dims[0], &ny), pfad);
    PruefenNc(nc_inq_dimlen(nc, dims[1], &nx), pfad);
    if (nx != breite || ny != hoehe)
        throw EUngueltigeDatei(
            "Maske hat nicht " + std::to_string(breite) + " × " + std::to_string(hoehe) + " Zellen", pfad);
    // Latitude order from the coordinate variable of the first dimension.
    char name[NC_MAX_NAME + 1];
    PruefenNc(nc_inq_dimname(nc, dims[0], name), pfad);
    int yvar = 0;
    PruefenNc(nc_inq_varid(nc, name, &yvar), pfad);
    std::vector<double> y(ny);
    PruefenNc(nc_get_var_double(nc, yvar, y.data()), pfad);
    TGitter<uint8_t> m(static_cast<int>(nx), static_cast<int>(ny));
    std::vector<signed char> roh(nx * ny);
    PruefenNc(nc_get_var_schar(nc, var, roh.data()), pfad);
    bool suedZuerst = y.front() < y.back();
    for (size_t r = 0; r < ny; ++r) {
        size_t ziel = suedZuerst ? ny - 1 - r : r;
        for (size_t c = 0; c < nx; ++c)
            m.Werte[ziel * nx + c] = uint8_t(std::clamp<int>(roh[r * nx + c], 0, 4));
    }
    return m;
}

} // namespace

void GmtAusfuehren(const std::vector<std::string>& argumente, const std::string& ordner,
                   const std::string& ausgabe) {
    std::string fehlerDatei = ordner + "/gmt-fehler.txt";
    std::vector<std::string> alle{"gmt"};
    alle.insert(alle.end(), argumente.begin(), argumente.end());
    std::vector<char*> argv;
    for (auto& a : alle)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // GMT's settings and session files stay inside the private folder.
    std::vector<std::string> umgebung{"GMT_USERDIR=" + ordner, "GMT_TMPDIR=" + ordner, "HOME=" + ordner};
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (!v.starts_with("GMT_USERDIR=") && !v.starts_with("GMT_TMPDIR=") && !v.starts_with("HOME="))
            umgebung.emplace_back(v);
    }
    std::vector<char*> envp;
    for (auto& u : umgebung)
        envp.push_back(u.data());
    envp.push_back(nullptr);
    // The program is looked up before the fork: several GMT processes may be started from threads,
    // and the child must not allocate between fork and exec.
    std::string programm;
    if (const char* pfade = std::getenv("PATH")) {
        std::string_view rest(pfade);
        while (programm.empty() && !rest.empty()) {
            const std::size_t ende = std::min(rest.find(':'), rest.size());
            const std::string kandidat = std::string(rest.substr(0, ende)) + "/gmt";
            if (::access(kandidat.c_str(), X_OK) == 0) programm = kandidat;
            rest.remove_prefix(std::min(ende + 1, rest.size()));
        }
    }
    pid_t pid = ::fork();
    if (pid < 0) throw Exception(std::string("gmt kann nicht gestartet werden: ") + std::strerror(errno));
    if (pid == 0) {
        // Child: only calls that are safe between fork and exec.
        if (::chdir(ordner.c_str()) != 0) ::_exit(126);
        int aus = ausgabe.empty() ? ::open("/dev/null", O_WRONLY)
                                  : ::open(ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(fehlerDatei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int ein = ::open("/dev/null", O_RDONLY);
        if (aus < 0 || err < 0 || ein < 0) ::_exit(126);
        ::dup2(ein, 0);
        ::dup2(aus, 1);
        ::dup2(err, 2);
        if (!programm.empty()) ::execve(programm.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw Exception(std::string("gmt: ") + std::strerror(errno));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string text = DateiText(fehlerDatei);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            text = "the program 'gmt' was not found (Debian packages gmt, gmt-gshhg-high and gmt-gshhg-full)";
        std::string befehl;
        for (auto& a : alle)
            befehl += (befehl.empty() ? "" : " ") + a;
        throw Exception("GMT failed: " + befehl + "\n" + text);
    }
}

namespace {

// One part of the 30" mask: tile row `zeile` (1..36, 5 degrees from the North Pole down), western or
// eastern half of the globe.
std::string FeinTeilName(const std::string& cacheOrdner, int zeile, int haelfte) {
    return cacheOrdner + "/maske-30s-" + std::to_string(zeile) + (haelfte ? "o" : "w") + ".nc";
}

TGitter<uint8_t> FeinTeilLesen(const std::string& pfad) {
    return MaskeLesen(pfad, GrBreite / 2, GrKachelZeilen);
}

void FeinTeilRechnen(const std::string& cacheOrdner, int zeile, int haelfte) {
    const int nord = 90 - 5 * (zeile - 1), west = haelfte ? 0 : -180;
    const std::string region = "-R" + std::to_string(west) + "/" + std::to_string(west + 180) + "/" +
                               std::to_string(nord - 5) + "/" + std::to_string(nord);
    TTempOrdnerGmt temp;
    GmtAusfuehren({"grdlandmask", region, "-I30s", "-r", "-Df", "-N0/1/2/3/4", "-Gmaske.nc=nb"}, temp.Pfad,
                  "");
    const std::string cache = FeinTeilName(cacheOrdner, zeile, haelfte);
    fs::copy_file(temp.Pfad + "/maske.nc", cache + ".tmp", fs::copy_options::overwrite_existing);
    fs::rename(cache + ".tmp", cache);
}

} // namespace

void FeinmaskeVorbereiten(const std::string& cacheOrdner, const std::function<void(int, int)>& fortschritt) {
    fs::create_directories(cacheOrdner);
    std::vector<std::pair<int, int>> fehlt;
    for (int zeile = 1; zeile <= 36; ++zeile)
        for (int haelfte = 0; haelfte < 2; ++haelfte)
            if (!fs::exists(FeinTeilName(cacheOrdner, zeile, haelfte))) fehlt.emplace_back(zeile, haelfte);
    // Rows of open sea take GMT a few seconds and rows full of coasts a quarter of a minute: each
    // process takes the next part in turn. (The parts are read later, on one thread: the netCDF
    // library is not made for several.)
    std::atomic<int> naechster{0}, fertig{0};
    std::mutex sperre;
    const int prozesse = std::min(int(fehlt.size()), int(std::max(1u, std::thread::hardware_concurrency())));
    ParallelZeilen(prozesse, [&](int, int) {
        for (int i; (i = naechster++) < int(fehlt.size());) {
            FeinTeilRechnen(cacheOrdner, fehlt[std::size_t(i)].first, fehlt[std::size_t(i)].second);
            std::lock_guard<std::mutex> l(sperre);
            if (fortschritt) fortschritt(++fertig, int(fehlt.size()));
        }
    });
}

bool FeinmaskeVorhanden(const std::string& cacheOrdner) {
    for (int zeile = 1; zeile <= 36; ++zeile)
        for (int haelfte = 0; haelfte < 2; ++haelfte)
            if (!fs::exists(FeinTeilName(cacheOrdner, zeile, haelfte))) return false;
    return true;
}

TGitter<uint8_t> FeinmaskeZeile(const std::string& cacheOrdner, int zeile) {
    if (zeile < 1 || zeile > 36) throw ERangeError();
    TGitter<uint8_t> m(GrBreite, GrKachelZeilen);
    for (int haelfte = 0; haelfte < 2; ++haelfte) {
        const std::string name = FeinTeilName(cacheOrdner, zeile, haelfte);
        if (!fs::exists(name)) FeinTeilRechnen(cacheOrdner, zeile, haelfte);
        TGitter<uint8_t> teil;
        try {
            teil = FeinTeilLesen(name);
        } catch (const Exception&) {
            FeinTeilRechnen(cacheOrdner, zeile, haelfte); // a damaged part is made again
            teil = FeinTeilLesen(name);
        }
        for (int y = 0; y < GrKachelZeilen; ++y)
            std::copy_n(&teil(0, y), GrBreite / 2, &m(haelfte * GrBreite / 2, y));
    }
    return m;
}

uint8_t KlStufeAusFein(const uint8_t* zeilen[4], int x0) {
    int ozean = 0, mitte = 0;
    int stufen[5] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const uint8_t s = zeilen[j][x0 + i];
            if (s == msOzean) {
                ++ozean;
                if ((j == 1 || j == 2) && (i == 1 || i == 2)) ++mitte;
            } else {
                ++stufen[std::min<int>(s, msTeich)];
            }
        }
    // The larger part decides; half and half, the four cells around the centre, and land when
    // those are even too.
    if (ozean > 8 || (ozean == 8 && mitte > 2)) return msOzean;
    int best = msLand;
    for (int s = msLand; s <= msTeich; ++s)
        if (stufen[s] > stufen[best]) best = s;
    return uint8_t(best);
}

TGitter<uint8_t> LandmaskeHolen(const std::string& cacheOrdner, TGitter<uint8_t>* mitLand) {
    TGitter<uint8_t> m(KlBreite, KlHoehe);
    if (mitLand) *mitLand = TGitter<uint8_t>(KlBreite, KlHoehe, 0);
    for (int zeile = 1; zeile <= 36; ++zeile) {
        const TGitter<uint8_t> fein = FeinmaskeZeile(cacheOrdner, zeile);
        ParallelZeilen(GrKachelZeilen / 4, [&](int von, int bis) {
            for (int y = von; y < bis; ++y) {
                const uint8_t* zeilen[4] = {&fein(0, 4 * y), &fein(0, 4 * y + 1), &fein(0, 4 * y + 2),
                                            &fein(0, 4 * y + 3)};
                const int ky = (zeile - 1) * (GrKachelZeilen / 4) + y;
                for (int x = 0; x < KlBreite; ++x) {
                    m(x, ky) = KlStufeAusFein(zeilen, 4 * x);
                    if (mitLand)
                        for (int j = 0; j < 4; ++j)
                            for (int i = 0; i < 4; ++i)
                                if (zeilen[j][4 * x + i] != msOzean) (*mitLand)(x, ky) = 1;
                }
            }
        });
    }
    return m;
}

std::vector<TLinie> UmrissStueckeHolen(const std::string& cacheOrdner, TUmrissArt art) {
    fs::create_directories(cacheOrdner);
    const char* name = art == uaSeen ? "seen.txt" : art == uaFlussSeen ? "flussseen.txt" : "seeinseln.txt";
    const char* auswahl = art == uaSeen ? "-A0/2/2+l" : art == uaFlussSeen ? "-A0/2/2+r" : "-A0/3/3";
    std::string cache = cacheOrdner + "/" + name;
    if (!fs::exists(cache)) {
        TTempOrdnerGmt temp;
        std::string aus = temp.Pfad + "/aus.txt";
        GmtAusfuehren({"coast", "-R-180/180/-90/90", "-Dh", auswahl, "-W", "-M"}, temp.Pfad, aus);
        fs::copy_file(aus, cache + ".tmp", fs::copy_options::overwrite_existing);
        fs::rename(cache + ".tmp", cache);
    }
    return MehrfachSegmenteLesen(DateiText(cache));
}

std::vector<TLinie> MehrfachSegmenteLesen(const std::string& text) {
    std::vector<TLinie> stuecke;
    std::istringstream ein(text);
    std::string zeile;
    bool offen = false;
    while (std::getline(ein, zeile)) {
        if (zeile.empty() || zeile[0] == '#') continue;
        if (zeile[0] == '>') {
            stuecke.emplace_back();
            offen = true;
            continue;
        }
        const char* p = zeile.c_str();
        char* ende = nullptr;
        double lon = std::strtod(p, &ende);
        if (ende == p) continue;
        p = ende;
        double lat = std::strtod(p, &ende);
        if (ende == p) continue;
        if (!offen) {
            stuecke.emplace_back();
            offen = true;
        }
        stuecke.back().push_back({lon, lat});
    }
    std::erase_if(stuecke, [](const TLinie& l) { return l.size() < 2; });
    return stuecke;
}

std::vector<TLinie> RingeVerbinden(std::vector<TLinie> stuecke, double toleranz) {
    auto gleich = [](const TPunkt& a, const TPunkt& b) {
        return std::fabs(a.Lon - b.Lon) < 1e-7 && std::fabs(a.Lat - b.Lat) < 1e-7;
    };
    auto schluessel = [](const TPunkt& p) {
        return std::make_pair(std::llround(p.Lon * 1e6), std::llround(p.Lat * 1e6));
    };
    std::vector<TLinie> ringe;
    std::vector<int> offene;
    for (int i = 0; i < int(stuecke.size()); ++i) {
        if (gleich(stuecke[i].front(), stuecke[i].back()))
            ringe.push_back(std::move(stuecke[i]));
        else
            offene.push_back(i);
    }
    std::multimap<std::pair<long long, long long>, int> anfaenge;
    for (int i : offene)
        anfaenge.emplace(schluessel(stuecke[i].front()), i);
    std::vector<bool> benutzt(stuecke.size(), false);
    auto nehmen = [&](int i) {
        benutzt[std::size_t(i)] = true;
        auto bereich = anfaenge.equal_range(schluessel(stuecke[i].front()));
        for (auto it = bereich.first; it != bereich.second; ++it)
            if (it->second == i) {
                anfaenge.erase(it);
                break;
            }
    };
    for (int start : offene) {
        if (benutzt[std::size_t(start)]) continue;
        TLinie ring = stuecke[start];
        nehmen(start);
        while (!gleich(ring.front(), ring.back())) {
            const TPunkt ende = ring.back();
            int weiter = -1;
            auto it = anfaenge.find(schluessel(ende));
            if (it != anfaenge.end()) {
                weiter = it->second;
            } else {
                // The nearest start of an unused piece, or the ring's own start, within the tolerance.
                double best = std::hypot(ring.front().Lon - ende.Lon, ring.front().Lat - ende.Lat);
                bool schliessen = best <= toleranz;
                for (const auto& [k, i] : anfaenge) {
                    (void)k;
                    const TPunkt& a = stuecke[i].front();
                    double d = std::hypot(a.Lon - ende.Lon, a.Lat - ende.Lat);
                    if (d < best && d <= toleranz) {
                        best = d;
                        weiter = i;
                        schliessen = false;
                    }
                }
                if (weiter < 0) {
                    (void)schliessen; // closed by the polygon drawing, or left as it ends
                    break;
                }
            }
            nehmen(weiter);
            const TLinie& s = stuecke[weiter];
            ring.insert(ring.end(), s.begin() + (gleich(s.front(), ende) ? 1 : 0), s.end());
        }
        ringe.push_back(std::move(ring));
    }
    for (TLinie& r : ringe)
        if (r.size() > 1 && gleich(r.front(), r.back())) r.pop_back();
    std::erase_if(ringe, [](const TLinie& r) { return r.size() < 3; });
    return ringe;
}
