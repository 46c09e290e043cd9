#include "dialogs/DialogBasis.h"

#include "platform/Ansi.h"
#include "platform/HilfeFenster.h"
#include "platform/Meldungen.h"
#include "platform/SchriftQt.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

TDialogHaken DialogHaken;

void DialogHilfe(int32_t Kontext) {
    HilfeKontextZeigen(Kontext);
}

void MeldungZeigen(const std::string& Text, TMeldungsArt Art) {
    MessageBox(Text, "Orbilithon", mkOK, Art == maFehler ? msFehler : msInformation);
}

namespace {
// The file-name fields of the settings record are all of this size.
constexpr std::size_t MaxNamensLaenge = decltype(TStadtSymbol::Datei)::MaxLaenge;
} // namespace

bool DateiNamePasst(const std::string& Datei, bool melden) {
    if (AnsiPasst(Datei, MaxNamensLaenge)) return true;
    if (melden) DateiNamePasstNichtMelden(Datei);
    return false;
}

void DateiNamePasstNichtMelden(const std::string& Datei) {
    if (Utf8ToAnsi(Datei).size() > MaxNamensLaenge)
        MeldungZeigen("The file name \"" + Datei +
                          "\" is too long: the map settings hold file names of at most " +
                          std::to_string(MaxNamensLaenge) +
                          " characters. "
                          "The file is not used.",
                      maFehler);
    else
        MeldungZeigen("The file name \"" + Datei +
                          "\" has letters that the map settings cannot hold: they keep file names in the "
                          "Western European Windows code page (Windows-1252). The file is not used.",
                      maFehler);
}

QWidget* DialogEltern() {
    return MeldungsFenster();
}

void Behandeln(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        MeldungZeigen(e.what(), maFehler);
    }
}

bool FeldVerlassen(const QEvent* ereignis) {
    if (ereignis->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason grund = static_cast<const QFocusEvent*>(ereignis)->reason();
    return grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason;
}

QString AnsiQ(const std::string& text) {
    return QString::fromStdString(AnsiToUtf8(text));
}

std::string QAnsi(const QString& text) {
    return Utf8ToAnsi(text.toStdString());
}

TDialogForm::TDialogForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setModal(true);
    // The fixed control sizes assume the Windows dialog font, MS Sans Serif at 11 pixels.
    QFont schrift(SchriftFamilie("MS Sans Serif"));
    schrift.setPixelSize(11);
    setFont(schrift);
    ModalZeigen = [this] { return exec(); };
}

void TDialogForm::FormLinksObenSetzen(int32_t left, int32_t top) {
    QScreen* bildschirm = QGuiApplication::screenAt(QPoint(left + width() / 2, top + height() / 2));
    if (!bildschirm) bildschirm = QGuiApplication::primaryScreen();
    if (bildschirm) {
        const QRect frei = bildschirm->availableGeometry();
        left = std::max(frei.left(), std::min(left, frei.right() + 1 - width()));
        top = std::max(frei.top(), std::min(top, frei.bottom() + 1 - height()));
    }
    move(left, top);
}

void TDialogForm::Zentrieren() {
    // A form not yet shown has not been laid out: take its size from its layout first, so that its
    // centre and not its top-left quarter lies over the main window.
    if (!isVisible()) adjustSize();
    FensterZentrieren(*this);
}
