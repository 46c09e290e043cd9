#pragma once
// The window "Programm beenden": created at start and never shown (the exit question is a message
// box).
#include <QDialog>

class QLabel;
class QPushButton;

class TProgrammEndeFenster : public QDialog {
public:
    explicit TProgrammEndeFenster(QWidget* parent = nullptr);
    QLabel* Label1;
    QPushButton* JaButton;
    QPushButton* NeinButton;
    QPushButton* AbbruchButton;
};

extern TProgrammEndeFenster* ProgrammEndeFenster;
