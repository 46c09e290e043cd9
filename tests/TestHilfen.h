#pragma once
// Shared test fixtures: a fresh temporary folder per test, and writing small files into it.
#include <csignal>
#include <cstdint>
#include <string>
#include <sys/resource.h>
#include <vector>

class TTempOrdner {
public:
    TTempOrdner();
    ~TTempOrdner();
    TTempOrdner(const TTempOrdner&) = delete;
    TTempOrdner& operator=(const TTempOrdner&) = delete;
    const std::string& Pfad() const { return pfad_; }
    // Path of a file or folder below the temporary folder ('/'-separated).
    std::string Unter(const std::string& name) const { return pfad_ + "/" + name; }
    // Writes a file below the folder, creating its parent folders.
    std::string Schreiben(const std::string& name, const std::vector<uint8_t>& inhalt) const;
    std::string Schreiben(const std::string& name, const std::string& inhalt) const;

private:
    std::string pfad_;
};

std::vector<uint8_t> LeseAlles(const std::string& pfad);

// Lowers the process's file size limit for one test (it binds root as well): a write beyond it fails
// with EFBIG as on a full disk.
class TDateigrenze {
public:
    explicit TDateigrenze(rlim_t grenze) {
        alterSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &alt_);
        rlimit neu = alt_;
        neu.rlim_cur = grenze;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~TDateigrenze() {
        setrlimit(RLIMIT_FSIZE, &alt_);
        std::signal(SIGXFSZ, alterSignal_);
    }

private:
    rlimit alt_;
    void (*alterSignal_)(int);
};

class TPixelGraphic;
// A small picture as rows of characters, for comparing against pictures drawn by hand:
// '.' white, '#' black, 'r' red (0x0000FF), 'g' green (0x00FF00), '?' anything else.
std::vector<std::string> BildZeilen(const TPixelGraphic& bild);
