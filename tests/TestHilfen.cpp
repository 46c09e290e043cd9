#include "TestHilfen.h"

#include "platform/PixelGraphic.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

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
