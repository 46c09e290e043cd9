// The entry point: the application object, the program's forms in their order (the main window's
// creation runs the start-up sequence), the message loop, and the end.
#include "shell/Haupt2.h"
#include "shell/Start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orbilithon");
    // Qt has taken its own options out of the arguments; the first one left names a map.
    const QStringList argumente = QCoreApplication::arguments();
    for (qsizetype i = 1; i < argumente.size(); ++i)
        Befehlszeile.push_back(argumente[i].toStdString());

    auto* haupt = new THauptFenster();
    FormulareErzeugen();
    haupt->show();
    const int ergebnis = app.exec();
    // Nothing of a computation may outlive the windows it reports to.
    BerechnungBeenden();
    delete haupt;
    return ergebnis;
}
