#pragma once
// What the map settings dialogs share: the form base (a modal dialog that FensterZentrieren can place,
// shown through a replaceable call so that its logic runs without a screen), the two things the
// dialogs need of the main window, which is built above them, help and messages to the user, and the
// conversion of the program's Windows-1252 texts to the widgets' texts.
#include "model/Zustand.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

class QEvent;
class QWidget;
class TPGImage;

// What the dialogs need of the main window, which is built above them; the main window fills these in
// once it exists. Left empty, the ready check answers True and a main map has no view (tests).
struct TDialogHaken {
    // The ready check of the map commands: False while a computation runs; otherwise the current
    // settings become the previous copy.
    std::function<bool()> BerechnungBereit;
    // The main map view, the target of a main-map computation.
    std::function<TPGImage*()> HauptPGImage;
};
extern TDialogHaken DialogHaken;

// Shows the help topic of a dialog's context number (the help window of the platform).
void DialogHilfe(int32_t Kontext);

// A message (UTF-8) to the user: the message box titled "Orbilithon" with an OK button, as an error
// or as a notice.
enum TMeldungsArt { maHinweis, maFehler };
void MeldungZeigen(const std::string& Text, TMeldungsArt Art = maHinweis);

// Whether a file name (UTF-8) fits whole into a file-name field of the settings record, 255 bytes in
// the record's code page, every letter of it in that code page. A name that does not is told to the
// user (unless melden is False): a cut name, or one with '?' for a letter, would name another file,
// or none.
bool DateiNamePasst(const std::string& Datei, bool melden = true);
void DateiNamePasstNichtMelden(const std::string& Datei);

// Runs an event handler of a dialog: a failure it raises reaches the user as an error message instead
// of leaving the event loop.
void Behandeln(const std::function<void()>& handler);

// Whether an event is a control being left: the focus moving to another control. The window losing
// its activation (another window, a message or a colour dialog over it) or a popup menu opening over
// the control leaves the focus where it is, and the control is not left.
bool FeldVerlassen(const QEvent* ereignis);

// Windows-1252 program texts to the widgets' texts and back.
QString AnsiQ(const std::string& text);
std::string QAnsi(const QString& text);

// The window the dialogs belong to: the main window (the owner of the messages), none without one.
QWidget* DialogEltern();

// A settings dialog: modal, a dialog border without system buttons, centred over the main window when
// it runs. ModalZeigen shows it and returns its result (QDialog::Accepted for OK); tests put their own
// steps in its place and return the result themselves.
class TDialogForm : public QDialog, public TFormGeometrie {
public:
    explicit TDialogForm(QWidget* parent = nullptr);

    std::function<int()> ModalZeigen;

    int32_t FormWidth() const override { return width(); }
    int32_t FormHeight() const override { return height(); }
    // Moves the form, kept on the screen it lands on: a dialog larger than a small main window would
    // otherwise hang over the screen's edge.
    void FormLinksObenSetzen(int32_t left, int32_t top) override;

    // Centres the dialog over the main window (its size is fixed by its layout first).
    void Zentrieren();
};
