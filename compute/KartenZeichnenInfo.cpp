#include "compute/KartenZeichnenInfo.h"

#include "compute/Berechnung.h"
#include "compute/FensterHaken.h"
#include "model/Texte.h"
#include "platform/Ansi.h"
#include "platform/Arith.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

TKartenZeichnenInfoFenster* KartenZeichnenInfoFenster = nullptr;
bool FortschrittVorschau = false;
bool AnwendungMinimiert = false;

namespace {

// The bar's position as last set (it starts at 0).
int32_t BalkenStand = 0;

QString QText(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

QFrame* Bevel(QWidget* eltern, int x, int y, int w, int h, QFrame::Shadow schatten) {
    auto* b = new QFrame(eltern);
    b->setFrameStyle(QFrame::Panel | schatten);
    b->setGeometry(x, y, w, h);
    return b;
}

void AnwendungMinimieren() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->showMinimized();
}

void AnwendungWiederherstellen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isMinimized()) w->showNormal();
}

void DialogSteuerung(bool frei) {
    HakenRufen(FensterHaken.DialogSteuerungFreigeben, frei);
}

} // namespace

TKartenZeichnenInfoFenster::TKartenZeichnenInfoFenster(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Create map");
    setFixedSize(214, 166);
    QFont schrift("MS Sans Serif");
    schrift.setPixelSize(11);
    setFont(schrift);

    Bevel(this, 14, 16, 187, 73, QFrame::Raised);
    Bevel(this, 22, 24, 171, 57, QFrame::Sunken);
    FortschrittLabel = new QLabel(this);
    FortschrittLabel->move(57, 37);
    FortschrittTextLabel = new QLabel(this);
    FortschrittTextLabel->setGeometry(31, 56, 153, 18);
    FortschrittTextLabel->setAlignment(Qt::AlignCenter);

    AbbruchButton = new QPushButton("&Cancel", this);
    AbbruchButton->setGeometry(11, 136, 191, 25);
    MinimizeButton = new QPushButton("&Minimize application", this);
    MinimizeButton->setGeometry(11, 104, 191, 25);
    setTabOrder(AbbruchButton, MinimizeButton);
    AbbruchButton->setFocus();

    connect(AbbruchButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(MinimizeButton, &QPushButton::clicked, this, [this] { MinimizeButtonClick(); });
}

void TKartenZeichnenInfoFenster::AbbruchButtonClick() {
    BerechnungAbbrechen();
    // The window closes at once while the thread winds down.
    QDialog::reject();
}

void TKartenZeichnenInfoFenster::reject() {
    AbbruchButtonClick();
}

void TKartenZeichnenInfoFenster::MinimizeButtonClick() {
    BerechnungsPrioritaetSetzen(TThreadPriority::tpIdle);
    AnwendungMinimieren();
    AnwendungMinimiert = true;
}

bool FortschrittSichtbar() {
    return KarteAngezeigt && ErsteKarteBerechnet && !FortschrittVorschau;
}

std::string FortschrittsAnzeige(double Percent) {
    return "Progress: " + PercentText(Percent, 1);
}

void FortschrittSetzen(const std::string& Text, double Percent) {
    if (Percent > 100) Percent = 100;
    if (Percent != -1) {
        const int32_t stand = int32_t(Round(Percent));
        if (stand != BalkenStand) {
            BalkenStand = stand;
            HakenRufen(FensterHaken.FortschrittsBalkenSetzen, stand);
        }
    }
    TKartenZeichnenInfoFenster* f = KartenZeichnenInfoFenster;
    if (!FortschrittSichtbar() || !f || !f->isVisible()) return;
    if (Percent != -1) {
        const QString s = QText(FortschrittsAnzeige(Percent));
        if (f->FortschrittLabel->text() != s) {
            f->FortschrittLabel->setText(s);
            f->FortschrittLabel->adjustSize();
            if (AnwendungMinimiert)
                HakenRufen(FensterHaken.AnwendungsTitelSetzen, FortschrittsAnzeige(Percent));
        }
    }
    const QString t = QText(Text);
    if (f->FortschrittTextLabel->text() != t) f->FortschrittTextLabel->setText(t);
}

void FortschrittBeginnen() {
    BerechnungLaeuft = true;
    FortschrittSetzen("", 0);
    // Before the hourglass step handles the events that wait: a click on a map type or OK there
    // would otherwise change the settings while the computation is being started.
    if (ErsteKarteBerechnet) DialogSteuerung(false);
    SanduhrAn();
}

void FortschrittZeigen() {
    AnwendungMinimiert = false;
    if (!FortschrittSichtbar()) return;
    if (!KartenZeichnenInfoFenster) KartenZeichnenInfoFenster = new TKartenZeichnenInfoFenster();
    TKartenZeichnenInfoFenster& f = *KartenZeichnenInfoFenster;
    f.FortschrittLabel->setText(QText(FortschrittsAnzeige(0)));
    f.FortschrittLabel->adjustSize();
    SanduhrAus();
    FensterZentrieren(f);
    f.exec();
}

void FortschrittSchliessen() {
    if (AnwendungMinimiert) AnwendungWiederherstellen();
    TKartenZeichnenInfoFenster* f = KartenZeichnenInfoFenster;
    if (FortschrittSichtbar() && f && f->isVisible()) f->done(QDialog::Accepted);
}

void FortschrittBeenden() {
    SanduhrAus();
    FortschrittSetzen("", 0);
    TitelSetzen();
    BerechnungLaeuft = false;
    if (ErsteKarteBerechnet) DialogSteuerung(true);
}

void TitelSetzen() {
    const std::string titel = "Orbilithon 1.0 - " + KartenName;
    HakenRufen(FensterHaken.AnwendungsTitelSetzen, titel);
    HakenRufen(FensterHaken.FensterTitelSetzen, titel);
}
