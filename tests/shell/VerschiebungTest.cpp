// The edge-move buttons: glyphs, placement over the picture, visibility, and the edge move with its
// limits (the size cap and the true poles).
#include "shell/Verschiebung.h"
#include "HauptfensterFixture.h"
#include "model/Zustand.h"
#include "shell/Kartenansicht.h"

#include <QAction>
#include <QImage>
#include <QToolButton>

namespace {

QToolButton* Knopf(THauptFenster* h, int e, int r, int s) {
    return h->VerschiebungsButtons[e][r][s];
}

// Which of the 24 buttons are visible, as a string of 0 and 1 in the order edge, direction, step.
std::string Sichtbar(THauptFenster* h) {
    std::string r;
    for (int e = 0; e < 4; ++e)
        for (int d = 0; d < 2; ++d)
            for (int s = 0; s < 3; ++s)
                r += Knopf(h, e, d, s)->isVisibleTo(h->HauptPGImageBuffer) ? '1' : '0';
    return r;
}

void Ausschnitt(double lonMin, double lonMax, double latMin, double latMax) {
    TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    a.LonMin = lonMin;
    a.LonMax = lonMax;
    a.LatMin = latMin;
    a.LatMax = latMax;
}

} // namespace

TEST(PfeilZeichnen, ArrowHeadsPointTheirWay) {
    // Size 4: five lines of half-length 0..4 (each line without its last pixel).
    QImage bild(12, 12, QImage::Format_RGB32);
    for (int richtung = 0; richtung < 4; ++richtung) {
        bild.fill(Qt::white);
        TCanvas c(&bild);
        PfeilZeichnen(c, richtung, 6, 6, 4, TFarbanteile{0, 0, 0});
        auto schwarz = [&](int x, int y) { return bild.pixel(x, y) == qRgb(0, 0, 0); };
        int n = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                n += schwarz(x, y);
        EXPECT_EQ(n, 0 + 2 + 4 + 6 + 8) << richtung;
        switch (richtung) {
        case 0: // apex at the top: the row y = 6 - 2 - 1 + 1 holds two pixels, the last row eight
            EXPECT_TRUE(schwarz(5, 4) && schwarz(6, 4) && !schwarz(7, 4));
            EXPECT_TRUE(schwarz(2, 7) && schwarz(9, 7));
            break;
        case 1:
            EXPECT_TRUE(schwarz(5, 6) && schwarz(6, 6));
            EXPECT_TRUE(schwarz(2, 3) && schwarz(9, 3));
            break;
        case 2:
            EXPECT_TRUE(schwarz(6, 5) && schwarz(6, 6));
            EXPECT_TRUE(schwarz(3, 2) && schwarz(3, 9));
            break;
        default:
            EXPECT_TRUE(schwarz(4, 5) && schwarz(4, 6));
            EXPECT_TRUE(schwarz(7, 2) && schwarz(7, 9));
            break;
        }
    }
}

TEST_F(THauptfensterTest, EdgeButtonsTheirHintsAndVisibility) {
    Starten();
    EXPECT_EQ(Knopf(H, 0, 0, 0)->size(), QSize(22, 14));
    EXPECT_EQ(Knopf(H, 2, 1, 2)->size(), QSize(14, 22));
    EXPECT_EQ(Knopf(H, 3, 0, 1)->toolTip(), "Move map edge 5 by Pixels");
    EXPECT_EQ(Sichtbar(H), std::string(24, '0')) << "Pan Controls is off at start";

    Befehl(&THauptFenster::VerschiebungsschalterClick);
    ASSERT_TRUE(H->Verschiebungsschalter->isChecked());
    // A world map: only the inner buttons.
    EXPECT_EQ(Sichtbar(H), "000111000111000111000111");

    // A map of 50 pixels height has no inner buttons on its top and bottom edge; one away from the
    // poles and the date line shows every outer button.
    Ausschnitt(-20, 20, -10, 10);
    MusterkarteZeigen(200, 50);
    EXPECT_EQ(Sichtbar(H), "111000111000111111111111");

    // The Times with a span above 270 degrees, and the azimuthal maps above 180, have no outer buttons
    // at the left and right edges.
    Ausschnitt(-150, 150, -10, 10);
    AktuelleEinstellungen.Projektion = paTimes;
    VerschiebungsButtonsZeigen();
    EXPECT_EQ(Sichtbar(H), "111000111000000111000111");
    AktuelleEinstellungen.Projektion = paPlateCarree;

    // The true North Pole stops the outer top buttons of a map whose centre lies off the equator.
    Ausschnitt(-20, 20, -10, 10);
    AktuelleEinstellungen.ZentrumLat = -85;
    VerschiebungsButtonsZeigen();
    EXPECT_EQ(Sichtbar(H).substr(0, 6), "000000");
    AktuelleEinstellungen.ZentrumLat = 0;

    Befehl(&THauptFenster::VerschiebungsschalterClick);
    EXPECT_EQ(Sichtbar(H), std::string(24, '0'));
}

TEST_F(THauptfensterTest, EdgeButtonsFollowThePicture) {
    Starten();
    Befehl(&THauptFenster::VerschiebungsschalterClick);
    // A small map centred with margins: the outer top buttons lie in the margin, at 10.
    Ausschnitt(-20, 20, -10, 10);
    const int32_t rand = 30;
    MusterkarteZeigen(300, SichtbareHoehe() - 2 * rand);
    ASSERT_EQ(RandAbstandY(), rand);
    const int32_t mx = RandAbstandX();
    EXPECT_EQ(Knopf(H, 0, 0, 0)->pos(), QPoint(mx + 150 - 22 - 11, 10));
    EXPECT_EQ(Knopf(H, 0, 0, 1)->pos(), QPoint(mx + 150 - 11, 10));
    EXPECT_EQ(Knopf(H, 0, 1, 1)->pos(), QPoint(mx + 150 - 11, 10 + 14));
    // The left edge's outer buttons lie left of the map by min(48, margin).
    const int32_t insetX = std::min(48, mx);
    EXPECT_EQ(Knopf(H, 3, 0, 1)->pos(), QPoint(mx + 10 - insetX, rand + SichtbareHoehe() / 2 - rand - 11));

    // A large map: the buttons scroll with it.
    MusterkarteZeigen(3000, 2000);
    const QPoint vorher = Knopf(H, 2, 0, 0)->pos();
    H->HauptPGImage->HorzScrollBar()->setValue(100);
    EXPECT_EQ(Knopf(H, 2, 0, 0)->pos(), vorher - QPoint(100, 0));
    EXPECT_GT(Knopf(H, 2, 0, 0)->x(), H->HauptPGImageBuffer->width()) << "the right edge is out of sight";
}

TEST_F(THauptfensterTest, EdgeMovesKeepTheScaleAndStopAtTheLimits) {
    Starten();
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.Breite = 400;
    e.Hoehe = 200;
    Ausschnitt(-20, 20, -10, 10);
    // Outward by 20 on the right: 2 degrees more, 20 pixels more.
    KartenrandVerschieben(Knopf(H, 2, 0, 2));
    EXPECT_DOUBLE_EQ(e.Ausschnitt.LonMax, 22);
    EXPECT_EQ(e.Breite, 420);
    // Inward by 5 at the top.
    KartenrandVerschieben(Knopf(H, 0, 1, 1));
    EXPECT_DOUBLE_EQ(e.Ausschnitt.LatMin, -9.5);
    EXPECT_EQ(e.Hoehe, 195);

    // The top border 10 pixels' worth of degrees below the pole: it stops there, the picture grows
    // by 10, not 20.
    e.Hoehe = 200;
    Ausschnitt(-20, 20, -89, -69);
    KartenrandVerschieben(Knopf(H, 0, 0, 2));
    EXPECT_DOUBLE_EQ(e.Ausschnitt.LatMin, -90);
    EXPECT_EQ(e.Hoehe, 210);

    // With the centre at 30 degrees north the true pole is the relative -60.
    e.Hoehe = 200;
    e.ZentrumLat = -30;
    Ausschnitt(-20, 20, -59, -39);
    KartenrandVerschieben(Knopf(H, 0, 0, 2));
    EXPECT_DOUBLE_EQ(e.Ausschnitt.LatMin, -60);
    EXPECT_EQ(e.Hoehe, 210);
    // The South Pole likewise for the bottom edge, at the relative 60.
    e.ZentrumLat = 30;
    e.Hoehe = 200;
    Ausschnitt(-20, 20, 39, 59);
    KartenrandVerschieben(Knopf(H, 1, 0, 2));
    EXPECT_DOUBLE_EQ(e.Ausschnitt.LatMax, 60);
    EXPECT_EQ(e.Hoehe, 210);
    e.ZentrumLat = 0;

    // A picture side never grows beyond 50000 pixels.
    e.Breite = 49990;
    Ausschnitt(-20, 20, -10, 10);
    KartenrandVerschieben(Knopf(H, 2, 0, 2));
    EXPECT_EQ(e.Breite, 50000);
    EXPECT_NEAR(e.Ausschnitt.LonMax, 20 + 10 / 49990.0 * 40, 1e-9);
    const TKartenEinstellungen voll = e;
    KartenrandVerschieben(Knopf(H, 3, 0, 0));
    EXPECT_EQ(e.Breite, 50000);
    EXPECT_DOUBLE_EQ(e.Ausschnitt.LonMin, voll.Ausschnitt.LonMin);
}
