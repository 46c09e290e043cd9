#include "geodata/KachelCache.h"

#include "platform/Arith.h"

TFeld<TFeld<TKachelSlot, 1, KachelSlots>, kaKl, kaGr> KachelCache;
TFeld<int32_t, kaKl, kaGr> KachelCacheAktuell = {{1, 1}};
TLetzteKachelZelle LetzteKachelZelle;
bool FarbPufferNoetig = false;

namespace {

constexpr TKachelSlot FreiSlot{0, 0, 0, false, false};

int16_t TopoZelle(TKachelAufloesung r, int32_t slot, int32_t y, int32_t x) {
    return r == kaKl ? TopoKachelnKl[slot](y, x) : TopoKachelnGr[slot](y, x);
}

} // namespace

void KachelCacheLeeren() {
    for (int r = kaKl; r <= kaGr; ++r)
        for (TKachelSlot& s : KachelCache[r])
            s = FreiSlot;
}

int32_t FreierSlot(TKachelAufloesung Aufloesung) {
    for (int32_t s = 1; s <= KachelSlots; ++s) {
        const TKachelSlot& slot = KachelCache[Aufloesung][s];
        if (slot.Spalte == 0 && slot.Zeile == 0) return s;
    }
    return 1;
}

bool KachelSuchen(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile, int32_t Versatz,
                  int32_t& Slot) {
    Slot = 1;
    bool gefunden = false;
    // With the current map centre: a tile cached for another centre has another real number, or the
    // same number seen the other way up.
    const int32_t nummer = KachelNummer(Spalte, AddChecked(Zeile, Versatz));
    const bool gespiegelt = KachelGespiegelt;
    for (int32_t s = 1; s <= KachelSlots; ++s) {
        const TKachelSlot& slot = KachelCache[Aufloesung][s];
        if (slot.Spalte == Spalte && slot.Zeile == Zeile && slot.Nummer == nummer &&
            slot.Gespiegelt == gespiegelt && (slot.VegGeladen || !FarbPufferNoetig)) {
            Slot = s;
            gefunden = true;
        }
    }
    return gefunden;
}

int32_t KachelLaden(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile, int32_t Versatz) {
    const int32_t s = FreierSlot(Aufloesung);
    TKachelSlot& slot = KachelCache[Aufloesung][s];
    const bool mitVeg = FarbPufferNoetig && !slot.VegGeladen;
    try {
        int32_t nummer = slot.Nummer;
        TopoDekomprimieren(Aufloesung, s, Spalte, AddChecked(Zeile, Versatz), nummer, mitVeg);
        slot.Nummer = nummer;
        slot.Gespiegelt = KachelGespiegelt;
    } catch (...) {
        // The slot's tiles are partly overwritten: it holds no tile now.
        slot = FreiSlot;
        throw;
    }
    if (mitVeg) slot.VegGeladen = true;
    slot.Spalte = Spalte;
    slot.Zeile = Zeile;
    return s;
}

void KachelSlotLeeren(TKachelAufloesung Aufloesung, int32_t Slot) {
    int32_t s = Slot + 1;
    if (s > KachelSlots) s = 1;
    if (s == KachelCacheAktuell[Aufloesung]) {
        s = s + 1;
        if (s > KachelSlots) s = 1;
    }
    KachelCache[Aufloesung][s] = FreiSlot;
}

void KachelHolen(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile) {
    int32_t slot;
    if (KachelSuchen(Aufloesung, Spalte, Zeile, 0, slot)) {
        KachelCacheAktuell[Aufloesung] = slot;
        return;
    }
    slot = KachelLaden(Aufloesung, Spalte, Zeile, 0);
    KachelCacheAktuell[Aufloesung] = slot;
    KachelSlotLeeren(Aufloesung, slot);
}

int16_t HoeheInKachel(TKachelAufloesung Aufloesung, int32_t y, int32_t x) {
    if (y < 1) y = 1;
    if (y > KachelHoehe[Aufloesung]) y = KachelHoehe[Aufloesung];
    if (x < 1) x = 1;
    if (x > KachelBreite[Aufloesung]) x = KachelBreite[Aufloesung];
    const int32_t slot = KachelCacheAktuell[Aufloesung];
    LetzteKachelZelle = {x, y, slot};
    return TopoZelle(Aufloesung, slot, y, x);
}

int16_t NachbarHoehe(TKachelAufloesung Aufloesung, int32_t y, int32_t x, bool UeberPole) {
    const int32_t W = KachelBreite[Aufloesung];
    const int32_t H = KachelHoehe[Aufloesung];
    if (x >= 1 && x <= W && y >= 1 && y <= H) return HoeheInKachel(Aufloesung, y, x);

    const TKachelSlot& aktuell = KachelCache[Aufloesung][KachelCacheAktuell[Aufloesung]];
    int32_t s = aktuell.Spalte;
    int32_t z = aktuell.Zeile;
    int32_t versatz = 0;
    while (x < 1) {
        s = s - 1;
        if (s == 0) s = KachelSpalten;
        x = x + W;
    }
    while (x > W) {
        s = s + 1;
        if (s == KachelSpalten + 1) s = 1;
        x = x - W;
    }
    while (y < 1) {
        if (!UeberPole && z <= 1) {
            y = 1;
            break;
        }
        z = z - 1;
        if (z < 1) {
            z = KachelZeilen;
            if (UeberPole) versatz = -KachelZeilen;
        }
        y = y + H;
    }
    while (y > H) {
        if (!UeberPole && z >= KachelZeilen) {
            y = H;
            break;
        }
        z = z + 1;
        if (z > KachelZeilen) {
            z = 1;
            if (UeberPole) versatz = KachelZeilen;
        }
        y = y - H;
    }
    int32_t slot;
    if (!KachelSuchen(Aufloesung, s, z, versatz, slot)) {
        slot = KachelLaden(Aufloesung, s, z, versatz);
        KachelSlotLeeren(Aufloesung, slot);
    }
    LetzteKachelZelle = {x, y, slot};
    return TopoZelle(Aufloesung, slot, y, x);
}
