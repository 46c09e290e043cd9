#pragma once
// The tile cache: nine slots per resolution, each owning one terrain and one vegetation tile of the tile
// store, looked up by map-frame tile position (relative to the map centre) and the real tile behind it.
// Every load fills the lowest free slot and then gives up the slot after it (never the current one), so
// one slot is always free and the others are reused in turn. And the two cell readers of the per-tile
// pass: the current tile's cell, and a cell beyond its edges in the neighbouring tile.
#include "geodata/Kacheln.h"
#include "model/Feld.h"

struct TKachelSlot {
    int32_t Spalte;  // map-frame tile column; 0 with Zeile 0: the slot is free
    int32_t Zeile;   // map-frame tile row 1..36, without a pole offset
    int32_t Nummer;  // the real tile found when it was loaded
    bool Gespiegelt; // the tile was stored upside down (reached over a pole)
    bool VegGeladen; // the slot's vegetation tile was loaded with it
};

extern TFeld<TFeld<TKachelSlot, 1, KachelSlots>, kaKl, kaGr> KachelCache;
// The current slot of each resolution: the tile that HoeheInKachel reads. Initially 1 and 1.
extern TFeld<int32_t, kaKl, kaGr> KachelCacheAktuell;

// The last cell read by HoeheInKachel or NachbarHoehe; the vegetation sampling reads the vegetation
// cell at the same place.
struct TLetzteKachelZelle {
    int32_t x;
    int32_t y;
    int32_t Slot;
};
extern TLetzteKachelZelle LetzteKachelZelle;

// The running computation needs vegetation colours: tiles are loaded with their vegetation tiles.
// Set by the computation at its start.
extern bool FarbPufferNoetig;

void KachelCacheLeeren();
int32_t FreierSlot(TKachelAufloesung Aufloesung);
// Whether the tile at frame position (Spalte, Zeile) is cached; Versatz (0, -36, +36) is added to Zeile
// to find the real tile of a row reached over a pole. The highest matching slot goes to Slot.
bool KachelSuchen(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile, int32_t Versatz,
                  int32_t& Slot);
int32_t KachelLaden(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile, int32_t Versatz);
// Gives up the slot after Slot in the order 1..9, skipping the current slot.
void KachelSlotLeeren(TKachelAufloesung Aufloesung, int32_t Slot);
// Makes the tile at frame position (Spalte, Zeile) current, loading it when it is not cached.
void KachelHolen(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile);
// The terrain cell [y, x] of the current tile (clamped into the tile).
int16_t HoeheInKachel(TKachelAufloesung Aufloesung, int32_t y, int32_t x);
// The terrain cell [y, x] relative to the current tile: outside it, the cell of the neighbouring tile,
// wrapping at the date line; at the poles the row is clamped, or, with UeberPole, continued in the tile
// beyond the pole. The current tile stays current.
int16_t NachbarHoehe(TKachelAufloesung Aufloesung, int32_t y, int32_t x, bool UeberPole);
