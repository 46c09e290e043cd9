#include "dialogs/DialogBasis.h"

#include "platform/Ansi.h"
#include "platform/SchriftQt.h"

#include <QApplication>
#include <QMessageBox>

TDialogHaken DialogHaken;

void DialogHilfe(int32_t Kontext) {
    if (DialogHaken.Hilfe) DialogHaken.Hilfe(Kontext);
}

namespace {

void MeldungsBox(const std::string& text, TMeldungsArt art) {
    QWidget* eltern = QApplication::activeModalWidget();
    if (!eltern && DialogHaken.Hauptfenster) eltern = DialogHaken.Hauptfenster();
    QMessageBox box(art == maFehler ? QMessageBox::Critical : QMessageBox::Information, "Orbilithon",
                    QString::fromStdString(text), QMessageBox::Ok, eltern);
    box.exec();
}

} // namespace

std::function<void(const std::string& Text, TMeldungsArt Art)> DialogMeldung = MeldungsBox;

void MeldungZeigen(const std::string& Text, TMeldungsArt Art) {
    if (DialogMeldung) DialogMeldung(Text, Art);
}

void Behandeln(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        MeldungZeigen(e.what(), maFehler);
    }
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
    // The dialogs' fixed sizes are laid out for the class library's dialog font, MS Sans Serif of
    // 11 pixels.
    QFont schrift(SchriftFamilie("MS Sans Serif"));
    schrift.setPixelSize(11);
    setFont(schrift);
    ModalZeigen = [this] { return exec(); };
}

void TDialogForm::Zentrieren() {
    FensterZentrieren(*this);
}
