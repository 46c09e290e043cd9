#pragma once
// The dialog "Set map projection": one of the six projections from a list, with a live preview (the
// preview machinery of the map-type dialog); on OK the extent is adapted to what the chosen
// projection can show.
#include "dialogs/DialogBasis.h"

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class TPGImage;

constexpr int32_t KartenprojektionHilfe = 190;

class TKartenprojektionsFenster : public TDialogForm {
public:
    explicit TKartenprojektionsFenster(QWidget* parent = nullptr);
    ~TKartenprojektionsFenster() override;

    // Runs the dialog; True when it ends with OK.
    bool KartenprojektionAusfuehren();
    // The six projection names, the one of AktuelleEinstellungen selected.
    void ListeFuellen();
    // The selected item, -1 when none; selecting raises the list's click as the user's click does.
    int32_t ProjektionIndex() const;
    void ProjektionWaehlen(int32_t index);
    // The OK button and the list, disabled while a computation runs.
    void SteuerungFreigeben(bool frei);

    void ProjektionGroupClick();
    void AktivBoxClick();
    void Button3Click();

    QGroupBox* ProjektionGroup; // "Projection (Suitable for...)"
    QButtonGroup* ProjektionKnoepfe;
    QGroupBox* GroupBox1;
    TPGImage* VorschauPGImage;
    QCheckBox* AktivBox;
    QPushButton* OKButton;
    QPushButton* Button2;
    QPushButton* Button3;
};

extern TKartenprojektionsFenster* KartenprojektionsFenster;
// Cleared while a run fills the list, so that the choice made there is not taken for the user's; set
// just before the dialog shows and left set after it closes.
extern bool ProjektionDialogOffen;

// Runs the dialog on AktuelleEinstellungen; True when it ended with OK (then the map is computed).
bool KartenprojektionAusfuehren();

// Adapts the extent of AktuelleEinstellungen to its projection: back inside the poles unless the
// projection is azimuthal; The Times shows at most 270 degrees of longitude, the cone and azimuthal
// projections 180 (the width shrinks with the span, so the scale stays); the cone no full 180 degrees
// of latitude. The projection dialog's OK and every preview apply it.
void ProjektionEinpassen();
