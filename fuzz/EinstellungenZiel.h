#pragma once
// The map settings codec on any bytes: a settings file or a pre-defined extract as it comes. A record
// that breaks the rules of EinstellungenDekodieren is refused whole and the target record keeps every
// byte; a record that keeps them is accepted with every field as the file holds it, the reference
// slots, `Geladen` and padding cleared and the string lengths clamped, and it reads back the same.
#include "fuzz/Ziel.h"
#include "model/Einstellungen.h"
#include "platform/Fehler.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace fuzz {

namespace einstellungen {

struct TBereich {
    std::size_t Stelle, Groesse;
};

// The bytes that carry no meaning in a file: padding, reference slots and `Geladen`.
inline std::vector<TBereich> Bedeutungslos() {
    using K = TKartenEinstellungen;
    std::vector<TBereich> b = {
#define ORBI_BEREICH(feld) {offsetof(K, feld), sizeof(K::feld)}
        ORBI_BEREICH(Pad1),
        ORBI_BEREICH(Pad2),
        ORBI_BEREICH(Pad3),
        ORBI_BEREICH(Pad4),
        ORBI_BEREICH(Pad5),
        ORBI_BEREICH(Pad6),
        ORBI_BEREICH(Pad7),
        ORBI_BEREICH(Pad8),
        ORBI_BEREICH(Pad9),
        ORBI_BEREICH(Pad10),
        ORBI_BEREICH(Pad11),
        ORBI_BEREICH(Pad12),
        ORBI_BEREICH(Pad13),
        ORBI_BEREICH(Pad14),
        ORBI_BEREICH(Pad15),
        ORBI_BEREICH(Pad16),
        ORBI_BEREICH(Pad17),
        ORBI_BEREICH(GradTextSchrift),
        ORBI_BEREICH(StadtSchriftGross),
        ORBI_BEREICH(StadtSchriftKlein),
#undef ORBI_BEREICH
    };
    for (std::size_t stufen : {offsetof(K, LandStufen), offsetof(K, WasserStufen)})
        for (std::size_t i = 0; i < 10; ++i)
            b.push_back({stufen + i * sizeof(THoehenStufe) + offsetof(THoehenStufe, Pad1), 3});
    for (std::size_t schrift : {offsetof(K, GradTextSchriftDaten), offsetof(K, StadtSchriftGrossDaten),
                                offsetof(K, StadtSchriftKleinDaten)}) {
        b.push_back({schrift + offsetof(TSchriftDaten, Pad1), 1});
        b.push_back({schrift + offsetof(TSchriftDaten, Pad2), 3});
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t s = offsetof(K, StadtSymbole) + i * sizeof(TStadtSymbol);
        b.push_back({s + offsetof(TStadtSymbol, Geladen), 1});
        b.push_back({s + offsetof(TStadtSymbol, Pad1), 2});
        b.push_back({s + offsetof(TStadtSymbol, Bitmap), 4});
    }
    return b;
}

template <typename T>
T Wert(const uint8_t* d, std::size_t stelle) {
    T v;
    std::memcpy(&v, d + stelle, sizeof v);
    return v;
}

// The documented rules, read straight from the file bytes.
inline bool Gueltig(const uint8_t* d, std::size_t n) {
    using K = TKartenEinstellungen;
    if (n < EinstellungsGroesse) return false;
    std::vector<std::size_t> doubles;
    for (std::size_t i = 0; i < 4; ++i)
        doubles.push_back(offsetof(K, Ausschnitt) + 8 * i);
    for (std::size_t s : {offsetof(K, ZentrumLon), offsetof(K, ZentrumLat), offsetof(K, ScrollAnteilX),
                          offsetof(K, ScrollAnteilY)})
        doubles.push_back(s);
    for (std::size_t stufen : {offsetof(K, LandStufen), offsetof(K, WasserStufen)})
        for (std::size_t i = 0; i < 10; ++i) {
            doubles.push_back(stufen + i * sizeof(THoehenStufe) + offsetof(THoehenStufe, Von));
            doubles.push_back(stufen + i * sizeof(THoehenStufe) + offsetof(THoehenStufe, Bis));
        }
    for (std::size_t s : doubles)
        if (!std::isfinite(Wert<double>(d, s))) return false;
    const double lonMin = Wert<double>(d, offsetof(K, Ausschnitt) + 0);
    const double lonMax = Wert<double>(d, offsetof(K, Ausschnitt) + 8);
    const double latMin = Wert<double>(d, offsetof(K, Ausschnitt) + 16);
    const double latMax = Wert<double>(d, offsetof(K, Ausschnitt) + 24);
    const double zentrumLon = Wert<double>(d, offsetof(K, ZentrumLon));
    const double zentrumLat = Wert<double>(d, offsetof(K, ZentrumLat));
    for (double lon : {lonMin, lonMax, zentrumLon})
        if (std::fabs(lon) > 1e6) return false;
    for (double lat : {latMin, latMax, zentrumLat})
        if (std::fabs(lat) > 180) return false;
    if (!(lonMax - lonMin > 0) || !(latMax - latMin > 0)) return false;
    for (std::size_t s : {offsetof(K, Breite), offsetof(K, Hoehe)}) {
        const int32_t seite = Wert<int32_t>(d, s);
        if (seite < 0 || seite > MaxBildSeite) return false;
    }
    return true;
}

// The file form an accepted record must have: the input's first 4848 bytes with the meaningless
// bytes cleared and the length bytes of the short strings clamped.
inline std::vector<uint8_t> Erwartet(const uint8_t* d) {
    using K = TKartenEinstellungen;
    std::vector<uint8_t> e(d, d + EinstellungsGroesse);
    for (const TBereich& b : Bedeutungslos())
        std::memset(e.data() + b.Stelle, 0, b.Groesse);
    for (std::size_t s : {offsetof(K, GradTextSchriftDaten), offsetof(K, StadtSchriftGrossDaten),
                          offsetof(K, StadtSchriftKleinDaten)})
        if (e[s] > 50) e[s] = 50;
    if (e[offsetof(K, BildEndung)] > 8) e[offsetof(K, BildEndung)] = 8;
    return e;
}

} // namespace einstellungen

inline void EinstellungenZiel(const uint8_t* daten, std::size_t n) {
    // The record a file is read into is never blank: the current map is there.
    TKartenEinstellungen ziel;
    auto* roh = reinterpret_cast<uint8_t*>(&ziel);
    for (std::size_t i = 0; i < EinstellungsGroesse; ++i)
        roh[i] = static_cast<uint8_t>(i * 31 + 7);
    TKartenEinstellungen vorher;
    std::memcpy(&vorher, &ziel, EinstellungsGroesse);

    const bool gueltig = einstellungen::Gueltig(daten, n);
    bool angenommen = true;
    try {
        EinstellungenDekodieren(daten, n, ziel, "Karte.OBL");
    } catch (const EUngueltigeDatei&) {
        angenommen = false;
    }
    if (!angenommen) {
        Sicherstellen(!gueltig, "a valid record was refused");
        Sicherstellen(std::memcmp(&ziel, &vorher, EinstellungsGroesse) == 0,
                      "a refused record changed the target record");
        return;
    }
    Sicherstellen(gueltig, "a record that breaks the rules was accepted");
    uint8_t kodiert[EinstellungsGroesse];
    EinstellungenKodieren(ziel, kodiert);
    Sicherstellen(std::memcmp(kodiert, einstellungen::Erwartet(daten).data(), EinstellungsGroesse) == 0,
                  "the accepted record differs from its file outside the meaningless bytes");
    Sicherstellen(std::memcmp(kodiert, &ziel, EinstellungsGroesse) == 0,
                  "the accepted record kept padding, a reference or a loaded flag");
    TKartenEinstellungen wieder;
    EinstellungenDekodieren(kodiert, EinstellungsGroesse, wieder);
    Sicherstellen(std::memcmp(&wieder, &ziel, EinstellungsGroesse) == 0,
                  "the record does not read back the same");
}

} // namespace fuzz
