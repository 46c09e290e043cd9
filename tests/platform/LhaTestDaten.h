#pragma once
// Data shapes and hand-made archive headers shared by the archive tests.
#include "platform/Lha.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace lhatest {

inline void Le16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Le32(std::vector<uint8_t>& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}
inline void Anhaengen(std::vector<uint8_t>& b, const std::string& s) {
    for (char c : s)
        b.push_back(static_cast<uint8_t>(c));
}
inline void Anhaengen(std::vector<uint8_t>& b, const std::vector<uint8_t>& s) {
    b.insert(b.end(), s.begin(), s.end());
}

inline std::vector<uint8_t> Zufall(std::size_t n, uint32_t saat) {
    std::mt19937 g(saat);
    std::vector<uint8_t> d(n);
    for (auto& x : d)
        x = static_cast<uint8_t>(g());
    return d;
}

// A terrain tile as the archives hold it: int16 heights row by row, smooth with a little noise.
inline std::vector<uint8_t> Hoehenfeld(int breite, int hoehe) {
    auto dreieck = [](int t, int p) { return std::abs(((t % (2 * p)) + 2 * p) % (2 * p) - p); };
    std::vector<uint8_t> d;
    d.reserve(std::size_t(breite) * hoehe * 2);
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x) {
            int v = 2000 + 3 * dreieck(x + 2 * y, 700) - 2 * dreieck(3 * x - y, 450) + (x * 7 + y * 13) % 5;
            if ((x / 40 + y / 30) % 7 == 0) v = -3000 + (x % 3); // a patch of sea
            Le16(d, static_cast<uint16_t>(static_cast<int16_t>(v)));
        }
    return d;
}

// The checksum of a level-0 or level-1 base header, after a test changed it.
inline void PruefsummeEintragen(std::vector<uint8_t>& b) {
    unsigned summe = 0;
    for (std::size_t i = 2; i < std::size_t(b[0]) + 2; ++i)
        summe += b[i];
    b[1] = static_cast<uint8_t>(summe);
}

// A level-0 header and member; `extra` is an extended area after the data CRC.
inline std::vector<uint8_t> Stufe0(const std::string& verfahren, const std::string& name,
                                   const std::vector<uint8_t>& nutz, uint32_t original, uint16_t crc,
                                   const std::vector<uint8_t>& extra = {}) {
    std::vector<uint8_t> b{0, 0};
    Anhaengen(b, verfahren);
    Le32(b, static_cast<uint32_t>(nutz.size()));
    Le32(b, original);
    Le32(b, 0x2A215000); // 2001-01-01 10:00
    b.push_back(0x20);
    b.push_back(0);
    b.push_back(static_cast<uint8_t>(name.size()));
    Anhaengen(b, name);
    Le16(b, crc);
    Anhaengen(b, extra);
    b[0] = static_cast<uint8_t>(b.size() - 2);
    unsigned summe = 0;
    for (std::size_t i = 2; i < b.size(); ++i)
        summe += b[i];
    b[1] = static_cast<uint8_t>(summe);
    Anhaengen(b, nutz);
    return b;
}

struct TErw {
    uint8_t Typ;
    std::vector<uint8_t> Daten;
};

inline std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Extended headers after a base header whose last two bytes are the first one's size; with
// `kopfCrc` a header CRC extension comes first and is filled in over the whole header.
inline void Erweiterungen(std::vector<uint8_t>& b, std::vector<TErw> erw, bool kopfCrc,
                          std::size_t& crcStelle) {
    if (kopfCrc) erw.insert(erw.begin(), TErw{0x00, {0, 0}});
    crcStelle = 0;
    std::size_t groesseStelle = b.size() - 2;
    for (const TErw& e : erw) {
        std::size_t groesse = 3 + e.Daten.size();
        b[groesseStelle] = static_cast<uint8_t>(groesse);
        b[groesseStelle + 1] = static_cast<uint8_t>(groesse >> 8);
        b.push_back(e.Typ);
        if (e.Typ == 0x00 && crcStelle == 0 && kopfCrc) crcStelle = b.size();
        Anhaengen(b, e.Daten);
        Le16(b, 0);
        groesseStelle = b.size() - 2;
    }
}

inline void KopfCrcEintragen(std::vector<uint8_t>& b, std::size_t crcStelle) {
    if (crcStelle == 0) return;
    uint16_t crc = LhaCrc16(b.data(), b.size());
    b[crcStelle] = static_cast<uint8_t>(crc);
    b[crcStelle + 1] = static_cast<uint8_t>(crc >> 8);
}

// A level-1 header (name in the base header) with extended headers, and its member.
inline std::vector<uint8_t> Stufe1(const std::string& verfahren, const std::string& name,
                                   const std::vector<uint8_t>& nutz, uint32_t original, uint16_t crc,
                                   const std::vector<TErw>& erw, bool kopfCrc = true) {
    std::vector<uint8_t> b{0, 0};
    Anhaengen(b, verfahren);
    Le32(b, 0); // skip size: member plus extended headers, below
    Le32(b, original);
    Le32(b, 0x2A215000);
    b.push_back(0x20);
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(name.size()));
    Anhaengen(b, name);
    Le16(b, crc);
    b.push_back('M');
    Le16(b, 0);
    const std::size_t basis = b.size();
    b[0] = static_cast<uint8_t>(basis - 2);
    std::size_t crcStelle;
    Erweiterungen(b, erw, kopfCrc, crcStelle);
    uint32_t skip = static_cast<uint32_t>(nutz.size() + (b.size() - basis));
    for (int i = 0; i < 4; ++i)
        b[7 + i] = static_cast<uint8_t>(skip >> (8 * i));
    unsigned summe = 0;
    for (std::size_t i = 2; i < basis; ++i)
        summe += b[i];
    b[1] = static_cast<uint8_t>(summe);
    KopfCrcEintragen(b, crcStelle);
    Anhaengen(b, nutz);
    return b;
}

// A level-2 header with the given extended headers (the name among them) and its member;
// `polster` bytes of padding follow the last extension.
inline std::vector<uint8_t> Stufe2(const std::string& verfahren, const std::vector<uint8_t>& nutz,
                                   uint32_t original, uint16_t crc, const std::vector<TErw>& erw,
                                   bool kopfCrc = true, std::size_t polster = 0) {
    std::vector<uint8_t> b{0, 0};
    Anhaengen(b, verfahren);
    Le32(b, static_cast<uint32_t>(nutz.size()));
    Le32(b, original);
    Le32(b, 978343200);
    b.push_back(0x20);
    b.push_back(2);
    Le16(b, crc);
    b.push_back('U');
    Le16(b, 0);
    std::size_t crcStelle;
    Erweiterungen(b, erw, kopfCrc, crcStelle);
    b.insert(b.end(), polster, 0);
    b[0] = static_cast<uint8_t>(b.size());
    b[1] = static_cast<uint8_t>(b.size() >> 8);
    KopfCrcEintragen(b, crcStelle);
    Anhaengen(b, nutz);
    return b;
}

inline std::vector<uint8_t> MitEnde(std::vector<uint8_t> b) {
    b.push_back(0);
    return b;
}

inline uint16_t Crc(const std::vector<uint8_t>& d) {
    return LhaCrc16(d.data(), d.size());
}

inline std::vector<uint8_t> Auspacken(const std::vector<uint8_t>& archiv, const std::string& mitglied,
                                      std::size_t max = LhaMaxMitgliedGroesse) {
    return LhaMitgliedAuspacken(archiv.data(), archiv.size(), mitglied, "a.lzh", max);
}

} // namespace lhatest
