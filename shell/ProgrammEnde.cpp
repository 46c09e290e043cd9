#include "shell/ProgrammEnde.h"

#include <QLabel>
#include <QPushButton>

TProgrammEndeFenster* ProgrammEndeFenster = nullptr;

TProgrammEndeFenster::TProgrammEndeFenster(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Programm beenden");
    setFixedSize(274, 96);
    Label1 = new QLabel("Do you wish to save the changes ?", this);
    Label1->move(16, 16);
    JaButton = new QPushButton("&Yes", this);
    JaButton->setGeometry(8, 56, 81, 25);
    NeinButton = new QPushButton("&No", this);
    NeinButton->setGeometry(96, 56, 81, 25);
    AbbruchButton = new QPushButton("&Cancel", this);
    AbbruchButton->setGeometry(184, 56, 81, 25);
    connect(JaButton, &QPushButton::clicked, this, [this] { done(6); });
    connect(NeinButton, &QPushButton::clicked, this, [this] { done(7); });
    connect(AbbruchButton, &QPushButton::clicked, this, [this] { done(2); });
}
