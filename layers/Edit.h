#pragma once
// The river-correction window "Editieren": a helper for mending the river data by hand, which writes
// its corrections at the end of text files below the utility folder. The program makes it at start-up
// with its other windows but never opens it; only its own "Verlängern" button puts points in its
// list. Main thread only.
#include "model/Feld.h"
#include "platform/Datei.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

struct TEditPunkt {
    double Lon;
    double Lat;
};

constexpr int32_t EditPunktPlaetze = 10000;

// The tool's state: 1 extend, 2 new, 3 cut, 4 series; 0 before any button.
extern uint8_t EditModus;
extern std::string EditKopf;
extern int32_t EditFlussNr;
extern std::unique_ptr<TDateiStrom> KorrekturDatei;
extern TFeld<TEditPunkt, 1, EditPunktPlaetze> EditPunkte;
extern int32_t EditPunktAnzahl;
extern TFeld<TEditPunkt, 1, EditPunktPlaetze> EditPuffer;
extern int32_t EditPufferAnzahl;

// The correction files, below the utility folder.
extern const char* const VerlaengernDatei;
extern const char* const NeuDatei;
extern const char* const AbschneidenDatei;
extern const char* const SerieDatei;

// Points inserted between neighbours so that they lie at most about 0.015 degrees apart; a list
// that would grow beyond EditPunktPlaetze keeps its first EditPunktPlaetze points.
void PunkteVerdichten();
// 50 rounds in which every inner point moves a tenth of the way to the middle of its neighbours.
void PunkteGlaetten();
// A number in the general form the correction files hold: at most 15 significant digits, a "." for
// the decimal point, and exponents ("1.5E-6") below 0.00001 and from 10^15 on.
std::string AllgemeinerZahlText(double x);

class TEditForm : public QDialog {
public:
    explicit TEditForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* FlussNrLabel;
    QPushButton* VerlaengernButton;
    QPushButton* AbschneidenButton;
    QPushButton* Button2; // "OK"
    QPushButton* NeuButton;
    QPushButton* SerieButton;
    QPushButton* Button1; // "Abbrechen"
    QLineEdit* AnzeigeEdit;

    void VerlaengernButtonClick();
    void NeuButtonClick();
    void AbschneidenButtonClick();
    void SerieButtonClick();
    void Button2Click();
    void Button1Click();
};

extern TEditForm* EditForm;
