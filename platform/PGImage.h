#pragma once
// The image component's picture view: a widget that owns one picture and shows it centred on its
// background colour. A computed map is handed to its view, which owns it from then on.
#include "platform/PixelGraphic.h"

#include <QWidget>
#include <cstdint>
#include <memory>

class TPGImage : public QWidget {
public:
    explicit TPGImage(QWidget* parent = nullptr);
    ~TPGImage() override;

    // The picture shown (empty at creation).
    TPixelGraphic& Picture() { return *bild_; }
    const TPixelGraphic& Picture() const { return *bild_; }
    // Takes the picture over and frees the one held before; a null picture leaves an empty one.
    void PictureAdopt(std::unique_ptr<TPixelGraphic> bild);

    // The colour around the picture (Windows colour value).
    void SetColor(int32_t farbe);
    int32_t Color() const { return farbe_; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    std::unique_ptr<TPixelGraphic> bild_;
    int32_t farbe_ = 0;
};
