#include "dialogs/Pfeile.h"

#include <QToolButton>

TAufAbPfeile::TAufAbPfeile(Qt::Orientation richtung, QWidget* parent)
    : QWidget(parent), richtung_(richtung), hoch_(new QToolButton(this)), runter_(new QToolButton(this)) {
    for (QToolButton* knopf : {hoch_, runter_}) {
        knopf->setAutoRepeat(true);
        knopf->setFocusPolicy(Qt::NoFocus);
    }
    QObject::connect(hoch_, &QToolButton::clicked, this, [this] { Druecken(true); });
    QObject::connect(runter_, &QToolButton::clicked, this, [this] { Druecken(false); });
    SetOrientation(richtung);
}

void TAufAbPfeile::SetOrientation(Qt::Orientation richtung) {
    richtung_ = richtung;
    hoch_->setArrowType(richtung == Qt::Vertical ? Qt::UpArrow : Qt::RightArrow);
    runter_->setArrowType(richtung == Qt::Vertical ? Qt::DownArrow : Qt::LeftArrow);
    Anordnen();
}

void TAufAbPfeile::Druecken(bool hoch) {
    if (hoch)
        Position = Position >= Max ? Min : Position + 1;
    else
        Position = Position <= Min ? Max : Position - 1;
    if (Klick) Klick(this, hoch);
}

void TAufAbPfeile::resizeEvent(QResizeEvent*) {
    Anordnen();
}

void TAufAbPfeile::Anordnen() {
    const int w = width(), h = height();
    if (richtung_ == Qt::Vertical) {
        hoch_->setGeometry(0, 0, w, h / 2);
        runter_->setGeometry(0, h / 2, w, h - h / 2);
    } else {
        runter_->setGeometry(0, 0, w / 2, h);
        hoch_->setGeometry(w / 2, 0, w - w / 2, h);
    }
}
