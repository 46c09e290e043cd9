#pragma once
// The up-down control of the dialogs: two arrow buttons, up and down or left and right, without a
// value field of their own. It keeps a position in a range that wraps, so the arrows never stop;
// each click reports which arrow was pressed.
#include <QWidget>
#include <cstdint>
#include <functional>

class QToolButton;

class TAufAbPfeile : public QWidget {
public:
    // Vertical: up and down arrows one above the other; horizontal: left and right arrows side by side.
    TAufAbPfeile(Qt::Orientation richtung, QWidget* parent = nullptr);

    void SetOrientation(Qt::Orientation richtung);
    Qt::Orientation Orientation() const { return richtung_; }

    // The position moves by one per click and wraps from one end of the range to the other.
    int32_t Min = -30000;
    int32_t Max = 30000;
    int32_t Position = 0;

    // Called after each click: hoch is True for the up or right arrow, False for the down or left one.
    std::function<void(TAufAbPfeile* Sender, bool hoch)> Klick;

    // A click on one of the arrows, as the user's click does it.
    void Druecken(bool hoch);

    QToolButton* HochKnopf() const { return hoch_; }
    QToolButton* RunterKnopf() const { return runter_; }

protected:
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    void Anordnen();

    Qt::Orientation richtung_;
    QToolButton* hoch_;
    QToolButton* runter_;
};
