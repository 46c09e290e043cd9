#pragma once
// Shared pieces of the dialog tests: a world map as the current settings, a recorder of the messages
// and help topics the dialogs show, and comparing records byte for byte.
#include "TestHilfen.h"
#include "dialogs/DialogBasis.h"
#include "model/Einstellungen.h"
#include "platform/HilfeFenster.h"
#include "platform/Meldungen.h"

#include <QTextBrowser>
#include <QUrl>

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

// Answers the messages in the user's place and records them, and points the help at a help file of
// its own, while it lives; puts the answers, the help file and the main window's hooks back at its end.
class TDialogProtokoll {
public:
    TDialogProtokoll() : alteAntwort_(MeldungsAntwort), alteHilfe_(HilfeDatei()), altesHaken_(DialogHaken) {
        MeldungsAntwort = [this](const TMeldung& m) {
            Meldungen.push_back(m.Text);
            Arten.push_back(m.Symbol == msFehler ? maFehler : maHinweis);
            Titel.push_back(m.Titel);
            return int32_t(mrOk);
        };
        std::string html = "<html><body>";
        for (int32_t k : {160, 190, 210, 220, 230, 240, 250, 260, 270, 280, 290, 370, 420})
            html += "<p><a name=\"kontext" + std::to_string(k) + "\">" + std::to_string(k) + "</a></p>";
        HilfeDateiSetzen(ordner_.Schreiben("Orbilithon.html", html + "</body></html>"));
    }
    ~TDialogProtokoll() {
        MeldungsAntwort = alteAntwort_;
        HilfeDateiSetzen(alteHilfe_);
        DialogHaken = altesHaken_;
    }
    TDialogProtokoll(const TDialogProtokoll&) = delete;
    TDialogProtokoll& operator=(const TDialogProtokoll&) = delete;

    // The context number of the help topic shown last, 0 when none was shown.
    static int32_t Hilfe() {
        QTextBrowser* b = HilfeBrowser();
        if (!b) return 0;
        const QString anker = b->source().fragment();
        return anker.startsWith("kontext") ? anker.mid(7).toInt() : 0;
    }

    std::vector<std::string> Meldungen;
    std::vector<TMeldungsArt> Arten;
    std::vector<std::string> Titel;

private:
    TTempOrdner ordner_;
    std::function<int32_t(const TMeldung&)> alteAntwort_;
    std::string alteHilfe_;
    TDialogHaken altesHaken_;
};

// ---- The computation with recording passes --------------------------------------------------------

#include "compute/Berechnung.h"
#include "geodata/Datendateien.h"
#include "model/Zustand.h"
#include "platform/Fehler.h"
#include "platform/PixelGraphic.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// What a terrain pass saw of the working copy.
struct TPassAufruf {
    int32_t Breite, Hoehe;
    TQualitaet Qualitaet;
    TProjektionsArt Projektion;
    TGeoRechteck Ausschnitt;
    TLandFaerbung LandQuelle;
    bool GradTextSichtbar;
    bool Vorschau;
};

// Puts recording passes in place of the terrain passes while it lives: each records the working copy,
// fills the picture with PassFarbe and, while Halten is set, waits until it is cancelled. The
// vegetation grid counts as loaded, so that no data file is read; with VegetationBeschaedigt a map
// coloured by vegetation fails as with a damaged vegetation file. At its end any computation is
// cancelled and handed over, and the passes are put back.
class TRechenAttrappe {
public:
    TRechenAttrappe() : alt_(GelaendePaesse), altVeg_(VegFeldGeladen) {
        Aufrufe().clear();
        Halten() = false;
        VegetationBeschaedigt() = false;
        VegFeldGeladen = true;
        GelaendePaesse.ProPixel = [](TBerechnungThread& t, TPixelGraphic& bild, int32_t, bool) {
            Pass(t, bild);
        };
        GelaendePaesse.ProKachel = [](TBerechnungThread& t, TPixelGraphic& bild, TKachelAufloesung, double,
                                      int32_t) { Pass(t, bild); };
    }
    ~TRechenAttrappe() {
        Halten() = false;
        BerechnungAbwarten(true);
        GelaendePaesse = alt_;
        VegFeldGeladen = altVeg_;
    }
    TRechenAttrappe(const TRechenAttrappe&) = delete;
    TRechenAttrappe& operator=(const TRechenAttrappe&) = delete;

    static constexpr int32_t PassFarbe = 0x123456;
    static std::vector<TPassAufruf>& Aufrufe() {
        static std::vector<TPassAufruf> a;
        return a;
    }
    static std::atomic<bool>& Halten() {
        static std::atomic<bool> h{false};
        return h;
    }
    static std::atomic<bool>& VegetationBeschaedigt() {
        static std::atomic<bool> b{false};
        return b;
    }
    static std::mutex& Sperre() {
        static std::mutex m;
        return m;
    }
    static std::size_t Anzahl() {
        std::lock_guard<std::mutex> l(Sperre());
        return Aufrufe().size();
    }
    static TPassAufruf Letzter() {
        std::lock_guard<std::mutex> l(Sperre());
        return Aufrufe().back();
    }
    // Waits until the running computation has been handed over.
    static void Abwarten() { BerechnungAbwarten(false); }
    // Handles the main thread's events until n passes have begun (each begins on the computation
    // thread, a little after its start).
    static void Begonnen(std::size_t n) {
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Anzahl() < n && std::chrono::steady_clock::now() < ende) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    static void Pass(TBerechnungThread& t, TPixelGraphic& bild) {
        const TKartenEinstellungen& e = ArbeitsEinstellungen;
        {
            std::lock_guard<std::mutex> l(Sperre());
            Aufrufe().push_back({e.Breite, e.Hoehe, e.Qualitaet, e.Projektion, e.Ausschnitt, e.LandQuelle,
                                 bool(e.GradTextSichtbar), Vorschau});
        }
        if (VegetationBeschaedigt() && e.LandQuelle == lfVegetation)
            throw EInOutError("Eingabe/Ausgabe-Fehler", "Veg/VegArr.BIN");
        bild.Fill(PassFarbe);
        while (Halten() && !t.Terminated())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    TGelaendePaesse alt_;
    bool altVeg_;
};

// The windows' sizes as the shell gives them: a main view of 804 x 404 (800 x 400 inside its border)
// and the preview images of the map-type and projection dialogs. With ereignisseVerarbeiten the
// hourglass step handles the events that wait, as the main window's does.
struct TFensterAttrappe final : TFensterZugang {
    int32_t ansichtBreite = 804, ansichtHoehe = 404;
    bool ereignisseVerarbeiten = false;
    TFensterAttrappe() { FensterZugangSetzen(this); }
    ~TFensterAttrappe() override { FensterZugangSetzen(nullptr); }
    int32_t AnsichtWidth() const override { return ansichtBreite; }
    int32_t AnsichtHeight() const override { return ansichtHoehe; }
    int32_t AnsichtClientWidth() const override { return ansichtBreite; }
    int32_t AnsichtClientHeight() const override { return ansichtHoehe; }
    bool HorzScrollNoetig() const override { return false; }
    bool VertScrollNoetig() const override { return false; }
    int32_t HorzScrollRange() const override { return 0; }
    int32_t VertScrollRange() const override { return 0; }
    int32_t HorzScrollPos() const override { return 0; }
    int32_t VertScrollPos() const override { return 0; }
    void HorzScrollPosSetzen(int32_t) override {}
    void VertScrollPosSetzen(int32_t) override {}
    int32_t VorschauWidth() const override { return 217; }
    int32_t VorschauHeight() const override { return 129; }
    void RueckgaengigButtonZeigen() override {}
    void SanduhrCursor(bool) override {}
    void HauptfensterNeuZeichnen() override {}
    void NachrichtenVerarbeiten() override {
        if (ereignisseVerarbeiten) QCoreApplication::processEvents();
    }
    bool HauptfensterNormal() const override { return true; }
    TFensterRahmen HauptfensterRahmen() const override { return {0, 0, 1000, 800}; }
    int32_t BildschirmWidth() const override { return 1920; }
    int32_t BildschirmHeight() const override { return 1080; }
};
