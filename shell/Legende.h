#pragma once
// The legend window "Legende": created at start, never shown or drawn into; the hidden menu item that
// switches it passes its tick to Zeigen, which does nothing.
#include <QDialog>

class QLabel;

class TLegendeFenster : public QDialog {
public:
    explicit TLegendeFenster(QWidget* parent = nullptr);
    QLabel* Image1;
    void Zeigen(bool an);

protected:
    void closeEvent(QCloseEvent* ereignis) override;
};

extern TLegendeFenster* LegendeFenster;
