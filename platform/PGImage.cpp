#include "platform/PGImage.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
QColor Farbe(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
} // namespace

TPGImage::TPGImage(QWidget* parent) : QWidget(parent), bild_(std::make_unique<TPixelGraphic>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPGImage::~TPGImage() = default;

void TPGImage::PictureAdopt(std::unique_ptr<TPixelGraphic> bild) {
    bild_ = bild ? std::move(bild) : std::make_unique<TPixelGraphic>();
    update();
}

void TPGImage::SetColor(int32_t farbe) {
    farbe_ = farbe;
    update();
}

void TPGImage::paintEvent(QPaintEvent* ereignis) {
    QPainter maler(this);
    maler.fillRect(ereignis->rect(), Farbe(farbe_));
    if (bild_->Empty()) return;
    const QImage& b = bild_->Image();
    maler.drawImage(QPoint((width() - b.width()) / 2, (height() - b.height()) / 2), b);
}
