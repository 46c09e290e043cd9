#pragma once
// Questions and notices to the user, and the file dialogs: the message box (titled by the caller,
// with the system's buttons), the message dialog (German title and buttons of its own), and the open
// and save dialogs of picture files with their filter lists.
//
// Each kind is shown through one replaceable call: a test sets the answer hook, which then receives
// what would have been shown and answers in the user's place. Texts are UTF-8.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

// The answers, numbered as Windows numbers a dialog's result.
enum TModalResult : int32_t { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum TMeldungsKnoepfe { mkOK, mkOKAbbrechen, mkJaNein, mkJaNeinAbbrechen };
enum TMeldungsSymbol { msKeins, msFrage, msInformation, msWarnung, msFehler };
// The kinds of the message dialog; each brings its own title and symbol.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

struct TMeldung {
    std::string Text;
    std::string Titel;
    TMeldungsKnoepfe Knoepfe = mkOK;
    TMeldungsSymbol Symbol = msKeins;
    bool Bibliothek = false; // a message dialog (MessageDlg, German buttons), not a message box
};

// When set, answers every message in the user's place (tests); the result is one of TModalResult.
extern std::function<int32_t(const TMeldung&)> MeldungsAntwort;
// The window that owns the messages and dialogs (the main window); none: the messages are top-level.
// A message shown while a modal window is open belongs to that window instead.
void MeldungsFensterSetzen(QWidget* fenster);
QWidget* MeldungsFenster();

// The message box: text, title, buttons and symbol. Returns mrOk, mrCancel, mrYes or mrNo (closing
// the box counts as Cancel where there is one, else as the only button).
int32_t MessageBox(const std::string& Text, const std::string& Titel, TMeldungsKnoepfe Knoepfe,
                   TMeldungsSymbol Symbol);
// The message dialog, titled by its kind ("Warnung", "Fehler", "Information", "Bestätigen").
int32_t MessageDlg(const std::string& Text, TMsgDlgType Art, TMeldungsKnoepfe Knoepfe);

// A file dialog of the image component: the file name (a path) is preset and returned, the filter
// index counts from 1. The open dialog shows a small preview of the picture under the cursor; the
// save dialog completes a typed name without a picture extension with the chosen filter's extension
// and asks nothing itself (the program asks before it replaces a file).
struct TDateiDialog {
    bool Speichern = false;
    std::string Titel;
    std::string FileName;
    std::vector<std::string> Filter; // "BMP - Bitmap (*.bmp)"
    int32_t FilterIndex = 1;
    // Shows the dialog modally; True when the user chose a file (FileName and FilterIndex set).
    bool Execute();
};
// When set, takes the place of the user in every file dialog: it may change FileName and FilterIndex
// and returns whether a file was chosen.
extern std::function<bool(TDateiDialog&)> DateiDialogAntwort;
