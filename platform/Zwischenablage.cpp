#include "platform/Zwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

void ZwischenablageBildSetzen(const TPixelGraphic& bild) {
    if (bild.Empty()) return;
    QGuiApplication::clipboard()->setImage(bild.Image());
}

TPixelGraphic ZwischenablageBild() {
    TPixelGraphic bild;
    const QImage b = QGuiApplication::clipboard()->image();
    if (!b.isNull()) bild.SetImage(b);
    return bild;
}
