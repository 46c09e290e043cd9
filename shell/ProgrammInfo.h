#pragma once
// The info window "Info about Orbilithon": the start-up splash (without its OK button) and the about
// box, one window with the program's title picture.
#include "model/Zustand.h"

#include <QDialog>
#include <QImage>

class QFrame;
class QLabel;
class QPushButton;

class TProgrammInfoFenster : public QDialog, public TFormGeometrie {
public:
    explicit TProgrammInfoFenster(QWidget* parent = nullptr);
    QFrame* Panel;
    QLabel* Image;
    QPushButton* OKButton;
    // Draws the title picture again (the splash, once the terrain grid has been read).
    void TitelbildAktualisieren();

    int32_t FormWidth() const override { return width(); }
    int32_t FormHeight() const override { return height(); }
    void FormLinksObenSetzen(int32_t left, int32_t top) override { move(left, top); }
};

// The info window while it exists (none otherwise).
extern TProgrammInfoFenster* ProgrammInfoFenster;

// The title picture, 400 by 200 pixels: the picture "Orbilithon.png" of the pictures folder when the
// data builder has made one, else a globe drawn from the terrain grid (an ocean globe with its
// graticule while the grid is not yet loaded) beside the program's name.
QImage Titelbild();
