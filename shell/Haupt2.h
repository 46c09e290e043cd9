#pragma once
// The main window: menu, tool bar, the map view with the picture view in front of it, the status
// line with the progress bar, the edge-move buttons and the hint ticker's timer. Its layout (controls,
// captions, hints, shortcuts) lives in Haupt2.cpp; its commands in Befehle.cpp, the view and the
// layout routines in Kartenansicht.cpp, the edge-move buttons in Verschiebung.cpp, the status line in
// Lauftext.cpp, start-up and exit in Start.cpp.
#include "model/Einstellungen.h"
#include "platform/PGImage.h"
#include "platform/Thread.h"

#include <QMainWindow>
#include <array>
#include <cstdint>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class TOwnPGImage;

class THauptFenster : public QMainWindow {
public:
    // Creating the window runs FormCreate: the map view, then the start-up sequence (ProgrammStarten)
    // unless Starten is False (tests that build their own state).
    explicit THauptFenster(bool Starten = true);
    ~THauptFenster() override;

    // Menu "&Map".
    QAction* Neu1;
    QAction* Oeffnen1;
    QAction* Speichern1;
    QAction* Speichernals1;
    QAction* InZwischenablage1;
    QAction* Drucken1;
    QAction* Beenden1;
    // Menu "&View".
    QAction* Arbeitsleiste;
    QAction* Statusleiste;
    QAction* Verschiebungsschalter;
    QAction* LegendeSchalter;
    // Menu "&Setting".
    QAction* Kartenausschnitt1;
    QAction* Kartenabmessungen;
    QAction* Kartenprojektion1;
    QAction* Kartentyp2;
    // Menu "&Help".
    QAction* Hilfethemen1;
    QAction* Info1;

    // The tool bar.
    QFrame* HauptMenueBevel;
    QToolButton* NeueKarteButton;
    QToolButton* LadenButton;
    QToolButton* SpeichernButton;
    QToolButton* DruckenButton;
    QFrame* ArbeitsleisteBevelLinks;
    QToolButton* RueckgaengigButton;
    QFrame* ArbeitsleisteBevelRechts;
    QToolButton* AusschnittButton;
    QFrame* Bevel2;
    QToolButton* Weltkartebutton;
    QToolButton* EinpassenButton;
    QComboBox* PixelBox;
    QToolButton* ZoomInButton;
    QToolButton* ZoomOutButton;
    QComboBox* QualitaetBox;
    QFrame* Bevel1;
    QToolButton* TypButton;
    QFrame* Bevel3;

    // The status line and the keyboard sink.
    QLabel* StatusPanel;
    QProgressBar* ProgressBar;
    QLineEdit* Edit;

    // The map view (created at run time) and the picture view in front of it.
    TOwnPGImage* HauptPGImage = nullptr;
    TPGImage* HauptPGImageBuffer;

    // The 24 edge-move buttons [edge][direction][step].
    std::array<std::array<std::array<QToolButton*, 3>, 2>, 4> VerschiebungsButtons{};

    // The hint ticker's clock.
    TSuperTimer SuperTimer;

    // The area below the menu that the controls lie on.
    QWidget* Client;
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;

    void FormCreate(bool Starten);
    // Places the window with the top-left corner of its frame at (Links, Oben) and a client area of
    // Breite by Hoehe: the bounds that the window settings file keeps (x() and y() read the frame's
    // corner back).
    void RahmenSetzen(int32_t Links, int32_t Oben, int32_t Breite, int32_t Hoehe);

    // Commands.
    void NeueKarteButtonClick();
    void LadenButtonClick();
    void Speichern1Click();
    void Speichernals1Click();
    void InZwischenablage1Click();
    void DruckenButtonClick();
    void Beenden1Click();
    void ArbeitsleisteClick();
    void StatusleisteClick();
    void VerschiebungsschalterClick();
    void LegendeSchalterClick();
    void AusschnittButtonClick();
    void Kartenausschnitt1Click();
    void KartenabmessungenClick();
    void Kartenprojektion1Click();
    void Kartentyp2Click();
    void KartentypClick();
    void Hilfethemen1Click();
    void Info1Click();
    void ZoomInButtonClick();
    void ZoomOutButtonClick();
    void EinpassenButtonClick();
    void WeltkartebuttonClick();
    void RueckgaengigButtonClick();
    void PixelBoxChange();
    void QualitaetBoxChange();
    void HauptPGImageSelectionMade(TPGImage* Sender);
    void HauptPGImageBufferMouseDown(TPGImage* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                                     int32_t Y);
    void VerschiebungsButtonsGedrueckt(QToolButton* Sender);
    void EditKeyDown();
    // The status line.
    void SuperTimerTimer();
    void HauptPGImagePicBoxOnMouseMove(TPGImage* Sender, TShiftState Shift, int32_t X, int32_t Y);
    void FormMouseMove();
    // The window's own events.
    void FormResize();
    bool FormCloseQuery();

    // The start-up has laid the window out: from now on a resize lays it out again, also before the
    // first map is shown (a window maximised at start, or resized while the first map computes).
    bool AnordnungBereit = false;
    // Whether the window is being closed by FensterEinstellungenSchreiben (the program's end).
    bool Beendet = false;

protected:
    void resizeEvent(QResizeEvent* ereignis) override;
    void moveEvent(QMoveEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void ClientAnpassen() const;
    void LayoutErzeugen();
    void MenueErzeugen();
    void HakenSetzen();
};

// The main window (the first form of the program).
extern THauptFenster* HauptFenster;

// Runs an event handler: a failure it raises is shown in a message box (through AusnahmeMelden)
// instead of leaving the event loop.
void Ereignis(const std::function<void()>& handler);
