#pragma once
// Terrain and vegetation tiles: the earth in 36 x 36 tiles of 10 degrees of longitude by 5 of latitude,
// each at 2-minute and at 30-second resolution, every one an LHA archive of its own in the data folder.
// Tile column 1 begins at 180 W, tile row 1 touches the North Pole; tile number = (row - 1) * 36 + column.
// Inside a tile, cell row 1 is its northern edge and cell column 1 its western edge.
//
// The map's frame is relative to the map centre, which moves in whole tiles; KachelNummer finds the real
// tile behind a frame position, wrapping at the date line and reflecting over the poles. A tile reached
// over a pole lies on the opposite meridian and is seen upside down: it is stored with its rows in
// reverse order (KachelGespiegelt), its columns in their order.
#include "geodata/Datensaetze.h"
#include "geodata/Raster.h"
#include "model/Feld.h"

#include <cstdint>
#include <string>

enum TKachelAufloesung : uint8_t { kaKl, kaGr }; // 2-minute, 30-second

constexpr TFeld<int32_t, kaKl, kaGr> GesamtBreite = {{10800, 43200}}; // cells per 360 degrees of longitude
constexpr TFeld<int32_t, kaKl, kaGr> GesamtHoehe = {{5400, 21600}};   // cells per 180 degrees of latitude
constexpr TFeld<int32_t, kaKl, kaGr> KachelBreite = {{300, 1200}};    // cells per tile row
constexpr TFeld<int32_t, kaKl, kaGr> KachelHoehe = {{150, 600}};      // rows per tile

constexpr int32_t KachelSpalten = 36;
constexpr int32_t KachelZeilen = 36;
constexpr int32_t KachelAnzahl = KachelSpalten * KachelZeilen;
constexpr int32_t KachelSlots = 9;

using TTopoKachelKl = TRaster<int16_t, 150, 300>;
using TTopoKachelGr = TRaster<int16_t, 600, 1200>;
using TVegKachelKl = TRaster<TVegZelle, 150, 300>;
using TVegKachelGr = TRaster<TVegZelle, 600, 1200>;

// The tile store: the tiles an expansion fills, by slot. Slots 1..KachelSlots are tiles of their own,
// for code that expands into a slot of its choice; slot LadeSlot is the tile that the calling thread
// is loading for the tile cache (TKachelZiel), so that several threads can expand tiles at once.
constexpr int32_t LadeSlot = 0;
template <typename T>
struct TKachelFeld {
    T Slots[KachelSlots];
    // The tile this thread fills through slot LadeSlot; none outside a load of the cache.
    static T*& Ziel() {
        thread_local T* ziel = nullptr;
        return ziel;
    }
    T& operator[](int32_t s) {
        if (s == LadeSlot && Ziel()) return *Ziel();
        if (s < 1 || s > KachelSlots) throw ERangeError();
        return Slots[s - 1];
    }
};
extern TKachelFeld<TTopoKachelKl> TopoKachelnKl;
extern TKachelFeld<TTopoKachelGr> TopoKachelnGr;
extern TKachelFeld<TVegKachelKl> VegKachelnKl;
extern TKachelFeld<TVegKachelGr> VegKachelnGr;

// Makes slot LadeSlot of this thread the given tile while it lives.
template <typename T>
class TKachelZiel {
public:
    explicit TKachelZiel(T* kachel) : alt_(TKachelFeld<T>::Ziel()) { TKachelFeld<T>::Ziel() = kachel; }
    ~TKachelZiel() { TKachelFeld<T>::Ziel() = alt_; }
    TKachelZiel(const TKachelZiel&) = delete;
    TKachelZiel& operator=(const TKachelZiel&) = delete;

private:
    T* alt_;
};

// The scratch space of an expansion is each thread's own: staging buffers, one expanded member each in
// the archive's own row order, and the 2-minute terrain tiles of the 3 x 3 neighbourhood of a
// 30-second tile that is being filled, [column offset][row offset], oriented as that tile is: [0][-1]
// is the tile above it as it is stored.
extern thread_local TTopoKachelKl& TopoPufferKl;
extern thread_local TTopoKachelGr& TopoPufferGr;
extern thread_local TVegKachelKl& VegPufferKl;
extern thread_local TVegKachelGr& VegPufferGr;
extern thread_local TFeld<TFeld<TTopoKachelKl, -1, 1>, -1, 1>& KlNachbarschaft;

// Whether the latest KachelNummer of this thread reflected its tile over a pole.
extern thread_local bool KachelGespiegelt;

// While set, this thread's expansions report no stage text (the tile cache loads on helper threads,
// and the computation reports for them).
extern thread_local bool KachelMeldungenStumm;

// Which real tile the map's frame shows at tile position (Spalte, Zeile), given the centre in the
// computation's settings; sets KachelGespiegelt. Any position gives a tile number 1..1296.
int32_t KachelNummer(int32_t Spalte, int32_t Zeile);

// Archive names of a tile (program paths below the data folder).
std::string TopoArchivName(TKachelAufloesung Aufloesung, int32_t Nummer);
std::string VegArchivName(TKachelAufloesung Aufloesung, int32_t Nummer);

// Expands the archive of the tile at frame position (Spalte, Zeile) into the terrain tile of Slot, and
// with MitVeg into its vegetation tile too; a missing archive is replaced by a substitute. Nummer is
// set to the real tile number. A damaged archive raises the archive component's failure.
void TopoDekomprimieren(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Spalte, int32_t Zeile,
                        int32_t& Nummer, bool MitVeg);
// Fills the vegetation tile of Slot for the real tile Nummer, mirrored as the latest KachelNummer says.
void VegDekomprimieren(TKachelAufloesung Aufloesung, int32_t Slot, int32_t Nummer);
// Fills the no-data cells (-9999) of the 30-second terrain tile in Slot with sea depths from the
// 2-minute terrain around them.
void GrKachelAuffuellen(int32_t Nummer, int32_t Slot);
// The same for a 30-second terrain tile of real tile Nummer outside the tile store, rows reversed when
// Gespiegelt.
void GrKachelAuffuellen(int32_t Nummer, TTopoKachelGr& Kachel, bool Gespiegelt);

// Reports a stage text and leaves the percentage as it is.
void SegmentMelden(const std::string& Text);

// Sub-paths of the point files: first digit, a backslash, stem and number ("4\Grenze417"); the deep
// form adds a folder of the first two digits for numbers from 10000 and numbers beginning with 1
// ("1\12\See12345", "1\10\See1").
std::string ObjektDateiName(const std::string& Stamm, int32_t Nummer);
std::string ObjektDateiNameTief(const std::string& Stamm, int32_t Nummer);
