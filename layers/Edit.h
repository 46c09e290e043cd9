#pragma once
// The river-correction window "Editieren": a small tool that appends corrections of a river's course
// to text files in the utility folder. It is created with the other forms at start-up, but nothing
// in the program shows it; its point list is filled only by its own "Verlängern" button. Main thread
// only.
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
// A number as the class library's general floating-point text: up to 15 significant digits, "." as
// the decimal point, the exponent form ("1.5E-6") below 0.00001 and from 10^15 on.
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
