#include "dialogs/Muster.h"

#include "platform/SystemFarben.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QColor AlsQColor(int32_t farbe) {
    const int32_t c = SystemFarbe(farbe);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

TMausFeld::TMausFeld(int32_t breite, int32_t hoehe, QWidget* parent) : QWidget(parent) {
    setFixedSize(breite, hoehe);
    setMouseTracking(true);
}

void TMausFeld::mousePressEvent(QMouseEvent* ereignis) {
    if (MausDruck) MausDruck(ereignis->position().x(), ereignis->position().y());
}

void TMausFeld::mouseMoveEvent(QMouseEvent* ereignis) {
    if (MausBewegung) MausBewegung(ereignis->position().x(), ereignis->position().y());
}

TBildFeld::TBildFeld(int32_t breite, int32_t hoehe, QWidget* parent)
    : TMausFeld(breite, hoehe, parent), Bild(breite, hoehe) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QColor papier = palette().color(QPalette::Window);
    Bild.Fill(papier.red() + papier.green() * 256 + papier.blue() * 65536);
}

void TBildFeld::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.drawImage(QPoint(0, 0), Bild.Image());
}

TFarbFeld::TFarbFeld(int32_t breite, int32_t hoehe, QWidget* parent) : TMausFeld(breite, hoehe, parent) {
    setCursor(Qt::PointingHandCursor);
}

void TFarbFeld::SetFarbe(int32_t farbe) {
    farbe_ = farbe;
    update();
}

void TFarbFeld::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.fillRect(rect(), AlsQColor(farbe_));
}
