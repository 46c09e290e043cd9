#include "platform/LhaSchreiben.h"

#include "platform/Datei.h"
#include "platform/Fehler.h"
#include "platform/Lha.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

// The -lh5- stream is a sequence of blocks. Each block starts with its number of symbols (16 bits)
// and three code tables, then holds the symbols, every code written from its most significant bit:
//  - symbols 0..255 are literal bytes, 256..509 copy 3..256 bytes from earlier in the output;
//  - a copy is followed by its position code p (0..13) and p - 1 extra bits: the copy starts
//    off + 1 bytes back, with off = p for p < 2, else 2^(p-1) + the extra bits (so up to 8192 back);
//  - the tables give the code length of every symbol (lengths 0 = unused; the codes are the canonical
//    ones: shorter codes first, equal lengths in symbol order). A table whose count field is 0 instead
//    names the single symbol that every code of the block stands for, with codes of no bits.
//    The lengths of the 510 symbols are themselves coded with a third, 19-symbol table ("pre-codes"):
//    0 = one unused symbol, 1 + 4 bits = 3..18 unused, 2 + 9 bits = 20..531 unused, k >= 3 = length
//    k - 2. The pre-code lengths and the position-code lengths are written as 3 bits, where 7 is
//    followed by one 1 bit per further length step and a closing 0 bit; after the third pre-code
//    length, 2 bits say how many of the next three are 0 and left out.

namespace {

constexpr int Fenster = 8192; // farthest copy distance
constexpr int MinKopie = 3;
constexpr int MaxKopie = 256;
constexpr int NC = 256 + MaxKopie - MinKopie + 1; // 510 symbols
constexpr int NP = 14;                            // position codes for distances up to 8192
constexpr int NT = 19;                            // pre-codes
constexpr int MaxCodeLaenge = Lh5MaxCodeLaenge;
constexpr std::size_t BlockSymbole = 16384;
constexpr int HashBits = 15;
constexpr int Kettenlaenge = 48; // candidates tried per position
constexpr int GutGenug = 64;     // a copy this long is taken without looking one byte ahead

class TBitSchreiber {
public:
    explicit TBitSchreiber(std::vector<uint8_t>& ziel) : ziel_(ziel) {}
    // The n (0..32) low bits of v, most significant first.
    void Bits(uint32_t v, int n) {
        if (n == 0) return;
        speicher_ = (speicher_ << n) | (v & ((uint64_t(1) << n) - 1));
        anzahl_ += n;
        while (anzahl_ >= 8) {
            anzahl_ -= 8;
            ziel_.push_back(static_cast<uint8_t>(speicher_ >> anzahl_));
        }
    }
    void Ende() {
        if (anzahl_ > 0) ziel_.push_back(static_cast<uint8_t>(speicher_ << (8 - anzahl_)));
        anzahl_ = 0;
    }

private:
    std::vector<uint8_t>& ziel_;
    uint64_t speicher_ = 0;
    int anzahl_ = 0;
};

// The canonical codes of the lengths.
void KanonischeCodes(const uint8_t* laenge, int n, uint16_t* code) {
    std::array<int, MaxCodeLaenge + 2> anzahl{};
    for (int i = 0; i < n; ++i)
        ++anzahl[laenge[i]];
    anzahl[0] = 0;
    std::array<uint32_t, MaxCodeLaenge + 2> naechster{};
    uint32_t c = 0;
    for (int l = 1; l <= MaxCodeLaenge; ++l) {
        c = (c + anzahl[l - 1]) << 1;
        naechster[l] = c;
    }
    for (int i = 0; i < n; ++i)
        code[i] = laenge[i] ? static_cast<uint16_t>(naechster[laenge[i]]++) : 0;
}

int PositionsCode(unsigned off) {
    int p = 0;
    while (off > 0) {
        ++p;
        off >>= 1;
    }
    return p; // 0 for 0, 1 for 1, else the bit length
}

// A length of the pre-code or position table: 3 bits, 7 extended by a run of 1 bits and a 0 bit.
void LaengeSchreiben(TBitSchreiber& w, int l) {
    if (l < 7) {
        w.Bits(static_cast<uint32_t>(l), 3);
        return;
    }
    w.Bits(7, 3);
    for (int k = 7; k < l; ++k)
        w.Bits(1, 1);
    w.Bits(0, 1);
}

struct TTabelle {
    std::array<uint8_t, NC> Laenge{};
    std::array<uint16_t, NC> Code{};
    int Einzeln = -1; // the only symbol used, or -1
};

// Lengths and codes of a table from its frequencies; a table with one symbol (or none) is "single".
void TabelleBauen(const uint32_t* haeufigkeit, int n, TTabelle& t) {
    int benutzt = 0, letzter = 0;
    for (int i = 0; i < n; ++i)
        if (haeufigkeit[i]) {
            ++benutzt;
            letzter = i;
        }
    t.Laenge.fill(0);
    t.Code.fill(0);
    if (benutzt <= 1) {
        t.Einzeln = letzter;
        return;
    }
    t.Einzeln = -1;
    Lh5CodeLaengen(haeufigkeit, n, t.Laenge.data());
    KanonischeCodes(t.Laenge.data(), n, t.Code.data());
}

int AnzahlBis(const TTabelle& t, int n) {
    while (n > 0 && t.Laenge[n - 1] == 0)
        --n;
    return n;
}

struct TVorcode {
    uint8_t Symbol;
    uint16_t Extra;
    uint8_t ExtraBits;
};

void BlockSchreiben(TBitSchreiber& w, const std::vector<uint16_t>& sym, const std::vector<uint16_t>& off) {
    std::array<uint32_t, NC> hc{};
    std::array<uint32_t, NP> hp{};
    for (std::size_t i = 0; i < sym.size(); ++i) {
        ++hc[sym[i]];
        if (sym[i] >= 256) ++hp[PositionsCode(off[i])];
    }
    TTabelle c, p, t;
    TabelleBauen(hc.data(), NC, c);
    TabelleBauen(hp.data(), NP, p);

    w.Bits(static_cast<uint32_t>(sym.size()), 16);
    if (c.Einzeln >= 0) {
        w.Bits(0, 5); // pre-codes: unused
        w.Bits(0, 5);
        w.Bits(0, 9);
        w.Bits(static_cast<uint32_t>(c.Einzeln), 9);
    } else {
        // The symbol lengths as pre-codes.
        const int nc = AnzahlBis(c, NC);
        std::vector<TVorcode> folge;
        for (int i = 0; i < nc;) {
            if (c.Laenge[i] != 0) {
                folge.push_back({static_cast<uint8_t>(c.Laenge[i] + 2), 0, 0});
                ++i;
                continue;
            }
            int k = 0;
            while (i + k < nc && c.Laenge[i + k] == 0)
                ++k;
            i += k;
            if (k <= 2) {
                for (int j = 0; j < k; ++j)
                    folge.push_back({0, 0, 0});
            } else if (k <= 18) {
                folge.push_back({1, static_cast<uint16_t>(k - 3), 4});
            } else if (k == 19) {
                folge.push_back({0, 0, 0});
                folge.push_back({1, 15, 4});
            } else {
                folge.push_back({2, static_cast<uint16_t>(k - 20), 9});
            }
        }
        std::array<uint32_t, NT> ht{};
        for (const TVorcode& v : folge)
            ++ht[v.Symbol];
        TabelleBauen(ht.data(), NT, t);
        if (t.Einzeln >= 0) {
            w.Bits(0, 5);
            w.Bits(static_cast<uint32_t>(t.Einzeln), 5);
        } else {
            const int nt = AnzahlBis(t, NT);
            w.Bits(static_cast<uint32_t>(nt), 5);
            for (int i = 0; i < nt; ++i) {
                LaengeSchreiben(w, t.Laenge[i]);
                if (i == 2) {
                    int k = 0;
                    while (k < 3 && i + 1 + k < nt && t.Laenge[i + 1 + k] == 0)
                        ++k;
                    w.Bits(static_cast<uint32_t>(k), 2);
                    i += k;
                }
            }
        }
        w.Bits(static_cast<uint32_t>(nc), 9);
        for (const TVorcode& v : folge) {
            w.Bits(t.Code[v.Symbol], t.Laenge[v.Symbol]);
            w.Bits(v.Extra, v.ExtraBits);
        }
    }
    if (p.Einzeln >= 0) {
        w.Bits(0, 4);
        w.Bits(static_cast<uint32_t>(p.Einzeln), 4);
    } else {
        const int np = AnzahlBis(p, NP);
        w.Bits(static_cast<uint32_t>(np), 4);
        for (int i = 0; i < np; ++i)
            LaengeSchreiben(w, p.Laenge[i]);
    }
    for (std::size_t i = 0; i < sym.size(); ++i) {
        const int s = sym[i];
        w.Bits(c.Code[s], c.Laenge[s]);
        if (s < 256) continue;
        const unsigned o = off[i];
        const int pc = PositionsCode(o);
        w.Bits(p.Code[pc], p.Laenge[pc]);
        if (pc >= 2) w.Bits(o - (1u << (pc - 1)), pc - 1);
    }
}

// Finds copies with hash chains over three bytes: for each position the most recent earlier
// positions with the same hash, at most Fenster bytes back.
class TTrefferSuche {
public:
    TTrefferSuche(const uint8_t* d, std::size_t n)
        : d_(d), n_(n), kopf_(std::size_t(1) << HashBits, -1), vorher_(Fenster, -1) {}

    void Eintragen(std::size_t i) {
        if (i + MinKopie > n_) return;
        uint32_t h = Hash(i);
        vorher_[i & (Fenster - 1)] = kopf_[h];
        kopf_[h] = static_cast<int64_t>(i);
    }

    // The longest copy for position i (not yet entered): its length (0 when below MinKopie) and distance.
    int Suchen(std::size_t i, int& abstand) const {
        if (i + MinKopie > n_) return 0;
        const int grenze = static_cast<int>(std::min<std::size_t>(MaxKopie, n_ - i));
        const uint8_t* a = d_ + i;
        int beste = MinKopie - 1;
        int64_t j = kopf_[Hash(i)];
        const int64_t aeltester = static_cast<int64_t>(i) - Fenster;
        for (int runde = 0; runde < Kettenlaenge && j >= 0 && j >= aeltester; ++runde) {
            const uint8_t* b = d_ + j;
            if (b[beste] == a[beste] && b[0] == a[0] && b[1] == a[1]) {
                int l = 2;
                while (l < grenze && b[l] == a[l])
                    ++l;
                if (l > beste) {
                    beste = l;
                    abstand = static_cast<int>(static_cast<int64_t>(i) - j);
                    if (l == grenze) break;
                }
            }
            j = vorher_[j & (Fenster - 1)];
        }
        return beste >= MinKopie ? beste : 0;
    }

private:
    uint32_t Hash(std::size_t i) const {
        uint32_t v = uint32_t(d_[i]) | (uint32_t(d_[i + 1]) << 8) | (uint32_t(d_[i + 2]) << 16);
        return (v * 2654435761u) >> (32 - HashBits);
    }
    const uint8_t* d_;
    std::size_t n_;
    std::vector<int64_t> kopf_;
    std::vector<int64_t> vorher_;
};

void Lh5Schreiben(const uint8_t* d, std::size_t n, std::vector<uint8_t>& ziel) {
    TBitSchreiber w(ziel);
    TTrefferSuche suche(d, n);
    std::vector<uint16_t> sym, off;
    sym.reserve(BlockSymbole);
    off.reserve(BlockSymbole);
    auto ausgeben = [&](int s, int o) {
        sym.push_back(static_cast<uint16_t>(s));
        off.push_back(static_cast<uint16_t>(o));
        if (sym.size() == BlockSymbole) {
            BlockSchreiben(w, sym, off);
            sym.clear();
            off.clear();
        }
    };
    // Greedy parsing with one byte of look-ahead: a copy is put off for a literal when the next
    // position starts a longer one.
    std::size_t i = 0;
    int abstand = 0;
    int laenge = suche.Suchen(i, abstand);
    while (i < n) {
        if (laenge == 0) {
            ausgeben(d[i], 0);
            suche.Eintragen(i);
            ++i;
            laenge = suche.Suchen(i, abstand);
            continue;
        }
        if (laenge < GutGenug && i + 1 < n) {
            suche.Eintragen(i);
            int abstand2 = 0;
            int laenge2 = suche.Suchen(i + 1, abstand2);
            if (laenge2 > laenge) {
                ausgeben(d[i], 0);
                ++i;
                laenge = laenge2;
                abstand = abstand2;
                continue;
            }
            ausgeben(256 + laenge - MinKopie, abstand - 1);
            for (std::size_t k = i + 1; k < i + static_cast<std::size_t>(laenge); ++k)
                suche.Eintragen(k);
        } else {
            ausgeben(256 + laenge - MinKopie, abstand - 1);
            for (std::size_t k = i; k < i + static_cast<std::size_t>(laenge); ++k)
                suche.Eintragen(k);
        }
        i += static_cast<std::size_t>(laenge);
        laenge = suche.Suchen(i, abstand);
    }
    if (!sym.empty()) BlockSchreiben(w, sym, off);
    w.Ende();
}

void Le16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(std::vector<uint8_t>& b, uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}

// Seconds since 1970 as an MS-DOS date and time (two-second steps, 1980 to 2107).
uint32_t DosZeit(int64_t zeit) {
    constexpr int64_t Anfang1980 = 315532800;
    if (zeit < Anfang1980) return 0x00210000; // 1 January 1980, 00:00
    int64_t tage = zeit / 86400;
    int64_t sek = zeit % 86400;
    // Civil date from the day count (proleptic Gregorian calendar).
    int64_t z = tage + 719468;
    int64_t ara = z / 146097;
    int64_t tdA = z - ara * 146097;
    int64_t jdA = (tdA - tdA / 1460 + tdA / 36524 - tdA / 146096) / 365;
    int64_t jahr = jdA + ara * 400;
    int64_t tdJ = tdA - (365 * jdA + jdA / 4 - jdA / 100);
    int64_t mp = (5 * tdJ + 2) / 153;
    int64_t tag = tdJ - (153 * mp + 2) / 5 + 1;
    int64_t monat = mp < 10 ? mp + 3 : mp - 9;
    if (monat <= 2) ++jahr;
    if (jahr > 2107) return 0xFF9FBF7D; // 31 December 2107, 23:59:58
    return static_cast<uint32_t>(((jahr - 1980) << 25) | (monat << 21) | (tag << 16) | ((sek / 3600) << 11) |
                                 (((sek / 60) % 60) << 5) | ((sek % 60) / 2));
}

} // namespace

// When the tree is too deep, the frequencies are halved (a used symbol stays used) and the tree is
// built again; halving makes them ever more alike, so the depth falls to 16 at the latest when they
// are all 1 (at most 510 symbols need 9 bits).
void Lh5CodeLaengen(const uint32_t* haeufigkeit, int n, uint8_t* laenge) {
    if (n <= 0) return;
    std::vector<uint32_t> h(haeufigkeit, haeufigkeit + n);
    std::vector<int> blaetter;
    for (int i = 0; i < n; ++i)
        if (h[i] > 0) blaetter.push_back(i);
    const int m = static_cast<int>(blaetter.size());
    if (m < 2) {
        std::fill(laenge, laenge + n, uint8_t(0));
        if (m == 1) laenge[blaetter[0]] = 1;
        return;
    }
    std::vector<uint64_t> gewicht(2 * m);
    std::vector<int> eltern(2 * m);
    for (;;) {
        std::stable_sort(blaetter.begin(), blaetter.end(), [&](int a, int b) { return h[a] < h[b]; });
        for (int i = 0; i < m; ++i)
            gewicht[i] = h[blaetter[i]];
        // Two queues: the sorted leaves and the inner nodes, which arise in increasing weight.
        int blatt = 0, innen = m, neu = m;
        auto kleinster = [&]() {
            if (blatt < m && (innen >= neu || gewicht[blatt] <= gewicht[innen])) return blatt++;
            return innen++;
        };
        while (neu < 2 * m - 1) {
            int a = kleinster();
            int b = kleinster();
            gewicht[neu] = gewicht[a] + gewicht[b];
            eltern[a] = eltern[b] = neu;
            ++neu;
        }
        // Depths from the root (node 2m - 2) down: parents always have higher indices.
        std::vector<int> tiefe(2 * m, 0);
        int maxTiefe = 0;
        for (int k = 2 * m - 3; k >= 0; --k) {
            tiefe[k] = tiefe[eltern[k]] + 1;
            if (k < m) maxTiefe = std::max(maxTiefe, tiefe[k]);
        }
        if (maxTiefe <= Lh5MaxCodeLaenge) {
            std::fill(laenge, laenge + n, uint8_t(0));
            for (int i = 0; i < m; ++i)
                laenge[blaetter[i]] = static_cast<uint8_t>(tiefe[i]);
            return;
        }
        for (int i : blaetter)
            h[i] = (h[i] + 1) / 2;
    }
}

std::vector<uint8_t> Lh5Packen(const uint8_t* daten, std::size_t n) {
    std::vector<uint8_t> ziel;
    ziel.reserve(n / 2 + 64);
    if (n > 0) Lh5Schreiben(daten, n, ziel);
    return ziel;
}

std::vector<uint8_t> LhaArchivBauen(const uint8_t* daten, std::size_t n, const TLhaSchreibOptionen& o) {
    if (n > std::numeric_limits<uint32_t>::max()) throw Exception("LHA-Archiv: Mitglied zu groß");
    if (o.KopfStufe != 0 && o.KopfStufe != 2)
        throw Exception("LHA-Archiv: Kopfstufe " + std::to_string(o.KopfStufe) + " wird nicht geschrieben");

    std::vector<uint8_t> gepackt;
    bool lh5 = false;
    if (o.Verfahren != TLhaVerfahren::Lh0) {
        gepackt = Lh5Packen(daten, n);
        lh5 = o.Verfahren == TLhaVerfahren::Lh5 || gepackt.size() < n;
    }
    const uint8_t* nutz = lh5 ? gepackt.data() : daten;
    const std::size_t nutzLaenge = lh5 ? gepackt.size() : n;
    if (nutzLaenge > std::numeric_limits<uint32_t>::max()) throw Exception("LHA-Archiv: Mitglied zu groß");
    const char* verfahren = lh5 ? "-lh5-" : "-lh0-";
    const uint16_t crc = LhaCrc16(daten, n);

    std::vector<uint8_t> b;
    b.reserve(nutzLaenge + 64 + o.Name.size());
    if (o.KopfStufe == 0) {
        std::string name = o.Name;
        std::replace(name.begin(), name.end(), '/', '\\');
        if (name.size() > 233) throw Exception("LHA-Archiv: Mitgliedsname zu lang für Kopfstufe 0");
        b.push_back(static_cast<uint8_t>(22 + name.size()));
        b.push_back(0); // checksum, below
        b.insert(b.end(), verfahren, verfahren + 5);
        Le32(b, static_cast<uint32_t>(nutzLaenge));
        Le32(b, static_cast<uint32_t>(n));
        Le32(b, DosZeit(o.Zeit));
        b.push_back(0x20); // MS-DOS attribute: archive
        b.push_back(0);    // level
        b.push_back(static_cast<uint8_t>(name.size()));
        b.insert(b.end(), name.begin(), name.end());
        Le16(b, crc);
        unsigned summe = 0;
        for (std::size_t i = 2; i < b.size(); ++i)
            summe += b[i];
        b[1] = static_cast<uint8_t>(summe);
    } else {
        // Directory and file name; the directory's parts end with 0xFF each.
        std::string ordner, datei = o.Name;
        std::size_t trenn = o.Name.find_last_of("\\/");
        if (trenn != std::string::npos) {
            datei = o.Name.substr(trenn + 1);
            for (std::size_t i = 0; i <= trenn; ++i) {
                char c = o.Name[i];
                if (c == '\\' || c == '/') {
                    if (!ordner.empty() && ordner.back() != '\xFF') ordner += '\xFF';
                } else {
                    ordner += c;
                }
            }
        }
        const std::size_t gesamtOhnePolster =
            26 + 5 + (3 + datei.size()) + (ordner.empty() ? 0 : 3 + ordner.size());
        const std::size_t gesamt = gesamtOhnePolster + ((gesamtOhnePolster & 0xFF) == 0 ? 1 : 0);
        if (gesamt > 0xFFFF) throw Exception("LHA-Archiv: Mitgliedsname zu lang");
        Le16(b, static_cast<uint32_t>(gesamt));
        b.insert(b.end(), verfahren, verfahren + 5);
        Le32(b, static_cast<uint32_t>(nutzLaenge));
        Le32(b, static_cast<uint32_t>(n));
        Le32(b, static_cast<uint32_t>(std::clamp<int64_t>(o.Zeit, 0, std::numeric_limits<uint32_t>::max())));
        b.push_back(0x20); // reserved
        b.push_back(2);    // level
        Le16(b, crc);
        b.push_back('U'); // made on Unix
        Le16(b, 5);       // first extended header: the header CRC
        b.push_back(0x00);
        const std::size_t crcStelle = b.size();
        Le16(b, 0);
        Le16(b, static_cast<uint32_t>(3 + datei.size()));
        b.push_back(0x01);
        b.insert(b.end(), datei.begin(), datei.end());
        Le16(b, ordner.empty() ? 0 : static_cast<uint32_t>(3 + ordner.size()));
        if (!ordner.empty()) {
            b.push_back(0x02);
            b.insert(b.end(), ordner.begin(), ordner.end());
            Le16(b, 0);
        }
        // A header size whose low byte is 0 would read as the end mark: one byte of padding.
        if (b.size() < gesamt) b.push_back(0);
        const uint16_t kopfCrc = LhaCrc16(b.data(), b.size());
        b[crcStelle] = static_cast<uint8_t>(kopfCrc);
        b[crcStelle + 1] = static_cast<uint8_t>(kopfCrc >> 8);
    }
    b.insert(b.end(), nutz, nutz + nutzLaenge);
    b.push_back(0); // end of the archive
    return b;
}

void LhaArchivSchreiben(const std::string& pfad, const uint8_t* daten, std::size_t n,
                        const TLhaSchreibOptionen& optionen) {
    std::vector<uint8_t> archiv = LhaArchivBauen(daten, n, optionen);
    DateiSchreibenSicher(pfad, archiv.data(), archiv.size());
}
