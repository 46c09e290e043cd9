#include "HauptfensterFixture.h"
#include "geodata/Datendateien.h"

#include "compute/GelaendePixel.h"
#include "compute/KartenZeichnenInfo.h"
#include "dialogs/Dialoge.h"
#include "layers/Edit.h"
#include "model/Zustand.h"
#include "platform/Datei.h"
#include "platform/Druck.h"
#include "shell/Befehle.h"
#include "shell/Drucken.h"
#include "shell/Kartenansicht.h"
#include "shell/Kartendateien.h"
#include "shell/Lauftext.h"
#include "shell/Legende.h"
#include "shell/ProgrammEnde.h"
#include "shell/ProgrammInfo.h"
#include "shell/Start.h"
#include "shell/Verschiebung.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

void KeineDaten() {}

const auto EchterPass = GelaendePaesse.ProPixel;
std::atomic<bool> passFrei{false};

// What the fixture's terrain pass does. The pass itself is put in before the first computation of a
// test and taken out after the last, never while a computation thread may read it; only this changes
// while one runs.
enum TPassArt { paEcht, paHaengen, paAuslauf };
std::atomic<TPassArt> passArt{paEcht};

void LangerAuslauf(TBerechnungThread&, TPixelGraphic&, int32_t, bool) {
    while (!passFrei)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Haengen(TBerechnungThread& Thread, TPixelGraphic& Bild, int32_t Samples, bool GitterSchattierung) {
    while (!Thread.Terminated() && !passFrei)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!Thread.Terminated()) EchterPass(Thread, Bild, Samples, GitterSchattierung);
}

void FixturPass(TBerechnungThread& Thread, TPixelGraphic& Bild, int32_t Samples, bool GitterSchattierung) {
    switch (passArt.load()) {
    case paHaengen:
        Haengen(Thread, Bild, Samples, GitterSchattierung);
        break;
    case paAuslauf:
        LangerAuslauf(Thread, Bild, Samples, GitterSchattierung);
        break;
    default:
        EchterPass(Thread, Bild, Samples, GitterSchattierung);
        break;
    }
}

void ZustandZuruecksetzen() {
    KarteGeaendert = false;
    KarteAngezeigt = false;
    ErsteKarteBerechnet = false;
    StartMitDatei = false;
    KartenName = "Map1";
    AktuelleBildEndung = ".BMP";
    BildFormatIndex = 1;
    KartenNameBestaetigt = false;
    LauftextUmschalter = true;
    LauftextZaehler = 0;
    FensterLinks = FensterOben = FensterBreite = FensterHoehe = 0;
    AktuelleEinstellungen = VorherigeEinstellungen = RueckgaengigEinstellungen = ArbeitsEinstellungen =
        TKartenEinstellungen{};
    Befehlszeile.clear();
    StartFehler.clear();
}

} // namespace

std::string DatenProgrammOrdner() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (int i = 0; i < 4 && !p.empty(); ++i, p = p.parent_path())
        if (std::filesystem::exists(p / "Data" / "Topo" / "TopoAr.bin") &&
            std::filesystem::exists(p / "orbilithon"))
            return p.string();
    return {};
}

void THauptfensterTest::SetUp() {
    ZustandZuruecksetzen();
    // Every test starts with the pointer away from the window, wherever the one before left it, since
    // the status line follows the pointer once a map is shown.
    QCursor::setPos(QPoint(0, 0));
    passArt = paEcht;
    GelaendePaesse.ProPixel = &FixturPass;
    std::filesystem::create_directories(Ordner.Unter("Maps"));
    std::filesystem::create_directories(Ordner.Unter("config"));
    setenv("XDG_CONFIG_HOME", Ordner.Unter("config").c_str(), 1);
    ProgrammOrdner = Ordner.Pfad();
    DatenLadenAufruf = &KeineDaten;
    AnwendungBeenden = [this] { ++BeendenAufrufe; };
    MeldungsAntwort = [this](const TMeldung& m) {
        Meldungen.push_back(m);
        if (Antworten.empty()) {
            ADD_FAILURE() << "unexpected message: " << m.Text;
            return int32_t(mrCancel);
        }
        const int32_t a = Antworten.front();
        Antworten.pop_front();
        return a;
    };
    DateiDialogAntwort = [this](TDateiDialog& d) {
        DateiDialoge.push_back(d);
        if (DateiAntworten.empty()) {
            ADD_FAILURE() << "unexpected file dialog " << d.Titel;
            return false;
        }
        const TDateiWahl w = DateiAntworten.front();
        DateiAntworten.pop_front();
        if (w.Datei.empty()) return false;
        d.FileName = w.Datei;
        if (w.Filter > 0) d.FilterIndex = w.Filter;
        return true;
    };
}

void THauptfensterTest::TearDown() {
    PassFreigeben();
    BerechnungAbwarten(true);
    GelaendePaesse.ProPixel = EchterPass;
    delete H;
    H = nullptr;
    // The forms belonged to the main window.
    KartenZeichnenInfoFenster = nullptr;
    DruckFenster = nullptr;
    ProgrammEndeFenster = nullptr;
    LegendeFenster = nullptr;
    EditForm = nullptr;
    KartenAbmessungenFenster = nullptr;
    KartentypFenster = nullptr;
    TypDefinierenFenster = nullptr;
    KartenprojektionsFenster = nullptr;
    KartenausschnittForm = nullptr;
    ProgrammInfoFenster = nullptr;
    MeldungsAntwort = nullptr;
    DateiDialogAntwort = nullptr;
    DruckDialogAntwort = nullptr;
    DruckFensterZeigen = [](TDruckFenster& f) { return f.exec(); };
    AnwendungBeenden = [] { QCoreApplication::quit(); };
    DatenLadenAufruf = &StartDatenLaden;
    ProgrammOrdner.clear();
    ZustandZuruecksetzen();
    EXPECT_TRUE(Antworten.empty()) << "answers left over";
    EXPECT_TRUE(DateiAntworten.empty()) << "file answers left over";
}

void THauptfensterTest::Starten(const std::vector<std::string>& argumente) {
    Befehlszeile = argumente;
    H = new THauptFenster(true);
    FormulareErzeugen();
    H->show();
    QCoreApplication::processEvents();
    Warten();
    QCoreApplication::processEvents();
}

void THauptfensterTest::Warten() {
    BerechnungAbwarten(false);
}

void THauptfensterTest::EndeAbwarten() {
    QElapsedTimer uhr;
    uhr.start();
    while (BeendenAufrufe == 0 && uhr.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void THauptfensterTest::Befehl(void (THauptFenster::*handler)()) {
    Ereignis([handler] { (HauptFenster->*handler)(); });
}

int32_t THauptfensterTest::Muster(int32_t x, int32_t y) {
    return (x & 0xFF) | ((y & 0xFF) << 8) | ((((x >> 8) & 0x0F) | ((y >> 4) & 0xF0)) << 16);
}

void THauptfensterTest::MusterkarteZeigen(int32_t breite, int32_t hoehe) {
    AktuelleEinstellungen.Breite = breite;
    AktuelleEinstellungen.Hoehe = hoehe;
    auto bild = std::make_unique<TPixelGraphic>(breite, hoehe);
    for (int32_t y = 0; y < hoehe; ++y)
        for (int32_t x = 0; x < breite; ++x)
            bild->SetPixel(x, y, Muster(x, y));
    H->HauptPGImage->PictureAdopt(std::move(bild));
    FensterAnordnen();
    ScrollPositionSetzen();
    AusschnittKopieren(AktuelleEinstellungen);
    KartenpufferZeigen();
    PixelBoxFuellen();
    VerschiebungsButtonsAnordnen();
    VerschiebungsButtonsZeigen();
    KnoepfeAktualisieren();
    KarteAngezeigt = true;
}

void THauptfensterTest::PassAnhalten() {
    passFrei = false;
    passArt = paHaengen;
}

void THauptfensterTest::AuslaufVerlaengern() {
    passFrei = false;
    passArt = paAuslauf;
}

void THauptfensterTest::PassFreigeben() {
    passFrei = true;
    passArt = paEcht;
}

void THauptfensterTest::AbbruchPlanen() {
    auto* uhr = new QTimer(qApp);
    QObject::connect(uhr, &QTimer::timeout, uhr, [uhr] {
        if (KartenZeichnenInfoFenster && KartenZeichnenInfoFenster->isVisible()) {
            KartenZeichnenInfoFenster->AbbruchButton->click();
            uhr->deleteLater();
        }
    });
    uhr->start(5);
}
