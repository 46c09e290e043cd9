#include "shell/Haupt2.h"

#include "compute/Berechnung.h"
#include "compute/FensterHaken.h"
#include "dialogs/KartentypVorgaben.h"
#include "layers/Ebenen.h"
#include "layers/ImportSymbole.h"
#include "model/Zustand.h"
#include "platform/Ansi.h"
#include "platform/Meldungen.h"
#include "platform/SchriftQt.h"
#include "shell/Befehle.h"
#include "shell/Kartenansicht.h"
#include "shell/Kartendateien.h"
#include "shell/Lauftext.h"
#include "shell/Start.h"
#include "shell/Verschiebung.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QShortcut>
#include <QStringDecoder>
#include <QToolButton>
#include <QWindow>
#include <exception>

THauptFenster* HauptFenster = nullptr;

namespace {

// The application's title (the name the task bar shows, and the title of the failure messages).
std::string AnwendungsTitel = "Orbilithon";

QString Q(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

// A caption holds the map's name, which is the file's name as the file system has it (UTF-8), in
// the program's text around it (Windows-1252, plain ASCII here): text that is valid UTF-8 is shown
// as it is, any other as Windows-1252.
QString Titel(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString q = utf8(QByteArrayView(text.data(), qsizetype(text.size())));
    return utf8.hasError() ? Q(text) : q;
}

// A bevel of the tool bar: a groove along its left edge (vertical) or its top (horizontal).
class TBevel : public QFrame {
public:
    TBevel(QWidget* eltern, bool waagerecht) : QFrame(eltern), waagerecht_(waagerecht) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter maler(this);
        maler.setPen(QColor(128, 128, 128));
        if (waagerecht_)
            maler.drawLine(0, 0, width() - 1, 0);
        else
            maler.drawLine(0, 0, 0, height() - 1);
        maler.setPen(Qt::white);
        if (waagerecht_)
            maler.drawLine(0, 1, width() - 1, 1);
        else
            maler.drawLine(1, 0, 1, height() - 1);
    }

private:
    bool waagerecht_;
};

enum TGlyphe {
    glNeu,
    glLaden,
    glSpeichern,
    glDrucken,
    glZurueck,
    glAusschnitt,
    glWelt,
    glEinpassen,
    glPlus,
    glMinus,
    glTyp
};

// The tool buttons' glyphs, 16 by 16, drawn by the program.
QIcon Glyphe(TGlyphe art) {
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter m(&bild);
    m.setRenderHint(QPainter::Antialiasing);
    const QPen schwarz(Qt::black, 1);
    m.setPen(schwarz);
    switch (art) {
    case glNeu: {
        QPainterPath blatt;
        blatt.moveTo(3.5, 1.5);
        blatt.lineTo(10.5, 1.5);
        blatt.lineTo(13.5, 4.5);
        blatt.lineTo(13.5, 14.5);
        blatt.lineTo(3.5, 14.5);
        blatt.closeSubpath();
        m.setBrush(Qt::white);
        m.drawPath(blatt);
        m.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
        m.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
        break;
    }
    case glLaden:
        m.setBrush(QColor(230, 200, 80));
        m.drawRect(QRectF(1.5, 4.5, 12, 9));
        m.setBrush(QColor(250, 225, 120));
        m.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
        break;
    case glSpeichern:
        m.setBrush(QColor(40, 60, 150));
        m.drawRect(QRectF(1.5, 1.5, 13, 13));
        m.setBrush(Qt::white);
        m.drawRect(QRectF(4.5, 1.5, 7, 5));
        m.setBrush(QColor(190, 190, 190));
        m.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case glDrucken:
        m.setBrush(Qt::white);
        m.drawRect(QRectF(4.5, 1.5, 7, 5));
        m.setBrush(QColor(170, 170, 170));
        m.drawRect(QRectF(1.5, 6.5, 13, 6));
        m.setBrush(Qt::white);
        m.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case glZurueck: {
        m.setPen(QPen(QColor(0, 90, 0), 2));
        QPainterPath bogen;
        bogen.moveTo(4, 6);
        bogen.cubicTo(9, 1, 15, 5, 12, 12);
        m.drawPath(bogen);
        m.setBrush(QColor(0, 90, 0));
        m.setPen(Qt::NoPen);
        m.drawPolygon(QPolygonF({{1, 6}, {7, 2}, {7, 9}}));
        break;
    }
    case glAusschnitt:
        m.setBrush(QColor(255, 255, 210));
        m.drawRect(QRectF(1.5, 1.5, 13, 13));
        m.drawLine(QPointF(4, 5), QPointF(12, 5));
        m.drawLine(QPointF(4, 8), QPointF(12, 8));
        m.drawLine(QPointF(4, 11), QPointF(10, 11));
        break;
    case glWelt:
        m.setBrush(QColor(70, 130, 220));
        m.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        m.setBrush(QColor(40, 150, 60));
        m.setPen(Qt::NoPen);
        m.drawEllipse(QRectF(4, 4, 5, 4));
        m.drawEllipse(QRectF(8, 8, 4, 5));
        break;
    case glEinpassen:
        m.setBrush(Qt::NoBrush);
        m.drawRect(QRectF(1.5, 1.5, 13, 13));
        m.setBrush(Qt::black);
        m.drawPolygon(QPolygonF({{4, 4}, {8, 4}, {4, 8}}));
        m.drawPolygon(QPolygonF({{12, 12}, {8, 12}, {12, 8}}));
        break;
    case glPlus:
    case glMinus:
        m.setBrush(QColor(220, 240, 255));
        m.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        m.setPen(QPen(Qt::black, 2));
        m.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        m.setPen(schwarz);
        m.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
        if (art == glPlus) m.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
        break;
    case glTyp:
        m.setBrush(QColor(240, 220, 170));
        m.drawEllipse(QRectF(1.5, 2.5, 13, 11));
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::red);
        m.drawEllipse(QRectF(4, 5, 3, 3));
        m.setBrush(QColor(0, 150, 0));
        m.drawEllipse(QRectF(8, 4, 3, 3));
        m.setBrush(Qt::blue);
        m.drawEllipse(QRectF(9, 8, 3, 3));
        break;
    }
    return QIcon(bild);
}

QToolButton* Knopf(QWidget* eltern, int links, TGlyphe glyphe, const char* hinweis) {
    auto* b = new QToolButton(eltern);
    b->setGeometry(links, 8, 25, 25);
    b->setIcon(Glyphe(glyphe));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QString::fromUtf8(hinweis));
    return b;
}

QFrame* Bevel(QWidget* eltern, int links) {
    auto* b = new TBevel(eltern, false);
    b->setGeometry(links, 2, 9, 36);
    return b;
}

void AusnahmeAnzeigen(std::exception_ptr fehler) {
    std::string text;
    try {
        std::rethrow_exception(fehler);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unbekannter Fehler";
    }
    MessageBox(text, Titel(AnwendungsTitel).toStdString(), mkOK, msFehler);
}

} // namespace

void Ereignis(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        AusnahmeMelden(std::current_exception());
    }
}

THauptFenster::THauptFenster(bool Starten) : QMainWindow(nullptr) {
    HauptFenster = this;
    LayoutErzeugen();
    MenueErzeugen();
    HakenSetzen();
    FormCreate(Starten);
}

THauptFenster::~THauptFenster() {
    SuperTimer.SetEnabled(false);
    FensterHaken = TFensterHaken{};
    FensterZugangSetzen(nullptr);
    MeldungsFensterSetzen(nullptr);
    if (HauptFenster == this) HauptFenster = nullptr;
}

int32_t THauptFenster::ClientWidth() const {
    ClientAnpassen();
    return Client->width();
}

int32_t THauptFenster::ClientHeight() const {
    ClientAnpassen();
    return Client->height();
}

void THauptFenster::ClientAnpassen() const {
    // A window that has not been shown yet lays out its menu and client area only when asked.
    if (QLayout* l = layout()) l->activate();
}

void THauptFenster::LayoutErzeugen() {
    QFont schrift(SchriftFamilie("MS Sans Serif"));
    schrift.setPixelSize(11);
    setFont(schrift);
    Client = new QWidget(this);
    Client->setMouseTracking(true);
    Client->installEventFilter(this);
    setCentralWidget(Client);
    resize(594, 400);

    // The keyboard sink comes first in the tab order.
    Edit = new QLineEdit(Client);
    Edit->setGeometry(576, 240, 0, 21);
    Edit->installEventFilter(this);

    HauptMenueBevel = new TBevel(Client, true);
    HauptMenueBevel->setGeometry(0, 0, 569, 9);
    NeueKarteButton = Knopf(Client, 8, glNeu, "New map (world map)");
    LadenButton = Knopf(Client, 33, glLaden, "Open map");
    SpeichernButton = Knopf(Client, 58, glSpeichern, "Save map");
    DruckenButton = Knopf(Client, 83, glDrucken, "Print map");
    ArbeitsleisteBevelLinks = Bevel(Client, 114);
    RueckgaengigButton = Knopf(Client, 122, glZurueck, "Previous Map");
    RueckgaengigButton->hide();
    ArbeitsleisteBevelRechts = Bevel(Client, 153);
    AusschnittButton = Knopf(Client, 161, glAusschnitt, "Map extract");
    Bevel2 = Bevel(Client, 192);
    Weltkartebutton = Knopf(Client, 200, glWelt,
                            "World map (plate carr\xc3\xa9"
                            "e)");
    Weltkartebutton->hide();
    EinpassenButton = Knopf(Client, 224, glEinpassen, "Fit map into work area");
    EinpassenButton->hide();
    PixelBox = new QComboBox(Client);
    PixelBox->setGeometry(256, 10, 121, 21);
    PixelBox->setFocusPolicy(Qt::NoFocus);
    PixelBox->setToolTip("Map size in Pixel");
    ZoomInButton = Knopf(Client, 384, glPlus, "Scale up");
    ZoomOutButton = Knopf(Client, 409, glMinus, "Scale down");
    QualitaetBox = new QComboBox(Client);
    QualitaetBox->setGeometry(441, 10, 81, 21);
    QualitaetBox->setFocusPolicy(Qt::NoFocus);
    QualitaetBox->setToolTip("Map quality");
    for (const char* q : {"low", "medium", "high"})
        QualitaetBox->addItem(q);
    Bevel1 = Bevel(Client, 528);
    TypButton = Knopf(Client, 537, glTyp, "Map type user-defined");
    Bevel3 = Bevel(Client, 568);

    StatusPanel = new QLabel(Client);
    StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusPanel->setGeometry(0, 383 - 17, 380, 17);
    StatusPanel->setMouseTracking(true);
    StatusPanel->installEventFilter(this);
    ProgressBar = new QProgressBar(Client);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setToolTip("Fortschrittsanzeige");
    ProgressBar->setGeometry(382, 383 - 17, 190, 17);

    HauptPGImageBuffer = new TPGImage(Client);
    HauptPGImageBuffer->hide();
    HauptPGImageBuffer->SetColor(0);
    HauptPGImageBuffer->SetActionMode(amNone);
    HauptPGImageBuffer->SetCenter(true);
    HauptPGImageBuffer->OnMouseMove = [this](TPGImage*, TShiftState, int32_t, int32_t) { FormMouseMove(); };
    HauptPGImageBuffer->PicBoxOnMouseDown = [this](TPGImage* s, TMouseButton b, TShiftState sh, int32_t x,
                                                   int32_t y) {
        HauptPGImageBufferMouseDown(s, b, sh, x, y);
    };
    HauptPGImageBuffer->PicBoxOnMouseMove = [this](TPGImage* s, TShiftState sh, int32_t x, int32_t y) {
        HauptPGImagePicBoxOnMouseMove(s, sh, x, y);
    };
    HauptPGImageBuffer->OnSelectionMade = [this](TPGImage* s) { HauptPGImageSelectionMade(s); };
    HauptPGImageBuffer->installEventFilter(this);

    auto klick = [this](QToolButton* b, void (THauptFenster::*handler)()) {
        connect(b, &QToolButton::clicked, this,
                [this, handler] { Ereignis([this, handler] { (this->*handler)(); }); });
    };
    klick(NeueKarteButton, &THauptFenster::NeueKarteButtonClick);
    klick(LadenButton, &THauptFenster::LadenButtonClick);
    klick(SpeichernButton, &THauptFenster::Speichern1Click);
    klick(DruckenButton, &THauptFenster::DruckenButtonClick);
    klick(RueckgaengigButton, &THauptFenster::RueckgaengigButtonClick);
    klick(AusschnittButton, &THauptFenster::AusschnittButtonClick);
    klick(Weltkartebutton, &THauptFenster::WeltkartebuttonClick);
    klick(EinpassenButton, &THauptFenster::EinpassenButtonClick);
    klick(ZoomInButton, &THauptFenster::ZoomInButtonClick);
    klick(ZoomOutButton, &THauptFenster::ZoomOutButtonClick);
    klick(TypButton, &THauptFenster::KartentypClick);
    connect(PixelBox, &QComboBox::activated, this, [this] { Ereignis([this] { PixelBoxChange(); }); });
    connect(QualitaetBox, &QComboBox::activated, this,
            [this] { Ereignis([this] { QualitaetBoxChange(); }); });

    SuperTimer.SetInterval(50);
    SuperTimer.OnTimer = [this] { Ereignis([this] { SuperTimerTimer(); }); };

    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { Ereignis([] { Hilfe(10); }); });
}

void THauptFenster::MenueErzeugen() {
    QMenuBar* leiste = menuBar();
    auto eintrag = [this](QMenu* menue, const char* text, void (THauptFenster::*handler)(),
                          QKeySequence kurz = QKeySequence()) {
        QAction* a = menue->addAction(QString::fromUtf8(text));
        a->setShortcut(kurz);
        connect(a, &QAction::triggered, this,
                [this, handler] { Ereignis([this, handler] { (this->*handler)(); }); });
        return a;
    };
    // A ticked item: its command switches the tick itself, so Qt's own switch is taken back first.
    auto haken = [this](QMenu* menue, const char* text, void (THauptFenster::*handler)(), bool an) {
        QAction* a = menue->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        a->setChecked(an);
        connect(a, &QAction::triggered, this, [this, a, handler] {
            a->setChecked(!a->isChecked());
            Ereignis([this, handler] { (this->*handler)(); });
        });
        return a;
    };
    QMenu* karte = leiste->addMenu("&Map");
    Neu1 = eintrag(karte, "&New", &THauptFenster::NeueKarteButtonClick, QKeySequence("Ctrl+N"));
    Oeffnen1 = eintrag(karte, "&Open...", &THauptFenster::LadenButtonClick, QKeySequence("Ctrl+O"));
    Speichern1 = eintrag(karte, "&Save", &THauptFenster::Speichern1Click, QKeySequence("Ctrl+S"));
    Speichernals1 = eintrag(karte, "Save &As...", &THauptFenster::Speichernals1Click);
    InZwischenablage1 =
        eintrag(karte, "&Copy to Clipboard", &THauptFenster::InZwischenablage1Click, QKeySequence("Ctrl+C"));
    karte->addSeparator();
    Drucken1 = eintrag(karte, "&Print...", &THauptFenster::DruckenButtonClick, QKeySequence("Ctrl+P"));
    karte->addSeparator();
    Beenden1 = eintrag(karte, "&Exit", &THauptFenster::Beenden1Click);

    QMenu* ansicht = leiste->addMenu("&View");
    Arbeitsleiste = haken(ansicht, "&Tool bar", &THauptFenster::ArbeitsleisteClick, true);
    Statusleiste = haken(ansicht, "&Status bar", &THauptFenster::StatusleisteClick, true);
    Verschiebungsschalter = haken(ansicht, "Pan Controls", &THauptFenster::VerschiebungsschalterClick, false);
    LegendeSchalter = haken(ansicht, "&Legende", &THauptFenster::LegendeSchalterClick, false);
    LegendeSchalter->setVisible(false);

    QMenu* einstellung = leiste->addMenu("&Setting");
    Kartenausschnitt1 = eintrag(einstellung, "Map &extract...", &THauptFenster::Kartenausschnitt1Click);
    Kartenabmessungen =
        eintrag(einstellung, "Map &borders/size/quality...", &THauptFenster::KartenabmessungenClick);
    Kartenprojektion1 = eintrag(einstellung, "Map &projection...", &THauptFenster::Kartenprojektion1Click);
    Kartentyp2 = eintrag(einstellung, "Map &type...", &THauptFenster::Kartentyp2Click);

    QMenu* hilfe = leiste->addMenu("&Help");
    Hilfethemen1 = eintrag(hilfe, "&Help Themes", &THauptFenster::Hilfethemen1Click);
    hilfe->addSeparator();
    Info1 = eintrag(hilfe, "&Info about Orbilithon...", &THauptFenster::Info1Click);

    // Before the first map exists there is nothing to save, print or copy.
    for (QAction* a : {Speichern1, Speichernals1, InZwischenablage1, Drucken1})
        a->setEnabled(false);
    SpeichernButton->setEnabled(false);
    DruckenButton->setEnabled(false);
}

void THauptFenster::HakenSetzen() {
    FensterZugangSetzen(&HauptFensterZugang);
    MeldungsFensterSetzen(this);
    AusnahmeBehandlerSetzen(&AusnahmeAnzeigen);
    KartentypVorgabenAnmelden();
    EbenenEinrichten();
    // The overlay layer's notice of a missing symbol list comes from the computation thread, which
    // waits for the user to read it.
    ImportMeldung = [](const std::string& text) {
        Synchronize([&] { MessageDlg(text, mtInformation, mkOK); });
    };
    TFensterHaken& k = FensterHaken;
    k.FortschrittsBalkenSetzen = [this](int32_t p) { ProgressBar->setValue(p); };
    k.AnwendungsTitelSetzen = [this](const std::string& titel) {
        AnwendungsTitel = titel;
        // The task bar shows the window's title: a minimised program shows its progress there.
        if (isMinimized()) setWindowTitle(Titel(titel));
    };
    k.FensterTitelSetzen = [this](const std::string& titel) { setWindowTitle(Titel(titel)); };
    k.LauftextAnhalten = &LauftextAnhalten;
    k.LauftextStarten = &LauftextStarten;
    k.VerschiebungsButtonsVerbergen = &VerschiebungsButtonsVerbergen;
    k.StatusleisteNeuAnordnen = [] {
        StatusleisteNeuAnordnen();
        StatuszeileNachfuehren();
    };
    k.AusschnittKopieren = [] { AusschnittKopieren(AktuelleEinstellungen); };
    k.KartenpufferZeigen = &KartenpufferZeigen;
    k.PixelBoxFuellen = &PixelBoxFuellen;
    k.QualitaetBoxSetzen = &QualitaetBoxSetzen;
    k.VerschiebungsButtonsAnordnen = &VerschiebungsButtonsAnordnen;
    k.VerschiebungsButtonsZeigen = &VerschiebungsButtonsZeigen;
    k.AbbruchAuslauf = [] { AuslaufZeigen(true); };
    k.KnoepfeAktualisieren = [] {
        AuslaufZeigen(false);
        // A cancelled (or failed) main map gives back the map's name, files, modified flag and undo
        // copy with the settings the computation control restored.
        if (BerechnungAbgebrochen) {
            KartenKennungWiederherstellen();
            // A resize while the map computed laid the view out and copied the visible part for
            // the settings of the map that is now given up: the view shows the map it kept.
            if (KarteAngezeigt) {
                FensterAnordnen();
                AusschnittKopieren(AktuelleEinstellungen);
                VerschiebungsButtonsAnordnen();
            }
        }
        KnoepfeAktualisieren();
    };
    k.PufferFarbeSetzen = [this](int32_t farbe) { HauptPGImageBuffer->SetColor(farbe); };
    k.HauptkarteBeginnt = &BildFormatVorBerechnungPruefen;
}

void THauptFenster::FormCreate(bool Starten) {
    KartenansichtErzeugen();
    if (!Starten) return;
    try {
        ProgrammStarten();
    } catch (...) {
        // A failed start-up is told and the window stays open, without the splash over the message.
        StartbildSchliessen();
        StartFehlerMerken(std::current_exception());
        AusnahmeMelden(std::current_exception());
    }
}

void THauptFenster::RahmenSetzen(int32_t Links, int32_t Oben, int32_t Breite, int32_t Hoehe) {
    move(Links, Oben);
    resize(Breite, Hoehe);
    // The splash has made the window's native window already, and before the window is shown the
    // window manager has not told the frame's size: the move alone would put the client area at the
    // frame's corner, and every run would open the window a title bar higher. Asking the native
    // window for the frame's corner leaves it to the window manager (the size goes first, as the
    // native window of a hidden window does not follow the widget's).
    if (QWindow* w = windowHandle()) {
        w->resize(Breite, Hoehe);
        w->setFramePosition(QPoint(Links, Oben));
    }
}

bool THauptFenster::FormCloseQuery() {
    // An end that waits for a computation closes the window itself.
    if (ProgrammEndeWartet() || !BeendenAbfragen()) return false;
    return ProgrammBeenden();
}

void THauptFenster::resizeEvent(QResizeEvent* ereignis) {
    QMainWindow::resizeEvent(ereignis);
    Ereignis([this] { FormResize(); });
}

void THauptFenster::moveEvent(QMoveEvent* ereignis) {
    QMainWindow::moveEvent(ereignis);
    Ereignis([] { FensterpositionMerken(); });
}

void THauptFenster::closeEvent(QCloseEvent* ereignis) {
    if (Beendet) {
        ereignis->accept();
        return;
    }
    bool schliessen = false;
    Ereignis([&] { schliessen = FormCloseQuery(); });
    if (schliessen)
        ereignis->accept();
    else
        ereignis->ignore();
}

bool THauptFenster::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == HauptPGImageBuffer) {
        // The picture view in front of the map view has no scroll bars: the wheel over it (or over
        // an edge-move button on it) scrolls the map view behind it.
        if (ereignis->type() != QEvent::Wheel || !HauptPGImage) return false;
        QCoreApplication::sendEvent(HauptPGImage, ereignis);
        // The map moved under a pointer that stands still.
        if (ereignis->isAccepted()) HauptPGImageBuffer->ZeigerMelden();
        return true;
    }
    if (objekt == Edit) {
        // The window's shortcuts come first (the form previews every key): the edit keeps none of
        // them for itself.
        if (ereignis->type() == QEvent::ShortcutOverride) return true;
        if (ereignis->type() == QEvent::KeyPress) Ereignis([this] { EditKeyDown(); });
        return false;
    }
    if (ereignis->type() == QEvent::MouseMove) Ereignis([this] { FormMouseMove(); });
    return QMainWindow::eventFilter(objekt, ereignis);
}
