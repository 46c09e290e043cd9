#pragma once
// Printing: the whole map on one page, scaled to the printable area ("Adapt to print area") or at
// one map pixel per printer pixel ("Original size"), centred or not, portrait or landscape. The
// dialog "Print map" previews the page as the printer will get it.
#include "platform/PGImage.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;

// A framed box of exclusive choices that answers with the index of the chosen one.
class TRadioGroup {
public:
    TRadioGroup(QWidget* eltern, const char* titel, std::initializer_list<const char*> eintraege, int x,
                int y, int w, int h);
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t index);
    std::function<void()> OnClick;
    QGroupBox* Box;

private:
    QButtonGroup* gruppe_;
};

class TDruckFenster : public QDialog {
public:
    explicit TDruckFenster(QWidget* parent = nullptr);

    TRadioGroup GroessenGroup;    // 0 "Adapt to print area", 1 "Original size"
    TRadioGroup AusrichtungGroup; // 0 "Portrait", 1 "Landscape"
    QCheckBox* ZentriertBox;
    QGroupBox* GroupBox1;
    TPGImage* VorschauPGImage;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QPushButton* Button3; // Help

    void GroessenGroupClick();
    void AusrichtungGroupClick();
    void ZentriertBoxClick();
    void Button3Click();
};

extern TDruckFenster* DruckFenster;
// Shows the print dialog modally and returns its result (QDialog::Accepted for OK); tests answer in
// the user's place.
extern std::function<int32_t(TDruckFenster&)> DruckFensterZeigen;

// The reduced copy of the map for the preview, and map pixels per pixel of it.
extern std::unique_ptr<TPixelGraphic> DruckVorschau;
extern double DruckVorschauMassstab;

void KarteDrucken();
void VorschauErzeugen();
void VorschauAktualisieren();
void VorschauFreigeben();
int32_t VorschauVersatzX(int32_t W);
int32_t VorschauVersatzY(int32_t H);
void SeiteDrucken();
void BildDrucken(const TPixelGraphic& Bild, bool Zentriert);
void BildDruckenAn(const TPixelGraphic& Bild, int32_t X, int32_t Y);
