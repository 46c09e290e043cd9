// The map-type editor's frame (running it, filling and reading back, restoring on Cancel, help and
// hints) and its land and sea sheets with the band editors. The overlay sheets are in
// KartentypDefinierenSeiten.cpp.
#include "dialogs/KartentypDefinieren.h"

#include "compute/Farben.h"
#include "compute/FensterHaken.h"
#include "dialogs/Dialoge.h"
#include "dialogs/Muster.h"
#include "model/Hilfen.h"
#include "model/Texte.h"
#include "platform/Arith.h"
#include "platform/Datei.h"
#include "platform/PGImage.h"
#include "platform/Zahlen.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "platform/SchriftQt.h"

TTypDefinierenFenster* TypDefinierenFenster = nullptr;
std::string ImportVerzeichnis;

namespace {

// The land and sea sheets' places: the sample and the band edits below it.
constexpr int ProbeLinks = 24;
constexpr int ProbeOben = 72;
constexpr int ProbeBreite = 545;
constexpr int ProbeHoehe = 33;
constexpr int StufenEditBreite = 46;
constexpr int StufenEditHoehe = 16;
constexpr int StrichHoehe = 4;

const char* const LandQuellen[] = {"Terrain heights", "Vegetation", "Satellite photo", "none (uni-coloured)"};
const char* const WasserQuellen[] = {"Sea depths", "Satellite photo", "none (uni-coloured)"};
const char* const Hinweis = "Press mouse button for changing colour";

// A height of the band tables as the colour lookup takes it.
int16_t Hoehe16(double h) {
    h = std::clamp(h, double(std::numeric_limits<int16_t>::min()),
                   double(std::numeric_limits<int16_t>::max()));
    return int16_t(Round(h));
}

QColor AlsQColor(const TFarbanteile& f) {
    return QColor(std::clamp(f.R, 0, 255), std::clamp(f.G, 0, 255), std::clamp(f.B, 0, 255));
}

bool QtFarbDialog(const char*, TFarbanteile& farbe) {
    const QColor c = QColorDialog::getColor(AlsQColor(farbe), QApplication::activeModalWidget());
    if (!c.isValid()) return false;
    MakeRGB(c.red(), c.green(), c.blue(), farbe);
    return true;
}

bool QtSchriftDialog(const char*, TFont& schrift) {
    QFont f(SchriftFamilie(schrift.Name));
    f.setPointSize(std::max(1, schrift.Size));
    f.setBold(schrift.Style & fsBold);
    f.setItalic(schrift.Style & fsItalic);
    f.setUnderline(schrift.Style & fsUnderline);
    f.setStrikeOut(schrift.Style & fsStrikeOut);
    bool ok = false;
    const QFont gewaehlt = QFontDialog::getFont(&ok, f, QApplication::activeModalWidget());
    if (!ok) return false;
    schrift.Name = QAnsi(gewaehlt.family());
    schrift.SetSize(gewaehlt.pointSize() > 0 ? gewaehlt.pointSize() : schrift.Size);
    schrift.Style =
        uint8_t((gewaehlt.bold() ? fsBold : 0) | (gewaehlt.italic() ? fsItalic : 0) |
                (gewaehlt.underline() ? fsUnderline : 0) | (gewaehlt.strikeOut() ? fsStrikeOut : 0));
    return true;
}

bool QtDateiDialog(const char*, const std::string& ordner, const std::string& filter, std::string& datei) {
    const QString name = QFileDialog::getOpenFileName(QApplication::activeModalWidget(), {},
                                                      QString::fromStdString(LinuxPfad(ordner).string()),
                                                      QString::fromStdString(filter));
    if (name.isEmpty()) return false;
    datei = name.toStdString();
    return true;
}

} // namespace

TFarbanteile HelligkeitFarbe(int32_t Helligkeit, const TFarbanteile& Farbe) {
    TFarbanteile f{Farbe.R + Helligkeit - 25, Farbe.G + Helligkeit - 25, Farbe.B + Helligkeit - 25};
    ClampRGB(f);
    return f;
}

TTypDefinierenFenster::TTypDefinierenFenster(QWidget* parent) : TDialogForm(parent) {
    setWindowTitle("Map type user-defined");
    FarbDialog = &QtFarbDialog;
    SchriftDialog = &QtSchriftDialog;
    DateiDialog = &QtDateiDialog;

    PageControl1 = new QTabWidget(this);
    auto seite = [this](QWidget*& blatt, const char* name, const char* titel) {
        blatt = new QWidget;
        blatt->setObjectName(name);
        PageControl1->addTab(blatt, titel);
    };
    seite(LandBox, "LandBox", "Land");
    seite(WasserBox, "WasserBox", "Sea");
    seite(GewaesserSheet, "GewaesserSheet", "Waters");
    seite(StadtSheet, "StadtSheet", "Towns");
    seite(GrenzenSheet, "GrenzenSheet", "Borders");
    seite(GradNetzSheet, "GradNetzSheet", "Grid");
    seite(ImportSheet, "ImportSheet", "Symbol import");
    seite(HGSheet, "HGSheet", "Background");
    LandSeiteBauen();
    WasserSeiteBauen();
    UeberlagerungsSeitenBauen();

    Button1 = new QPushButton("&OK", this);
    Button2 = new QPushButton("&Cancel", this);
    Button3 = new QPushButton("&Help", this);
    Button1->setDefault(true);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);
    knoepfe->addWidget(Button3);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(PageControl1);
    haupt->addLayout(knoepfe);
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    QObject::connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(Button3, &QPushButton::clicked, this, [this] { Behandeln([this] { Button3Click(); }); });

    // Moving the mouse over the form, the sheets, their labels and most controls clears the hints;
    // the samples set their own.
    setMouseTracking(true);
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (dynamic_cast<TBildFeld*>(w) || dynamic_cast<TFarbFeld*>(w)) continue;
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

TTypDefinierenFenster::~TTypDefinierenFenster() {
    // The form goes with its owner, the main window.
    if (TypDefinierenFenster == this) TypDefinierenFenster = nullptr;
    StufenEditorenFreigeben();
}

void TTypDefinierenFenster::LandSeiteBauen() {
    LandBox->setFixedSize(ProbeLinks * 2 + ProbeBreite + 8, 176);
    LandDatenquelleLabel = new QLabel(LandBox);
    LandQuelleBox = new QComboBox(LandBox);
    for (const char* q : LandQuellen)
        LandQuelleBox->addItem(q);
    SchattierungLabel = new QLabel("Shading:", LandBox);
    Label23 = new QLabel("(Relief)", LandBox);
    LandSchattierungBox = new QComboBox(LandBox);
    LandFarbeLabel = new QLabel(LandBox);
    LandHinweisLabel = new QLabel(LandBox);
    LandFarbimage = new TBildFeld(ProbeBreite, ProbeHoehe, LandBox);
    LandErklaerungLabel = new QLabel(LandBox);
    LandErklaerungLabel->setAlignment(Qt::AlignCenter);
    LandHelligkeitTrackBar = new QSlider(Qt::Horizontal, LandBox);
    LandHelligkeitTrackBar->setRange(0, 50);
    LandHelligkeitTrackBar->setPageStep(5);
    LandHelligkeitTrackBar->setTickInterval(1);
    LandHelligkeitTrackBar->setTickPosition(QSlider::TicksBelow);

    QObject::connect(LandQuelleBox, &QComboBox::activated, this,
                     [this] { Behandeln([this] { LandQuelleBoxChange(); }); });
    QObject::connect(LandHelligkeitTrackBar, &QSlider::valueChanged, this,
                     [this] { Behandeln([this] { LandHelligkeitTrackBarChange(); }); });
    LandFarbimage->MausDruck = [this](int32_t x, int32_t) {
        Behandeln([this, x] { LandFarbimageMouseDown(x); });
    };
    LandFarbimage->MausBewegung = [this](int32_t, int32_t) { LandFarbimageMouseMove(); };
}

void TTypDefinierenFenster::WasserSeiteBauen() {
    WasserBox->setFixedSize(ProbeLinks * 2 + ProbeBreite + 8, 176);
    WasserDatenquelleLabel = new QLabel(WasserBox);
    WasserQuelleBox = new QComboBox(WasserBox);
    for (const char* q : WasserQuellen)
        WasserQuelleBox->addItem(q);
    Label1 = new QLabel("Shading:", WasserBox);
    Label25 = new QLabel("(Relief)", WasserBox);
    WasserSchattierungBox = new QComboBox(WasserBox);
    WasserFarbeLabel = new QLabel(WasserBox);
    WasserHinweisLabel = new QLabel(WasserBox);
    WasserFarbImage = new TBildFeld(ProbeBreite, ProbeHoehe, WasserBox);
    WasserErklaerungLabel = new QLabel(WasserBox);
    WasserErklaerungLabel->setAlignment(Qt::AlignCenter);
    WasserHelligkeitTrackBar = new QSlider(Qt::Horizontal, WasserBox);
    WasserHelligkeitTrackBar->setRange(0, 50);
    WasserHelligkeitTrackBar->setPageStep(4);
    WasserHelligkeitTrackBar->setTickInterval(1);
    WasserHelligkeitTrackBar->setTickPosition(QSlider::TicksBelow);

    QObject::connect(WasserQuelleBox, &QComboBox::activated, this,
                     [this] { Behandeln([this] { WasserQuelleBoxChange(); }); });
    QObject::connect(WasserHelligkeitTrackBar, &QSlider::valueChanged, this,
                     [this] { Behandeln([this] { WasserHelligkeitTrackBarChange(); }); });
    WasserFarbImage->MausDruck = [this](int32_t x, int32_t) {
        Behandeln([this, x] { WasserFarbImageMouseDown(x); });
    };
    WasserFarbImage->MausBewegung = [this](int32_t, int32_t) { WasserFarbImageMouseMove(); };
}

// Places the controls of a land or sea sheet, which have the same set.
static void SeiteAnordnen(QLabel* quelleLabel, QComboBox* quelle, QLabel* schattierung, QLabel* relief,
                          QComboBox* schattierungBox, QLabel* farbe, QLabel* hinweis, TBildFeld* probe,
                          QLabel* erklaerung, QSlider* helligkeit) {
    quelleLabel->adjustSize();
    quelleLabel->move(ProbeLinks, 18);
    quelle->setFixedWidth(160);
    quelle->move(quelleLabel->x() + quelleLabel->width() + 6, 14);
    schattierung->adjustSize();
    schattierung->move(340, 18);
    relief->adjustSize();
    relief->move(340, 32);
    schattierungBox->setFixedWidth(120);
    schattierungBox->move(400, 14);
    farbe->move(ProbeLinks, 54);
    farbe->setFixedWidth(150);
    hinweis->move(ProbeLinks + 160, 54);
    hinweis->setFixedWidth(ProbeBreite - 160);
    probe->move(ProbeLinks, ProbeOben);
    helligkeit->setGeometry(ProbeLinks, ProbeOben + ProbeHoehe + 4, ProbeBreite, 30);
    erklaerung->setGeometry(ProbeLinks, ProbeOben + ProbeHoehe + 28, ProbeBreite, 18);
}

void TTypDefinierenFenster::StufenEditorenErzeugen() {
    StufenEditorenFreigeben();
    for (bool land : {true, false}) {
        QWidget* blatt = land ? LandBox : WasserBox;
        auto& edits = land ? LandStufenEdits : WasserStufenEdits;
        auto& striche = land ? LandStufenStriche : WasserStufenStriche;
        for (int32_t i = 1; i <= StufenEditAnzahl; ++i) {
            QLineEdit* edit = new QLineEdit(blatt);
            edit->setFixedSize(StufenEditBreite, StufenEditHoehe);
            edit->setFrame(false);
            edit->setAlignment(Qt::AlignCenter);
            edit->setStyleSheet("QLineEdit { border: 1px solid gray; }");
            edit->hide();
            edit->installEventFilter(this);
            edit->setMouseTracking(true);
            QFrame* strich = new QFrame(blatt);
            strich->setFrameStyle(QFrame::Box | QFrame::Plain);
            strich->setFixedSize(1, StrichHoehe);
            strich->hide();
            edits[i] = edit;
            striche[i] = strich;
        }
    }
    // The land edits follow each other in the tab order.
    for (int32_t i = 2; i <= StufenEditAnzahl; ++i)
        QWidget::setTabOrder(LandStufenEdits[i - 1], LandStufenEdits[i]);
}

void TTypDefinierenFenster::StufenEditorenFreigeben() {
    // A band edit that loses the focus as it goes writes nothing.
    aktualisiert_ = true;
    struct TFertig {
        bool& b;
        ~TFertig() { b = false; }
    } fertig{aktualisiert_};
    for (auto* feld : {&LandStufenEdits, &WasserStufenEdits})
        for (QLineEdit*& edit : *feld) {
            delete edit;
            edit = nullptr;
        }
    for (auto* feld : {&LandStufenStriche, &WasserStufenStriche})
        for (QFrame*& strich : *feld) {
            delete strich;
            strich = nullptr;
        }
}

bool TTypDefinierenFenster::TypDefinierenAusfuehren(TKartenEinstellungen& Einstellungen) {
    einstellungen_ = &Einstellungen;
    TKartenEinstellungen& e = Einstellungen;
    const TKartenEinstellungen sicherung = e;
    Zentrieren();
    ArbeitsEinstellungen = AktuelleEinstellungen;

    StufenEditorenErzeugen();
    struct TFreigeben {
        TTypDefinierenFenster& f;
        ~TFreigeben() {
            f.StufenEditorenFreigeben();
            f.einstellungen_ = nullptr;
        }
    } freigeben{*this};

    LandDatenquelleLabel->setText("Data Source:");
    WasserDatenquelleLabel->setText("Data source:");
    SeiteAnordnen(LandDatenquelleLabel, LandQuelleBox, SchattierungLabel, Label23, LandSchattierungBox,
                  LandFarbeLabel, LandHinweisLabel, LandFarbimage, LandErklaerungLabel,
                  LandHelligkeitTrackBar);
    SeiteAnordnen(WasserDatenquelleLabel, WasserQuelleBox, Label1, Label25, WasserSchattierungBox,
                  WasserFarbeLabel, WasserHinweisLabel, WasserFarbImage, WasserErklaerungLabel,
                  WasserHelligkeitTrackBar);
    LandQuelleBox->setCurrentIndex(e.LandQuelle < 4 ? int(e.LandQuelle) : -1);
    WasserQuelleBox->setCurrentIndex(e.WasserQuelle < 3 ? int(e.WasserQuelle) : -1);
    for (QComboBox* box : {LandSchattierungBox, WasserSchattierungBox}) {
        box->clear();
        for (int32_t s = ssKeine; s <= ssSehrHoch; ++s)
            box->addItem(AnsiQ(SchattierungsStufeName(TSchattierungsStufe(s))));
    }
    LandSchattierungBox->setCurrentIndex(e.LandSchattierung <= ssSehrHoch ? int(e.LandSchattierung) : -1);
    WasserSchattierungBox->setCurrentIndex(e.WasserSchattierung <= ssSehrHoch ? int(e.WasserSchattierung)
                                                                              : -1);
    {
        const QSignalBlocker b1(LandHelligkeitTrackBar), b2(WasserHelligkeitTrackBar);
        LandHelligkeitTrackBar->setValue(e.LandHelligkeit);
        WasserHelligkeitTrackBar->setValue(e.WasserHelligkeit);
    }
    LandSeiteAktualisieren();
    WasserSeiteAktualisieren();
    GruppenFuellen();

    if (ModalZeigen() == QDialog::Accepted) {
        e.LandSchattierung = ToSchattierungsStufe(LandSchattierungBox->currentIndex());
        e.WasserSchattierung = ToSchattierungsStufe(WasserSchattierungBox->currentIndex());
        e.LandHelligkeit = LandHelligkeitTrackBar->value();
        e.WasserHelligkeit = WasserHelligkeitTrackBar->value();
        GruppenZurueckschreiben();
        const int32_t farbe = RGBToColor(e.HGFarbe);
        HakenRufen(FensterHaken.PufferFarbeSetzen, farbe);
        if (KartentypFenster) KartentypFenster->VorschauPGImage->SetColor(farbe);
        return true;
    }
    e = sicherung;
    return false;
}

void TTypDefinierenFenster::Uebernehmen() {
    ArbeitsEinstellungen = AktuelleEinstellungen;
}

// ---- Land and sea sheets ------------------------------------------------------------------------

void TTypDefinierenFenster::LandSeiteAktualisieren() {
    SeiteAktualisieren(true);
}

void TTypDefinierenFenster::WasserSeiteAktualisieren() {
    SeiteAktualisieren(false);
}

void TTypDefinierenFenster::SeiteAktualisieren(bool land) {
    if (!einstellungen_) return;
    const TKartenEinstellungen& e = *einstellungen_;
    auto& edits = land ? LandStufenEdits : WasserStufenEdits;
    auto& striche = land ? LandStufenStriche : WasserStufenStriche;
    TBildFeld* probe = land ? LandFarbimage : WasserFarbImage;
    QLabel* farbeLabel = land ? LandFarbeLabel : WasserFarbeLabel;
    QLabel* erklaerung = land ? LandErklaerungLabel : WasserErklaerungLabel;
    QSlider* helligkeit = land ? LandHelligkeitTrackBar : WasserHelligkeitTrackBar;
    const int32_t quelle = land ? int32_t(e.LandQuelle) : int32_t(e.WasserQuelle);
    const int32_t W = probe->width();
    const int32_t H = probe->height();

    aktualisiert_ = true;
    struct TFertig {
        bool& b;
        ~TFertig() { b = false; }
    } fertig{aktualisiert_};
    // The edits and ticks that stay shown are not hidden first, so that the focus stays where it is.
    bool gezeigt[StufenEditAnzahl + 1] = {};

    auto fuellen = [&](const TFarbanteile& f) {
        probe->Bild.Fill(RGBToColor(f));
        probe->Neuzeichnen();
        probe->show();
    };

    const bool verlauf = quelle == 0;
    if (verlauf) {
        const THoehenStufen& stufen = land ? e.LandStufen : e.WasserStufen;
        farbeLabel->setText("Colour gradation:   ");
        erklaerung->setText(land ? "Terrain height in meter" : "Sea depth in meter");
        const int32_t n = AktiveStufen(stufen);
        const int32_t oben = probe->y() + H + 4;
        auto editZeigen = [&](int32_t i, int32_t links, double wert) {
            QLineEdit* edit = edits[i];
            edit->move(links, oben);
            edit->setText(QString::fromStdString(IntToStr(SatRound(wert))));
            edit->show();
            striche[i]->move(links + edit->width() / 2, oben - striche[i]->height());
            striche[i]->show();
            gezeigt[i] = true;
        };
        for (int32_t i = 1; i <= n; ++i) {
            const THoehenStufe& s = stufen[i];
            const int32_t x0 = RoundInt(double(W) * (i - 1) / n);
            const int32_t x1 = RoundInt(double(W) * i / n);
            for (int32_t x = x0; x <= x1; ++x) {
                const double von = s.Von, bis = s.Bis;
                const int16_t h = Hoehe16(von + (bis - von) * (x - x0) / (x1 - x0));
                const int32_t farbe = land ? LandHoehenFarbe(h) : WasserTiefenFarbe(h);
                for (int32_t y = 0; y < H; ++y)
                    probe->Bild.SetPixel(x, y, farbe);
            }
            editZeigen(i, x0 - StufenEditBreite / 2 + probe->x(), s.Von);
        }
        // The upper limit of the last band at the right edge (no band, no edits).
        if (n >= 1) editZeigen(n + 1, probe->x() + W - StufenEditBreite / 2, stufen[n].Bis);
        probe->Neuzeichnen();
        helligkeit->hide();
        probe->show();
    }
    for (int32_t i = 1; i <= StufenEditAnzahl; ++i)
        if (!gezeigt[i]) {
            edits[i]->hide();
            striche[i]->hide();
        }
    if (verlauf) return;

    const int32_t einfarbig = land ? 3 : 2;
    if (quelle == einfarbig) {
        farbeLabel->setText("Colour:");
        erklaerung->setText({});
        helligkeit->hide();
        fuellen(land ? e.LandFarbe : e.WasserFarbe);
    } else if (quelle > 0 && quelle < einfarbig) {
        // Vegetation and satellite colours of the land, satellite colours of the sea.
        farbeLabel->setText(land ? "Brightness:" : "Brightness");
        erklaerung->setText({});
        fuellen(HelligkeitFarbe(helligkeit->value(), land ? TFarbanteile{0, 128, 0} : FarbeAufhellen()));
        helligkeit->show();
    }
}

void TTypDefinierenFenster::LandQuelleBoxChange() {
    const int32_t i = LandQuelleBox->currentIndex();
    if (i >= 0 && i <= 3) einstellungen_->LandQuelle = TLandFaerbung(i);
    Uebernehmen();
    LandSeiteAktualisieren();
}

void TTypDefinierenFenster::WasserQuelleBoxChange() {
    const int32_t i = WasserQuelleBox->currentIndex();
    if (i >= 0 && i <= 2) einstellungen_->WasserQuelle = TWasserFaerbung(i);
    Uebernehmen();
    WasserSeiteAktualisieren();
}

void TTypDefinierenFenster::FarbimageMouseDown(bool land, int32_t X) {
    TKartenEinstellungen& e = *einstellungen_;
    const int32_t quelle = land ? int32_t(e.LandQuelle) : int32_t(e.WasserQuelle);
    const char* dialog = land ? "LandColorDialog" : "WasserColorDialog";
    TFarbanteile* feld = nullptr;
    if (quelle == 0) {
        THoehenStufen& stufen = land ? e.LandStufen : e.WasserStufen;
        const int32_t n = AktiveStufen(stufen);
        if (n == 0) return;
        const int32_t W = (land ? LandFarbimage : WasserFarbImage)->width();
        const int32_t i = std::clamp(TruncInt(double(X) / W * n) + 1, 1, n);
        feld = &stufen[i].Farbe;
    } else if (quelle == (land ? 3 : 2)) {
        feld = land ? &e.LandFarbe : &e.WasserFarbe;
    } else {
        return;
    }
    TFarbanteile farbe = *feld;
    if (!FarbDialog(dialog, farbe)) return;
    *feld = farbe;
    Uebernehmen();
    SeiteAktualisieren(land);
}

void TTypDefinierenFenster::LandFarbimageMouseDown(int32_t X) {
    FarbimageMouseDown(true, X);
}

void TTypDefinierenFenster::WasserFarbImageMouseDown(int32_t X) {
    FarbimageMouseDown(false, X);
}

void TTypDefinierenFenster::LandFarbimageMouseMove() {
    if (!einstellungen_) return;
    const int32_t q = einstellungen_->LandQuelle;
    LandHinweisLabel->setText(q == 0   ? "Press mouse button for changing basic colour"
                              : q == 3 ? Hinweis
                                       : "");
}

void TTypDefinierenFenster::WasserFarbImageMouseMove() {
    if (!einstellungen_) return;
    const int32_t q = einstellungen_->WasserQuelle;
    WasserHinweisLabel->setText(q == 0   ? "Press mouse button for changing basic colour"
                                : q == 2 ? Hinweis
                                         : "");
}

bool TTypDefinierenFenster::StufenEditExit(bool land, QLineEdit* Sender) {
    if (aktualisiert_ || !einstellungen_) return true;
    auto& edits = land ? LandStufenEdits : WasserStufenEdits;
    int32_t i = 0;
    for (int32_t k = 1; k <= StufenEditAnzahl; ++k)
        if (edits[k] == Sender) i = k;
    if (i == 0) return true;
    // A limit outside what a height of the map can hold is refused, and the edit shows the old one.
    int32_t v = 0;
    bool gueltig = true;
    try {
        v = SignedDigitsToInt(QAnsi(Sender->text()));
    } catch (const EConvertError&) {
        gueltig = false;
    }
    if (!gueltig || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) {
        SeiteAktualisieren(land);
        MeldungZeigen(std::string(land ? "A height" : "A depth") +
                          " must lie between -32768 and 32767 metres.",
                      maFehler);
        return false;
    }
    THoehenStufen& stufen = land ? einstellungen_->LandStufen : einstellungen_->WasserStufen;
    const int32_t n = AktiveStufen(stufen);
    if (i <= n) stufen[i].Von = v;
    if (i > 1) stufen[i - 1].Bis = v;
    Uebernehmen();
    SeiteAktualisieren(land);
    return true;
}

void TTypDefinierenFenster::HoeheEditExit(QLineEdit* Sender) {
    StufenEditExit(true, Sender);
}

void TTypDefinierenFenster::TiefeEditExit(QLineEdit* Sender) {
    StufenEditExit(false, Sender);
}

void TTypDefinierenFenster::LandHelligkeitTrackBarChange() {
    LandSeiteAktualisieren();
}

void TTypDefinierenFenster::WasserHelligkeitTrackBarChange() {
    WasserSeiteAktualisieren();
}

void TTypDefinierenFenster::HinweiseLeeren() {
    for (QLabel* l :
         {LandHinweisLabel, WasserHinweisLabel, GradNetzHinweisLabel, GradTextHinweislabel, SeenHinweisLabel,
          FlussHinweisLabel, StadtTextHinweislabel, GrenzenHinweisLabel, HGHinweisLabel})
        l->clear();
}

void TTypDefinierenFenster::FormMouseMove() {
    HinweiseLeeren();
}

bool TTypDefinierenFenster::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::MouseMove) FormMouseMove();
    if (FeldVerlassen(ereignis)) {
        for (bool land : {true, false})
            for (QLineEdit* edit : land ? LandStufenEdits : WasserStufenEdits)
                if (edit && objekt == edit) {
                    Behandeln([this, land, edit] { land ? HoeheEditExit(edit) : TiefeEditExit(edit); });
                    return false;
                }
    }
    return TDialogForm::eventFilter(objekt, ereignis);
}

void TTypDefinierenFenster::accept() {
    // The OK button takes the focus from a band edit before it ends the editor, Enter does not.
    bool genommen = true;
    for (bool land : {true, false})
        for (QLineEdit* edit : land ? LandStufenEdits : WasserStufenEdits)
            if (edit && edit == focusWidget()) Behandeln([&] { genommen = StufenEditExit(land, edit); });
    if (genommen) TDialogForm::accept();
}

int32_t TTypDefinierenFenster::HilfeKontext() const {
    const QString name =
        PageControl1->currentWidget() ? PageControl1->currentWidget()->objectName() : QString();
    struct TSeite {
        const char* Name;
        int32_t Kontext;
    };
    static const TSeite seiten[] = {{"LandBox", 230},     {"WasserBox", 240},    {"GewaesserSheet", 250},
                                    {"StadtSheet", 260},  {"GrenzenSheet", 270}, {"GradNetzSheet", 280},
                                    {"ImportSheet", 290}, {"HGSheet", 420}};
    for (const TSeite& s : seiten)
        if (name == s.Name) return s.Kontext;
    return TypDefinierenHilfe;
}

void TTypDefinierenFenster::Button3Click() {
    DialogHilfe(HilfeKontext());
}

bool TypDefinierenAusfuehren(TKartenEinstellungen& Einstellungen) {
    DialogeErzeugen();
    return TypDefinierenFenster->TypDefinierenAusfuehren(Einstellungen);
}
