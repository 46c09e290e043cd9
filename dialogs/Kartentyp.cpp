#include "dialogs/Kartentyp.h"

#include "compute/Berechnung.h"
#include "compute/FensterHaken.h"
#include "dialogs/Dialoge.h"
#include "dialogs/KartenProjektion.h"
#include "dialogs/KartentypDefinieren.h"
#include "dialogs/KartentypVorgaben.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "platform/PGImage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TKartentypFenster* KartentypFenster = nullptr;
bool KartentypDialogOffen = false;
bool KartentypWirdGesetzt = false;

TKartentypFenster::TKartentypFenster(QWidget* parent) : TDialogForm(parent) {
    setWindowTitle("Set map type");

    TypBox = new QGroupBox("Map type", this);
    RadioButton2 = new QRadioButton("Land + sea uni-coloured, shaded", TypBox);
    RadioButton4 = new QRadioButton("Land + sea uni-coloured", TypBox);
    RadioButton5 = new QRadioButton("Land + sea uni-coloured, shaded, lakes + towns + borders", TypBox);
    RadioButton1 = new QRadioButton("Terrain heights + sea depths, shaded, lakes + rivers", TypBox);
    RadioButton6 = new QRadioButton("Vegetation, shaded, sea uni-coloured, lakes + rivers", TypBox);
    RadioButton3 = new QRadioButton("Satellite photo", TypBox);
    BenutzerRadioButton = new QRadioButton("User-defined", TypBox);
    BearbeitenButton = new QPushButton("&Edit...", TypBox);
    RadioButton2->setChecked(true);
    auto* typen = new QGridLayout(TypBox);
    int zeile = 0;
    for (QRadioButton* knopf :
         {RadioButton2, RadioButton4, RadioButton5, RadioButton1, RadioButton6, RadioButton3})
        typen->addWidget(knopf, zeile++, 0, 1, 2);
    typen->addWidget(BenutzerRadioButton, zeile, 0);
    typen->addWidget(BearbeitenButton, zeile, 1, Qt::AlignLeft);
    typen->setColumnStretch(1, 1);
    for (int32_t typ = 1; typ <= 7; ++typ) {
        QRadioButton* knopf = TypKnopf(typ);
        QObject::connect(knopf, &QRadioButton::toggled, this, [this, knopf](bool an) {
            if (an) Behandeln([this, knopf] { RadioButton1Click(knopf); });
        });
    }

    GroupBox1 = new QGroupBox("Preview", this);
    Label1 = new QLabel("(Elements partly invisible)", GroupBox1);
    VorschauPGImage = new TPGImage(GroupBox1);
    VorschauPGImage->setFixedSize(VorschauBildBreite, VorschauBildHoehe);
    VorschauPGImage->SetColor(0);
    auto* vorschau = new QVBoxLayout(GroupBox1);
    vorschau->addWidget(Label1);
    vorschau->addWidget(VorschauPGImage, 0, Qt::AlignHCenter);
    AktivBox = new QCheckBox("Preview enabled", this);
    AktivBox->setChecked(true);

    OKButton = new QPushButton("&OK", this);
    Button2 = new QPushButton("&Cancel", this);
    Button3 = new QPushButton("&Help", this);
    OKButton->setDefault(true);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(OKButton);
    knoepfe->addWidget(Button2);
    knoepfe->addWidget(Button3);

    auto* unten = new QGridLayout;
    unten->addWidget(GroupBox1, 0, 0, 2, 1);
    unten->addWidget(AktivBox, 0, 1, Qt::AlignTop);
    unten->setColumnStretch(1, 1);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(TypBox);
    haupt->addLayout(unten);
    haupt->addLayout(knoepfe);
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    QObject::connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(Button3, &QPushButton::clicked, this, [this] { Behandeln([this] { Button3Click(); }); });
    QObject::connect(BearbeitenButton, &QPushButton::clicked, this,
                     [this] { Behandeln([this] { BearbeitenButtonClick(); }); });
    QObject::connect(AktivBox, &QCheckBox::clicked, this, [this] { Behandeln([this] { AktivBoxClick(); }); });
}

TKartentypFenster::~TKartentypFenster() {
    // The form goes with its owner, the main window.
    if (KartentypFenster == this) KartentypFenster = nullptr;
}

QRadioButton* TKartentypFenster::TypKnopf(int32_t Typ) const {
    switch (Typ) {
    case 1:
        return RadioButton1;
    case 2:
        return RadioButton2;
    case 3:
        return RadioButton3;
    case 4:
        return RadioButton4;
    case 5:
        return RadioButton5;
    case 6:
        return RadioButton6;
    default:
        return BenutzerRadioButton;
    }
}

bool TKartentypFenster::KartentypAusfuehren() {
    KartentypDialogOffen = true;
    const TKartenEinstellungen sicherung = AktuelleEinstellungen;
    // Opening re-applies the remembered preset, so that the dialog starts from the preset its radio
    // button shows (nothing for the user-defined type).
    TypVorgabeSetzen(GewaehlterKartentyp);
    BearbeitenButtonAnpassen();
    Zentrieren();
    VorschauPGImage->SetColor(RGBToColor(AktuelleEinstellungen.HGFarbe));
    VorschauBerechnen(VorschauPGImage);
    KartentypWirdGesetzt = true;
    KartentypAnzeigen();
    KartentypWirdGesetzt = false;
    KartentypErmitteln();

    bool ok = false;
    if (ModalZeigen() == QDialog::Accepted) {
        KartentypErmitteln();
        ok = true;
    } else {
        VorschauAbbrechen();
        AktuelleEinstellungen = sicherung;
        KartentypDialogOffen = false;
        KartentypWirdGesetzt = true;
        KartentypAnzeigen();
        KartentypWirdGesetzt = false;
    }
    // The presets set the main view's colour to theirs: it follows the background that is kept.
    HakenRufen(FensterHaken.PufferFarbeSetzen, RGBToColor(AktuelleEinstellungen.HGFarbe));
    KartentypDialogOffen = false;
    return ok;
}

void TKartentypFenster::KartentypAnzeigen() {
    TypKnopf(GewaehlterKartentyp >= 1 && GewaehlterKartentyp <= 6 ? GewaehlterKartentyp : 7)
        ->setChecked(true);
    BearbeitenButtonAnpassen();
}

void TKartentypFenster::KartentypErmitteln() {
    int32_t typ = 1;
    for (int32_t t = 1; t <= 7; ++t)
        if (TypKnopf(t)->isChecked()) typ = t;
    GewaehlterKartentyp = typ;
}

void TKartentypFenster::BearbeitenButtonAnpassen() {
    BearbeitenButton->setVisible(BenutzerRadioButton->isChecked());
}

void TKartentypFenster::SteuerungFreigeben(bool frei) {
    OKButton->setEnabled(frei);
    BearbeitenButton->setEnabled(frei);
    for (int32_t typ = 1; typ <= 7; ++typ)
        TypKnopf(typ)->setEnabled(frei);
}

void TKartentypFenster::RadioButton1Click(QRadioButton* Sender) {
    BearbeitenButtonAnpassen();
    // While the dialog checks a button itself (opening, Cancel) nothing else happens.
    if (!KartentypDialogOffen || KartentypWirdGesetzt) return;
    if (Sender == BenutzerRadioButton) return; // the user-defined type starts from the values shown
    for (int32_t typ = 1; typ <= 6; ++typ)
        if (Sender == TypKnopf(typ)) TypVorgabeSetzen(typ);
    VorschauBerechnen(VorschauPGImage);
}

void TKartentypFenster::BearbeitenButtonClick() {
    TypDefinierenAusfuehren(AktuelleEinstellungen); // restores the record itself on Cancel
    VorschauBerechnen(VorschauPGImage);
}

void TKartentypFenster::AktivBoxClick() {
    if (KartenprojektionsFenster) KartenprojektionsFenster->AktivBox->setChecked(AktivBox->isChecked());
    if (!BerechnungLaeuft) VorschauBerechnen(VorschauPGImage);
}

void TKartentypFenster::Button3Click() {
    DialogHilfe(KartentypHilfe);
}

bool KartentypAusfuehren() {
    DialogeErzeugen();
    return KartentypFenster->KartentypAusfuehren();
}

// ---- Previews -----------------------------------------------------------------------------------

void VorschauAbbrechen() {
    if (BerechnungLaeuft) BerechnungAbbrechen();
    SanduhrAus();
}

namespace {

void VorschauSchwaerzen(TPGImage* bild) {
    if (!bild) return;
    bild->Picture().Fill(0);
    bild->update();
}

} // namespace

void VorschauBerechnen(TPGImage* Ziel) {
    // A running computation is cancelled here but counts as running until its hand-over, so that
    // KarteBerechnen below starts nothing: a preview asked for while one runs only cancels it.
    VorschauAbbrechen();

    const TKartenEinstellungen sicherung = AktuelleEinstellungen;
    // The preview's changes are the preview's own, however it ends.
    struct TZurueck {
        const TKartenEinstellungen& s;
        ~TZurueck() { AktuelleEinstellungen = s; }
    } zurueck{sicherung};

    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.Qualitaet = quHoch;
    e.GradTextSichtbar = false;
    ProjektionEinpassen();
    e.Breite = VorschaubreiteEinpassen();
    e.Hoehe = VorschauhoeheEinpassen();
    if (!KartentypFenster || KartentypFenster->AktivBox->isChecked()) {
        KarteBerechnen(Ziel, false);
    } else {
        VorschauSchwaerzen(KartentypFenster->VorschauPGImage);
        if (KartenprojektionsFenster) VorschauSchwaerzen(KartenprojektionsFenster->VorschauPGImage);
    }
}

void VorschauAbgleichen(TPGImage* Ziel) {
    TPGImage* typ = KartentypFenster ? KartentypFenster->VorschauPGImage : nullptr;
    TPGImage* projektion = KartenprojektionsFenster ? KartenprojektionsFenster->VorschauPGImage : nullptr;
    TPGImage* quelle = Ziel == typ ? typ : projektion;
    TPGImage* ziel = Ziel == typ ? projektion : typ;
    if (!quelle || !ziel || quelle == ziel) return;
    ziel->PictureAdopt(std::make_unique<TPixelGraphic>(quelle->Picture()));
}
