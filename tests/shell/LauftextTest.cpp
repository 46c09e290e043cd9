// The status line: the hint ticker's timing, and the position under the pointer with the switch of
// the picture view's action mode at the map outline.
#include "shell/Lauftext.h"
#include "HauptfensterFixture.h"
#include "model/Ausschnitt.h"
#include "model/Texte.h"
#include "model/Zustand.h"
#include "platform/Ansi.h"
#include "shell/Befehle.h"

#include <QCursor>
#include <QLabel>
#include <QTest>

namespace {

std::string Panel(const THauptFenster& h) {
    return h.StatusPanel->text().toStdString();
}

} // namespace

TEST_F(THauptfensterTest, TickerTypesWaitsAndAlternates) {
    Starten();
    ASSERT_TRUE(LauftextLaeuft());
    // Back to the ticker's start; its own clock does not tick while the test holds the thread.
    H->StatusPanel->clear();
    LauftextUmschalter = true;
    LauftextZaehler = 0;
    const std::string text1 = LauftextTexte[0];
    const std::string text2 = LauftextTexte[1];
    for (int i = 1; i <= 59; ++i) {
        H->SuperTimerTimer();
        ASSERT_EQ(Panel(*H), text1.substr(0, i));
    }
    // The complete text stays for 51 ticks; the 51st empties the panel.
    for (int i = 1; i <= 50; ++i) {
        H->SuperTimerTimer();
        ASSERT_EQ(Panel(*H), text1) << i;
    }
    H->SuperTimerTimer();
    EXPECT_EQ(Panel(*H), "");
    for (int i = 1; i <= 42; ++i)
        H->SuperTimerTimer();
    EXPECT_EQ(Panel(*H), text2);
    H->SuperTimerTimer();
    EXPECT_EQ(Panel(*H), text2);
    EXPECT_EQ(LauftextZaehler, 1);

    // A command stops it and empties the panel; the choice of text stays.
    LauftextAnhalten();
    EXPECT_FALSE(LauftextLaeuft());
    EXPECT_EQ(Panel(*H), "");
    EXPECT_FALSE(LauftextUmschalter);
}

TEST_F(THauptfensterTest, PositionUnderThePointerAndTheActionMode) {
    Starten();
    TPGImage* puffer = H->HauptPGImageBuffer;
    const QPoint o = puffer->PictureOrigin();
    const int32_t W = H->HauptPGImage->Picture().Width();
    const int32_t Hh = H->HauptPGImage->Picture().Height();
    // While the ticker runs the panel keeps its hint, but the action mode follows the outline.
    ASSERT_EQ(puffer->ActionMode(), amNone);
    H->StatusPanel->setText("Sel");
    QTest::mouseMove(puffer, o + QPoint(W / 3, Hh / 3));
    EXPECT_EQ(puffer->ActionMode(), amCreateSelection);
    EXPECT_EQ(Panel(*H), "Sel");

    LauftextAnhalten();
    const int32_t px = W / 3, py = Hh / 4;
    QTest::mouseMove(puffer, o + QPoint(px, py));
    const double lat = PixelToLat(py, Hh);
    const double lon = PixelToLon(px, W);
    EXPECT_EQ(Panel(*H),
              AnsiToUtf8(LatText(lat, PixelsPerDegreeY()) + "   " + LonText(lon, PixelsPerDegreeX())));
    EXPECT_NE(Panel(*H).find("North"), std::string::npos);
    EXPECT_NE(Panel(*H).find("West"), std::string::npos);

    // An orthographic globe: a corner lies outside the earth.
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.Projektion = paAzimutalOrthographisch;
    e.Ausschnitt.LonMin = -90;
    e.Ausschnitt.LonMax = 90;
    e.Ausschnitt.LatMin = -90;
    e.Ausschnitt.LatMax = 90;
    MusterkarteZeigen(300, 300);
    const QPoint g = puffer->PictureOrigin();
    QTest::mouseMove(puffer, g + QPoint(150, 150));
    EXPECT_EQ(puffer->ActionMode(), amCreateSelection);
    EXPECT_NE(Panel(*H), "");
    QTest::mouseMove(puffer, g + QPoint(2, 2));
    EXPECT_EQ(puffer->ActionMode(), amNone);
    EXPECT_EQ(Panel(*H), "");
    // Over the window itself, off the picture, the panel empties too.
    QTest::mouseMove(puffer, g + QPoint(150, 150));
    ASSERT_NE(Panel(*H), "");
    QTest::mouseMove(puffer, g - QPoint(5, 5));
    EXPECT_EQ(Panel(*H), "");
}

// After a new map the panel and the action mode follow the pointer that stands still over the map,
// as a move to the same place would, without waiting for the next move.
TEST_F(THauptfensterTest, NewMapRefreshesThePositionUnderAStillPointer) {
    Starten();
    LauftextAnhalten();
    TPGImage* puffer = H->HauptPGImageBuffer;
    const QPoint stelle = puffer->PictureOrigin() + QPoint(H->HauptPGImage->Picture().Width() / 5,
                                                           H->HauptPGImage->Picture().Height() / 5);
    QCursor::setPos(puffer->mapToGlobal(stelle));
    QTest::mouseMove(puffer, stelle);
    const std::string vorher = Panel(*H);
    ASSERT_NE(vorher, "");
    for (auto befehl : {&THauptFenster::ZoomInButtonClick, &THauptFenster::ZoomInButtonClick}) {
        Befehl(befehl);
        Warten();
        QCoreApplication::processEvents();
        const std::string nachher = Panel(*H);
        EXPECT_NE(nachher, vorher) << "the old map's position";
        QTest::mouseMove(puffer, stelle + QPoint(1, 0));
        QTest::mouseMove(puffer, stelle);
        EXPECT_EQ(nachher, Panel(*H));
    }
    // An orthographic globe whose outline leaves the pointer outside: the panel empties and the
    // picture view stops selecting.
    ASSERT_EQ(puffer->ActionMode(), amCreateSelection);
    BerechnungBereit();
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.Projektion = paAzimutalOrthographisch;
    e.Ausschnitt = {-90, 90, -90, 90};
    KarteBerechnen(H->HauptPGImage, true);
    Warten();
    QCoreApplication::processEvents();
    const QPoint ecke = puffer->PictureOrigin() + QPoint(2, 2);
    QCursor::setPos(puffer->mapToGlobal(ecke));
    QTest::mouseMove(puffer, ecke);
    ASSERT_EQ(puffer->ActionMode(), amNone);
    e.Projektion = paPlateCarree;
    KarteBerechnen(H->HauptPGImage, true);
    Warten();
    QCoreApplication::processEvents();
    EXPECT_EQ(puffer->ActionMode(), amCreateSelection);
    EXPECT_NE(Panel(*H), "");
}
