#pragma once
// The tile cache: expanded terrain and vegetation tiles of both resolutions, shared by the threads of
// the per-tile pass. A tile is kept under the real tile behind a map-frame position and its orientation
// (a tile reached over a pole is stored upside down); what it holds depends on nothing else, so it does
// not matter which thread expands it, or when. A tile is expanded by the first thread that needs it;
// the others wait for it. Tiles already in the cache serve later maps too, whatever their centre.
//
// How long tiles stay: the pass tells the cache through a clock which of its rows are finished. A tile
// used by a row still being computed, or loaded ahead for a row to come, stays. A tile that no row has
// used for a while is kept only while the cache holds at most KachelCacheBehalten bytes, the least
// recently used going first. The tiles in use are given up only when they exceed the limit that the
// pass sets from the memory the machine has left (KachelCacheGrenzeSetzen); a tile given up so is
// expanded again when it is needed again. A pass that works through its rows in order therefore
// expands each tile once.
//
// Each thread reads through a TKachelLeser of its own: the current tile of each resolution, the last
// cell read (the vegetation sampling reads the vegetation cell at the same place), and the tiles it
// holds while it works on one row.
#include "geodata/Kacheln.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One expanded tile: its terrain cells and, when loaded with them, its vegetation cells, row by row.
struct TKachelDaten {
    TKachelAufloesung Aufloesung = kaKl;
    std::shared_ptr<const void> TopoSpeicher, VegSpeicher;
    const int16_t* Hoehen = nullptr;
    const TVegZelle* Veg = nullptr; // none when the tile was loaded without vegetation
    std::size_t Bytes() const;
};

// The running computation needs vegetation colours: tiles are loaded with their vegetation tiles.
// Set by the computation at its start.
extern bool FarbPufferNoetig;

// What the cache keeps beyond the tiles in use, in bytes (64 MiB).
extern std::size_t KachelCacheBehalten;

// Every tile given up. Only while no pass runs (start-up, tests).
void KachelCacheLeeren();
// The most the tiles in use may hold before the cache gives some of them up.
void KachelCacheGrenzeSetzen(std::size_t Bytes);

// The clock: a pass of n rows begins and gets the time of its first row; its row i uses tiles at
// time start + i. KachelZeitFertig(t): every row before time t is finished. KachelZeitEnde: the pass
// has ended, its tiles count as unused, and what is beyond KachelCacheBehalten is given up.
int64_t KachelZeitBeginnen(int32_t Zeilen);
void KachelZeitFertig(int64_t Zeit);
void KachelZeitEnde();

// What the cache did since the latest KachelZeitBeginnen.
struct TKachelStatistik {
    uint64_t Ladungen = 0;       // tiles expanded (a vegetation tile loaded later counts too)
    uint64_t Wiederholungen = 0; // of those, tiles that had been expanded before in the same pass
    uint64_t GrLadungen = 0;     // 30-second tiles expanded
    std::size_t Bytes = 0;       // held now
    std::size_t Spitze = 0;      // held at most
};
TKachelStatistik KachelStatistik();

// Expands the tile at frame position (Spalte, Zeile) ahead of need, for a row of time Zeit, unless it
// is cached or another thread is expanding it. A failure is left to the row that needs the tile.
void KachelVorladen(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile, int64_t Zeit);

// The last cell read: its column and row in its tile, and the tile.
struct TLetzteKachelZelle {
    int32_t x = 0;
    int32_t y = 0;
    const TKachelDaten* Kachel = nullptr;
};

class TKachelLeser {
public:
    TKachelLeser();
    ~TKachelLeser();
    TKachelLeser(const TKachelLeser&) = delete;
    TKachelLeser& operator=(const TKachelLeser&) = delete;

    // The time of the row being worked on (KachelZeitBeginnen).
    void ZeitSetzen(int64_t Zeit) { zeit_ = Zeit; }
    // Work to do while another thread expands a tile this one needs: True when it did some.
    std::function<bool()> Helfen;
    // Makes the tile at frame position (Spalte, Zeile) current; it is expanded when first read.
    void Holen(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile);
    // The terrain cell [y, x] of the current tile (clamped into the tile).
    int16_t HoeheInKachel(TKachelAufloesung Aufloesung, int32_t y, int32_t x) {
        const int32_t W = KachelBreite[Aufloesung], H = KachelHoehe[Aufloesung];
        y = y < 1 ? 1 : y > H ? H : y;
        x = x < 1 ? 1 : x > W ? W : x;
        const TKachelDaten* k = stand_[Aufloesung].Aktuell;
        if (!k) k = Aktuell(Aufloesung);
        return Zelle(k, W, y, x);
    }
    // The terrain cell [y, x] relative to the current tile: outside it, the cell of the neighbouring
    // tile, wrapping at the date line; at the poles the row is clamped, or, with UeberPole, continued
    // in the tile beyond the pole. The current tile stays current.
    int16_t NachbarHoehe(TKachelAufloesung Aufloesung, int32_t y, int32_t x, bool UeberPole) {
        if (x >= 1 && x <= KachelBreite[Aufloesung] && y >= 1 && y <= KachelHoehe[Aufloesung])
            return HoeheInKachel(Aufloesung, y, x);
        return NachbarHoeheAussen(Aufloesung, y, x, UeberPole);
    }
    const TLetzteKachelZelle& Letzte() const { return letzte_; }
    // The vegetation cell of the last cell read; a zero cell when the map needs no vegetation.
    TVegZelle LetzteVeg() const {
        if (!FarbPufferNoetig || !letzte_.Kachel || !letzte_.Kachel->Veg) return TVegZelle{};
        return letzte_.Kachel
            ->Veg[std::size_t(letzte_.y - 1) * std::size_t(KachelBreite[letzte_.Kachel->Aufloesung]) +
                  std::size_t(letzte_.x - 1)];
    }
    // Gives back the tiles held (at the end of each row, so that the cache may give them up).
    void Loslassen();

private:
    const TKachelDaten* Kachel(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile, int32_t Versatz);
    const TKachelDaten* Aktuell(TKachelAufloesung Aufloesung);
    int16_t NachbarHoeheAussen(TKachelAufloesung Aufloesung, int32_t y, int32_t x, bool UeberPole);
    int16_t Zelle(const TKachelDaten* k, int32_t W, int32_t y, int32_t x) {
        letzte_ = TLetzteKachelZelle{x, y, k};
        return k->Hoehen[std::size_t(y - 1) * std::size_t(W) + std::size_t(x - 1)];
    }

    struct TStand {
        int32_t Spalte = 0, Zeile = 0;
        const TKachelDaten* Aktuell = nullptr;
        // The tiles held, by frame position and pole offset (-36, 0, +36).
        std::vector<const TKachelDaten*> Tabelle;
        std::vector<int32_t> Belegt;
        int32_t ZuletztIndex = -1; // the tile NachbarHoehe stepped into last
        const TKachelDaten* Zuletzt = nullptr;
    };
    TStand stand_[2];
    std::vector<std::shared_ptr<const TKachelDaten>> gehalten_;
    TLetzteKachelZelle letzte_;
    int64_t zeit_ = 0;
};
