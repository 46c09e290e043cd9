#include "platform/Datei.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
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

TDateiStrom::TDateiStrom(const std::string& pfad, Modus modus) : name_(pfad) {
    std::string p = LinuxPfad(pfad).string();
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
    do {
        fd_ = ::open(p.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) SystemFehler(pfad);
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        SystemFehler(pfad, EISDIR);
    }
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

TSicheresSchreiben::TSicheresSchreiben(const std::string& pfad) : ziel_(LinuxPfad(pfad).string()) {
    std::random_device rd;
    temp_ = ziel_ + ".tmp" + std::to_string(rd() % 1000000);
}

TSicheresSchreiben::~TSicheresSchreiben() {
    if (!fertig_) ::unlink(temp_.c_str());
}

void TSicheresSchreiben::Commit() {
    int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    if (::rename(temp_.c_str(), ziel_.c_str()) != 0) SystemFehler(ziel_);
    fertig_ = true;
}

void DateiSchreibenSicher(const std::string& pfad, const void* daten, std::size_t n) {
    TSicheresSchreiben s(pfad);
    {
        TDateiStrom f(s.TempPfad(), TDateiStrom::fmCreate);
        f.WriteBuffer(daten, n);
        f.Close();
    }
    s.Commit();
}
