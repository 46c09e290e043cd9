#include "TestHilfen.h"

#include "platform/PixelGraphic.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

TTempOrdner::TTempOrdner() {
    std::string vorlage = (fs::temp_directory_path() / "orbitest-XXXXXX").string();
    if (!mkdtemp(vorlage.data())) throw std::runtime_error("mkdtemp failed");
    pfad_ = vorlage;
}

TTempOrdner::~TTempOrdner() {
    std::error_code ec;
    fs::remove_all(pfad_, ec);
}

std::string TTempOrdner::Schreiben(const std::string& name, const std::vector<uint8_t>& inhalt) const {
    fs::path p = fs::path(pfad_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(inhalt.data()), static_cast<std::streamsize>(inhalt.size()));
    if (!f) throw std::runtime_error("cannot write " + p.string());
    return p.string();
}

std::string TTempOrdner::Schreiben(const std::string& name, const std::string& inhalt) const {
    return Schreiben(name, std::vector<uint8_t>(inhalt.begin(), inhalt.end()));
}

std::string TTempOrdner::Fifo(const std::string& name) const {
    fs::path p = fs::path(pfad_) / name;
    fs::create_directories(p.parent_path());
    if (mkfifo(p.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed: " + p.string());
    return p.string();
}

std::exception_ptr OhneWarten(const std::string& fifo, const std::function<void()>& f, bool& gewartet) {
    // f runs on this thread (it may hand work to the main thread); a watchdog ends a wait on the FIFO.
    std::atomic<bool> fertig{false}, wartet{false};
    std::thread waechter([&] {
        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!fertig && std::chrono::steady_clock::now() < frist)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!fertig) {
            wartet = true;
            // A writer that opens and closes again ends every read of the FIFO.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::exception_ptr fehler;
    try {
        f();
    } catch (...) {
        fehler = std::current_exception();
    }
    fertig = true;
    waechter.join();
    gewartet = wartet;
    return fehler;
}

std::vector<uint8_t> LeseAlles(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + pfad);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::vector<std::string> BildZeilen(const TPixelGraphic& b) {
    std::vector<std::string> z;
    for (int y = 0; y < b.Height(); ++y) {
        std::string s;
        for (int x = 0; x < b.Width(); ++x) {
            const int32_t p = b.Pixel(x, y);
            s += p == 0xFFFFFF ? '.' : p == 0 ? '#' : p == 0x0000FF ? 'r' : p == 0x00FF00 ? 'g' : '?';
        }
        z.push_back(s);
    }
    return z;
}
