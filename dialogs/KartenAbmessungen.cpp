#include "dialogs/KartenAbmessungen.h"

#include "dialogs/Dialoge.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/Projektion.h"
#include "model/Texte.h"
#include "platform/Arith.h"
#include "platform/Zahlen.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

std::array<TGradEdit*, 4> RandEditoren{};
double Massstab = 0.0;
bool GroessenRegelAktiv = false;
TKartenAbmessungenFenster* KartenAbmessungenFenster = nullptr;

namespace {

constexpr int EinzelBreite = 28;
constexpr int EinzelHoehe = 14;
constexpr int SpinGroesse = 28;
constexpr int LabBreite = 84;
constexpr int BevelBreite = 86;
constexpr int BevelHoehe = 30;

bool IstBreitenRand(int32_t k) {
    return k == 0 || k == 1;
}

// Sign(v) of the border limits: +1 for v >= 0.
double Vorzeichen(double v) {
    return v >= 0 ? 1.0 : -1.0;
}

QLabel* FensterLabel(QWidget* box, int breite, int hoehe) {
    auto* label = new QLabel(box);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    label->setPalette(p);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(breite, hoehe);
    return label;
}

// The unprojected latitude of (x, v) for a latitude border, the unprojected longitude of (v, y) for a
// longitude border, with (x, y) the centre of the current extent.
double WahrerWert(bool IsLon, double v) {
    double x, y;
    ExtentCentre(x, y, AktuelleEinstellungen.Ausschnitt);
    return IsLon ? UnprojectLon(AktuelleEinstellungen, v, y) : UnprojectLat(AktuelleEinstellungen, x, v);
}

} // namespace

// ---- TGradEinzelEdit ----------------------------------------------------------------------------

TGradEinzelEdit::TGradEinzelEdit(QWidget* box, TKartenAbmessungenFenster& form)
    : Edit(FensterLabel(box, EinzelBreite, EinzelHoehe)), Spin(new TAufAbPfeile(Qt::Vertical, box)) {
    Spin->setFixedSize(SpinGroesse, SpinGroesse);
    Spin->Klick = [&form](TAufAbPfeile* sender, bool hoch) { form.AusschnittOnClick(sender, hoch); };
    Edit->show();
    Spin->show();
}

TGradEinzelEdit::~TGradEinzelEdit() {
    delete Spin;
    delete Edit;
}

void TGradEinzelEdit::Init(int32_t Rand) {
    Spin->SetOrientation(IstBreitenRand(Rand) ? Qt::Vertical : Qt::Horizontal);
}

void TGradEinzelEdit::Plazieren(int32_t X, int32_t Y) {
    const int links = X - Edit->width() / 2;
    const int oben = Y - (Spin->height() + Edit->height()) / 2;
    Edit->move(links, oben);
    Spin->move(links, oben + Edit->height() + 1);
}

// ---- TGradEdit ----------------------------------------------------------------------------------

TGradEdit::TGradEdit(QWidget* box, TKartenAbmessungenFenster& form)
    : Grad(box, form), Min(box, form), Sek(box, form), Lab(FensterLabel(box, LabBreite, EinzelHoehe)),
      Bevel(new QFrame(box)) {
    Bevel->setFrameStyle(QFrame::Box | QFrame::Plain);
    Bevel->setFixedSize(BevelBreite, BevelHoehe);
    Bevel->show();
    Bevel->lower();
    Lab->show();
}

TGradEdit::~TGradEdit() {
    delete Bevel;
    delete Lab;
}

void TGradEdit::Init(int32_t k) {
    Rand = k;
    Grad.Init(k);
    Min.Init(k);
    Sek.Init(k);
}

void TGradEdit::Plazieren(int32_t X, int32_t Y) {
    Grad.Plazieren(X - EinzelBreite, Y);
    Min.Plazieren(X, Y);
    Sek.Plazieren(X + EinzelBreite, Y);
    Lab->move(X - Lab->width() / 2, Y - 35);
    Bevel->move(Grad.Edit->x() - 1, Lab->y() - 1);
}

void TGradEdit::Fuellen(bool IsLon, double wert) {
    double v = WahrerWert(IsLon, wert);
    if (IsLon)
        v = LaengeAbsolut(std::clamp(v, -180.0, 180.0));
    else
        v = BreiteAbsolut(std::clamp(v, -90.0, 90.0));
    Grad.Edit->setText(AnsiQ(GradText(v)));
    Min.Edit->setText(AnsiQ(MinutenText(v)));
    Sek.Edit->setText(AnsiQ(SekundenText(v)));
    const char* richtung;
    if (!IsLon)
        richtung = v < 0 ? "North" : "South";
    else if (v < 0)
        richtung = "West";
    else if (v > 0)
        richtung = "East";
    else
        richtung = wert > 0 ? "West" : "East";
    Lab->setText(richtung);
    Wert = wert;
}

// ---- TKartenAbmessungenFenster ------------------------------------------------------------------

TKartenAbmessungenFenster::TKartenAbmessungenFenster(QWidget* parent) : TDialogForm(parent) {
    setWindowTitle("Set map borders/size/quality");

    AusschnittBox = new QGroupBox("Map borders in degrees", this);
    AusschnittBox->setFixedSize(313, 289);

    GroupBox1 = new QGroupBox("Map size in pixel", this);
    Label1 = new QLabel("Width:", GroupBox1);
    BreiteEdit = new QLineEdit(GroupBox1);
    BreiteSpin = new TAufAbPfeile(Qt::Vertical, GroupBox1);
    Label2 = new QLabel("Height:", GroupBox1);
    HoeheEdit = new QLineEdit(GroupBox1);
    HoeheSpin = new TAufAbPfeile(Qt::Vertical, GroupBox1);
    for (QLineEdit* edit : {BreiteEdit, HoeheEdit}) {
        edit->setFixedWidth(64);
        edit->installEventFilter(this);
    }
    const int spinHoehe = BreiteEdit->sizeHint().height();
    BreiteSpin->setFixedSize(16, spinHoehe);
    HoeheSpin->setFixedSize(16, spinHoehe);
    Label1->setBuddy(BreiteEdit);
    Label2->setBuddy(HoeheEdit);
    auto* groesse = new QGridLayout(GroupBox1);
    groesse->addWidget(Label1, 0, 0);
    groesse->addWidget(BreiteEdit, 0, 1);
    groesse->addWidget(BreiteSpin, 0, 2);
    groesse->addWidget(Label2, 1, 0);
    groesse->addWidget(HoeheEdit, 1, 1);
    groesse->addWidget(HoeheSpin, 1, 2);
    groesse->setHorizontalSpacing(4);
    groesse->setColumnStretch(3, 1);

    QualitaetGroup = new QGroupBox("Map quality", this);
    QualitaetKnoepfe = new QButtonGroup(this);
    new QVBoxLayout(QualitaetGroup);

    Button1 = new QPushButton("&OK", this);
    Button2 = new QPushButton("&Cancel", this);
    Button3 = new QPushButton("&Help", this);
    Button1->setDefault(true);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(GroupBox1);
    rechts->addWidget(QualitaetGroup);
    rechts->addStretch(1);
    rechts->addWidget(Button1);
    rechts->addWidget(Button2);
    rechts->addWidget(Button3);
    auto* haupt = new QHBoxLayout(this);
    haupt->addWidget(AusschnittBox, 0, Qt::AlignTop);
    haupt->addLayout(rechts);

    QObject::connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(Button3, &QPushButton::clicked, this, [this] { Behandeln([this] { Button3Click(); }); });
    QObject::connect(BreiteEdit, &QLineEdit::textChanged, this,
                     [this] { Behandeln([this] { BreiteEditChange(); }); });
    QObject::connect(HoeheEdit, &QLineEdit::textChanged, this,
                     [this] { Behandeln([this] { HoeheEditChange(); }); });
    BreiteSpin->Klick = [this](TAufAbPfeile*, bool hoch) {
        Behandeln([this, hoch] { hoch ? BreiteSpinUpClick() : BreiteSpinDownClick(); });
    };
    HoeheSpin->Klick = [this](TAufAbPfeile*, bool hoch) {
        Behandeln([this, hoch] { hoch ? HoeheSpinUpClick() : HoeheSpinDownClick(); });
    };

    BreiteEdit->setToolTip("Map width in pixels (20 to 50000)");
    HoeheEdit->setToolTip("Map height in pixels (20 to 50000)");
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TKartenAbmessungenFenster::~TKartenAbmessungenFenster() {
    // The form goes with its owner, the main window.
    if (KartenAbmessungenFenster == this) KartenAbmessungenFenster = nullptr;
    BreiteEdit->removeEventFilter(this);
    HoeheEdit->removeEventFilter(this);
    RandEditorenFreigeben();
}

bool TKartenAbmessungenFenster::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (FeldVerlassen(ereignis)) {
        if (objekt == BreiteEdit) Behandeln([this] { BreiteEditExit(); });
        if (objekt == HoeheEdit) Behandeln([this] { HoeheEditExit(); });
    }
    return TDialogForm::eventFilter(objekt, ereignis);
}

int32_t TKartenAbmessungenFenster::QualitaetIndex() const {
    return QualitaetKnoepfe->checkedId();
}

void TKartenAbmessungenFenster::QualitaetWaehlen(int32_t index) {
    if (QAbstractButton* knopf = QualitaetKnoepfe->button(index)) knopf->setChecked(true);
}

bool TKartenAbmessungenFenster::KartenAbmessungenAusfuehren() {
    GroessenRegelAktiv = false;
    const TKartenEinstellungen sicherung = AktuelleEinstellungen;
    Zentrieren();

    // The quality items, filled afresh.
    for (QAbstractButton* knopf : QualitaetKnoepfe->buttons()) {
        QualitaetKnoepfe->removeButton(knopf);
        delete knopf;
    }
    for (int32_t i = 0; i < int32_t(QualitaetNamen.size()); ++i) {
        auto* knopf = new QRadioButton(QualitaetNamen[i], QualitaetGroup);
        QualitaetGroup->layout()->addWidget(knopf);
        QualitaetKnoepfe->addButton(knopf, i);
    }
    QualitaetWaehlen(AktuelleEinstellungen.Qualitaet);

    RandEditorenErzeugen();
    BreiteEdit->setText(QString::fromStdString(IntToStr(AktuelleEinstellungen.Breite)));
    HoeheEdit->setText(QString::fromStdString(IntToStr(AktuelleEinstellungen.Hoehe)));
    GroessenRegelAktiv = true;
    MassstabBerechnen();

    bool ok = false;
    if (ModalZeigen() == QDialog::Accepted) {
        const int32_t q = QualitaetIndex();
        AktuelleEinstellungen.Qualitaet = (q >= 0 && q <= 2) ? TQualitaet(q) : quNiedrig;
        AktuelleEinstellungen.Breite = DigitsToInt(QAnsi(BreiteEdit->text()));
        AktuelleEinstellungen.Hoehe = DigitsToInt(QAnsi(HoeheEdit->text()));
        AktuelleEinstellungen.Ausschnitt.LonMin = RandEditoren[3]->Wert;
        AktuelleEinstellungen.Ausschnitt.LonMax = RandEditoren[2]->Wert;
        AktuelleEinstellungen.Ausschnitt.LatMin = RandEditoren[0]->Wert;
        AktuelleEinstellungen.Ausschnitt.LatMax = RandEditoren[1]->Wert;
        ok = true;
    } else {
        AktuelleEinstellungen = sicherung;
    }
    RandEditorenFreigeben();
    return ok;
}

void TKartenAbmessungenFenster::accept() {
    // The sides are held to their limits while they are typed and left; a side that was never left
    // (Enter on a short number) is checked here, so that no map below 20 pixels is asked for.
    Behandeln([this] {
        for (QLineEdit* edit : {BreiteEdit, HoeheEdit}) {
            const int32_t v = Ziffern(edit);
            if (v < MinBildSeite || v > MaxBildSeite) {
                MeldungZeigen(std::string(edit == BreiteEdit ? "The map width" : "The map height") +
                                  " must lie between 20 and 50000 pixels.",
                              maFehler);
                edit->setFocus();
                edit->selectAll();
                return;
            }
        }
        QDialog::accept();
    });
}

void TKartenAbmessungenFenster::RandEditorenErzeugen() {
    RandEditorenFreigeben();
    const int W = AusschnittBox->width();
    const int H = AusschnittBox->height();
    const TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    const int32_t x[4] = {W / 2, W / 2, W - 50, 50};
    const int32_t y[4] = {49, H - 35, H / 2 + 7, H / 2 + 7};
    const bool istLon[4] = {false, false, true, true};
    const double wert[4] = {a.LatMin, a.LatMax, a.LonMax, a.LonMin};
    for (int32_t k = 0; k < 4; ++k) {
        RandEditoren[k] = new TGradEdit(AusschnittBox, *this);
        RandEditoren[k]->Init(k);
        RandEditoren[k]->Plazieren(x[k], y[k]);
        RandEditoren[k]->Fuellen(istLon[k], wert[k]);
    }
}

void TKartenAbmessungenFenster::RandEditorenFreigeben() {
    for (TGradEdit*& editor : RandEditoren) {
        delete editor;
        editor = nullptr;
    }
}

int32_t TKartenAbmessungenFenster::Ziffern(const QLineEdit* Edit) {
    try {
        return DigitsToInt(QAnsi(Edit->text()));
    } catch (const EConvertError&) {
        return std::numeric_limits<int32_t>::max();
    }
}

void TKartenAbmessungenFenster::MassstabBerechnen() {
    const double w = Ziffern(BreiteEdit);
    const double h = Ziffern(HoeheEdit);
    Massstab = std::sqrt((w / (RandEditoren[2]->Wert - RandEditoren[3]->Wert)) *
                         (h / (RandEditoren[1]->Wert - RandEditoren[0]->Wert)));
}

double TKartenAbmessungenFenster::SeitenVerhaeltnis() const {
    return std::fabs((RandEditoren[1]->Wert - RandEditoren[0]->Wert) /
                     (RandEditoren[2]->Wert - RandEditoren[3]->Wert));
}

void TKartenAbmessungenFenster::GroessenRegel(QLineEdit* Edit, int32_t Delta, bool MinClamp, bool MaxClamp) {
    // Outside a run (no border editors) the size edits are not coupled.
    if (!GroessenRegelAktiv || !RandEditoren[0]) return;
    GroessenRegelAktiv = false;
    // The rule is active again however it ends, so that a failure does not freeze the size edits.
    struct TWieder {
        ~TWieder() { GroessenRegelAktiv = true; }
    } wieder;

    const bool istBreite = Edit == BreiteEdit;
    const double sv = SeitenVerhaeltnis();
    auto andereSeite = [&](double v) { return istBreite ? sv * v : v / sv; };

    int32_t v = AddChecked(Ziffern(Edit), Delta);
    if (MinClamp) {
        v = std::max(v, MinBildSeite);
        const double o = andereSeite(v);
        if (Round(o) < MinBildSeite) v = RoundInt(v * double(MinBildSeite) / o);
    }
    if (MaxClamp) {
        v = std::min(v, MaxBildSeite);
        const double o = andereSeite(v);
        if (Round(o) > MaxBildSeite) v = RoundInt(v * double(MaxBildSeite) / o);
    }
    QLineEdit* andere = istBreite ? HoeheEdit : BreiteEdit;
    Edit->setText(QString::fromStdString(IntToStr(v)));
    andere->setText(QString::fromStdString(IntToStr(Round(andereSeite(v)))));
    MassstabBerechnen();
}

void TKartenAbmessungenFenster::GroesseAusMassstab() {
    HoeheEdit->setText(
        QString::fromStdString(IntToStr(Round((RandEditoren[1]->Wert - RandEditoren[0]->Wert) * Massstab))));
    BreiteEdit->setText(
        QString::fromStdString(IntToStr(Round((RandEditoren[2]->Wert - RandEditoren[3]->Wert) * Massstab))));
    GroessenRegelAktiv = true;
    struct TGrenze {
        QLineEdit* edit;
        int32_t grenze;
        bool darueber;
    };
    const TGrenze grenzen[] = {{BreiteEdit, MaxBildSeite, true},
                               {HoeheEdit, MaxBildSeite, true},
                               {BreiteEdit, MinBildSeite, false},
                               {HoeheEdit, MinBildSeite, false}};
    for (const TGrenze& g : grenzen) {
        const int32_t v = Ziffern(g.edit);
        if (g.darueber ? v > g.grenze : v < g.grenze) GroessenRegel(g.edit, g.grenze - v, false, false);
    }
    GroessenRegelAktiv = false;
}

void TKartenAbmessungenFenster::RandSchritt(int32_t k, double Schritt) {
    GroessenRegelAktiv = false;
    TGradEdit& editor = *RandEditoren[k];
    const bool istLon = !IstBreitenRand(k);
    const TProjektionsArt art = AktuelleEinstellungen.Projektion;

    // The step is meant in true degrees, the border is a projected coordinate: correct the step
    // until it moves the true border by the step. Latitudes grow southward, so the up arrow of a
    // latitude border lowers its value.
    double d = istLon ? Schritt : -Schritt;
    const double d0 = d;
    const double w = editor.Wert;
    const int n = art == paAzimutalOrthographisch ? 20 : 5;
    const bool azimutal = art == paAzimutalFlaechentreu || art == paAzimutalOrthographisch;
    for (int i = 0; i < n; ++i) {
        const double a = WahrerWert(istLon, w);
        const double b = WahrerWert(istLon, w + d);
        d = d * d0 / NonZero(b - a);
        if (azimutal) {
            if (d * d0 < 0) d = -d;
            if (std::fabs(d) > 5) d = 0;
        }
    }
    if ((art == paTimes || art == paKegel) && d * d0 < 0) d = 0;
    editor.Wert = editor.Wert + d;

    // Limits by projection.
    if (!istLon && art <= paKegel) {
        const double c = AktuelleEinstellungen.ZentrumLat;
        if (std::fabs(editor.Wert + c) > 90) editor.Wert = Vorzeichen(editor.Wert + c) * 90 - c;
    }
    double grenze = 90;
    if (istLon) grenze = art == paTimes ? 135 : (azimutal ? 95 : 180);
    if (std::fabs(editor.Wert) > grenze) editor.Wert = Vorzeichen(editor.Wert) * grenze;

    MindestAbstandHalten(k);
    GroesseAusMassstab();
    RandEditorAnzeigen(k);
    GroessenRegelAktiv = true;
}

void TKartenAbmessungenFenster::MindestAbstandHalten(int32_t k) {
    const TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    const double s = IstBreitenRand(k) ? a.LonMax - a.LonMin : a.LatMax - a.LatMin;
    double& w0 = RandEditoren[0]->Wert;
    double& w1 = RandEditoren[1]->Wert;
    double& w2 = RandEditoren[2]->Wert;
    double& w3 = RandEditoren[3]->Wert;
    switch (k) {
    case 0:
        w0 = std::min(w0, w1 - 0.01 * s);
        break;
    case 1:
        w1 = std::max(w1, w0 + 0.01 * s);
        break;
    case 2:
        w2 = std::max(w2, w3 + 0.01 * s);
        break;
    case 3:
        w3 = std::min(w3, w2 - 0.01 * s);
        break;
    }
}

void TKartenAbmessungenFenster::RandEditorAnzeigen(int32_t k) {
    RandEditoren[k]->Fuellen(!IstBreitenRand(k), RandEditoren[k]->Wert);
}

void TKartenAbmessungenFenster::AusschnittOnClick(TAufAbPfeile* Sender, bool hoch) {
    Behandeln([&] {
        for (int32_t k = 0; k < 4; ++k) {
            TGradEdit* editor = RandEditoren[k];
            if (!editor) continue;
            double einheit = 0;
            if (Sender == editor->Grad.Spin)
                einheit = 1.0;
            else if (Sender == editor->Min.Spin)
                einheit = 1.0 / 60;
            else if (Sender == editor->Sek.Spin)
                einheit = 1.0 / 3600;
            else
                continue;
            RandSchritt(k, (hoch ? 1.0 : -1.0) * einheit);
            return;
        }
    });
}

void TKartenAbmessungenFenster::BreiteEditChange() {
    if (!BreiteEdit->text().isEmpty()) GroessenRegel(BreiteEdit, 0, false, true);
}
void TKartenAbmessungenFenster::BreiteEditExit() {
    GroessenRegel(BreiteEdit, 0, true, false);
}
void TKartenAbmessungenFenster::BreiteSpinUpClick() {
    GroessenRegel(BreiteEdit, +1, false, true);
}
void TKartenAbmessungenFenster::BreiteSpinDownClick() {
    GroessenRegel(BreiteEdit, -1, true, false);
}
void TKartenAbmessungenFenster::HoeheEditChange() {
    if (!HoeheEdit->text().isEmpty()) GroessenRegel(HoeheEdit, 0, false, true);
}
void TKartenAbmessungenFenster::HoeheEditExit() {
    GroessenRegel(HoeheEdit, 0, true, false);
}
void TKartenAbmessungenFenster::HoeheSpinUpClick() {
    GroessenRegel(HoeheEdit, +1, false, true);
}
void TKartenAbmessungenFenster::HoeheSpinDownClick() {
    GroessenRegel(HoeheEdit, -1, true, false);
}

void TKartenAbmessungenFenster::Button3Click() {
    DialogHilfe(KartenAbmessungenHilfe);
}

bool KartenAbmessungenAusfuehren() {
    DialogeErzeugen();
    return KartenAbmessungenFenster->KartenAbmessungenAusfuehren();
}
