#include "compute/Berechnung.h"
#include "BerechnungsWache.h"
#include "KartenTestHilfen.h"
#include "compute/FensterHaken.h"
#include "compute/GelaendeKachel.h"
#include "compute/GelaendePixel.h"
#include "compute/KartenZeichnenInfo.h"
#include "compute/Puffer.h"
#include "geodata/KachelCache.h"
#include "model/Hilfen.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Fehler.h"
#include "platform/PGImage.h"
#include "platform/Thread.h"
#include "platform/Zahlen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the fake passes and hooks saw.
std::vector<std::string> aufrufe;
// The fake pass: reports and waits for the terminate request (bounded), or fails.
enum class TVerhalten { Warten, Fehler, Melden, Anhalten };
TVerhalten verhalten = TVerhalten::Warten;
// Lets an Anhalten pass go on.
std::atomic<bool> freigabe{false};

std::string Pass(const char* art, int32_t samples, const std::string& rest) {
    return std::string(art) + "(" + rest + std::to_string(samples) + ")";
}

void ProPixelAufzeichnen(TBerechnungThread&, TPixelGraphic&, int32_t Samples, bool Gitter) {
    aufrufe.push_back(Pass("A", Samples, Gitter ? "grid, " : "buffer, "));
}

void ProKachelAufzeichnen(TBerechnungThread&, TPixelGraphic&, TKachelAufloesung r, double f,
                          int32_t Samples) {
    aufrufe.push_back(
        Pass("B", Samples, std::string(r == kaKl ? "Kl, " : "Gr, ") + FloatToStrFixed(f, 4) + ", "));
}

void ProPixelVerhalten(TBerechnungThread& t, TPixelGraphic&, int32_t, bool) {
    switch (verhalten) {
    case TVerhalten::Fehler:
        FortschrittMelden(t, "(Terrain)", 10);
        throw EInOutError("Eingabe/Ausgabe-Fehler", "Topo/TopoKl7.cpr");
    case TVerhalten::Melden:
        for (int i = 0; i <= 1000000; ++i)
            FortschrittMelden(t, "(Terrain)", i * 0.0001);
        FortschrittMelden(t, "(Next)", -1);
        FortschrittMelden(t, "(Next)", 120);
        return;
    case TVerhalten::Warten:
        for (int i = 0; i < 20000 && !t.Terminated(); ++i) {
            FortschrittMelden(t, "(Terrain)", i * 0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return;
    case TVerhalten::Anhalten:
        for (int i = 0; i < 20000 && !freigabe && !t.Terminated(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        FortschrittMelden(t, "(Terrain)", 99.5);
        return;
    }
}

void EbenenAufzeichnen(TBerechnungThread&, TPixelGraphic& bild) {
    aufrufe.push_back("layers " + std::to_string(bild.Width()) + "x" + std::to_string(bild.Height()));
}

struct TSteuerungTest : TBerechnungsTest {
    TPGImage ziel;
    void SetUp() override {
        TBerechnungsTest::SetUp();
        aufrufe.clear();
        verhalten = TVerhalten::Warten;
        GelaendePaesse = TGelaendePaesse{&ProPixelVerhalten, &ProKachelAufzeichnen};
        EbenenZeichnenTreiber = &EbenenAufzeichnen;
        auto haken = [](const char* name) { return [name] { aufrufe.push_back(name); }; };
        FensterHaken.VerschiebungsButtonsVerbergen = haken("hide edge buttons");
        FensterHaken.StatusleisteNeuAnordnen = haken("status bar");
        FensterHaken.LauftextStarten = haken("start ticker");
        FensterHaken.LauftextAnhalten = haken("stop ticker");
        FensterHaken.AusschnittKopieren = haken("copy visible part");
        FensterHaken.KartenpufferZeigen = haken("show buffer");
        FensterHaken.PixelBoxFuellen = haken("size box");
        FensterHaken.QualitaetBoxSetzen = haken("quality box");
        FensterHaken.VerschiebungsButtonsAnordnen = haken("place edge buttons");
        FensterHaken.VerschiebungsButtonsZeigen = haken("show edge buttons");
        FensterHaken.KnoepfeAktualisieren = haken("tool buttons");
        FensterHaken.VorschauAbgleichen = [](TPGImage*) { aufrufe.push_back("mirror preview"); };
        KarteEinstellen(60, 30, {-180, 180, -90, 90}, paPlateCarree, quNiedrig);
        ziel.PictureAdopt(std::make_unique<TPixelGraphic>(3, 2));
    }
    // The ready check of a command, then a change of the current settings.
    void Befehl() {
        VorherigeEinstellungen = AktuelleEinstellungen;
        AktuelleEinstellungen.Breite = 80;
        AktuelleEinstellungen.Ausschnitt.LonMin = -90;
    }
    static bool Gleich(const TKartenEinstellungen& a, const TKartenEinstellungen& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

// The pass of every quality at the scales 1, 4, 16 and 64 and just above them.
TEST_F(TSteuerungTest, PassChosenByQualityAndScale) {
    GelaendePaesse = TGelaendePaesse{&ProPixelAufzeichnen, &ProKachelAufzeichnen};
    struct Fall {
        int32_t qualitaet;
        int32_t breite; // of a world map: s = breite / 2700
        const char* pass;
    };
    const Fall faelle[] = {
        {0, 2700, "A(grid, 1)"},          {0, 2727, "A(grid, 1)"},          {0, 10800, "A(grid, 1)"},
        {0, 10827, "A(grid, 4)"},         {0, 43200, "A(grid, 4)"},         {0, 43227, "B(Kl, -1.0000, 1)"},
        {0, 172800, "B(Kl, -1.0000, 1)"}, {0, 172827, "B(Kl, -1.0000, 4)"}, {1, 2700, "A(grid, 4)"},
        {1, 10800, "A(grid, 4)"},         {1, 10827, "B(Kl, -1.0000, 1)"},  {1, 43200, "B(Kl, -1.0000, 1)"},
        {1, 43227, "B(Kl, -1.0000, 4)"},  {1, 172827, "B(Kl, -1.0000, 4)"}, {2, 2700, "A(buffer, 4)"},
        {2, 2727, "B(Kl, -1.0000, 4)"},   {2, 10800, "B(Kl, -1.0000, 4)"},  {2, 10827, "B(Gr, 1.0025, 4)"},
        {2, 43200, "B(Gr, 4.0000, 4)"},   {2, 172827, "B(Gr, 16.0025, 4)"},
    };
    TBerechnungThread thread(true);
    TPixelGraphic bild(1, 1);
    for (const Fall& f : faelle) {
        aufrufe.clear();
        ArbeitsEinstellungen = AktuelleEinstellungen;
        ArbeitsEinstellungen.Breite = f.breite;
        ArbeitsEinstellungen.Hoehe = 1;
        ArbeitsEinstellungen.Qualitaet = TQualitaet(f.qualitaet);
        GelaendeBerechnen(thread, bild);
        EXPECT_EQ(aufrufe, std::vector<std::string>{f.pass}) << f.qualitaet << " " << f.breite;
    }
    // A quality from a damaged file runs no pass.
    aufrufe.clear();
    ArbeitsEinstellungen.Qualitaet = TQualitaet(3);
    GelaendeBerechnen(thread, bild);
    EXPECT_TRUE(aufrufe.empty());
}

TEST_F(TSteuerungTest, FirstMainMapHandedOver) {
    verhalten = TVerhalten::Melden;
    KarteGeaendert = false;
    Befehl();
    const TKartenEinstellungen vorher = VorherigeEinstellungen;
    KarteBerechnen(&ziel, true);
    EXPECT_TRUE(BerechnungLaeuft);
    EXPECT_TRUE(KarteGeaendert);
    KarteBerechnen(&ziel, true); // a second start while one runs is ignored
    BerechnungAbwarten(false);

    EXPECT_FALSE(BerechnungLaeuft);
    EXPECT_EQ(ziel.Picture().Width(), 80);
    EXPECT_EQ(ErgebnisBild, &ziel.Picture());
    EXPECT_EQ(AktuelleEinstellungen.Breite, 80);
    EXPECT_TRUE(Gleich(AktuelleEinstellungen, ArbeitsEinstellungen));
    EXPECT_TRUE(Gleich(RueckgaengigEinstellungen, vorher));
    EXPECT_TRUE(KarteAngezeigt);
    EXPECT_TRUE(ErsteKarteBerechnet);
    EXPECT_EQ(aufrufe,
              (std::vector<std::string>{"layers 80x30", "hide edge buttons", "status bar", "start ticker",
                                        "copy visible part", "show buffer", "size box", "quality box",
                                        "place edge buttons", "show edge buttons", "tool buttons"}));

    // A later main map: the ticker is stopped when it starts and not started again.
    aufrufe.clear();
    Befehl();
    KarteBerechnen(&ziel, true);
    // The progress window is shown now: it closes with the hand-over.
    EXPECT_FALSE(BerechnungLaeuft);
    EXPECT_FALSE(KartenZeichnenInfoFenster->isVisible());
    EXPECT_EQ(aufrufe.front(), "stop ticker");
    EXPECT_EQ(std::count(aufrufe.begin(), aufrufe.end(), "start ticker"), 0);
}

TEST_F(TSteuerungTest, PreviewLeavesTheMapAlone) {
    verhalten = TVerhalten::Melden;
    KarteAngezeigt = ErsteKarteBerechnet = true; // a preview never shows the progress window
    KarteGeaendert = false;
    const TKartenEinstellungen rueckgaengig = RueckgaengigEinstellungen;
    KarteBerechnen(&ziel, false);
    EXPECT_TRUE(BerechnungLaeuft);
    BerechnungAbwarten(false);
    EXPECT_FALSE(KarteGeaendert);
    EXPECT_EQ(ziel.Picture().Width(), 60);
    EXPECT_TRUE(Gleich(RueckgaengigEinstellungen, rueckgaengig));
    EXPECT_EQ(aufrufe, (std::vector<std::string>{"layers 60x30", "mirror preview"}));
}

// Every main map, whatever started it, tells the main window first (which warns of a picture format
// too small for it); a preview does not. A computation begun while the window waited for the user
// keeps running alone.
TEST_F(TSteuerungTest, MainMapsAreAnnouncedBeforeTheyBegin) {
    verhalten = TVerhalten::Melden;
    FensterHaken.HauptkarteBeginnt = [] {
        aufrufe.push_back(BerechnungLaeuft ? "main map begins while one runs" : "main map begins");
    };
    KarteBerechnen(&ziel, false);
    BerechnungAbwarten(false);
    EXPECT_EQ(std::count(aufrufe.begin(), aufrufe.end(), "main map begins"), 0);

    aufrufe.clear();
    KarteGeaendert = false;
    KarteBerechnen(&ziel, true);
    BerechnungAbwarten(false);
    ASSERT_FALSE(aufrufe.empty());
    EXPECT_EQ(aufrufe.front(), "main map begins");
    EXPECT_EQ(std::count(aufrufe.begin(), aufrufe.end(), "main map begins"), 1);
    EXPECT_TRUE(KarteGeaendert);

    // A preview started from the warning's event loop: the main map does not start over it.
    aufrufe.clear();
    KarteGeaendert = false;
    FensterHaken.HauptkarteBeginnt = [this] {
        aufrufe.push_back("main map begins");
        KarteBerechnen(&ziel, false);
    };
    KarteBerechnen(&ziel, true);
    EXPECT_TRUE(Vorschau);
    BerechnungAbwarten(false);
    EXPECT_FALSE(KarteGeaendert);
    EXPECT_EQ(aufrufe, (std::vector<std::string>{"main map begins", "layers 60x30", "mirror preview"}));
}

TEST_F(TSteuerungTest, CancelRestoresThePreviousSettingsAndKeepsUndo) {
    KarteAngezeigt = ErsteKarteBerechnet = true;
    Befehl();
    const TKartenEinstellungen vorher = VorherigeEinstellungen, rueckgaengig = RueckgaengigEinstellungen;
    TPixelGraphic* altesBild = &ziel.Picture();
    // The user cancels in the progress window once it is shown.
    QTimer::singleShot(50, [] { KartenZeichnenInfoFenster->AbbruchButton->click(); });
    KarteBerechnen(&ziel, true);
    EXPECT_TRUE(BerechnungAbgebrochen);
    BerechnungAbwarten(false);

    EXPECT_FALSE(BerechnungLaeuft);
    EXPECT_EQ(ErgebnisBild, nullptr);
    EXPECT_EQ(&ziel.Picture(), altesBild);
    EXPECT_TRUE(Gleich(AktuelleEinstellungen, vorher));
    EXPECT_TRUE(Gleich(RueckgaengigEinstellungen, rueckgaengig));
    EXPECT_EQ(BerechnungsFehler, nullptr);
    // No layers after a cancelled terrain pass; the boxes and buttons show the restored map.
    EXPECT_EQ(aufrufe, (std::vector<std::string>{"stop ticker", "size box", "quality box",
                                                 "place edge buttons", "show edge buttons", "tool buttons"}));
}

// A failure inside the computation ends it as a cancel, closes the progress window and brings the
// message to the main thread; afterwards the next map can be computed.
TEST_F(TSteuerungTest, FailureEndsTheComputationAsACancel) {
    KarteAngezeigt = ErsteKarteBerechnet = true;
    std::vector<std::string> nachrichten;
    AusnahmeBehandlerSetzen([&](std::exception_ptr e) {
        EXPECT_TRUE(IstHauptThread());
        EXPECT_FALSE(BerechnungLaeuft);
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            nachrichten.push_back(x.what());
        }
    });
    verhalten = TVerhalten::Fehler;
    Befehl();
    const TKartenEinstellungen vorher = VorherigeEinstellungen;
    KarteBerechnen(&ziel, true); // returns once the hand-over has closed the window
    BerechnungAbwarten(false);
    EXPECT_FALSE(BerechnungLaeuft);
    EXPECT_FALSE(KartenZeichnenInfoFenster->isVisible());
    ASSERT_EQ(nachrichten.size(), 1u);
    EXPECT_NE(nachrichten[0].find("TopoKl7.cpr"), std::string::npos);
    EXPECT_NE(BerechnungsFehler, nullptr);
    EXPECT_TRUE(Gleich(AktuelleEinstellungen, vorher));
    EXPECT_EQ(ErgebnisBild, nullptr);

    verhalten = TVerhalten::Melden;
    KarteBerechnen(&ziel, true);
    EXPECT_EQ(BerechnungsFehler, nullptr);
    EXPECT_EQ(ziel.Picture().Width(), 60);
}

TEST_F(TSteuerungTest, ProgressReachesTheMainThreadInOrder) {
    verhalten = TVerhalten::Melden;
    std::vector<int32_t> balken;
    bool nurHauptThread = true;
    FensterHaken.FortschrittsBalkenSetzen = [&](int32_t p) {
        balken.push_back(p);
        nurHauptThread = nurHauptThread && IstHauptThread();
    };
    KarteRechnen(ziel);
    EXPECT_TRUE(nurHauptThread);
    // A million reports; only those that change what the windows show (the rounded bar, the
    // percentage with one decimal, the text) were sent.
    std::vector<std::string> erwartet;
    std::string text, anzeige = FortschrittsAnzeige(0);
    int64_t stand = 0;
    for (int i = 0; i <= 1000000; ++i) {
        const double p = i * 0.0001;
        if (text != "(Terrain)" || stand != Round(p) || anzeige != FortschrittsAnzeige(p))
            erwartet.push_back("(Terrain) " + FloatToStrFixed(p, 3));
        text = "(Terrain)";
        stand = Round(p);
        anzeige = FortschrittsAnzeige(p);
    }
    // A new stage text goes alone; 120 % shows as the 100 % shown already.
    erwartet.push_back("(Next) -1.000");
    EXPECT_GT(erwartet.size(), 1000u);
    EXPECT_LT(erwartet.size(), 1200u);
    ASSERT_EQ(Meldungen().size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i)
        ASSERT_EQ(Meldungen()[i], erwartet[i]) << i;
    // The bar took every position once, then went back to 0 at the end.
    ASSERT_EQ(balken.size(), 101u);
    for (int32_t i = 0; i < 100; ++i)
        EXPECT_EQ(balken[std::size_t(i)], i + 1);
    EXPECT_EQ(balken.back(), 0);
}

// A map larger than the memory the machine has left fails with a message before anything is
// allocated, instead of the program being killed.
TEST_F(TSteuerungTest, MapLargerThanTheMemoryLeft) {
    AktuelleEinstellungen.Breite = AktuelleEinstellungen.Hoehe = 50000;
    AktuelleEinstellungen.Qualitaet = quHoch;
    AktuelleEinstellungen.LandQuelle = lfSatellit;
    FarbPufferNoetig = true;
    const int64_t bedarf = KartenSpeicherBedarf(50000, 50000, true);
    FarbPufferNoetig = false;
    if (VerfuegbarerSpeicher() > bedarf) GTEST_SKIP() << "this machine has the memory for it";
    GelaendePaesse = TGelaendePaesse{&GelaendeProPixel, &GelaendeProKachel};
    std::string nachricht;
    AusnahmeBehandlerSetzen([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const ESpeicherMangel& x) {
            nachricht = x.what();
        } catch (...) {
        }
    });
    KarteBerechnen(&ziel, true);
    BerechnungAbwarten(false);
    EXPECT_NE(nachricht.find("50000 x 50000"), std::string::npos) << nachricht;
    EXPECT_FALSE(BerechnungLaeuft);
    EXPECT_EQ(ziel.Picture().Width(), 3);
}

TEST_F(TSteuerungTest, NoTerrainForAnUnknownQuality) {
    AktuelleEinstellungen.Qualitaet = TQualitaet(3);
    ziel.PictureAdopt(nullptr);
    KarteRechnen(ziel);
    EXPECT_EQ(aufrufe.front(), "layers 60x30");
    EXPECT_EQ(ziel.Picture().Pixel(30, 15), 0);
}

TEST_F(TSteuerungTest, ExitDuringTheFirstComputation) {
    KarteBerechnen(&ziel, true);
    BerechnungAbwarten(true);
    EXPECT_FALSE(BerechnungLaeuft);
    EXPECT_EQ(BerechnungThread, nullptr);
    EXPECT_EQ(ziel.Picture().Width(), 3);
}

// The hourglass step of a start handles the events that wait, as the main window's access does.
struct TEreignisFenster final : TFensterZugang {
    TEreignisFenster() { FensterZugangSetzen(this); }
    ~TEreignisFenster() override { FensterZugangSetzen(nullptr); }
    void NachrichtenVerarbeiten() override { QCoreApplication::processEvents(); }
};

// An event handled in the hourglass step, before the thread runs, may wait for the computation
// (closing the main window cancels and waits) or abandon it (a preview dialog): the wait ends, and a
// cancelled computation draws nothing.
TEST_F(TSteuerungTest, WaitedForOrCancelledWhileItIsBeingStarted) {
    GelaendePaesse = TGelaendePaesse{&ProPixelAufzeichnen, &ProKachelAufzeichnen};
    TEreignisFenster fenster;
    struct TFall {
        const char* name;
        bool hauptkarte, warten, abbrechen, gerechnet;
    };
    const TFall faelle[] = {
        {"closing: cancel and wait", true, true, true, false},
        {"a preview waited for", false, true, false, true},
        {"a preview abandoned", false, false, true, false},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        KarteAngezeigt = ErsteKarteBerechnet = true; // a main map shows the progress window
        aufrufe.clear();
        ziel.PictureAdopt(std::make_unique<TPixelGraphic>(3, 2));
        Befehl();
        const TKartenEinstellungen vorher = VorherigeEinstellungen;
        bool behandelt = false;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                if (f.warten)
                    BerechnungAbwarten(f.abbrechen);
                else
                    BerechnungAbbrechen();
                behandelt = true;
            },
            Qt::QueuedConnection);
        const TBerechnungsWache wache(5000);
        KarteBerechnen(&ziel, f.hauptkarte);
        BerechnungAbwarten(false);
        EXPECT_TRUE(behandelt);
        EXPECT_FALSE(BerechnungLaeuft);
        EXPECT_EQ(BerechnungThread, nullptr);
        EXPECT_TRUE(!KartenZeichnenInfoFenster || !KartenZeichnenInfoFenster->isVisible());
        EXPECT_EQ(std::count(aufrufe.begin(), aufrufe.end(), "A(grid, 1)"), f.gerechnet ? 1 : 0);
        EXPECT_EQ(ziel.Picture().Width(), f.gerechnet ? 80 : 3);
        if (f.hauptkarte) {
            EXPECT_TRUE(Gleich(AktuelleEinstellungen, vorher));
        }
    }
}

// A preview never changed the current settings: cancelled or failed, it leaves them as the dialog
// set them, and not as they were before the dialog.
TEST_F(TSteuerungTest, CancelledOrFailedPreviewKeepsTheCurrentSettings) {
    KarteAngezeigt = ErsteKarteBerechnet = true;
    Befehl(); // the ready check before the dialog; then the dialog's choice
    AktuelleEinstellungen.LandQuelle = lfVegetation;
    for (TVerhalten v : {TVerhalten::Warten, TVerhalten::Fehler}) {
        verhalten = v;
        KarteBerechnen(&ziel, false);
        const TKartenEinstellungen auswahl = AktuelleEinstellungen; // re-centred by the start
        if (v == TVerhalten::Warten) BerechnungAbbrechen();
        BerechnungAbwarten(false);
        EXPECT_TRUE(BerechnungAbgebrochen);
        EXPECT_TRUE(Gleich(AktuelleEinstellungen, auswahl));
        EXPECT_EQ(ziel.Picture().Width(), 3);
    }
}

// Minimize lowers the computation to the idle priority and minimises the application, whose title
// then carries the progress; the end of the computation restores the application and the title.
TEST_F(TSteuerungTest, MinimiseLowersThePriorityAndTheEndRestoresTheApplication) {
    KarteAngezeigt = ErsteKarteBerechnet = true;
    KartenName = "Karte";
    std::vector<std::string> titel;
    FensterHaken.AnwendungsTitelSetzen = [&](const std::string& t) { titel.push_back(t); };
    QWidget hauptfenster;
    hauptfenster.show();
    verhalten = TVerhalten::Anhalten;
    freigabe = false;
    TThreadPriority prioritaet = TThreadPriority::tpNormal;
    bool minimiert = false;
    QTimer uhr;
    QObject::connect(&uhr, &QTimer::timeout, &uhr, [&] {
        TKartenZeichnenInfoFenster* f = KartenZeichnenInfoFenster;
        if (freigabe || !f || !f->isVisible()) return;
        f->MinimizeButton->click();
        prioritaet = BerechnungThread->Priority();
        minimiert = hauptfenster.isMinimized() && f->isMinimized() && AnwendungMinimiert;
        freigabe = true;
    });
    uhr.start(5);
    Befehl();
    KarteBerechnen(&ziel, true); // returns when the hand-over has closed the window
    EXPECT_EQ(prioritaet, TThreadPriority::tpIdle);
    EXPECT_TRUE(minimiert);
    EXPECT_FALSE(hauptfenster.isMinimized());
    EXPECT_NE(std::find(titel.begin(), titel.end(), "Progress: 99.5%"), titel.end());
    ASSERT_FALSE(titel.empty());
    EXPECT_EQ(titel.back(), "Orbilithon 1.0 - Karte");
    KartenName = "Map1";
}

// The main view's margin shows the background of the map the view holds: the one taken over, and
// after a cancel the one restored (a dialog's OK set the new one before the computation).
TEST_F(TSteuerungTest, ViewColourFollowsTheSettingsKept) {
    std::vector<int32_t> farben;
    FensterHaken.PufferFarbeSetzen = [&](int32_t f) { farben.push_back(f); };
    verhalten = TVerhalten::Melden;
    AktuelleEinstellungen.HGFarbe = {128, 128, 128};
    const int32_t grau = RGBToColor(AktuelleEinstellungen.HGFarbe);
    KarteRechnen(ziel);
    ASSERT_FALSE(farben.empty());
    EXPECT_EQ(farben.back(), grau);

    Befehl();
    AktuelleEinstellungen.HGFarbe = {0, 0, 0};
    FensterHaken.PufferFarbeSetzen(0);
    verhalten = TVerhalten::Warten;
    QTimer::singleShot(50, [] { KartenZeichnenInfoFenster->AbbruchButton->click(); });
    KarteBerechnen(&ziel, true);
    BerechnungAbwarten(false);
    EXPECT_TRUE(BerechnungAbgebrochen);
    EXPECT_EQ(farben.back(), grau);
}

TEST_F(TSteuerungTest, ProgressWindow) {
    KarteAngezeigt = ErsteKarteBerechnet = true;
    FortschrittVorschau = false;
    std::string titel;
    FensterHaken.AnwendungsTitelSetzen = [&](const std::string& t) { titel = t; };
    if (!KartenZeichnenInfoFenster) KartenZeichnenInfoFenster = new TKartenZeichnenInfoFenster();
    TKartenZeichnenInfoFenster& f = *KartenZeichnenInfoFenster;
    EXPECT_EQ(f.windowTitle(), "Create map");
    EXPECT_EQ(f.width(), 214);
    EXPECT_EQ(f.height(), 166);
    f.show();
    FortschrittSetzen("(Terrain)", 120);
    EXPECT_EQ(f.FortschrittLabel->text(), "Progress: 100.0%");
    EXPECT_EQ(f.FortschrittTextLabel->text(), "(Terrain)");
    FortschrittSetzen("(Shading)", -1);
    EXPECT_EQ(f.FortschrittLabel->text(), "Progress: 100.0%");
    EXPECT_EQ(f.FortschrittTextLabel->text(), "(Shading)");
    // Minimised, the application's title carries the progress.
    AnwendungMinimiert = true;
    FortschrittSetzen("(Shading)", 12.34);
    EXPECT_EQ(titel, "Progress: 12.3%");
    AnwendungMinimiert = false;
    // Esc is the Cancel button: the computation is cancelled and the window closes.
    BerechnungAbgebrochen = false;
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(BerechnungAbgebrochen);
    EXPECT_FALSE(f.isVisible());
    f.hide();
    KartenName = "Karte";
    TitelSetzen();
    EXPECT_EQ(titel, "Orbilithon 1.0 - Karte");
    KartenName = "Map1";
}

} // namespace
