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

TBildFeld::TBildFeld(int32_t breite, int32_t hoehe, QWidget* parent) : QWidget(parent), Bild(breite, hoehe) {
    setFixedSize(breite, hoehe);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QColor papier = palette().color(QPalette::Window);
    Bild.Fill(papier.red() + papier.green() * 256 + papier.blue() * 65536);
}

void TBildFeld::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    maler.drawImage(QPoint(0, 0), Bild.Image());
}

void TBildFeld::mousePressEvent(QMouseEvent* ereignis) {
    if (MausDruck) MausDruck(ereignis->position().x(), ereignis->position().y());
}

void TBildFeld::mouseMoveEvent(QMouseEvent* ereignis) {
    if (MausBewegung) MausBewegung(ereignis->position().x(), ereignis->position().y());
}

TFarbFeld::TFarbFeld(int32_t breite, int32_t hoehe, QWidget* parent) : QWidget(parent) {
    setFixedSize(breite, hoehe);
    setMouseTracking(true);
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

void TFarbFeld::mousePressEvent(QMouseEvent* ereignis) {
    if (MausDruck) MausDruck(ereignis->position().x(), ereignis->position().y());
}

void TFarbFeld::mouseMoveEvent(QMouseEvent* ereignis) {
    if (MausBewegung) MausBewegung(ereignis->position().x(), ereignis->position().y());
}
