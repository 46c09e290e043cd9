#include "platform/PGImage.h"

#include "platform/Thread.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr int32_t Rand = 2; // the single border, as wide as the program's AnsichtRand

QColor Farbe(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TShiftState Umschalt(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TShiftState Umschalt(const QMouseEvent* e) {
    return Umschalt(e->modifiers(), e->buttons());
}

// A wheel's notch, in eighths of a degree.
constexpr int32_t RadRaste = 120;

// An event's handler must not let an exception into Qt's event loop: it goes to the program's
// handler for failures that have no caller.
template <typename F>
void Sicher(F&& f) {
    try {
        f();
    } catch (...) {
        AusnahmeMelden(std::current_exception());
    }
}

} // namespace

TPGImage::TPGImage(QWidget* parent)
    : QWidget(parent), bild_(std::make_unique<TPixelGraphic>()),
      hBalken_(new QScrollBar(Qt::Horizontal, this)), vBalken_(new QScrollBar(Qt::Vertical, this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    hBalken_->hide();
    vBalken_->hide();
    auto melden = [this](QScrollBar* balken) {
        // Positions the program sets come with the signals blocked: only the user's scrolls arrive.
        update();
        Sicher([&] {
            if (balken == hBalken_)
                WMHScroll();
            else
                WMVScroll();
        });
    };
    connect(hBalken_, &QScrollBar::valueChanged, this, [this, melden] { melden(hBalken_); });
    connect(vBalken_, &QScrollBar::valueChanged, this, [this, melden] { melden(vBalken_); });
}

TPGImage::~TPGImage() = default;

void TPGImage::PictureAdopt(std::unique_ptr<TPixelGraphic> bild) {
    bild_ = bild ? std::move(bild) : std::make_unique<TPixelGraphic>();
    Anordnen();
    update();
}

void TPGImage::PictureAssign(const TPixelGraphic& bild) {
    PictureAdopt(std::make_unique<TPixelGraphic>(bild));
}

void TPGImage::PictureChanged() {
    update();
}

void TPGImage::SetColor(int32_t farbe) {
    farbe_ = farbe;
    update();
}

void TPGImage::SetBorderSingle(bool an) {
    rand_ = an;
    Anordnen();
    update();
}

void TPGImage::SetScrollBars(bool an) {
    balkenErlaubt_ = an;
    Anordnen();
    update();
}

void TPGImage::SetCenter(bool an) {
    mitte_ = an;
    update();
}

void TPGImage::SetZoomFactor(double faktor) {
    if (!(faktor > 0) || !std::isfinite(faktor)) faktor = 1.0;
    zoom_ = faktor;
    Anordnen();
    update();
}

void TPGImage::SetActionMode(TActionMode modus) {
    modus_ = modus;
}

int32_t TPGImage::ScrollBarBreite() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QRect TPGImage::Innen() const {
    const int r = rand_ ? Rand : 0;
    return QRect(r, r, std::max(0, width() - 2 * r), std::max(0, height() - 2 * r));
}

void TPGImage::Balken(bool& h, bool& v) const {
    h = false;
    v = false;
    if (!balkenErlaubt_) return;
    const QRect innen = Innen();
    const int32_t b = ScrollBarBreite();
    const int32_t pw = BildBreiteAngezeigt();
    const int32_t ph = BildHoeheAngezeigt();
    const bool hAllein = pw > innen.width();
    const bool vAllein = ph > innen.height();
    h = hAllein || (vAllein && pw > innen.width() - b);
    v = vAllein || (hAllein && ph > innen.height() - b);
}

bool TPGImage::HorzScrollBarVisible() const {
    bool h, v;
    Balken(h, v);
    return h;
}

bool TPGImage::VertScrollBarVisible() const {
    bool h, v;
    Balken(h, v);
    return v;
}

int32_t TPGImage::ClientWidth() const {
    return std::max(0, Innen().width() - (VertScrollBarVisible() ? ScrollBarBreite() : 0));
}

int32_t TPGImage::ClientHeight() const {
    return std::max(0, Innen().height() - (HorzScrollBarVisible() ? ScrollBarBreite() : 0));
}

int32_t TPGImage::BildBreiteAngezeigt() const {
    return int32_t(std::lround(bild_->Width() * zoom_));
}

int32_t TPGImage::BildHoeheAngezeigt() const {
    return int32_t(std::lround(bild_->Height() * zoom_));
}

int32_t TPGImage::HorzScrollRange() const {
    return BildBreiteAngezeigt();
}

int32_t TPGImage::VertScrollRange() const {
    return BildHoeheAngezeigt();
}

int32_t TPGImage::HorzScrollPos() const {
    if (!HorzScrollBarVisible()) return 0;
    return std::clamp(hBalken_->value(), 0, std::max(0, HorzScrollRange() - ClientWidth()));
}

int32_t TPGImage::VertScrollPos() const {
    if (!VertScrollBarVisible()) return 0;
    return std::clamp(vBalken_->value(), 0, std::max(0, VertScrollRange() - ClientHeight()));
}

void TPGImage::SetHorzScrollPos(int32_t position) {
    Anordnen();
    const QSignalBlocker sperre(hBalken_);
    hBalken_->setValue(position);
    update();
}

void TPGImage::SetVertScrollPos(int32_t position) {
    Anordnen();
    const QSignalBlocker sperre(vBalken_);
    vBalken_->setValue(position);
    update();
}

void TPGImage::Anordnen() {
    const QRect innen = Innen();
    const int32_t b = ScrollBarBreite();
    const int32_t pw = BildBreiteAngezeigt();
    const int32_t ph = BildHoeheAngezeigt();
    bool h, v;
    Balken(h, v);
    const int32_t cw = ClientWidth();
    const int32_t ch = ClientHeight();
    {
        const QSignalBlocker sperre(hBalken_);
        hBalken_->setRange(0, std::max(0, pw - cw));
        hBalken_->setPageStep(std::max(1, cw));
        hBalken_->setSingleStep(std::max(1, cw / 20));
        if (!h) hBalken_->setValue(0);
    }
    {
        const QSignalBlocker sperre(vBalken_);
        vBalken_->setRange(0, std::max(0, ph - ch));
        vBalken_->setPageStep(std::max(1, ch));
        vBalken_->setSingleStep(std::max(1, ch / 20));
        if (!v) vBalken_->setValue(0);
    }
    hBalken_->setGeometry(innen.left(), innen.top() + innen.height() - b, innen.width() - (v ? b : 0), b);
    vBalken_->setGeometry(innen.left() + innen.width() - b, innen.top(), b, innen.height() - (h ? b : 0));
    hBalken_->setVisible(h);
    vBalken_->setVisible(v);
}

QPoint TPGImage::PictureOrigin() const {
    const QRect innen = Innen();
    const int32_t pw = BildBreiteAngezeigt();
    const int32_t ph = BildHoeheAngezeigt();
    const int32_t cw = ClientWidth();
    const int32_t ch = ClientHeight();
    const int32_t x = (mitte_ && pw <= cw) ? (cw - pw) / 2 : -HorzScrollPos();
    const int32_t y = (mitte_ && ph <= ch) ? (ch - ph) / 2 : -VertScrollPos();
    return QPoint(innen.left() + x, innen.top() + y);
}

QPoint TPGImage::ZuBild(const QPoint& p) const {
    const QPoint d = p - PictureOrigin();
    return QPoint(int32_t(std::floor(d.x() / zoom_)), int32_t(std::floor(d.y() / zoom_)));
}

bool TPGImage::UeberBild(const QPoint& p) const {
    if (bild_->Empty()) return false;
    const QRect client(Innen().topLeft(), QSize(ClientWidth(), ClientHeight()));
    const QRect bildFlaeche(PictureOrigin(), QSize(BildBreiteAngezeigt(), BildHoeheAngezeigt()));
    return client.contains(p) && bildFlaeche.contains(p);
}

void TPGImage::HideSelection() {
    auswahlSichtbar_ = false;
    update();
}

void TPGImage::AuswahlZiehen(const QPoint& bildPunkt) {
    const int32_t x = std::clamp(bildPunkt.x(), 0, bild_->Width());
    const int32_t y = std::clamp(bildPunkt.y(), 0, bild_->Height());
    auswahl_ = QRect(std::min(x, ziehStart_.x()), std::min(y, ziehStart_.y()), std::abs(x - ziehStart_.x()),
                     std::abs(y - ziehStart_.y()));
    update();
}

void TPGImage::WMHScroll() {}

void TPGImage::WMVScroll() {}

void TPGImage::paintEvent(QPaintEvent* ereignis) {
    QPainter maler(this);
    maler.fillRect(ereignis->rect(), Farbe(farbe_));
    if (rand_) {
        // A sunken single border: dark on the top and left, light on the bottom and right.
        const int w = width();
        const int h = height();
        maler.setPen(QColor(128, 128, 128));
        maler.drawLine(0, 0, w - 1, 0);
        maler.drawLine(0, 0, 0, h - 1);
        maler.setPen(QColor(64, 64, 64));
        maler.drawLine(1, 1, w - 2, 1);
        maler.drawLine(1, 1, 1, h - 2);
        maler.setPen(QColor(255, 255, 255));
        maler.drawLine(0, h - 1, w - 1, h - 1);
        maler.drawLine(w - 1, 0, w - 1, h - 1);
        maler.setPen(QColor(212, 208, 200));
        maler.drawLine(1, h - 2, w - 2, h - 2);
        maler.drawLine(w - 2, 1, w - 2, h - 2);
    }
    if (bild_->Empty()) return;
    const QRect client(Innen().topLeft(), QSize(ClientWidth(), ClientHeight()));
    maler.setClipRect(client);
    const QPoint o = PictureOrigin();
    const QImage& b = bild_->Image();
    // Only the part that lies in the client area is drawn: the whole map may be far larger.
    const QRect ziel =
        QRect(o, QSize(BildBreiteAngezeigt(), BildHoeheAngezeigt())) & client & ereignis->rect();
    if (!ziel.isEmpty()) {
        if (zoom_ == 1.0) {
            maler.drawImage(ziel.topLeft(), b, ziel.translated(-o));
        } else {
            const QRectF quelle((ziel.left() - o.x()) / zoom_, (ziel.top() - o.y()) / zoom_,
                                ziel.width() / zoom_, ziel.height() / zoom_);
            maler.drawImage(QRectF(ziel), b, quelle);
        }
    }
    if (auswahlSichtbar_) {
        const QRect r(o.x() + int32_t(std::lround(auswahl_.left() * zoom_)),
                      o.y() + int32_t(std::lround(auswahl_.top() * zoom_)),
                      int32_t(std::lround(auswahl_.width() * zoom_)),
                      int32_t(std::lround(auswahl_.height() * zoom_)));
        maler.setBrush(Qt::NoBrush);
        maler.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        maler.drawRect(r);
        maler.setPen(QPen(Qt::black, 1, Qt::DotLine));
        maler.drawRect(r);
    }
}

void TPGImage::resizeEvent(QResizeEvent* ereignis) {
    QWidget::resizeEvent(ereignis);
    Anordnen();
}

void TPGImage::ZeigerMelden() {
    const QPoint global = QCursor::pos();
    if (!isVisible() || QApplication::widgetAt(global) != this) return;
    Bewegt(mapFromGlobal(global),
           Umschalt(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons()));
}

void TPGImage::mouseMoveEvent(QMouseEvent* ereignis) {
    Bewegt(ereignis->position().toPoint(), Umschalt(ereignis));
}

void TPGImage::Bewegt(const QPoint& p, TShiftState s) {
    Sicher([&] {
        if (ziehen_ || UeberBild(p)) {
            const QPoint q = ZuBild(p);
            if (ziehen_) AuswahlZiehen(q);
            if (PicBoxOnMouseMove) PicBoxOnMouseMove(this, s, q.x(), q.y());
        } else if (OnMouseMove) {
            OnMouseMove(this, s, p.x(), p.y());
        }
    });
}

void TPGImage::mousePressEvent(QMouseEvent* ereignis) {
    const QPoint p = ereignis->position().toPoint();
    if (!UeberBild(p)) return;
    TMouseButton knopf;
    switch (ereignis->button()) {
    case Qt::LeftButton:
        knopf = mbLeft;
        break;
    case Qt::RightButton:
        knopf = mbRight;
        break;
    case Qt::MiddleButton:
        knopf = mbMiddle;
        break;
    default:
        return;
    }
    const QPoint q = ZuBild(p);
    if (knopf == mbLeft && modus_ == amCreateSelection) {
        ziehen_ = true;
        ziehStart_ = QPoint(std::clamp(q.x(), 0, bild_->Width()), std::clamp(q.y(), 0, bild_->Height()));
        auswahl_ = QRect(ziehStart_, QSize(0, 0));
        auswahlSichtbar_ = true;
        update();
    }
    const TShiftState s = Umschalt(ereignis);
    Sicher([&] {
        if (PicBoxOnMouseDown) PicBoxOnMouseDown(this, knopf, s, q.x(), q.y());
    });
}

void TPGImage::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (!ziehen_ || ereignis->button() != Qt::LeftButton) return;
    ziehen_ = false;
    Sicher([&] {
        if (OnSelectionMade) OnSelectionMade(this);
    });
}

bool TPGImage::Rad(QScrollBar* balken, bool da, int32_t winkel, int32_t& rest) {
    if (winkel == 0 || !da) return false;
    rest += winkel;
    const int32_t rasten = rest / RadRaste;
    rest -= rasten * RadRaste;
    // Turning the wheel away from the user shows what lies above (or to the left).
    if (rasten != 0)
        balken->setValue(balken->value() - rasten * QApplication::wheelScrollLines() * balken->singleStep());
    return true;
}

void TPGImage::wheelEvent(QWheelEvent* ereignis) {
    int32_t waagerecht = ereignis->angleDelta().x();
    int32_t senkrecht = ereignis->angleDelta().y();
    if ((ereignis->modifiers() & Qt::ShiftModifier) && waagerecht == 0) std::swap(waagerecht, senkrecht);
    // The bar's own signal tells of the scroll, as a drag of the bar does.
    bool hDa, vDa;
    Balken(hDa, vDa);
    const bool h = Rad(hBalken_, hDa, waagerecht, radRestH_);
    const bool v = Rad(vBalken_, vDa, senkrecht, radRestV_);
    if (h || v)
        ereignis->accept();
    else
        ereignis->ignore();
}
