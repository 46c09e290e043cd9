#include "dialogs/KartenProjektion.h"

#include "compute/Berechnung.h"
#include "dialogs/Dialoge.h"
#include "dialogs/KartenAbmessungen.h"
#include "dialogs/Kartentyp.h"
#include "model/Hilfen.h"
#include "model/Kartenmitte.h"
#include "platform/Arith.h"
#include "platform/PGImage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

TKartenprojektionsFenster* KartenprojektionsFenster = nullptr;
bool ProjektionDialogOffen = false;

namespace {

// The names of TProjektionsArt, in the order of the list (Windows-1252).
const std::array<const char*, 6> ProjektionsArtNamen{
    "Plate carr\xE9"
    "e (World map)",
    "Winkel (World map)",
    "The Times (World map)",
    "Equidistant cone projection (medium degrees of latitude)",
    "Equal-area azimuthal projection (all maps except world maps)",
    "Orthographic azimuthal projection (Globe)"};

// The longitude span cut to at most `grenze` degrees, half on each side; the width shrinks with the
// span so that the scale stays.
void LaengeBegrenzen(double grenze) {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    const double spanne = e.Ausschnitt.LonMax - e.Ausschnitt.LonMin;
    if (spanne <= grenze) return;
    const double d = (spanne - grenze) * 0.5;
    // Breite x grenze is exact in double for every 32-bit width, so no width can overflow it. A
    // small map keeps the smallest width a map may have.
    e.Breite = std::clamp(RoundInt(double(e.Breite) * grenze / spanne), MinBildSeite, MaxBildSeite);
    e.Ausschnitt.LonMin += d;
    e.Ausschnitt.LonMax -= d;
}

} // namespace

void ProjektionEinpassen() {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    const TProjektionsArt art = e.Projektion;
    const bool azimutal = art == paAzimutalFlaechentreu || art == paAzimutalOrthographisch;
    if (!azimutal && (e.ZentrumLat + e.Ausschnitt.LatMin < -90 || e.ZentrumLat + e.Ausschnitt.LatMax > 90))
        BreiteZentrieren();
    if (art == paTimes) LaengeBegrenzen(270);
    if (art == paKegel || azimutal) LaengeBegrenzen(180);
    if (art == paKegel && e.Ausschnitt.LatMax - e.Ausschnitt.LatMin >= 180) e.Ausschnitt.LatMax -= 0.000001;
}

TKartenprojektionsFenster::TKartenprojektionsFenster(QWidget* parent) : TDialogForm(parent) {
    setWindowTitle("Set map projection");

    ProjektionGroup = new QGroupBox("Projection (Suitable for...)", this);
    ProjektionKnoepfe = new QButtonGroup(this);
    new QVBoxLayout(ProjektionGroup);

    GroupBox1 = new QGroupBox("Preview", this);
    VorschauPGImage = new TPGImage(GroupBox1);
    VorschauPGImage->setFixedSize(VorschauBildBreite, VorschauBildHoehe);
    VorschauPGImage->SetColor(0);
    AktivBox = new QCheckBox("Preview enabled", GroupBox1);
    AktivBox->setChecked(true);
    auto* vorschau = new QVBoxLayout(GroupBox1);
    vorschau->addWidget(VorschauPGImage, 0, Qt::AlignHCenter);
    vorschau->addWidget(AktivBox);

    OKButton = new QPushButton("&OK", this);
    Button2 = new QPushButton("&Cancel", this);
    Button3 = new QPushButton("&Help", this);
    OKButton->setDefault(true);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(OKButton);
    knoepfe->addWidget(Button2);
    knoepfe->addWidget(Button3);
    knoepfe->addStretch(1);

    auto* rechts = new QHBoxLayout;
    rechts->addWidget(GroupBox1);
    rechts->addLayout(knoepfe);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(ProjektionGroup);
    haupt->addLayout(rechts);
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    ListeFuellen();
    QObject::connect(ProjektionKnoepfe, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (an) Behandeln([this] { ProjektionGroupClick(); });
    });
    QObject::connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(Button3, &QPushButton::clicked, this, [this] { Behandeln([this] { Button3Click(); }); });
    QObject::connect(AktivBox, &QCheckBox::clicked, this, [this] { Behandeln([this] { AktivBoxClick(); }); });
}

TKartenprojektionsFenster::~TKartenprojektionsFenster() {
    // The form goes with its owner, the main window.
    if (KartenprojektionsFenster == this) KartenprojektionsFenster = nullptr;
}

void TKartenprojektionsFenster::ListeFuellen() {
    for (QAbstractButton* knopf : ProjektionKnoepfe->buttons()) {
        ProjektionKnoepfe->removeButton(knopf);
        delete knopf;
    }
    for (int32_t i = 0; i < int32_t(ProjektionsArtNamen.size()); ++i) {
        auto* knopf = new QRadioButton(AnsiQ(ProjektionsArtNamen[i]), ProjektionGroup);
        ProjektionGroup->layout()->addWidget(knopf);
        ProjektionKnoepfe->addButton(knopf, i);
    }
    ProjektionWaehlen(AktuelleEinstellungen.Projektion);
}

int32_t TKartenprojektionsFenster::ProjektionIndex() const {
    return ProjektionKnoepfe->checkedId();
}

void TKartenprojektionsFenster::ProjektionWaehlen(int32_t index) {
    if (QAbstractButton* knopf = ProjektionKnoepfe->button(index)) knopf->setChecked(true);
}

void TKartenprojektionsFenster::SteuerungFreigeben(bool frei) {
    OKButton->setEnabled(frei);
    ProjektionGroup->setEnabled(frei);
}

bool TKartenprojektionsFenster::KartenprojektionAusfuehren() {
    ProjektionDialogOffen = false;
    const TKartenEinstellungen sicherung = AktuelleEinstellungen;
    ListeFuellen();
    Zentrieren();
    VorschauBerechnen(VorschauPGImage);
    ProjektionDialogOffen = true;
    if (ModalZeigen() == QDialog::Accepted) {
        ProjektionEinpassen();
        return true;
    }
    VorschauAbbrechen();
    AktuelleEinstellungen = sicherung;
    return false;
}

void TKartenprojektionsFenster::ProjektionGroupClick() {
    if (!ProjektionDialogOffen) return;
    AktuelleEinstellungen.Projektion = ToProjektionsArt(ProjektionIndex());
    VorschauBerechnen(VorschauPGImage);
}

void TKartenprojektionsFenster::AktivBoxClick() {
    if (KartentypFenster) KartentypFenster->AktivBox->setChecked(AktivBox->isChecked());
    if (!BerechnungLaeuft) VorschauBerechnen(VorschauPGImage);
}

void TKartenprojektionsFenster::Button3Click() {
    DialogHilfe(KartenprojektionHilfe);
}

bool KartenprojektionAusfuehren() {
    DialogeErzeugen();
    return KartenprojektionsFenster->KartenprojektionAusfuehren();
}
