#pragma once
// Writing LHA archives of one member, as the data folder's tile archives are: for the data builder
// and for test fixtures. The member is packed with our own -lh5- encoder (LZSS over an 8 KiB window,
// blocks of static Huffman codes) or stored (-lh0-) when packing does not make it smaller.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class TLhaVerfahren {
    Automatisch, // -lh5- when it is smaller than the data, else -lh0-
    Lh0,
    Lh5,
};

struct TLhaSchreibOptionen {
    // The member's stored name; the tiles use the empty name. A name with '\' or '/' is stored as a
    // directory and a file name.
    std::string Name;
    // Header level 0 (names up to 233 bytes) or 2.
    int KopfStufe = 2;
    TLhaVerfahren Verfahren = TLhaVerfahren::Automatisch;
    // Modification time of the member in seconds since 1970 (UTC); 0 gives the oldest time the
    // header can hold. Fixed by default so that the same data give the same archive.
    int64_t Zeit = 0;
};

// Huffman code lengths for `n` symbol frequencies, none longer than Lh5MaxCodeLaenge bits (the most
// the format's decoders take). Two or more used symbols give a complete prefix code; a lone used
// symbol gets length 1, unused symbols 0.
inline constexpr int Lh5MaxCodeLaenge = 16;
void Lh5CodeLaengen(const uint32_t* haeufigkeit, int n, uint8_t* laenge);

// The -lh5- bit stream of the data (without any header).
std::vector<uint8_t> Lh5Packen(const uint8_t* daten, std::size_t n);

// A whole archive (header, member, end mark) in memory. Raises Exception for a name that the header
// level cannot hold, an unknown header level, or data of 4 GiB or more.
std::vector<uint8_t> LhaArchivBauen(const uint8_t* daten, std::size_t n,
                                    const TLhaSchreibOptionen& optionen = {});

// Writes the archive to a program path through a temporary file and a rename (platform/Datei.h), so
// that a failure leaves an older archive as it was. Raises EInOutError on a write failure.
void LhaArchivSchreiben(const std::string& pfad, const uint8_t* daten, std::size_t n,
                        const TLhaSchreibOptionen& optionen = {});
