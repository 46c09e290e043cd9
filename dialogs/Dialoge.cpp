#include "dialogs/Dialoge.h"

#include "compute/FensterHaken.h"
#include "dialogs/KartentypVorgaben.h"

#include <QRadioButton>

void DialogeErzeugen() {
    QWidget* eltern = DialogEltern();
    if (!KartenAbmessungenFenster) KartenAbmessungenFenster = new TKartenAbmessungenFenster(eltern);
    if (!KartentypFenster) KartentypFenster = new TKartentypFenster(eltern);
    if (!TypDefinierenFenster) TypDefinierenFenster = new TTypDefinierenFenster(eltern);
    if (!KartenprojektionsFenster) KartenprojektionsFenster = new TKartenprojektionsFenster(eltern);
    if (!KartenausschnittForm) KartenausschnittForm = new TKartenausschnittForm(eltern);
    FensterHaken.DialogSteuerungFreigeben = [](bool frei) {
        if (KartentypFenster) KartentypFenster->SteuerungFreigeben(frei);
        if (KartenprojektionsFenster) KartenprojektionsFenster->SteuerungFreigeben(frei);
    };
    FensterHaken.VorschauAbgleichen = &VorschauAbgleichen;
    SymbolNameZuLangMelden = &DateiNamePasstNichtMelden;
}

bool BenutzerKartentypAusfuehren() {
    DialogeErzeugen();
    if (!TypDefinierenFenster->TypDefinierenAusfuehren(AktuelleEinstellungen)) return false;
    KartentypFenster->BenutzerRadioButton->setChecked(true);
    KartentypMerken(7);
    return true;
}
