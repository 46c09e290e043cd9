#pragma once
// The main window on a temporary program folder without data files (the terrain grid stays empty, so
// every map is one colour), with the user's answers scripted: message boxes, file dialogs and the
// print dialog answer from queues, and every message shown is recorded.
#include "TestHilfen.h"
#include "compute/Berechnung.h"
#include "model/Ausschnitt.h"
#include "model/Einstellungen.h"
#include "platform/Meldungen.h"
#include "platform/PixelGraphic.h"
#include "shell/Haupt2.h"
#include "shell/Kartenansicht.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class THauptfensterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window and the other forms (the start-up sequence runs) and waits for the
    // first map.
    void Starten(const std::vector<std::string>& argumente = {});
    // Waits until no computation runs (its hand-over included).
    static void Warten();
    // Handles events until the program has ended (an end that waits for a computation comes from
    // the event loop), or for a generous time.
    void EndeAbwarten();
    // Runs a command as its menu item or button does.
    static void Befehl(void (THauptFenster::*handler)());

    // A map of the current settings' size with a pattern in it, put into the main view as a
    // finished computation would, and the view laid out and copied for it.
    void MusterkarteZeigen(int32_t breite, int32_t hoehe);
    // The pattern's colour at a pixel.
    static int32_t Muster(int32_t x, int32_t y);

    // The terrain pass waits until its computation is cancelled or the pass is let go again (to
    // catch the program while it computes); Freigeben lets a waiting pass run on and puts the real
    // pass back.
    static void PassAnhalten();
    static void PassFreigeben();
    // The terrain pass goes on after Cancel until it is let go, as a layer does that is slow to come
    // to its next test of the cancel (a heavy imported symbol); PassFreigeben lets it go as well.
    static void AuslaufVerlaengern();
    // Clicks Cancel in the progress window as soon as it is shown.
    static void AbbruchPlanen();

    // Answers for the next message boxes (mrYes, mrNo, mrCancel, mrOk), in order.
    std::deque<int32_t> Antworten;
    std::vector<TMeldung> Meldungen;
    // Answers for the next file dialogs: the file chosen and the filter index; an empty name cancels.
    struct TDateiWahl {
        std::string Datei;
        int32_t Filter = 0; // 0: keep the dialog's
    };
    std::deque<TDateiWahl> DateiAntworten;
    std::vector<TDateiDialog> DateiDialoge;
    int32_t BeendenAufrufe = 0;

    TTempOrdner Ordner;
    THauptFenster* H = nullptr;
};

// The program's folder of a build with a data folder beside it (build/Data), or empty.
std::string DatenProgrammOrdner();
