#pragma once
// Shared test fixtures: a fresh temporary folder per test, and writing small files into it.
#include <cstdint>
#include <string>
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

class TPixelGraphic;
// A small picture as rows of characters, for comparing against pictures drawn by hand:
// '.' white, '#' black, 'r' red (0x0000FF), 'g' green (0x00FF00), '?' anything else.
std::vector<std::string> BildZeilen(const TPixelGraphic& bild);
