#include "platform/Lha.h"

#include "platform/Datei.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <lha_decoder.h>
#include <sys/stat.h>
#include <unistd.h>

TCompLHA Compressor(128, std::size_t(16) << 20, LhaMaxMitgliedGroesse, std::size_t(1) << 20);

namespace {

// Extended headers of more than this, in all, are taken for a damaged archive (real ones are a few
// dozen bytes; a level-2 header cannot exceed 64 KiB).
constexpr std::size_t MaxErweiterungen = std::size_t(1) << 20;
// What the decoder is asked for at a time; the member grows by this much.
constexpr std::size_t DekodierSchritt = std::size_t(256) << 10;
// Room reserved for a member up front: every tile fits, so a real tile is expanded without copying.
constexpr std::size_t VorabReserve = std::size_t(8) << 20;

[[noreturn]] void Beschaedigt(const std::string& grund, const std::string& archiv) {
    throw ELhaFehler("LHA-Archiv beschädigt (" + grund + ")", archiv);
}

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) {
    return uint64_t(Le32(p)) | (uint64_t(Le32(p + 4)) << 32);
}

// Where the archive's bytes come from: memory or an open file.
class TQuelle {
public:
    virtual ~TQuelle() = default;
    uint64_t Groesse() const { return groesse_; }
    // Reads n bytes at pos; false when the archive does not hold them all.
    virtual bool Lesen(uint64_t pos, void* ziel, std::size_t n) = 0;

protected:
    explicit TQuelle(uint64_t groesse) : groesse_(groesse) {}
    bool Innerhalb(uint64_t pos, std::size_t n) const { return pos <= groesse_ && n <= groesse_ - pos; }

private:
    uint64_t groesse_;
};

class TSpeicherQuelle : public TQuelle {
public:
    TSpeicherQuelle(const uint8_t* daten, std::size_t n) : TQuelle(n), daten_(daten) {}
    bool Lesen(uint64_t pos, void* ziel, std::size_t n) override {
        if (!Innerhalb(pos, n)) return false;
        if (n > 0) std::memcpy(ziel, daten_ + pos, n);
        return true;
    }

private:
    const uint8_t* daten_;
};

class TDateiQuelle : public TQuelle {
public:
    TDateiQuelle(int fd, uint64_t groesse, const std::string& name)
        : TQuelle(groesse), fd_(fd), name_(name) {}
    bool Lesen(uint64_t pos, void* ziel, std::size_t n) override {
        if (!Innerhalb(pos, n)) return false;
        auto* z = static_cast<uint8_t*>(ziel);
        while (n > 0) {
            ssize_t r = ::pread(fd_, z, n, static_cast<off_t>(pos));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) throw ELhaFehler(std::strerror(errno), name_, errno);
            if (r == 0) return false; // the file shrank while it was read
            z += r;
            n -= static_cast<std::size_t>(r);
            pos += static_cast<uint64_t>(r);
        }
        return true;
    }

private:
    int fd_;
    std::string name_;
};

// One member's header, as far as the search and the decoder need it.
struct TMitgliedKopf {
    char Verfahren[6] = {};
    uint64_t Gepackt = 0;
    uint64_t Original = 0;
    uint16_t Crc = 0;
    uint64_t DatenPos = 0;
    std::string Name; // directory and file name, separators as '/'
};

// Names are compared with every separator the same: '\', '/' and the 0xFF of directory headers.
std::string Trenner(std::string s) {
    for (char& c : s)
        if (c == '\\' || static_cast<unsigned char>(c) == 0xFF) c = '/';
    return s;
}

// The extended headers of levels 1 and 2 that matter here.
struct TErweiterungen {
    bool HatName = false;
    std::string Name;
    std::string Ordner;
    bool HatCrc = false;
    std::size_t CrcStelle = 0; // offset of the header CRC inside the whole header
    bool Hat64 = false;
    uint64_t Gepackt64 = 0, Original64 = 0;
};

// One extended header at `stelle` in `kopf`, `groesse` bytes: type, data, size of the next one.
void ErweiterungAuswerten(const std::vector<uint8_t>& kopf, std::size_t stelle, std::size_t groesse,
                          TErweiterungen& e, const std::string& archiv) {
    const uint8_t* d = kopf.data() + stelle + 1;
    std::size_t n = groesse - 3;
    switch (kopf[stelle]) {
    case 0x00:
        if (n < 2) Beschaedigt("Kopf-CRC zu kurz", archiv);
        e.HatCrc = true;
        e.CrcStelle = stelle + 1;
        break;
    case 0x01:
        e.HatName = true;
        e.Name.assign(reinterpret_cast<const char*>(d), n);
        break;
    case 0x02:
        e.Ordner.assign(reinterpret_cast<const char*>(d), n);
        break;
    case 0x42: // 64-bit sizes of large members
        if (n < 16) Beschaedigt("Größenfeld zu kurz", archiv);
        e.Hat64 = true;
        e.Gepackt64 = Le64(d);
        e.Original64 = Le64(d + 8);
        break;
    default:
        break;
    }
}

// Reads the member header at pos. False at the end of the archive (no byte left, or the end mark 0).
bool KopfLesen(TQuelle& q, uint64_t pos, TMitgliedKopf& m, const std::string& archiv) {
    uint8_t anfang[22];
    if (!q.Lesen(pos, anfang, 1) || anfang[0] == 0) return false;
    if (!q.Lesen(pos, anfang, sizeof anfang)) Beschaedigt("Kopf abgeschnitten", archiv);
    const int stufe = anfang[20];
    std::vector<uint8_t> kopf;
    TErweiterungen e;
    std::string basisName;
    uint64_t ende = 0; // end of the whole header in the archive

    auto einlesen = [&](uint64_t wo, std::size_t n) {
        std::size_t alt = kopf.size();
        kopf.resize(alt + n);
        if (!q.Lesen(wo, kopf.data() + alt, n)) Beschaedigt("Kopf abgeschnitten", archiv);
    };

    if (stufe == 0 || stufe == 1) {
        const std::size_t basis = std::size_t(anfang[0]) + 2;
        const std::size_t nameLaenge = anfang[21];
        // level 0: name and data CRC; level 1: also the OS byte and the size of the first extension
        const std::size_t mindestens = 22 + nameLaenge + 2 + (stufe == 1 ? 3 : 0);
        if (basis < mindestens) Beschaedigt("Kopfgröße ungültig", archiv);
        einlesen(pos, basis);
        unsigned summe = 0;
        for (std::size_t i = 2; i < basis; ++i)
            summe += kopf[i];
        if ((summe & 0xFF) != kopf[1]) Beschaedigt("Prüfsumme des Kopfes falsch", archiv);
        basisName.assign(reinterpret_cast<const char*>(kopf.data() + 22), nameLaenge);
        m.Crc = Le16(kopf.data() + 22 + nameLaenge);
        ende = pos + basis;
        uint64_t gepackt = Le32(kopf.data() + 7);
        if (stufe == 1) {
            // The extended headers follow the base header and are counted in its size field.
            std::size_t naechste = Le16(kopf.data() + basis - 2);
            std::size_t summeErw = 0;
            while (naechste != 0) {
                if (naechste < 3) Beschaedigt("Erweiterungskopf ungültig", archiv);
                summeErw += naechste;
                if (summeErw > MaxErweiterungen) Beschaedigt("Erweiterungsköpfe zu groß", archiv);
                std::size_t stelle = kopf.size();
                einlesen(ende, naechste);
                ErweiterungAuswerten(kopf, stelle, naechste, e, archiv);
                ende += naechste;
                naechste = Le16(kopf.data() + kopf.size() - 2);
            }
            if (summeErw > gepackt) Beschaedigt("Kopfgröße ungültig", archiv);
            gepackt -= summeErw;
        }
        m.Gepackt = gepackt;
    } else if (stufe == 2) {
        const std::size_t gesamt = Le16(anfang);
        if (gesamt < 26) Beschaedigt("Kopfgröße ungültig", archiv);
        einlesen(pos, gesamt);
        m.Crc = Le16(kopf.data() + 21);
        std::size_t stelle = 26;
        std::size_t naechste = Le16(kopf.data() + 24);
        while (naechste != 0) {
            if (naechste < 3 || naechste > gesamt - stelle) Beschaedigt("Erweiterungskopf ungültig", archiv);
            ErweiterungAuswerten(kopf, stelle, naechste, e, archiv);
            stelle += naechste;
            naechste = Le16(kopf.data() + stelle - 2);
        }
        // Bytes between the last extension and the header's end are padding.
        ende = pos + gesamt;
        m.Gepackt = Le32(kopf.data() + 7);
    } else {
        Beschaedigt("unbekannte Kopfstufe " + std::to_string(stufe), archiv);
    }

    if (e.HatCrc) {
        uint16_t gespeichert = Le16(kopf.data() + e.CrcStelle);
        kopf[e.CrcStelle] = kopf[e.CrcStelle + 1] = 0;
        if (LhaCrc16(kopf.data(), kopf.size()) != gespeichert) Beschaedigt("CRC des Kopfes falsch", archiv);
    }
    std::memcpy(m.Verfahren, kopf.data() + 2, 5);
    m.Verfahren[5] = 0;
    m.Original = Le32(kopf.data() + 11);
    if (e.Hat64) {
        m.Gepackt = e.Gepackt64;
        m.Original = e.Original64;
    }
    std::string ordner = Trenner(e.Ordner);
    if (!ordner.empty() && ordner.back() != '/') ordner += '/';
    m.Name = ordner + Trenner(e.HatName ? e.Name : basisName);
    m.DatenPos = ende;
    if (m.Gepackt > q.Groesse() || m.DatenPos > q.Groesse() - m.Gepackt)
        Beschaedigt("Daten abgeschnitten", archiv);
    return true;
}

// The decoder pulls the compressed bytes through this, a few bytes at a time, so they are read
// ahead in blocks: one system call per byte triple made the tile pass spend its time in the kernel.
// A read failure cannot pass through the C library as an exception, so it is kept and raised
// afterwards.
struct TNachschub {
    TQuelle* Quelle;
    uint64_t Pos;  // of the next block in the archive
    uint64_t Rest; // bytes of the member not yet read into the block
    std::exception_ptr Fehler;
    std::vector<uint8_t> Block{};
    std::size_t BlockPos = 0;
};

constexpr std::size_t NachschubBlock = std::size_t(64) << 10;

size_t NachschubLesen(void* puffer, size_t n, void* daten) {
    auto* s = static_cast<TNachschub*>(daten);
    if (s->Fehler) return 0;
    if (s->BlockPos == s->Block.size()) {
        const std::size_t k = static_cast<std::size_t>(std::min<uint64_t>(NachschubBlock, s->Rest));
        s->Block.resize(k);
        s->BlockPos = 0;
        try {
            if (k == 0 || !s->Quelle->Lesen(s->Pos, s->Block.data(), k)) {
                s->Block.clear();
                return 0;
            }
        } catch (...) {
            s->Fehler = std::current_exception();
            s->Block.clear();
            return 0;
        }
        s->Pos += k;
        s->Rest -= k;
    }
    const std::size_t k = std::min(n, s->Block.size() - s->BlockPos);
    std::memcpy(puffer, s->Block.data() + s->BlockPos, k);
    s->BlockPos += k;
    return k;
}

bool BekanntesVerfahren(const char* v) {
    return v[0] == '-' && v[1] == 'l' && v[2] == 'h' && v[3] >= '0' && v[3] <= '7' && v[4] == '-';
}

std::vector<uint8_t> Dekodieren(TQuelle& q, const TMitgliedKopf& m, const std::string& archiv,
                                std::size_t maxGroesse) {
    char verfahren[6];
    std::memcpy(verfahren, m.Verfahren, sizeof verfahren);
    LHADecoderType* typ = BekanntesVerfahren(verfahren) ? lha_decoder_for_name(verfahren) : nullptr;
    if (!typ) {
        std::string text;
        for (int i = 0; i < 5; ++i)
            text += (verfahren[i] >= 0x20 && verfahren[i] < 0x7F) ? verfahren[i] : '?';
        throw ELhaFehler("LHA-Archiv: unbekanntes Packverfahren " + text, archiv);
    }
    if (m.Original > maxGroesse)
        throw ELhaFehler("LHA-Archiv: Mitglied zu groß (" + std::to_string(m.Original) + " Bytes)", archiv);

    TNachschub nachschub{&q, m.DatenPos, m.Gepackt, nullptr};
    std::unique_ptr<LHADecoder, void (*)(LHADecoder*)> dekoder(
        lha_decoder_new(typ, NachschubLesen, &nachschub, static_cast<size_t>(m.Original)), lha_decoder_free);
    if (!dekoder) throw ELhaFehler("LHA-Archiv: kein Speicher für den Dekodierer", archiv);

    std::vector<uint8_t> daten;
    daten.reserve(static_cast<std::size_t>(std::min<uint64_t>(m.Original, VorabReserve)));
    while (daten.size() < m.Original) {
        std::size_t schritt =
            static_cast<std::size_t>(std::min<uint64_t>(m.Original - daten.size(), DekodierSchritt));
        std::size_t alt = daten.size();
        daten.resize(alt + schritt);
        std::size_t gelesen = lha_decoder_read(dekoder.get(), daten.data() + alt, schritt);
        daten.resize(alt + std::min(gelesen, schritt));
        if (gelesen < schritt) break;
    }
    if (nachschub.Fehler) std::rethrow_exception(nachschub.Fehler);
    if (daten.size() != m.Original) Beschaedigt("Daten kürzer als angegeben", archiv);
    // The decoder keeps the CRC of what it gave out; no second pass over the data.
    if (lha_decoder_get_crc(dekoder.get()) != m.Crc) Beschaedigt("CRC der Daten falsch", archiv);
    return daten;
}

std::vector<uint8_t> Auspacken(TQuelle& q, const std::string& mitglied, const std::string& archiv,
                               std::size_t maxGroesse) {
    const std::string gesucht = Trenner(mitglied);
    uint64_t pos = 0;
    for (;;) {
        TMitgliedKopf m;
        if (!KopfLesen(q, pos, m, archiv))
            throw ELhaFehler("LHA-Archiv: Mitglied \"" + mitglied + "\" nicht gefunden", archiv);
        if (std::strcmp(m.Verfahren, "-lhd-") != 0 && SameText(m.Name, gesucht))
            return Dekodieren(q, m, archiv, maxGroesse);
        pos = m.DatenPos + m.Gepackt; // always beyond pos: a header has at least 24 bytes
    }
}

// Closes a file descriptor when it goes out of scope.
struct TDateiDeskriptor {
    int fd;
    ~TDateiDeskriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

uint16_t LhaCrc16(const uint8_t* daten, std::size_t n, uint16_t crc) {
    static const auto tabelle = [] {
        std::array<uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
            t[i] = static_cast<uint16_t>(c);
        }
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ tabelle[(crc ^ daten[i]) & 0xFF]);
    return crc;
}

std::vector<uint8_t> LhaMitgliedAuspacken(const uint8_t* archiv, std::size_t n, const std::string& mitglied,
                                          const std::string& archivName, std::size_t maxGroesse) {
    TSpeicherQuelle q(archiv, n);
    return Auspacken(q, mitglied, archivName, maxGroesse);
}

TCompLHA::TCompLHA(std::size_t cacheEintraege, std::size_t cacheBytes, std::size_t maxMitgliedGroesse,
                   std::size_t groessterGehalten)
    : maxEintraege_(cacheEintraege), maxBytes_(cacheBytes), maxMitglied_(maxMitgliedGroesse),
      groessterGehalten_(groessterGehalten) {}

void TCompLHA::ExpandToStream(const std::string& ArchiveName, std::vector<uint8_t>& Target,
                              const std::string& MemberName) {
    const std::string pfad = LinuxPfad(ArchiveName).string();
    TDateiDeskriptor datei{-1};
    do {
        datei.fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    } while (datei.fd < 0 && errno == EINTR);
    if (datei.fd < 0) throw ELhaFehler(std::strerror(errno), pfad, errno);
    struct stat st;
    if (::fstat(datei.fd, &st) != 0) throw ELhaFehler(std::strerror(errno), pfad, errno);
    if (!S_ISREG(st.st_mode)) throw ELhaFehler(std::strerror(EISDIR), pfad, EISDIR);

    // A cached member is valid only for the very same state of the very same file.
    TEintrag schluessel{pfad,
                        LowerCase(Trenner(MemberName)),
                        {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                         static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
                         static_cast<int64_t>(st.st_mtim.tv_nsec), static_cast<int64_t>(st.st_ctim.tv_sec),
                         static_cast<int64_t>(st.st_ctim.tv_nsec)},
                        nullptr};
    auto gleich = [&](const TEintrag& e) {
        return e.Pfad == schluessel.Pfad && e.Mitglied == schluessel.Mitglied &&
               e.Stempel == schluessel.Stempel;
    };
    std::shared_ptr<const std::vector<uint8_t>> daten;
    {
        std::lock_guard<std::mutex> lock(sperre_);
        auto it = std::find_if(cache_.begin(), cache_.end(), gleich);
        if (it != cache_.end()) {
            cache_.splice(cache_.begin(), cache_, it);
            daten = it->Daten;
        }
    }
    if (!daten) {
        TDateiQuelle quelle(datei.fd, static_cast<uint64_t>(st.st_size), pfad);
        daten =
            std::make_shared<const std::vector<uint8_t>>(Auspacken(quelle, MemberName, pfad, maxMitglied_));
        std::lock_guard<std::mutex> lock(sperre_);
        ++dekodierungen_;
        // An older state of the same member is of no further use.
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->Pfad == schluessel.Pfad && it->Mitglied == schluessel.Mitglied) {
                cacheBytesBelegt_ -= it->Daten->size();
                it = cache_.erase(it);
            } else {
                ++it;
            }
        }
        if (maxEintraege_ > 0 && daten->size() <= maxBytes_ && daten->size() <= groessterGehalten_) {
            schluessel.Daten = daten;
            cache_.push_front(std::move(schluessel));
            cacheBytesBelegt_ += daten->size();
            while (cache_.size() > maxEintraege_ || cacheBytesBelegt_ > maxBytes_) {
                cacheBytesBelegt_ -= cache_.back().Daten->size();
                cache_.pop_back();
            }
        }
    }
    Target.insert(Target.end(), daten->begin(), daten->end());
}

uint64_t TCompLHA::Dekodierungen() const {
    std::lock_guard<std::mutex> lock(sperre_);
    return dekodierungen_;
}

void TCompLHA::CacheLeeren() {
    std::lock_guard<std::mutex> lock(sperre_);
    cache_.clear();
    cacheBytesBelegt_ = 0;
}
