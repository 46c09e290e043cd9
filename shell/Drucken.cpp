#include "shell/Drucken.h"

#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Druck.h"
#include "platform/Meldungen.h"
#include "platform/Thread.h"
#include "shell/Haupt2.h"
#include "shell/Kartenansicht.h"
#include "shell/Start.h"
#include "smooth/RGBZeichnen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

TDruckFenster* DruckFenster = nullptr;
std::function<int32_t(TDruckFenster&)> DruckFensterZeigen = [](TDruckFenster& f) { return f.exec(); };
std::unique_ptr<TPixelGraphic> DruckVorschau;
double DruckVorschauMassstab = 1.0;

namespace {

constexpr TFarbanteile Weiss{255, 255, 255};

const TPixelGraphic& Karte() {
    return HauptFenster->HauptPGImage->Picture();
}

// Stretches the rectangle q of the picture quelle into the rectangle ziel of the picture P, smoothing
// (the precise stretch mode).
void Strecken(TPixelGraphic& P, const QRect& ziel, const TPixelGraphic& quelle, const QRect& q) {
    if (ziel.isEmpty() || q.isEmpty() || quelle.Empty()) return;
    QPainter maler(&P.Image());
    maler.setRenderHint(QPainter::SmoothPixmapTransform);
    maler.drawImage(ziel, quelle.Image(), q);
}

// A page size as a divisor: a printer that reports no size counts as one pixel.
double Seite(int32_t groesse) {
    return groesse > 0 ? double(groesse) : 1.0;
}

} // namespace

TRadioGroup::TRadioGroup(QWidget* eltern, const char* titel, std::initializer_list<const char*> eintraege,
                         int x, int y, int w, int h)
    : Box(new QGroupBox(QString::fromLatin1(titel), eltern)), gruppe_(new QButtonGroup(Box)) {
    Box->setGeometry(x, y, w, h);
    const int n = int(eintraege.size());
    int i = 0;
    for (const char* e : eintraege) {
        auto* knopf = new QRadioButton(QString::fromLatin1(e), Box);
        knopf->setGeometry(8, 20 + i * ((h - 28) / std::max(1, n)), w - 16, 20);
        gruppe_->addButton(knopf, i);
        ++i;
    }
    QObject::connect(gruppe_, &QButtonGroup::idClicked, Box, [this](int) {
        if (OnClick) Ereignis(OnClick);
    });
}

int32_t TRadioGroup::ItemIndex() const {
    return gruppe_->checkedId();
}

void TRadioGroup::SetItemIndex(int32_t index) {
    if (QAbstractButton* b = gruppe_->button(index)) b->setChecked(true);
}

TDruckFenster::TDruckFenster(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      GroessenGroup(this, "Size", {"Adapt to print area", "Original size"}, 10, 6, 257, 91),
      AusrichtungGroup(this, "Justification", {"Portrait", "Landscape"}, 10, 120, 257, 89) {
    setWindowTitle("Print map");
    setFixedSize(526, 305);
    GroessenGroup.SetItemIndex(0);
    AusrichtungGroup.SetItemIndex(0);
    ZentriertBox = new QCheckBox("Centre", this);
    ZentriertBox->move(20, 226);
    ZentriertBox->setChecked(true);
    GroupBox1 = new QGroupBox("Preview", this);
    GroupBox1->setGeometry(276, 6, 242, 250);
    VorschauPGImage = new TPGImage(GroupBox1);
    VorschauPGImage->setGeometry(10, 20, 223, 221);
    VorschauPGImage->SetBorderSingle(true);
    VorschauPGImage->SetColor(0);
    VorschauPGImage->SetCenter(true);
    VorschauPGImage->SetActionMode(amNone);
    Button1 = new QPushButton("&OK", this);
    Button1->setGeometry(276, 268, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton("&Cancel", this);
    Button2->setGeometry(359, 268, 75, 25);
    Button3 = new QPushButton("&Help", this);
    Button3->setGeometry(442, 268, 75, 25);

    GroessenGroup.OnClick = [this] { GroessenGroupClick(); };
    AusrichtungGroup.OnClick = [this] { AusrichtungGroupClick(); };
    connect(ZentriertBox, &QCheckBox::clicked, this, [this] { Ereignis([this] { ZentriertBoxClick(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Ereignis([this] { Button3Click(); }); });
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TDruckFenster::GroessenGroupClick() {
    VorschauAktualisieren();
}

void TDruckFenster::AusrichtungGroupClick() {
    VorschauAktualisieren();
}

void TDruckFenster::ZentriertBoxClick() {
    VorschauAktualisieren();
}

void TDruckFenster::Button3Click() {
    Hilfe(360);
}

int32_t VorschauVersatzX(int32_t W) {
    return RoundInt((DruckFenster->VorschauPGImage->width() - 2 * AnsichtRand - W) * 0.5);
}

int32_t VorschauVersatzY(int32_t H) {
    return RoundInt((DruckFenster->VorschauPGImage->height() - 2 * AnsichtRand - H) * 0.5);
}

void KarteDrucken() {
    TPrinter& drucker = Printer();
    if (drucker.Printing()) {
        MessageDlg("The printer is busy at the moment. Try again later.", mtInformation, mkOK);
        return;
    }
    if (!PrintDialogExecute(HauptFenster, KartenName)) return;
    try {
        VorschauErzeugen();
        VorschauAktualisieren();
        if (DruckFensterZeigen(*DruckFenster) == QDialog::Accepted) {
            drucker.Title = KartenName; // the file's name, UTF-8
            SanduhrAn();
            try {
                drucker.BeginDoc();
                SeiteDrucken();
                drucker.EndDoc();
            } catch (...) {
                drucker.EndDoc();
                SanduhrAus();
                throw;
            }
            SanduhrAus();
            ProcessMessages();
        }
    } catch (...) {
        VorschauFreigeben();
        throw;
    }
    VorschauFreigeben();
}

void VorschauErzeugen() {
    const TPixelGraphic& M = Karte();
    const TPGImage& v = *DruckFenster->VorschauPGImage;
    SanduhrAn();
    int32_t w, h;
    // The copy's longer side is twice the preview's: a long thin map stays small.
    if (M.Width() > M.Height()) {
        w = 2 * v.width();
        h = std::max<int32_t>(1, RoundInt(double(M.Height()) * w / std::max(1, M.Width())));
        DruckVorschauMassstab = double(M.Width()) / w;
    } else {
        h = 2 * v.height();
        w = std::max<int32_t>(1, RoundInt(double(M.Width()) * h / std::max(1, M.Height())));
        DruckVorschauMassstab = double(M.Height()) / h;
    }
    DruckVorschau = std::make_unique<TPixelGraphic>(w, h);
    DruckVorschau->Fill(0);
    Strecken(*DruckVorschau, QRect(0, 0, w, h), M, QRect(0, 0, M.Width(), M.Height()));
    SanduhrAus();
}

void VorschauAktualisieren() {
    TDruckFenster& f = *DruckFenster;
    TPrinter& drucker = Printer();
    const bool quer = f.AusrichtungGroup.ItemIndex() == 1;
    drucker.SetOrientation(quer ? poLandscape : poPortrait);
    const double seitenBreite = Seite(drucker.PageWidth());
    const double seitenHoehe = Seite(drucker.PageHeight());

    auto P = std::make_unique<TPixelGraphic>(std::max(1, f.VorschauPGImage->width() - 4),
                                             std::max(1, f.VorschauPGImage->height() - 4));
    P->Fill(0);
    const double r = std::max(seitenBreite / seitenHoehe, seitenHoehe / seitenBreite);
    int32_t pw, ph;
    if (quer) {
        pw = P->Width() - 2;
        ph = RoundInt(pw / r);
    } else {
        ph = P->Height() - 2;
        pw = RoundInt(ph / r);
    }
    FillRectRGB(P->Canvas(), VorschauVersatzX(pw), VorschauVersatzY(ph), pw, ph, Weiss);

    const TPixelGraphic& D = *DruckVorschau;
    const bool anpassen = f.GroessenGroup.ItemIndex() != 1;
    const bool mitte = f.ZentriertBox->isChecked();
    int32_t mw, mh;
    if (anpassen) {
        if (double(pw) / ph < double(D.Width()) / D.Height()) {
            mw = pw;
            mh = RoundInt(double(pw) * D.Height() / D.Width());
        } else {
            mh = ph;
            mw = RoundInt(double(ph) * D.Width() / D.Height());
        }
    } else {
        mw = RoundInt(D.Width() * pw / seitenBreite * DruckVorschauMassstab);
        mh = RoundInt(D.Height() * ph / seitenHoehe * DruckVorschauMassstab);
    }
    int32_t ox = mitte ? RoundInt((pw - mw) * 0.5) : 0;
    int32_t oy = mitte ? RoundInt((ph - mh) * 0.5) : 0;
    if (anpassen) {
        Strecken(*P, QRect(VorschauVersatzX(pw) + ox, VorschauVersatzY(ph) + oy, mw, mh), D,
                 QRect(0, 0, D.Width(), D.Height()));
    } else {
        double qx = 1, qy = 1;
        int32_t sx = 0, sy = 0;
        if (mw > pw) {
            qx = double(mw) / pw;
            ox = 0;
            if (mitte) sx = RoundInt(D.Width() * (1 - 1 / qx) * 0.5);
        }
        if (mh > ph) {
            qy = double(mh) / ph;
            oy = 0;
            if (mitte) sy = RoundInt(D.Height() * (1 - 1 / qy) * 0.5);
        }
        Strecken(
            *P,
            QRect(VorschauVersatzX(pw) + ox, VorschauVersatzY(ph) + oy, RoundInt(mw / qx), RoundInt(mh / qy)),
            D, QRect(sx, sy, RoundInt(D.Width() / qx), RoundInt(D.Height() / qy)));
    }
    f.VorschauPGImage->PictureAdopt(std::move(P));
}

void VorschauFreigeben() {
    DruckVorschau.reset();
}

void SeiteDrucken() {
    const TPixelGraphic& M = Karte();
    TPrinter& drucker = Printer();
    TPrinterPageInfo info;
    GetPrinterPageInfo(drucker.Canvas(), info);
    const bool mitte = DruckFenster->ZentriertBox->isChecked();
    if (DruckFenster->GroessenGroup.ItemIndex() != 1) {
        BildDrucken(M, mitte);
    } else {
        // Centred in the printable area, where the drawing's coordinates count from, as the preview
        // shows it.
        int32_t X = 0, Y = 0;
        if (mitte) {
            X = RoundInt((drucker.PageWidth() - M.Width()) * 0.5);
            Y = RoundInt((drucker.PageHeight() - M.Height()) * 0.5);
        }
        BildDruckenAn(M, X, Y);
    }
}

void BildDrucken(const TPixelGraphic& Bild, bool Zentriert) {
    TDIBHandle kopf = nullptr, bits = nullptr;
    int32_t w, h;
    DIBFromBitmap(Bild, kopf, bits, w, h);
    PrintDIBFitted(Printer().Canvas(), kopf, bits, Zentriert, 1);
    FreeDIBMemory(kopf);
    FreeDIBMemory(bits);
}

void BildDruckenAn(const TPixelGraphic& Bild, int32_t X, int32_t Y) {
    TDIBHandle kopf = nullptr, bits = nullptr;
    int32_t w, h;
    DIBFromBitmap(Bild, kopf, bits, w, h);
    PrintDIBAt(Printer().Canvas(), X, Y, w, h, kopf, bits);
    FreeDIBMemory(kopf);
    FreeDIBMemory(bits);
}
