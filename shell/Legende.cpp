#include "shell/Legende.h"

#include <QCloseEvent>
#include <QLabel>

TLegendeFenster* LegendeFenster = nullptr;

TLegendeFenster::TLegendeFenster(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Legende");
    setFixedSize(194, 202);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 193, 201);
}

void TLegendeFenster::Zeigen(bool an) {
    (void)an;
}

void TLegendeFenster::closeEvent(QCloseEvent* ereignis) {
    QDialog::closeEvent(ereignis);
}
