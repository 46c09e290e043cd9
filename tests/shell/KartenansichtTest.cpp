// The map view and its picture view: scroll bars and visible size in the four cases, the copy of the
// visible part and its update after scrolls, and the layout with the tool bar and status bar off.
#include "shell/Kartenansicht.h"
#include "HauptfensterFixture.h"
#include "model/Zustand.h"
#include "shell/Lauftext.h"

#include "compute/KartenZeichnenInfo.h"
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Whether the picture view shows exactly the map's part at the main view's scroll position.
::testing::AssertionResult ZeigtAusschnitt(const THauptFenster& h) {
    const TPixelGraphic& puffer = h.HauptPGImageBuffer->Picture();
    const TPixelGraphic& karte = h.HauptPGImage->Picture();
    const int32_t sx = h.HauptPGImage->HorzScrollPos();
    const int32_t sy = h.HauptPGImage->VertScrollPos();
    for (int32_t y = 0; y < puffer.Height(); ++y)
        for (int32_t x = 0; x < puffer.Width(); ++x)
            if (puffer.Pixel(x, y) != karte.Pixel(sx + x, sy + y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " at scroll " << sx << "," << sy;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(THauptfensterTest, ScrollGeometryInTheFourCases) {
    Starten();
    const int32_t b = H->HauptPGImage->ScrollBarBreite();
    const int32_t AB = AnsichtBreite();
    const int32_t AH = AnsichtHoehe();
    ASSERT_GT(AH, 3 * b);
    struct TFall {
        const char* Name;
        int32_t Breite, Hoehe;
        bool Horz, Vert;
    } faelle[] = {
        {"smaller", AB / 2, AH / 2, false, false},
        {"wider", AB + 200, AH - b - 10, true, false},
        {"taller", AB - b - 10, AH + 200, false, true},
        {"larger", AB + 300, AH + 300, true, true},
        // The horizontal bar takes the height that the map needed.
        {"wider, then taller", AB + 200, AH - b + 5, true, true},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.Name);
        MusterkarteZeigen(f.Breite, f.Hoehe);
        EXPECT_EQ(HorzScrollNoetig(), f.Horz);
        EXPECT_EQ(VertScrollNoetig(), f.Vert);
        // The view's own bars agree with the settings' needs.
        EXPECT_EQ(H->HauptPGImage->HorzScrollBarVisible(), f.Horz);
        EXPECT_EQ(H->HauptPGImage->VertScrollBarVisible(), f.Vert);
        EXPECT_EQ(SichtbareBreite(), f.Vert ? AB - b : AB);
        EXPECT_EQ(SichtbareHoehe(), f.Horz ? AH - b : AH);
        // The picture view covers the client area exactly, and its picture is the visible part.
        const QRect puffer = H->HauptPGImageBuffer->geometry();
        EXPECT_EQ(puffer, QRect(H->HauptPGImage->x() + AnsichtRand, H->HauptPGImage->y() + AnsichtRand,
                                SichtbareBreite(), SichtbareHoehe()));
        const TPixelGraphic& p = H->HauptPGImageBuffer->Picture();
        EXPECT_EQ(p.Width(), std::min(SichtbareBreite(), f.Breite));
        EXPECT_EQ(p.Height(), std::min(SichtbareHoehe(), f.Hoehe));
        EXPECT_EQ(RandAbstandX(), (SichtbareBreite() - f.Breite) / 2);
        EXPECT_EQ(RandAbstandY(), (SichtbareHoehe() - f.Hoehe) / 2);
        if (!f.Horz && !f.Vert) {
            // A small map lies centred in the picture view.
            EXPECT_EQ(H->HauptPGImageBuffer->PictureOrigin(), QPoint(RandAbstandX(), RandAbstandY()));
        }
        EXPECT_TRUE(ZeigtAusschnitt(*H));
    }
}

TEST_F(THauptfensterTest, ThePictureViewFollowsEveryScroll) {
    Starten();
    MusterkarteZeigen(2000, 1500);
    QScrollBar* h = H->HauptPGImage->HorzScrollBar();
    QScrollBar* v = H->HauptPGImage->VertScrollBar();
    ASSERT_TRUE(h->isVisibleTo(H));
    // Small steps, a page, the thumb dragged far, back to the start: each scroll moves one bar.
    for (auto [balken, wert] : std::initializer_list<std::pair<QScrollBar*, int>>{
             {h, 7}, {v, 3}, {h, 7 + h->pageStep()}, {v, v->maximum()}, {h, h->maximum()}, {h, 0}, {v, 11}}) {
        balken->setValue(wert);
        EXPECT_EQ(H->HauptPGImage->LetzteHorzPosition, h->value());
        EXPECT_EQ(H->HauptPGImage->LetzteVertPosition, v->value());
        EXPECT_TRUE(ZeigtAusschnitt(*H));
    }
    // The scroll fractions go into the settings and come back after a new layout.
    h->setValue(h->maximum() / 2);
    ScrollAnteileMerken();
    EXPECT_NEAR(AktuelleEinstellungen.ScrollAnteilX, double(h->maximum() / 2) / h->maximum(), 1e-9);
    H->resize(H->width() + 40, H->height());
    QCoreApplication::processEvents();
    EXPECT_NEAR(double(h->value()) / h->maximum(), AktuelleEinstellungen.ScrollAnteilX, 0.01);
    EXPECT_TRUE(ZeigtAusschnitt(*H));
}

// The wheel over the map (the picture view in front of the map view) scrolls the map view as a drag
// of its bar does; with Shift it scrolls sideways.
TEST_F(THauptfensterTest, WheelOverTheMapScrollsIt) {
    Starten();
    MusterkarteZeigen(2000, 1500);
    TPGImage* puffer = H->HauptPGImageBuffer;
    auto rad = [&](QWidget* ziel, QPoint winkel, Qt::KeyboardModifiers tasten) {
        const QPointF p(ziel->width() / 2, ziel->height() / 2);
        QWheelEvent e(p, ziel->mapToGlobal(p), QPoint(), winkel, Qt::NoButton, tasten, Qt::NoScrollPhase,
                      false);
        QCoreApplication::sendEvent(ziel, &e);
    };
    struct TFall {
        QWidget* Ziel;
        QPoint Winkel;
        Qt::KeyboardModifiers Tasten;
        int Dx, Dy; // notches down and to the right
    } faelle[] = {
        {puffer, {0, -120}, Qt::NoModifier, 0, 1}, {puffer, {0, -240}, Qt::NoModifier, 0, 2},
        {puffer, {0, 120}, Qt::NoModifier, 0, -1}, {puffer, {0, -120}, Qt::ShiftModifier, 1, 0},
        {puffer, {-120, 0}, Qt::NoModifier, 1, 0},
    };
    QScrollBar* h = H->HauptPGImage->HorzScrollBar();
    QScrollBar* v = H->HauptPGImage->VertScrollBar();
    const int schrittX = QApplication::wheelScrollLines() * h->singleStep();
    const int schrittY = QApplication::wheelScrollLines() * v->singleStep();
    for (const TFall& f : faelle) {
        const int x = h->value(), y = v->value();
        rad(f.Ziel, f.Winkel, f.Tasten);
        EXPECT_EQ(h->value(), x + f.Dx * schrittX);
        EXPECT_EQ(v->value(), y + f.Dy * schrittY);
        EXPECT_EQ(H->HauptPGImage->LetzteVertPosition, v->value()) << "the visible part follows";
        EXPECT_TRUE(ZeigtAusschnitt(*H));
    }
    EXPECT_GT(v->value(), 0);
    EXPECT_GT(h->value(), 0);

    // The status line follows: it shows the position that now lies under the pointer.
    LauftextAnhalten();
    const QPoint stelle(puffer->width() / 3, puffer->height() / 3);
    QCursor::setPos(puffer->mapToGlobal(stelle));
    QTest::mouseMove(puffer, stelle);
    const QString vorher = H->StatusPanel->text();
    rad(puffer, {0, -120}, Qt::NoModifier);
    const QString nachher = H->StatusPanel->text();
    EXPECT_NE(nachher, vorher);
    QTest::mouseMove(puffer, stelle + QPoint(1, 0));
    QTest::mouseMove(puffer, stelle);
    EXPECT_EQ(nachher, H->StatusPanel->text());
}

TEST_F(THauptfensterTest, LayoutWithToolBarAndStatusBarOff) {
    Starten();
    const int32_t mitLeiste = H->HauptPGImage->y();
    EXPECT_EQ(mitLeiste, H->ArbeitsleisteBevelLinks->y() + H->ArbeitsleisteBevelLinks->height());
    EXPECT_EQ(H->HauptPGImage->y() + H->HauptPGImage->height(), H->StatusPanel->y() - 2);
    EXPECT_EQ(H->ProgressBar->x(), H->ClientWidth() - H->ClientWidth() / 3);
    EXPECT_EQ(H->StatusPanel->width(), H->ProgressBar->x() - 2);

    Befehl(&THauptFenster::StatusleisteClick);
    EXPECT_FALSE(H->Statusleiste->isChecked());
    EXPECT_FALSE(H->ProgressBar->isVisible());
    EXPECT_EQ(H->HauptPGImage->y() + H->HauptPGImage->height(), H->ClientHeight());

    Befehl(&THauptFenster::ArbeitsleisteClick);
    EXPECT_EQ(H->HauptPGImage->y(), 0);
    EXPECT_FALSE(H->NeueKarteButton->isVisible());
    EXPECT_FALSE(H->PixelBox->isVisible());
    EXPECT_TRUE(ZeigtAusschnitt(*H));

    Befehl(&THauptFenster::ArbeitsleisteClick);
    Befehl(&THauptFenster::StatusleisteClick);
    EXPECT_EQ(H->HauptPGImage->y(), mitLeiste);
    EXPECT_TRUE(H->ProgressBar->isVisible());
    EXPECT_TRUE(H->PixelBox->isVisible());
}

TEST_F(THauptfensterTest, BarTogglesRecopyTheVisiblePart) {
    Starten();
    MusterkarteZeigen(AnsichtBreite() + 300, AnsichtHoehe() + 300);
    H->HauptPGImage->VertScrollBar()->setValue(120);
    H->HauptPGImage->HorzScrollBar()->setValue(50);
    for (void (THauptFenster::*umschalten)() :
         {&THauptFenster::ArbeitsleisteClick, &THauptFenster::StatusleisteClick,
          &THauptFenster::ArbeitsleisteClick, &THauptFenster::StatusleisteClick}) {
        Befehl(umschalten);
        const TPixelGraphic& p = H->HauptPGImageBuffer->Picture();
        EXPECT_EQ(p.Width(), SichtbareBreite());
        EXPECT_EQ(p.Height(), SichtbareHoehe());
        EXPECT_EQ(H->HauptPGImage->LetzteVertPosition, H->HauptPGImage->VertScrollPos());
        EXPECT_TRUE(ZeigtAusschnitt(*H));
    }
}

TEST_F(THauptfensterTest, ACancelledMapAfterAResizeShowsTheMapItKept) {
    Starten();
    MusterkarteZeigen(200, 100);
    PassAnhalten();
    auto* uhr = new QTimer(qApp);
    QObject::connect(uhr, &QTimer::timeout, uhr, [this, uhr] {
        if (KartenZeichnenInfoFenster && KartenZeichnenInfoFenster->isVisible()) {
            uhr->stop();
            H->resize(H->width() + 30, H->height() + 20);
            QCoreApplication::processEvents();
            KartenZeichnenInfoFenster->AbbruchButton->click();
            uhr->deleteLater();
        }
    });
    uhr->start(5);
    Befehl(&THauptFenster::EinpassenButtonClick);
    Warten();
    PassFreigeben();
    ASSERT_EQ(AktuelleEinstellungen.Breite, 200);
    const TPixelGraphic& p = H->HauptPGImageBuffer->Picture();
    EXPECT_EQ(p.Width(), 200);
    EXPECT_EQ(p.Height(), 100);
    EXPECT_TRUE(ZeigtAusschnitt(*H));
}
