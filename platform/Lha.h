#pragma once
// Our LHA archive reader (TCompLHA): it expands one member of an LHA archive (the terrain and
// vegetation tiles of the data folder) into memory.
//
// The archive is read header by header: levels 0, 1 and 2, with the file name, directory, header CRC
// and 64-bit size extended headers; other extended headers are skipped by their size. The member's
// compressed bytes go to liblhasa's decoder (-lh0- to -lh7-, as far as the library knows them); the
// decoded bytes are checked against the header's original size and CRC-16.
//
// A member's stored name is its directory (from the directory extended header, or the path part of a
// level-0/1 name) followed by its file name. Names are compared without regard to ASCII case, and
// '\', '/' and the archive's 0xFF directory separator all count as the same separator. A member stored
// with a directory therefore matches only its full path ("Topo\TopoKl1" matches "topo/topokl1", but
// "TopoKl1" does not), and the tiles' member, stored under the empty name, matches only the empty name.
// Directory entries (-lhd-) never match.
//
// Every failure, from a missing file to a damaged archive or a missing member, raises ELhaFehler.
// The reader never reads outside the archive and never expands more than a fixed maximum, whatever
// the archive's headers claim.
#include "platform/Fehler.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The most the component expands of one member: the largest tile (a 30-second vegetation tile of
// 1200 x 600 cells of 6 bytes, 4,320,000 bytes) with ample room. A header claiming more is refused
// before anything is allocated.
inline constexpr std::size_t LhaMaxMitgliedGroesse = std::size_t(64) << 20;

// The archive component's failure: the archive cannot be opened or read, is damaged, or does not
// hold the member asked for. The message names the archive.
class ELhaFehler : public EInOutError {
public:
    ELhaFehler(const std::string& grund, const std::string& archivName, int fehlerCode = 0)
        : EInOutError(grund, archivName, fehlerCode) {}
};

// The CRC-16 of LHA archives (polynomial x^16 + x^15 + x^2 + 1, bits reflected, start value 0),
// continued from `crc`.
uint16_t LhaCrc16(const uint8_t* daten, std::size_t n, uint16_t crc = 0);

// The member `mitglied` of an archive held in memory, expanded. `archivName` only names the archive
// in failures. Total over every input: any malformation raises ELhaFehler.
std::vector<uint8_t> LhaMitgliedAuspacken(const uint8_t* archiv, std::size_t n, const std::string& mitglied,
                                          const std::string& archivName,
                                          std::size_t maxGroesse = LhaMaxMitgliedGroesse);

// The component. ExpandToStream keeps the last few members it expanded, so that members that several
// tiles need (the 2-minute neighbours of the 30-second tiles) are decoded once. A cached member is used
// again only while its file has the same identity, size and modification time. Members above
// groessterGehalten are not kept: the tile cache holds the tiles made from them. Safe to use from
// several threads.
class TCompLHA {
public:
    explicit TCompLHA(std::size_t cacheEintraege = 16, std::size_t cacheBytes = std::size_t(48) << 20,
                      std::size_t maxMitgliedGroesse = LhaMaxMitgliedGroesse,
                      std::size_t groessterGehalten = SIZE_MAX);
    TCompLHA(const TCompLHA&) = delete;
    TCompLHA& operator=(const TCompLHA&) = delete;

    // Opens the archive (a program path: separators mapped, letter case looked up, as in
    // platform/Datei.h), finds the first member whose stored name equals MemberName without regard
    // to case, and appends its expanded bytes to Target.
    void ExpandToStream(const std::string& ArchiveName, std::vector<uint8_t>& Target,
                        const std::string& MemberName);

    // How many members were actually decoded (cache hits do not count).
    uint64_t Dekodierungen() const;
    void CacheLeeren();

private:
    // What identifies one state of a file: a rewrite, in place or by rename, changes at least one.
    struct TStempel {
        uint64_t Geraet, Knoten;
        int64_t Groesse;
        int64_t AenderungSek, AenderungNsek; // modification time
        int64_t StatusSek, StatusNsek;       // status change time
        bool operator==(const TStempel&) const = default;
    };
    struct TEintrag {
        std::string Pfad;
        std::string Mitglied;
        TStempel Stempel;
        std::shared_ptr<const std::vector<uint8_t>> Daten;
    };
    mutable std::mutex sperre_;
    std::list<TEintrag> cache_; // most recently used first
    std::size_t cacheBytesBelegt_ = 0;
    uint64_t dekodierungen_ = 0;
    const std::size_t maxEintraege_;
    const std::size_t maxBytes_;
    const std::size_t maxMitglied_;
    const std::size_t groessterGehalten_;
};

// The program's one archive component, used by the geodata store on the threads of the computation:
// the 2-minute members of a few rows of tiles, no 30-second ones.
extern TCompLHA Compressor;
