#pragma once
// Shared test fixtures: a fresh temporary folder per test, and writing small files into it.
#include <csignal>
#include <cstdint>
#include <exception>
#include <functional>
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
    // A FIFO below the folder (nobody writes to it).
    std::string Fifo(const std::string& name) const;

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

// Runs f and returns what it raised (nullptr when nothing). When f has not ended after a few seconds,
// it waits on the FIFO `fifo`: the FIFO then gets a writer that goes away again, so that f comes to
// an end and the test can fail instead of hanging, and `gewartet` is set.
std::exception_ptr OhneWarten(const std::string& fifo, const std::function<void()>& f, bool& gewartet);

class TPixelGraphic;
// A small picture as rows of characters, for comparing against pictures drawn by hand:
// '.' white, '#' black, 'r' red (0x0000FF), 'g' green (0x00FF00), '?' anything else.
std::vector<std::string> BildZeilen(const TPixelGraphic& bild);
