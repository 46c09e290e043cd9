#include "shell/Start.h"

#include "compute/Berechnung.h"
#include "compute/KartenZeichnenInfo.h"
#include "dialogs/Dialoge.h"
#include "geodata/Datendateien.h"
#include "layers/Edit.h"
#include "model/Kartenmitte.h"
#include "model/Zustand.h"
#include "platform/Fehler.h"
#include "platform/HilfeFenster.h"
#include "platform/IniDatei.h"
#include "platform/Meldungen.h"
#include "platform/Thread.h"
#include "shell/Befehle.h"
#include "shell/Drucken.h"
#include "shell/Haupt2.h"
#include "shell/Kartenansicht.h"
#include "shell/Kartendateien.h"
#include "shell/Legende.h"
#include "shell/ProgrammEnde.h"
#include "shell/ProgrammInfo.h"
#include "shell/Verschiebung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdlib>

std::vector<std::string> Befehlszeile;
std::string ProgrammOrdner;
void (*DatenLadenAufruf)() = &StartDatenLaden;
std::function<void()> AnwendungBeenden = [] { QCoreApplication::quit(); };
std::string StartFehler;

namespace {

constexpr const char* Abschnitt = "MainWindow";
constexpr int32_t StartLinks = 20;
constexpr int32_t StartOben = 30;
constexpr int32_t StartBreite = 594;
constexpr int32_t StartHoehe = 400;
// The smallest window that the settings file may ask for.
constexpr int32_t MinBreite = 200;
constexpr int32_t MinHoehe = 150;

// Whether bounds read from the settings file leave the window usable on one of the screens: not
// larger than that screen, and with the start of its title bar on it.
bool AufBildschirm(int32_t links, int32_t oben, int32_t breite, int32_t hoehe) {
    if (breite < MinBreite || hoehe < MinHoehe) return false;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        if (breite > g.width() || hoehe > g.height()) continue;
        const QRect titel(links, oben, std::min(breite, 100), 20);
        if (s->availableGeometry().intersects(titel)) return true;
    }
    return false;
}

} // namespace

void FormulareErzeugen() {
    if (!KartenZeichnenInfoFenster) KartenZeichnenInfoFenster = new TKartenZeichnenInfoFenster(HauptFenster);
    if (!ProgrammEndeFenster) ProgrammEndeFenster = new TProgrammEndeFenster(HauptFenster);
    if (!DruckFenster) DruckFenster = new TDruckFenster(HauptFenster);
    if (!EditForm) EditForm = new TEditForm(HauptFenster);
    if (!LegendeFenster) LegendeFenster = new TLegendeFenster(HauptFenster);
    DialogHaken.BerechnungBereit = &BerechnungBereit;
    DialogHaken.HauptPGImage = [] { return static_cast<TPGImage*>(HauptFenster->HauptPGImage); };
    DialogeErzeugen();
}

void KartenansichtErzeugen() {
    THauptFenster& h = *HauptFenster;
    auto* v = new TOwnPGImage(h.Client);
    h.HauptPGImage = v;
    v->setGeometry(0, 40, 569, 209);
    v->SetColor(0);
    v->SetBorderSingle(true);
    v->SetScrollBars(true);
    v->OnMouseMove = [](TPGImage*, TShiftState, int32_t, int32_t) { HauptFenster->FormMouseMove(); };
    v->SetActionMode(amCreateSelection);
    v->SetCenter(true);
    v->SetZoomFactor(1.0);
    v->LetzteHorzPosition = 0;
    v->LetzteVertPosition = 0;
    v->PicBoxOnMouseMove = [](TPGImage* s, TShiftState sh, int32_t x, int32_t y) {
        HauptFenster->HauptPGImagePicBoxOnMouseMove(s, sh, x, y);
    };
    v->OnSelectionMade = [](TPGImage* s) { HauptFenster->HauptPGImageSelectionMade(s); };
    v->show();
}

void ProgrammStarten() {
    StartFehler.clear();
    if (ProgrammOrdner.empty())
        DatenpfadeSetzen();
    else
        DatenpfadeSetzen(ProgrammOrdner);
    HilfedateiSetzen();
    StartbildZeigen();
    TitelSetzen();
    std::exception_ptr datenFehler;
    try {
        DatenLadenAufruf();
    } catch (...) {
        datenFehler = std::current_exception();
    }
    // The splash's globe shows the terrain as soon as it is there.
    if (!datenFehler && ProgrammInfoFenster) ProgrammInfoFenster->TitelbildAktualisieren();
    QualitaetBoxFuellen();
    FensterEinstellungenLesen();
    FensterAnordnen();
    HauptFenster->AnordnungBereit = true;
    SchriftenErzeugen();
    NeueKarteGrundwerte(true);
    WeltkarteSetzen();
    WeltAusschnittSetzen();
    // Without its data the program computes no map; the window is complete all the same, so that
    // everything else works, and the failure ends the start-up here.
    if (datenFehler) std::rethrow_exception(datenFehler);
    if (!Befehlszeile.empty()) {
        StartMitDatei = true;
        // A settings file that cannot be read is reported; the world map is computed in its place, as
        // for a missing one.
        try {
            KarteLaden(Befehlszeile.front());
        } catch (const EInOutError&) {
            AusnahmeMelden(std::current_exception());
        } catch (const EUngueltigeDatei&) {
            AusnahmeMelden(std::current_exception());
        }
    } else {
        StartMitDatei = false;
    }
    KartenKennungMerken();
    KarteBerechnen(HauptFenster->HauptPGImage, true);
    KarteGeaendert = false;
    StartbildSchliessen();
}

void StartFehlerMerken(std::exception_ptr Fehler) {
    StartFehler = AusnahmeText(Fehler);
}

bool StartVollstaendig() {
    if (StartFehler.empty()) return true;
    MessageDlg("The program's data could not be loaded at start-up:\n" + StartFehler +
                   "\nMaps cannot be computed until the data folder is complete and the program is started "
                   "again.",
               mtError, mkOK);
    return false;
}

void HilfedateiSetzen() {
    HilfeDateiSetzen(HelpPfad + "Orbilithon.html");
}

void Hilfe(int32_t Kontext) {
    HilfeKontextZeigen(Kontext);
}

void HilfeInhalt() {
    HilfeInhaltZeigen();
}

void ProgrammInfoAnlegen() {
    ProgrammInfoFenster = new TProgrammInfoFenster(HauptFenster);
}

void ProgrammInfoZeigen(bool AlsInfo) {
    if (!AlsInfo) {
        TProgrammInfoFenster& f = *ProgrammInfoFenster;
        f.setFixedHeight(f.Panel->y() + f.Panel->height() + 10);
        f.OKButton->hide();
        if (const QScreen* s = QGuiApplication::primaryScreen())
            f.move(s->geometry().center() - QPoint(f.width() / 2, f.height() / 2));
        f.show();
        f.repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    if (!ProgrammInfoFenster) ProgrammInfoAnlegen();
    TProgrammInfoFenster& f = *ProgrammInfoFenster;
    f.setFixedHeight(f.OKButton->y() + f.OKButton->height() + 6);
    f.OKButton->show();
    FensterZentrieren(f);
    f.exec();
    f.update();
}

void ProgrammInfoFreigeben() {
    delete ProgrammInfoFenster;
    ProgrammInfoFenster = nullptr;
}

void StartbildZeigen() {
    ProgrammInfoAnlegen();
    ProgrammInfoZeigen(false);
}

void StartbildSchliessen() {
    ProgrammInfoFreigeben();
}

std::string FensterEinstellungsDatei() {
    std::string ordner;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        ordner = xdg;
    } else {
        const char* heim = std::getenv("HOME");
        ordner = std::string(heim && heim[0] ? heim : ".") + "/.config";
    }
    return ordner + "/Orbilithon/Orbilith.INI";
}

void FensterEinstellungenLesen() {
    THauptFenster& h = *HauptFenster;
    h.RahmenSetzen(StartLinks, StartOben, StartBreite, StartHoehe);
    const TIniFile ini(FensterEinstellungsDatei());
    const int32_t links = ini.ReadInteger(Abschnitt, "Left", h.x());
    const int32_t oben = ini.ReadInteger(Abschnitt, "Top", h.y());
    const int32_t breite = ini.ReadInteger(Abschnitt, "Width", h.width());
    const int32_t hoehe = ini.ReadInteger(Abschnitt, "Height", h.height());
    if (AufBildschirm(links, oben, breite, hoehe)) h.RahmenSetzen(links, oben, breite, hoehe);
    if (ini.ReadBool(Abschnitt, "Maximized", false)) {
        // Maximising shows the window, as the platform's show-window call does, so that the layout
        // and the first map's size that follow fit the maximised window. The window manager may take
        // a moment to do it.
        const QSize vorher = h.size();
        h.showMaximized();
        QElapsedTimer uhr;
        uhr.start();
        while (!(h.isMaximized() && h.size() != vorher) && uhr.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    VerschiebungsButtonsErzeugen();
}

void FensterEinstellungenSchreiben() {
    THauptFenster& h = *HauptFenster;
    try {
        TIniFile ini(FensterEinstellungsDatei());
        ini.WriteBool(Abschnitt, "Maximized", h.isMaximized());
        // Bounds are remembered only while the window is in its normal state; a run that never saw
        // one leaves the file's bounds as they were.
        if (FensterBreite > 0 && FensterHoehe > 0) {
            ini.WriteInteger(Abschnitt, "Left", FensterLinks);
            ini.WriteInteger(Abschnitt, "Top", FensterOben);
            ini.WriteInteger(Abschnitt, "Width", FensterBreite);
            ini.WriteInteger(Abschnitt, "Height", FensterHoehe);
        }
        ini.UpdateFile();
    } catch (const EInOutError&) {
        // The window position is a convenience: the program ends all the same.
        AusnahmeMelden(std::current_exception());
    }
    h.Beendet = true;
    AnwendungBeenden();
}

bool BeendenAbfragen() {
    return !KarteGeaendert || SpeichernAbfragen();
}

namespace {
// The clock of an end that waits for a cancelled computation; it belongs to the main window.
QPointer<QTimer> endeUhr;
} // namespace

bool ProgrammBeenden() {
    if (!BerechnungLaeuft) {
        FensterEinstellungenSchreiben();
        return true;
    }
    BerechnungAbbrechen();
    if (endeUhr) return false;
    // Looked at from the event loop, so that the window goes on answering until the end.
    endeUhr = new QTimer(HauptFenster);
    QObject::connect(endeUhr, &QTimer::timeout, endeUhr, [] {
        if (BerechnungLaeuft) return;
        endeUhr->deleteLater();
        endeUhr = nullptr;
        Ereignis([] {
            if (ProgrammBeenden()) HauptFenster->close();
        });
    });
    endeUhr->start(20);
    return false;
}

bool ProgrammEndeWartet() {
    return endeUhr;
}

void BerechnungBeenden() {
    BerechnungAbwarten(true);
}
