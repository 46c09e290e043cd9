#pragma once
// The image component's picture view: a widget that owns one picture and shows it on its background
// colour, centred when it is smaller than the view. A computed map is handed to its view, which owns
// it from then on.
//
// A view may have a single border (AnsichtRand pixels on each side) and scroll bars, which appear
// when the picture does not fit: then it shows the part at the scroll position and tells of every
// scroll the user makes (WMHScroll, WMVScroll). Setting a position from the program tells nothing,
// as a scroll bar's position set by a program sends no scroll message.
//
// The mouse: over the picture (the picture box) its moves and presses arrive in picture
// coordinates; elsewhere over the view its moves arrive in view coordinates. In the action mode
// amCreateSelection the left button drags a rubber band over the picture; releasing it reports the
// selection (OnSelectionMade), which stays drawn until HideSelection. The wheel scrolls the view
// (with Shift, or a sideways wheel, horizontally) as the user's scroll; a view without a bar in that
// direction leaves the wheel to the widget below.
//
// The picture is painted on the main thread, which is also the only thread that takes or replaces
// it, so taking a view's picture never waits.
#include "platform/PixelGraphic.h"

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QScrollBar;

enum TActionMode { amNone, amCreateSelection };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
// The keys and buttons held during a mouse event.
enum TShiftBit : uint32_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = uint32_t;

class TPGImage : public QWidget {
public:
    explicit TPGImage(QWidget* parent = nullptr);
    ~TPGImage() override;

    // The picture shown (empty at creation).
    TPixelGraphic& Picture() { return *bild_; }
    const TPixelGraphic& Picture() const { return *bild_; }
    // Takes the picture over and frees the one held before; a null picture leaves an empty one. The
    // scroll bars follow the new size; their positions are kept as far as the new range allows.
    void PictureAdopt(std::unique_ptr<TPixelGraphic> bild);
    // Shows a copy of another view's picture (the pixels are shared until one of them is written).
    void PictureAssign(const TPixelGraphic& bild);
    // Tells the view that its picture's pixels were changed in place.
    void PictureChanged();

    // The colour around the picture (Windows colour value).
    void SetColor(int32_t farbe);
    int32_t Color() const { return farbe_; }

    // A single border of AnsichtRand pixels around the client area.
    void SetBorderSingle(bool an);
    bool BorderSingle() const { return rand_; }
    // Scroll bars when the picture does not fit (off: the picture is cut at the view's edges).
    void SetScrollBars(bool an);
    bool ScrollBars() const { return balkenErlaubt_; }
    // The picture centred in the client area when it is smaller, else at the top-left corner.
    void SetCenter(bool an);
    bool Center() const { return mitte_; }
    // Screen pixels per picture pixel (1.0: one to one).
    void SetZoomFactor(double faktor);
    double ZoomFactor() const { return zoom_; }
    void SetActionMode(TActionMode modus);
    TActionMode ActionMode() const { return modus_; }

    // The area inside the border and the scroll bars that are shown.
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;
    // The scroll bars: shown or not, range (the shown picture's size), position (0 without a bar).
    bool HorzScrollBarVisible() const;
    bool VertScrollBarVisible() const;
    int32_t HorzScrollRange() const;
    int32_t VertScrollRange() const;
    int32_t HorzScrollPos() const;
    int32_t VertScrollPos() const;
    // Places the scroll bars for the present size and picture (the view does it itself when it is
    // resized; a view resized while hidden learns of it only when shown, so its owner calls this).
    void Anordnen();
    // Sets a position (limited to what the range allows) without a scroll message.
    void SetHorzScrollPos(int32_t position);
    void SetVertScrollPos(int32_t position);
    // The width of a scroll bar of this view's style.
    int32_t ScrollBarBreite() const;
    QScrollBar* HorzScrollBar() const { return hBalken_; }
    QScrollBar* VertScrollBar() const { return vBalken_; }

    // Where the picture's top-left corner lies in view coordinates (negative when scrolled).
    QPoint PictureOrigin() const;

    // The rubber band in picture coordinates (left, top, width, height; never negative sizes).
    QRect Selection() const { return auswahl_; }
    bool SelectionVisible() const { return auswahlSichtbar_; }
    void HideSelection();

    // Tells the pointer's place again as a move over the view would, when the pointer lies over the
    // view itself (not over a child or another window): the picture under a pointer that stands
    // still has changed.
    void ZeigerMelden();

    // Events of the mouse over the view outside the picture, and over the picture box.
    std::function<void(TPGImage* Sender, TShiftState Shift, int32_t X, int32_t Y)> OnMouseMove;
    std::function<void(TPGImage* Sender, TShiftState Shift, int32_t X, int32_t Y)> PicBoxOnMouseMove;
    std::function<void(TPGImage* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>
        PicBoxOnMouseDown;
    std::function<void(TPGImage* Sender)> OnSelectionMade;

protected:
    // A scroll by the user has moved the shown part; views that follow it extend these.
    virtual void WMHScroll();
    virtual void WMVScroll();

    void paintEvent(QPaintEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void wheelEvent(QWheelEvent* ereignis) override;

private:
    void Balken(bool& h, bool& v) const;
    QRect Innen() const; // the area inside the border
    int32_t BildBreiteAngezeigt() const;
    int32_t BildHoeheAngezeigt() const;
    QPoint ZuBild(const QPoint& p) const;
    bool UeberBild(const QPoint& p) const;
    void AuswahlZiehen(const QPoint& bildPunkt);
    void Bewegt(const QPoint& p, TShiftState s);
    // Moves a scroll bar (da: the view has it) by the wheel's turn; False when there is none.
    bool Rad(QScrollBar* balken, bool da, int32_t winkel, int32_t& rest);

    std::unique_ptr<TPixelGraphic> bild_;
    int32_t farbe_ = 0;
    bool rand_ = false;
    bool balkenErlaubt_ = false;
    bool mitte_ = true;
    double zoom_ = 1.0;
    TActionMode modus_ = amNone;
    QScrollBar* hBalken_;
    QScrollBar* vBalken_;
    bool ziehen_ = false;
    QPoint ziehStart_;
    QRect auswahl_;
    bool auswahlSichtbar_ = false;
    // What the wheel turned less than one notch (high-resolution wheels), per direction.
    int32_t radRestH_ = 0;
    int32_t radRestV_ = 0;
};
