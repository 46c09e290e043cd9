#pragma once
// Shared pieces of the dialog tests: a world map as the current settings, a recorder of the messages
// and help topics the dialogs show, and comparing records byte for byte.
#include "dialogs/DialogBasis.h"
#include "model/Einstellungen.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A world map of 1000 x 500 pixels in Plate carree, centre 0/0, quality "low".
inline void WeltkarteEinstellen(TKartenEinstellungen& e, int32_t breite = 1000, int32_t hoehe = 500) {
    e = TKartenEinstellungen{};
    e.Breite = breite;
    e.Hoehe = hoehe;
    e.Ausschnitt = {-180.0, 180.0, -90.0, 90.0};
    e.ZentrumLon = 0.0;
    e.ZentrumLat = 0.0;
    e.ScrollAnteilX = 0.5;
    e.ScrollAnteilY = 0.5;
    e.Qualitaet = quNiedrig;
    e.Projektion = paPlateCarree;
}

inline bool GleicheBytes(const TKartenEinstellungen& a, const TKartenEinstellungen& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Records the messages and help topics while it lives, and puts the hooks back at its end.
class TDialogProtokoll {
public:
    TDialogProtokoll() {
        alteMeldung_ = DialogMeldung;
        altesHaken_ = DialogHaken;
        DialogMeldung = [this](const std::string& text, TMeldungsArt art) {
            Meldungen.push_back(text);
            Arten.push_back(art);
        };
        DialogHaken.Hilfe = [this](int32_t kontext) { Hilfen.push_back(kontext); };
    }
    ~TDialogProtokoll() {
        DialogMeldung = alteMeldung_;
        DialogHaken = altesHaken_;
    }
    TDialogProtokoll(const TDialogProtokoll&) = delete;
    TDialogProtokoll& operator=(const TDialogProtokoll&) = delete;

    std::vector<std::string> Meldungen;
    std::vector<TMeldungsArt> Arten;
    std::vector<int32_t> Hilfen;

private:
    std::function<void(const std::string&, TMeldungsArt)> alteMeldung_;
    TDialogHaken altesHaken_;
};
