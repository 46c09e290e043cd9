#include "platform/Datei.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::atomic<bool> nurLesen{false};

bool IstTrenner(char c) {
    return c == '\\' || c == '/';
}

char Klein(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
char Gross(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

[[noreturn]] void SystemFehler(const std::string& name, int fehler = errno) {
    throw EInOutError(std::strerror(fehler), name, fehler);
}

// One component looked up in `ordner`: the exact name when it exists, else the first entry whose
// name is equal without regard to case, else the name as given (for files yet to be created).
fs::path Komponente(const fs::path& ordner, const std::string& name) {
    fs::path genau = ordner / name;
    std::error_code ec;
    if (fs::symlink_status(genau, ec).type() != fs::file_type::not_found && !ec) return genau;
    // Stepped with an error code: a folder that fails while it is listed ends the search instead of
    // throwing a filesystem_error past the callers, which expect EInOutError.
    fs::directory_iterator it(ordner.empty() ? fs::path(".") : ordner, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (SameText(it->path().filename().string(), name)) return ordner / it->path().filename();
    }
    return genau;
}

} // namespace

void DateienNurLesen(bool an) {
    nurLesen = an;
}
bool DateienNurLesenAn() {
    return nurLesen;
}

fs::path LinuxPfad(const std::string& programmPfad) {
    std::string p = programmPfad;
    for (char& c : p)
        if (c == '\\') c = '/';
    fs::path ergebnis;
    std::size_t i = 0;
    if (!p.empty() && p[0] == '/') {
        ergebnis = "/";
        i = 1;
    }
    while (i <= p.size()) {
        std::size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string teil = p.substr(i, j - i);
        if (teil == "..") {
            ergebnis /= "..";
        } else if (!teil.empty() && teil != ".") {
            ergebnis = Komponente(ergebnis, teil);
        }
        i = j + 1;
    }
    if (ergebnis.empty()) ergebnis = ".";
    return ergebnis;
}

bool FileExists(const std::string& pfad) {
    std::error_code ec;
    return fs::is_regular_file(LinuxPfad(pfad), ec);
}

bool PfadVorhanden(const std::string& pfad) {
    std::error_code ec;
    return fs::exists(LinuxPfad(pfad), ec);
}

bool DirectoryExists(const std::string& pfad) {
    std::error_code ec;
    return fs::is_directory(LinuxPfad(pfad), ec);
}

bool ForceDirectories(const std::string& pfad) {
    std::error_code ec;
    fs::path p = LinuxPfad(pfad);
    fs::create_directories(p, ec);
    return fs::is_directory(p, ec);
}

bool DeleteFile(const std::string& pfad) {
    std::error_code ec;
    return fs::remove(LinuxPfad(pfad), ec);
}

int64_t DateiGroesse(const std::string& pfad) {
    std::error_code ec;
    auto n = fs::file_size(LinuxPfad(pfad), ec);
    return ec ? -1 : static_cast<int64_t>(n);
}

std::string ExtractFilePath(const std::string& pfad) {
    std::size_t i = pfad.size();
    while (i > 0 && !IstTrenner(pfad[i - 1]))
        --i;
    return pfad.substr(0, i);
}

std::string ExtractFileName(const std::string& pfad) {
    return pfad.substr(ExtractFilePath(pfad).size());
}

std::string ExtractFileExt(const std::string& pfad) {
    std::string name = ExtractFileName(pfad);
    std::size_t punkt = name.rfind('.');
    return punkt == std::string::npos ? std::string() : name.substr(punkt);
}

std::string ChangeFileExt(const std::string& pfad, const std::string& endung) {
    std::string ordner = ExtractFilePath(pfad);
    std::string name = pfad.substr(ordner.size());
    std::size_t punkt = name.rfind('.');
    if (punkt != std::string::npos) name.resize(punkt);
    return ordner + name + endung;
}

std::string IncludeTrailingPathDelimiter(const std::string& pfad) {
    if (!pfad.empty() && IstTrenner(pfad.back())) return pfad;
    return pfad + "/";
}

std::string ExcludeTrailingPathDelimiter(const std::string& pfad) {
    std::string p = pfad;
    while (p.size() > 1 && IstTrenner(p.back()))
        p.pop_back();
    return p;
}

std::string ExpandFileName(const std::string& pfad) {
    std::error_code ec;
    fs::path p = LinuxPfad(pfad);
    fs::path a = fs::absolute(p, ec);
    return (ec ? p : a.lexically_normal()).string();
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Klein(a[i]) != Klein(b[i])) return false;
    return true;
}

std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        c = Gross(c);
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        c = Klein(c);
    return r;
}

TDateiStrom::TDateiStrom(const std::string& pfad, Modus modus, const std::string& meldeName) {
    const std::string p = LinuxPfad(pfad).string();
    name_ = meldeName.empty() ? p : meldeName;
    const bool lesen = modus == fmOpenRead || (modus == fmOpenReadWrite && nurLesen);
    int flags = O_CLOEXEC;
    switch (modus) {
    case fmOpenRead:
        flags |= O_RDONLY;
        break;
    case fmOpenWrite:
        flags |= O_WRONLY;
        break;
    case fmOpenReadWrite:
        flags |= nurLesen ? O_RDONLY : O_RDWR;
        break;
    case fmCreate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    // Opening a FIFO for reading waits for a writer, and a device may never end: such a file is opened
    // without waiting, only to be refused below.
    if (lesen) flags |= O_NONBLOCK | O_NOCTTY;
    do {
        fd_ = ::open(p.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) SystemFehler(name_);
    struct stat st;
    const int art = ::fstat(fd_, &st) == 0 ? int(st.st_mode & S_IFMT) : -1;
    if (art == S_IFDIR || (lesen && art != S_IFREG)) {
        const int fehler = art == -1 ? errno : art == S_IFDIR ? EISDIR : 0;
        ::close(fd_);
        fd_ = -1;
        if (fehler != 0) SystemFehler(name_, fehler);
        throw EInOutError("Keine reguläre Datei", name_, EINVAL);
    }
    if (lesen) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

TDateiStrom::~TDateiStrom() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t TDateiStrom::Read(void* puffer, std::size_t n) {
    std::size_t gelesen = 0;
    auto* ziel = static_cast<char*>(puffer);
    while (gelesen < n) {
        ssize_t r = ::read(fd_, ziel + gelesen, n - gelesen);
        if (r < 0) {
            if (errno == EINTR) continue;
            SystemFehler(name_);
        }
        if (r == 0) break;
        gelesen += static_cast<std::size_t>(r);
    }
    return gelesen;
}

void TDateiStrom::ReadBuffer(void* puffer, std::size_t n) {
    if (Read(puffer, n) != n) throw EInOutError("Lesefehler: Dateiende erreicht", name_, EIO);
}

void TDateiStrom::WriteBuffer(const void* puffer, std::size_t n) {
    std::size_t geschrieben = 0;
    const auto* quelle = static_cast<const char*>(puffer);
    while (geschrieben < n) {
        ssize_t r = ::write(fd_, quelle + geschrieben, n - geschrieben);
        if (r < 0) {
            if (errno == EINTR) continue;
            SystemFehler(name_);
        }
        geschrieben += static_cast<std::size_t>(r);
    }
}

int64_t TDateiStrom::Size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) SystemFehler(name_);
    return st.st_size;
}

int64_t TDateiStrom::Position() const {
    off_t p = ::lseek(fd_, 0, SEEK_CUR);
    if (p < 0) SystemFehler(name_);
    return p;
}

void TDateiStrom::Seek(int64_t position) {
    if (::lseek(fd_, position, SEEK_SET) < 0) SystemFehler(name_);
}

void TDateiStrom::Close() {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) SystemFehler(name_);
}

std::vector<uint8_t> DateiLesen(const std::string& pfad) {
    TDateiStrom f(pfad, TDateiStrom::fmOpenRead);
    std::vector<uint8_t> daten;
    int64_t groesse = f.Size();
    if (groesse > 0) {
        daten.resize(static_cast<std::size_t>(groesse));
        daten.resize(f.Read(daten.data(), daten.size()));
    }
    return daten;
}

namespace {

// The temporaries of writes under way, for the signal handler: fixed places it may read without
// taking a lock (0 free, 1 being filled, 2 in use).
struct TTempEintrag {
    std::atomic<int> zustand{0};
    char pfad[4096];
};
TTempEintrag tempEintraege[64];

int TempAnmelden(const std::string& pfad) {
    if (pfad.size() >= sizeof(tempEintraege[0].pfad)) return -1;
    for (int i = 0; i < int(std::size(tempEintraege)); ++i) {
        int frei = 0;
        if (!tempEintraege[i].zustand.compare_exchange_strong(frei, 1)) continue;
        std::memcpy(tempEintraege[i].pfad, pfad.c_str(), pfad.size() + 1);
        tempEintraege[i].zustand.store(2);
        return i;
    }
    return -1; // more at once than there are places: this one is left to the next save's clean-up
}

extern "C" void TempSignal(int signal) {
    for (TTempEintrag& e : tempEintraege)
        if (e.zustand.load() == 2) ::unlink(e.pfad);
    // The handler was reset on entry: the signal, raised again, ends the process as it would have.
    ::raise(signal);
}

constexpr const char* TempMarke = ".orbi";
// An old file kept aside while a set of files is committed: unlike a temporary, it may be the only
// copy of its target.
constexpr const char* AltMarke = ".orbialt";
constexpr const char* TempEndung = ".tmp";

std::string TempName(const std::string& ziel, const char* marke = TempMarke) {
    static std::atomic<uint32_t> zaehler{0};
    return ziel + marke + std::to_string(::getpid()) + "-" + std::to_string(++zaehler) + TempEndung;
}

// The process id in a temporary's name of ours ("<target><marke><pid>-<n>.tmp"), or 0; `ziel` the
// target's name.
pid_t TempProzess(const std::string& name, const char* marke, std::string& ziel) {
    if (name.size() <= std::strlen(TempEndung)) return 0;
    const std::size_t endung = name.size() - std::strlen(TempEndung);
    if (name.compare(endung, std::string::npos, TempEndung) != 0) return 0;
    const std::size_t stelle = name.rfind(marke, endung);
    if (stelle == std::string::npos || stelle == 0) return 0;
    ziel = name.substr(0, stelle);
    const std::size_t von = stelle + std::strlen(marke), strich = name.find('-', von);
    if (strich == std::string::npos || strich == von || strich > endung || strich + 1 == endung) return 0;
    auto ziffern = [&](std::size_t a, std::size_t b) {
        for (std::size_t i = a; i < b; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return b - a <= 9;
    };
    if (!ziffern(von, strich) || !ziffern(strich + 1, endung)) return 0;
    return pid_t(std::stol(name.substr(von, strich - von)));
}

// Removes, once per folder and run, the temporaries that processes no longer running left there;
// an old file they kept aside goes back to its target's name where that is missing.
void AlteTempsEntfernen(const fs::path& ordner) {
    static std::mutex sperre;
    static std::set<std::string> erledigt;
    {
        std::lock_guard<std::mutex> l(sperre);
        if (!erledigt.insert(ordner.string()).second) return;
    }
    std::error_code ec;
    fs::directory_iterator it(ordner.empty() ? fs::path(".") : ordner, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string ziel;
        pid_t prozess = TempProzess(name, AltMarke, ziel);
        const bool altesZiel = prozess > 0;
        if (!altesZiel) prozess = TempProzess(name, TempMarke, ziel);
        if (prozess <= 0 || prozess == ::getpid()) continue;
        if (::kill(prozess, 0) == 0 || errno != ESRCH) continue; // running, or not ours to ask
        std::error_code weg;
        if (!it->is_regular_file(weg)) continue;
        // An old file whose process ended before its new one took the target's place comes back.
        struct stat st;
        const fs::path zielPfad = it->path().parent_path() / ziel;
        if (altesZiel && ::lstat(zielPfad.c_str(), &st) != 0 && errno == ENOENT &&
            ::rename(it->path().c_str(), zielPfad.c_str()) == 0)
            continue;
        fs::remove(it->path(), weg);
    }
}

// A target's old file while a set of files is committed: whether there was one, and the temporary
// name it is kept under until all are in place (empty when it could not be kept).
struct TAltesZiel {
    bool Vorhanden = false;
    std::string Pfad;
};

// Keeps the old file as a hard link, or, where the file system has none, moved aside.
TAltesZiel AltesBehalten(const std::string& ziel) {
    struct stat st;
    if (::lstat(ziel.c_str(), &st) != 0) return {errno != ENOENT, {}};
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return {true, {}}; // its rename will fail
    const std::string alt = TempName(ziel, AltMarke);
    if (::link(ziel.c_str(), alt.c_str()) == 0) return {true, alt};
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return {true, {}};
    return {true, ::rename(ziel.c_str(), alt.c_str()) == 0 ? alt : std::string()};
}

// Puts the old file back in place of the target; a target that had none goes again.
void AltesZurueck(const std::string& ziel, const TAltesZiel& alt) {
    if (!alt.Pfad.empty()) {
        if (::rename(alt.Pfad.c_str(), ziel.c_str()) != 0) ::unlink(alt.Pfad.c_str());
    } else if (!alt.Vorhanden) {
        ::unlink(ziel.c_str());
    }
}

} // namespace

TSicheresSchreiben::TSicheresSchreiben(const std::string& pfad) : ziel_(LinuxPfad(pfad).string()) {
    AlteTempsEntfernen(fs::path(ziel_).parent_path());
    temp_ = TempName(ziel_);
    eintrag_ = TempAnmelden(temp_);
}

TSicheresSchreiben::~TSicheresSchreiben() {
    if (!fertig_) ::unlink(temp_.c_str());
    Abmelden();
}

void TSicheresSchreiben::Abmelden() {
    if (eintrag_ >= 0) tempEintraege[eintrag_].zustand.store(0);
    eintrag_ = -1;
}

void TSicheresSchreiben::Schreiben(const void* daten, std::size_t n) {
    TDateiStrom f(temp_, TDateiStrom::fmCreate, ziel_);
    f.WriteBuffer(daten, n);
    f.Close();
}

void TSicheresSchreiben::Commit() {
    Commit({this});
}

void TSicheresSchreiben::Commit(std::initializer_list<TSicheresSchreiben*> alle) {
    for (TSicheresSchreiben* s : alle) {
        int fd = ::open(s->temp_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    // A single rename replaces its target whole; a set needs the old files until all are in place.
    const bool satz = alle.size() > 1;
    std::vector<std::pair<TSicheresSchreiben*, TAltesZiel>> ersetzt;
    for (TSicheresSchreiben* s : alle) {
        const TAltesZiel alt = satz ? AltesBehalten(s->ziel_) : TAltesZiel{};
        if (::rename(s->temp_.c_str(), s->ziel_.c_str()) != 0) {
            const int fehler = errno;
            // The old file is still in place when it was linked, and comes back when it was moved aside.
            struct stat st;
            if (!alt.Pfad.empty() && ::lstat(s->ziel_.c_str(), &st) == 0)
                ::unlink(alt.Pfad.c_str());
            else
                AltesZurueck(s->ziel_, alt);
            for (auto it = ersetzt.rbegin(); it != ersetzt.rend(); ++it)
                AltesZurueck(it->first->ziel_, it->second);
            SystemFehler(s->ziel_, fehler);
        }
        ersetzt.emplace_back(s, alt);
    }
    for (auto& [s, alt] : ersetzt) {
        if (!alt.Pfad.empty()) ::unlink(alt.Pfad.c_str());
        s->fertig_ = true;
        s->Abmelden();
    }
}

void DateiSchreibenSicher(const std::string& pfad, const void* daten, std::size_t n) {
    TSicheresSchreiben s(pfad);
    s.Schreiben(daten, n);
    s.Commit();
}

void TempDateienBeiSignalEntfernen() {
    struct sigaction aktion {};
    aktion.sa_handler = &TempSignal;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &aktion, nullptr);
    ::sigaction(SIGTERM, &aktion, nullptr);
}
