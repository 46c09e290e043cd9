#include "geodata/KachelCache.h"

#include "platform/Arith.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>

bool FarbPufferNoetig = false;
std::size_t KachelCacheBehalten = std::size_t(64) << 20;

namespace {

// Rows of slack before an unused tile counts as no longer needed: rows finish a little out of order,
// and a tile's last use may come from a neighbouring sample.
constexpr int64_t Nachlauf = 4;

struct TEintrag {
    std::shared_ptr<const TKachelDaten> Daten;
    bool Laedt = false;
    int64_t Zuletzt = 0; // the latest row time that used it
    uint64_t Pass = 0;   // the pass that last expanded it
};

// Key: resolution, real tile number, orientation.
struct TSpeicher {
    std::mutex Sperre;
    std::condition_variable Geladen;
    TEintrag Eintraege[2][KachelAnzahl][2];
    std::vector<TEintrag*> Belegt; // the entries with tiles
    std::size_t Bytes = 0;
    std::size_t Grenze = std::size_t(1) << 30;
    int64_t Uhr = 0;    // the time the next pass begins at
    int64_t Fertig = 0; // rows before this time are finished
    uint64_t Pass = 1;  // the entries start as expanded in no pass (0)
    TKachelStatistik Statistik;
};

TSpeicher& Speicher() {
    static TSpeicher s;
    return s;
}

// Gives up tiles until the cache holds at most what it keeps: first those no recent row has used,
// the least recently used first; tiles of rows to come only beyond the limit. A tile a reader still
// holds stays: giving it up would free nothing, and the next row to ask for it would expand a second
// copy. Under the lock.
void Raeumen(TSpeicher& s) {
    auto frei = [](const TEintrag* e) { return !e->Laedt && e->Daten.use_count() == 1; };
    while (s.Bytes > KachelCacheBehalten) {
        TEintrag* opfer = nullptr;
        for (TEintrag* e : s.Belegt)
            if (frei(e) && e->Zuletzt + Nachlauf < s.Fertig && (!opfer || e->Zuletzt < opfer->Zuletzt))
                opfer = e;
        if (!opfer && s.Bytes > s.Grenze)
            for (TEintrag* e : s.Belegt)
                if (frei(e) && (!opfer || e->Zuletzt < opfer->Zuletzt)) opfer = e;
        if (!opfer) return;
        s.Bytes -= opfer->Daten->Bytes();
        opfer->Daten.reset();
        s.Belegt.erase(std::find(s.Belegt.begin(), s.Belegt.end(), opfer));
    }
}

// Clears the stage-text flag of this thread's expansions again.
struct TStumm {
    bool alt = KachelMeldungenStumm;
    TStumm() { KachelMeldungenStumm = true; }
    ~TStumm() { KachelMeldungenStumm = alt; }
};

template <typename T>
std::shared_ptr<T> NeueKachel() {
    // Zeroed, so that a cell no expansion writes is the same whoever expands the tile.
    return std::shared_ptr<T>(new T());
}

template <typename TTopo, typename TVeg>
std::shared_ptr<const TKachelDaten> Bauen(TKachelAufloesung r, int32_t spalte, int32_t zeile,
                                          const TKachelDaten* alt, bool mitVeg) {
    auto d = std::make_shared<TKachelDaten>();
    d->Aufloesung = r;
    std::shared_ptr<TVeg> veg = mitVeg ? NeueKachel<TVeg>() : nullptr;
    const TKachelZiel<TVeg> vegZiel(veg.get());
    const TStumm stumm;
    if (alt) {
        // Only the vegetation is missing.
        d->TopoSpeicher = alt->TopoSpeicher;
        d->Hoehen = alt->Hoehen;
        VegDekomprimieren(r, LadeSlot, KachelNummer(spalte, zeile));
    } else {
        std::shared_ptr<TTopo> topo = NeueKachel<TTopo>();
        const TKachelZiel<TTopo> topoZiel(topo.get());
        int32_t nummer = 0;
        TopoDekomprimieren(r, LadeSlot, spalte, zeile, nummer, mitVeg);
        d->Hoehen = &topo->Zellen[0][0];
        d->TopoSpeicher = std::move(topo);
    }
    if (veg) {
        d->Veg = &veg->Zellen[0][0];
        d->VegSpeicher = std::move(veg);
    }
    return d;
}

// The tile at frame position (spalte, zeile) with its pole offset, loaded when it is missing. With
// warten False it returns none at once when another thread is loading it; otherwise it waits for that
// thread, doing the work that helfen gives meanwhile.
std::shared_ptr<const TKachelDaten> Anfordern(TKachelAufloesung r, int32_t spalte, int32_t zeile,
                                              int64_t zeit, bool warten,
                                              const std::function<bool()>* helfen = nullptr) {
    const int32_t nummer = KachelNummer(spalte, zeile);
    const bool gespiegelt = KachelGespiegelt;
    TSpeicher& s = Speicher();
    TEintrag& e = s.Eintraege[r][nummer - 1][gespiegelt ? 1 : 0];
    const bool mitVeg = FarbPufferNoetig;
    std::unique_lock<std::mutex> lock(s.Sperre);
    bool nichtsZuTun = false; // helfen found no work since the last wake-up
    for (;;) {
        if (e.Daten && (e.Daten->Veg || !mitVeg)) {
            e.Zuletzt = std::max(e.Zuletzt, zeit);
            return e.Daten;
        }
        if (!e.Laedt) break;
        if (!warten) return nullptr;
        if (helfen && *helfen && !nichtsZuTun) {
            lock.unlock();
            nichtsZuTun = !(*helfen)();
            lock.lock();
            continue;
        }
        s.Geladen.wait(lock);
        nichtsZuTun = false;
    }
    e.Laedt = true;
    const std::shared_ptr<const TKachelDaten> alt = e.Daten;
    lock.unlock();
    std::shared_ptr<const TKachelDaten> neu;
    try {
        neu = r == kaKl ? Bauen<TTopoKachelKl, TVegKachelKl>(r, spalte, zeile, alt.get(), mitVeg)
                        : Bauen<TTopoKachelGr, TVegKachelGr>(r, spalte, zeile, alt.get(), mitVeg);
    } catch (...) {
        lock.lock();
        e.Laedt = false;
        s.Geladen.notify_all();
        throw;
    }
    lock.lock();
    if (!e.Daten) s.Belegt.push_back(&e);
    s.Bytes = s.Bytes - (e.Daten ? e.Daten->Bytes() : 0) + neu->Bytes();
    e.Daten = neu;
    e.Laedt = false;
    e.Zuletzt = std::max(e.Zuletzt, zeit);
    TKachelStatistik& st = s.Statistik;
    ++st.Ladungen;
    if (e.Pass == s.Pass) ++st.Wiederholungen;
    e.Pass = s.Pass;
    if (r == kaGr) ++st.GrLadungen;
    st.Spitze = std::max(st.Spitze, s.Bytes);
    Raeumen(s);
    s.Geladen.notify_all();
    return neu;
}

int32_t TabellenIndex(int32_t spalte, int32_t zeile, int32_t versatz) {
    return ((versatz / KachelZeilen + 1) * KachelZeilen + (zeile - 1)) * KachelSpalten + (spalte - 1);
}

} // namespace

std::size_t TKachelDaten::Bytes() const {
    const std::size_t zellen = std::size_t(KachelBreite[Aufloesung]) * std::size_t(KachelHoehe[Aufloesung]);
    return zellen * (sizeof(int16_t) + (Veg ? sizeof(TVegZelle) : 0));
}

void KachelCacheLeeren() {
    TSpeicher& s = Speicher();
    const std::lock_guard<std::mutex> lock(s.Sperre);
    for (TEintrag* e : s.Belegt)
        e->Daten.reset();
    s.Belegt.clear();
    s.Bytes = 0;
}

void KachelCacheGrenzeSetzen(std::size_t Bytes) {
    TSpeicher& s = Speicher();
    const std::lock_guard<std::mutex> lock(s.Sperre);
    s.Grenze = Bytes;
}

int64_t KachelZeitBeginnen(int32_t Zeilen) {
    TSpeicher& s = Speicher();
    const std::lock_guard<std::mutex> lock(s.Sperre);
    const int64_t start = s.Uhr;
    s.Uhr = start + std::max<int32_t>(Zeilen, 0);
    s.Fertig = start;
    ++s.Pass;
    s.Statistik = TKachelStatistik{};
    s.Statistik.Bytes = s.Statistik.Spitze = s.Bytes;
    return start;
}

void KachelZeitFertig(int64_t Zeit) {
    TSpeicher& s = Speicher();
    const std::lock_guard<std::mutex> lock(s.Sperre);
    s.Fertig = std::max(s.Fertig, Zeit);
}

void KachelZeitEnde() {
    TSpeicher& s = Speicher();
    const std::lock_guard<std::mutex> lock(s.Sperre);
    // The next pass begins beyond every time this one used.
    s.Uhr += Nachlauf + 1;
    s.Fertig = s.Uhr;
    Raeumen(s);
}

TKachelStatistik KachelStatistik() {
    TSpeicher& s = Speicher();
    const std::lock_guard<std::mutex> lock(s.Sperre);
    TKachelStatistik st = s.Statistik;
    st.Bytes = s.Bytes;
    return st;
}

void KachelVorladen(TKachelAufloesung Aufloesung, int32_t Spalte, int32_t Zeile, int64_t Zeit) {
    try {
        Anfordern(Aufloesung, Spalte, Zeile, Zeit, false);
    } catch (...) {
        // The row that reads the tile expands it again and meets the failure there.
    }
}

TKachelLeser::TKachelLeser() {
    for (TStand& s : stand_)
        s.Tabelle.assign(std::size_t(3 * KachelZeilen * KachelSpalten), nullptr);
}

TKachelLeser::~TKachelLeser() = default;

void TKachelLeser::Loslassen() {
    for (TStand& s : stand_) {
        for (int32_t i : s.Belegt)
            s.Tabelle[std::size_t(i)] = nullptr;
        s.Belegt.clear();
        s.Aktuell = nullptr;
        s.ZuletztIndex = -1;
        s.Zuletzt = nullptr;
    }
    gehalten_.clear();
    letzte_ = TLetzteKachelZelle{};
}

const TKachelDaten* TKachelLeser::Kachel(TKachelAufloesung r, int32_t spalte, int32_t zeile,
                                         int32_t versatz) {
    if (spalte < 1 || spalte > KachelSpalten || zeile < 1 || zeile > KachelZeilen) throw ERangeError();
    TStand& s = stand_[r];
    const int32_t i = TabellenIndex(spalte, zeile, versatz);
    if (i == s.ZuletztIndex) return s.Zuletzt;
    const TKachelDaten*& k = s.Tabelle[std::size_t(i)];
    if (!k) {
        std::shared_ptr<const TKachelDaten> d =
            Anfordern(r, spalte, AddChecked(zeile, versatz), zeit_, true, &Helfen);
        k = d.get();
        s.Belegt.push_back(i);
        gehalten_.push_back(std::move(d));
    }
    s.ZuletztIndex = i;
    s.Zuletzt = k;
    return k;
}

const TKachelDaten* TKachelLeser::Aktuell(TKachelAufloesung r) {
    TStand& s = stand_[r];
    if (!s.Aktuell) s.Aktuell = Kachel(r, s.Spalte, s.Zeile, 0);
    return s.Aktuell;
}

void TKachelLeser::Holen(TKachelAufloesung r, int32_t Spalte, int32_t Zeile) {
    TStand& s = stand_[r];
    if (s.Spalte == Spalte && s.Zeile == Zeile) return;
    s.Spalte = Spalte;
    s.Zeile = Zeile;
    s.Aktuell = nullptr;
}

int16_t TKachelLeser::NachbarHoeheAussen(TKachelAufloesung r, int32_t y, int32_t x, bool UeberPole) {
    const int32_t W = KachelBreite[r];
    const int32_t H = KachelHoehe[r];

    const TStand& aktuell = stand_[r];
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
    return Zelle(Kachel(r, s, z, versatz), W, y, x);
}
