#pragma once
// The window "Programm beenden". It exists but never shows: the exit question is asked in a message
// box.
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
