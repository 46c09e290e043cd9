#pragma once
// The sample controls of the map-type editor: an image that holds a picture of its own size (the
// colour gradients, the symbol and label previews), and a colour shape (a rectangle whose brush and
// pen take one colour). Both report mouse clicks and moves to the form.
#include "platform/PixelGraphic.h"

#include <QWidget>
#include <cstdint>
#include <functional>

// A control of a fixed size that tells the form where the mouse was pressed and moved over it.
class TMausFeld : public QWidget {
public:
    TMausFeld(int32_t breite, int32_t hoehe, QWidget* parent);

    std::function<void(int32_t X, int32_t Y)> MausDruck;
    std::function<void(int32_t X, int32_t Y)> MausBewegung;

protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
};

// A picture the size of the control, drawn at its top-left corner.
class TBildFeld : public TMausFeld {
public:
    TBildFeld(int32_t breite, int32_t hoehe, QWidget* parent = nullptr);

    TPixelGraphic Bild;
    // The picture's canvas; call Neuzeichnen after drawing.
    TCanvas& Canvas() { return Bild.Canvas(); }
    void Neuzeichnen() { update(); }

protected:
    void paintEvent(QPaintEvent* ereignis) override;
};

// A rectangle shape filled and outlined in one colour (Windows colour value).
class TFarbFeld : public TMausFeld {
public:
    TFarbFeld(int32_t breite, int32_t hoehe, QWidget* parent = nullptr);

    void SetFarbe(int32_t farbe);
    int32_t Farbe() const { return farbe_; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    int32_t farbe_ = 0;
};
