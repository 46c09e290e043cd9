#pragma once
// The progress of a computation. The main window's progress bar always shows it; once the first map
// is on screen, a main map also opens the small modal window "Create map" with the stage, the
// percentage and buttons to cancel or to minimise. Also here: what every computation does as it
// starts and ends (running flag, cursor, the preview dialogs' controls) and the window title. Main
// thread only.
#include "model/Zustand.h"

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

class TKartenZeichnenInfoFenster : public QDialog, public TFormGeometrie {
public:
    explicit TKartenZeichnenInfoFenster(QWidget* parent = nullptr);

    QLabel* FortschrittLabel;     // "Progress: " and the percentage
    QLabel* FortschrittTextLabel; // the stage text
    QPushButton* MinimizeButton;
    QPushButton* AbbruchButton;

    void AbbruchButtonClick();
    void MinimizeButtonClick();

    int32_t FormWidth() const override { return width(); }
    int32_t FormHeight() const override { return height(); }
    void FormLinksObenSetzen(int32_t left, int32_t top) override { move(left, top); }

protected:
    // Esc and the window's closing are the Cancel button.
    void reject() override;
};

// The one progress window (created at start-up, or when it is first shown).
extern TKartenZeichnenInfoFenster* KartenZeichnenInfoFenster;

extern bool FortschrittVorschau; // the running computation is a preview
extern bool AnwendungMinimiert;  // the user minimised the application from the progress window

// The window is used: a first map exists and this is no preview.
bool FortschrittSichtbar();
// Shows a report: the bar (when its rounded position changes) and, while the window is shown, the
// percentage and the stage text (each only when it changes). Percent above 100 counts as 100; -1
// changes only the stage text.
void FortschrittSetzen(const std::string& Text, double Percent);
void FortschrittBeginnen();
// Shows the window modally when it is used; returns when it closes.
void FortschrittZeigen();
void FortschrittSchliessen();
void FortschrittBeenden();
// "Orbilithon 1.0 - " and the map's name as the application's title and the main window's caption.
void TitelSetzen();
// The percentage text of the window: "Progress: 12.5%".
std::string FortschrittsAnzeige(double Percent);
