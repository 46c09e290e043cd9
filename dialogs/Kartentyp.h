#pragma once
// The dialog "Set map type": a preset or the user-defined type with its editor, and a live preview.
// The preview functions below serve the projection dialog as well: start one, give it up, and copy a
// finished one into the other dialog's image.
#include "dialogs/DialogBasis.h"

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TPGImage;

constexpr int32_t KartentypHilfe = 210;
// The preview images of the map-type and projection dialogs, outer size (VorschauBreite and
// VorschauHoehe of the program state are these less the views' border).
constexpr int32_t VorschauBildBreite = 217;
constexpr int32_t VorschauBildHoehe = 129;

class TKartentypFenster : public TDialogForm {
public:
    explicit TKartentypFenster(QWidget* parent = nullptr);
    ~TKartentypFenster() override;

    // Runs the dialog; True when it ends with OK (the remembered type is then the checked one).
    bool KartentypAusfuehren();
    // Checks the radio button of GewaehlterKartentyp (every value outside 1..6 is the user-defined one).
    void KartentypAnzeigen();
    // GewaehlterKartentyp := the type of the checked radio button (1 when none is checked).
    void KartentypErmitteln();
    // The Edit button is visible exactly while "User-defined" is checked.
    void BearbeitenButtonAnpassen();
    // The OK button, the Edit button and the seven choices, disabled while a computation runs.
    void SteuerungFreigeben(bool frei);

    // Handlers. RadioButton1Click serves all seven radio buttons; it runs when a button becomes
    // checked, by the user or by the dialog itself.
    void RadioButton1Click(QRadioButton* Sender);
    void BearbeitenButtonClick();
    void AktivBoxClick();
    void Button3Click();

    // The radio button of a type 1..7 (7 = user-defined).
    QRadioButton* TypKnopf(int32_t Typ) const;

    QGroupBox* TypBox;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QRadioButton* RadioButton6;
    QRadioButton* BenutzerRadioButton;
    QPushButton* BearbeitenButton;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    TPGImage* VorschauPGImage;
    QCheckBox* AktivBox;
    QPushButton* OKButton;
    QPushButton* Button2;
    QPushButton* Button3;
};

extern TKartentypFenster* KartentypFenster;
extern bool KartentypDialogOffen; // True while KartentypAusfuehren runs
extern bool KartentypWirdGesetzt; // True while the dialog checks a radio button itself

// Runs the dialog on AktuelleEinstellungen; True when it ended with OK (then the map is computed).
bool KartentypAusfuehren();

// Computes a preview of the current settings into Ziel (a dialog's preview image), or blacks out both
// previews when previews are off (the map-type dialog's "Preview enabled"). A preview asked for while
// one runs cancels the running one and starts nothing. The current settings are as before afterwards.
void VorschauBerechnen(TPGImage* Ziel);
// Cancels a running computation (its hand-over puts back the settings from before the dialog); then
// the default cursor.
void VorschauAbbrechen();
// A finished preview in Ziel is copied into the other dialog's preview image.
void VorschauAbgleichen(TPGImage* Ziel);
