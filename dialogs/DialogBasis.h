#pragma once
// What the map settings dialogs share: the form base (a modal dialog that FensterZentrieren can place,
// shown through a replaceable call so that its logic runs without a screen), the few things the
// dialogs need of the main window, which is built above them, the messages to the user, and the
// conversion of the program's Windows-1252 texts to the widgets' texts.
#include "model/Zustand.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

class QWidget;
class TPGImage;

// The main window fills these in once it exists; each one left empty does nothing (a question answers
// True, a view is none), so that the dialogs also run without a main window (tests).
struct TDialogHaken {
    // Shows the help topic of a context number.
    std::function<void(int32_t Kontext)> Hilfe;
    // The ready check of the map commands: False while a computation runs; otherwise the current
    // settings become the previous copy.
    std::function<bool()> BerechnungBereit;
    // The main map view, the target of a main-map computation.
    std::function<TPGImage*()> HauptPGImage;
    // The window the dialogs belong to.
    std::function<QWidget*()> Hauptfenster;
};
extern TDialogHaken DialogHaken;

// The help topic of a dialog's context number, through DialogHaken.Hilfe.
void DialogHilfe(int32_t Kontext);

// How a message (UTF-8) reaches the user: a message box titled "Orbilithon" with an OK button, as an
// error or as a notice. Tests replace it with a recorder.
enum TMeldungsArt { maHinweis, maFehler };
extern std::function<void(const std::string& Text, TMeldungsArt Art)> DialogMeldung;
void MeldungZeigen(const std::string& Text, TMeldungsArt Art = maHinweis);

// Runs an event handler of a dialog: a failure it raises reaches the user as an error message instead
// of leaving the event loop.
void Behandeln(const std::function<void()>& handler);

// Windows-1252 program texts to the widgets' texts and back.
QString AnsiQ(const std::string& text);
std::string QAnsi(const QString& text);

// A settings dialog: modal, a dialog border without system buttons, centred over the main window when
// it runs. ModalZeigen shows it and returns its result (QDialog::Accepted for OK); tests put their own
// steps in its place and return the result themselves.
class TDialogForm : public QDialog, public TFormGeometrie {
public:
    explicit TDialogForm(QWidget* parent = nullptr);

    std::function<int()> ModalZeigen;

    int32_t FormWidth() const override { return width(); }
    int32_t FormHeight() const override { return height(); }
    void FormLinksObenSetzen(int32_t left, int32_t top) override { move(left, top); }

    // Centres the dialog over the main window (its size is fixed by its layout first).
    void Zentrieren();
};
