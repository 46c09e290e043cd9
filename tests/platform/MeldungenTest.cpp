#include "platform/Meldungen.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The window a message box is shown in, as soon as it is up; the box is then closed with OK.
QWidget* ElternDerMeldung(const std::function<void()>& zeigen) {
    QWidget* eltern = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        eltern = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    zeigen();
    return eltern;
}

// A message shown while a modal window is open (the progress window, which stays on top, while the
// computation waits for the user) belongs to that window, so that it lies above it; otherwise to the
// main window.
TEST(Meldungen, AMessageBelongsToTheModalWindowOpenAtTheTime) {
    const auto antwort = MeldungsAntwort;
    MeldungsAntwort = nullptr;
    QWidget haupt;
    MeldungsFensterSetzen(&haupt);
    EXPECT_EQ(ElternDerMeldung([] { MessageBox("Text", "Orbilithon", mkOK, msInformation); }), &haupt);

    QDialog fenster(&haupt, Qt::Dialog | Qt::WindowStaysOnTopHint);
    QWidget* eltern = nullptr;
    QTimer::singleShot(0, &fenster, [&] {
        eltern = ElternDerMeldung([] { MessageDlg("File x not found.", mtInformation, mkOK); });
        fenster.accept();
    });
    fenster.exec();
    EXPECT_EQ(eltern, &fenster);

    MeldungsFensterSetzen(nullptr);
    MeldungsAntwort = antwort;
}

} // namespace
