// The main window's map commands: zoom caps, the ready check while a computation runs, selections,
// the right-click centre move with its pole guard, undo, the size box and the world-map button.
#include "shell/Befehle.h"
#include "HauptfensterFixture.h"
#include "compute/KartenZeichnenInfo.h"
#include "model/Ausschnitt.h"
#include "model/Projektion.h"
#include "model/Zustand.h"
#include "platform/Schrift.h"
#include "shell/Kartenansicht.h"
#include "shell/Start.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <cstring>

namespace {

TGeoRechteck Rechteck(double lonMin, double lonMax, double latMin, double latMax) {
    TGeoRechteck a;
    a.LonMin = lonMin;
    a.LonMax = lonMax;
    a.LatMin = latMin;
    a.LatMax = latMax;
    return a;
}

bool Gleich(const TKartenEinstellungen& a, const TKartenEinstellungen& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Drags the left mouse button over the picture view from one picture point to another.
void Ziehen(TPGImage* v, QPoint von, QPoint bis) {
    const QPoint o = v->PictureOrigin();
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, o + von);
    QTest::mouseMove(v, o + (von + bis) / 2);
    QTest::mouseMove(v, o + bis);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, o + bis);
}

} // namespace

TEST(KartenZoomen, SpansAreCappedAtTheWholeEarth) {
    struct TFall {
        TGeoRechteck Vorher;
        double Faktor;
        double SpanneLon, SpanneLat;
    } faelle[] = {
        // The latitude cap gives 180/170 - 1 for both axes.
        {Rechteck(-100, 100, -85, 85), 0.1, 200 * 180.0 / 170.0, 180},
        // The longitude cap gives 360/340 - 1.
        {Rechteck(-170, 170, -50, 50), 0.1, 360, 100 * 360.0 / 340.0},
        // Zooming in shrinks each span by ten percent about the centre.
        {Rechteck(10, 50, -30, -10), -0.1, 36, 18},
        // The whole earth stays the whole earth.
        {Rechteck(-180, 180, -90, 90), 0.1, 360, 180},
    };
    for (const TFall& f : faelle) {
        TGeoRechteck a = f.Vorher;
        const double cx = ExtentCentreLon(a), cy = ExtentCentreLat(a);
        KartenZoomen(a, f.Faktor);
        EXPECT_NEAR(a.LonMax - a.LonMin, f.SpanneLon, 1e-9);
        EXPECT_NEAR(a.LatMax - a.LatMin, f.SpanneLat, 1e-9);
        EXPECT_NEAR(ExtentCentreLon(a), cx, 1e-9);
        EXPECT_NEAR(ExtentCentreLat(a), cy, 1e-9);
    }
}

TEST(KartenzentrumVerschieben, PoleGuardKeepsTheLongitudeOfAzimuthalMaps) {
    // An equal-area azimuthal map centred 60 degrees north; the target is given as a geographic
    // point (relative to the centre), projected into the frame as a click would find it.
    struct TFall {
        double Lon, Lat; // target
        double MitteLon; // true centre longitude afterwards
    } faelle[] = {
        {120, -29.9, 0}, // 0.1 degrees from the North Pole, within two pixels: no longitude move
        {40, 0, 40},     // far from the pole the longitude moves
    };
    for (const TFall& f : faelle) {
        TKartenEinstellungen& e = AktuelleEinstellungen;
        e = TKartenEinstellungen{};
        e.Breite = 400;
        e.Hoehe = 400;
        e.Projektion = paAzimutalFlaechentreu;
        e.ZentrumLat = -60;
        e.Ausschnitt = Rechteck(-40, 40, -40, 40);
        double px = f.Lon, py = f.Lat;
        ProjectPoint(px, py, e.Projektion, 0, 0, 80, 80, e.ZentrumLat);
        KartenzentrumVerschieben(e.Ausschnitt, px / 80, py / 80);
        EXPECT_NEAR(e.ZentrumLon + ExtentCentreLon(e.Ausschnitt), f.MitteLon, 1e-6) << f.Lon << " " << f.Lat;
    }
    AktuelleEinstellungen = TKartenEinstellungen{};
}

TEST_F(THauptfensterTest, FirstWorldMapAndTheSizeBoxList) {
    Starten();
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    EXPECT_TRUE(KarteAngezeigt);
    EXPECT_FALSE(KarteGeaendert);
    EXPECT_EQ(e.Breite, KartenbreiteEinpassen());
    EXPECT_EQ(e.Hoehe, KartenhoeheEinpassen());
    EXPECT_EQ(H->HauptPGImage->Picture().Width(), e.Breite);
    EXPECT_TRUE(H->HauptPGImageBuffer->isVisible());
    EXPECT_EQ(H->windowTitle().toStdString(), "Orbilithon 1.0 - Map1");
    // The current size (which is the fitted one), then the eight tile-cell sizes of a world map.
    QStringList liste;
    for (int i = 0; i < H->PixelBox->count(); ++i)
        liste << H->PixelBox->itemText(i);
    const QString aktuell = QString("%1 x %2").arg(e.Breite).arg(e.Hoehe);
    EXPECT_EQ(liste, QStringList({aktuell, "338 x 169", "675 x 338", "1350 x 675", "2700 x 1350",
                                  "5400 x 2700", "10800 x 5400", "21600 x 10800", "43200 x 21600"}));
    EXPECT_FALSE(H->Weltkartebutton->isVisible());
    EXPECT_FALSE(H->EinpassenButton->isVisible());
    EXPECT_FALSE(H->RueckgaengigButton->isVisible());
    EXPECT_TRUE(H->SuperTimer.Enabled()) << "the hint ticker starts after the first map";
    EXPECT_TRUE(H->Speichern1->isEnabled());
    EXPECT_TRUE(H->Drucken1->isEnabled());
    EXPECT_TRUE(H->InZwischenablage1->isEnabled());
    EXPECT_TRUE(H->SpeichernButton->isEnabled());
}

TEST_F(THauptfensterTest, CommandsAreIgnoredWhileTheFirstMapComputes) {
    PassAnhalten();
    Befehlszeile.clear();
    H = new THauptFenster(true);
    FormulareErzeugen();
    ASSERT_TRUE(BerechnungLaeuft);
    // Saving, printing and copying have no picture yet.
    EXPECT_FALSE(H->Speichern1->isEnabled());
    EXPECT_FALSE(H->Drucken1->isEnabled());
    EXPECT_FALSE(H->InZwischenablage1->isEnabled());
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    for (auto befehl : {&THauptFenster::ZoomInButtonClick, &THauptFenster::ZoomOutButtonClick,
                        &THauptFenster::WeltkartebuttonClick, &THauptFenster::RueckgaengigButtonClick,
                        &THauptFenster::EinpassenButtonClick, &THauptFenster::NeueKarteButtonClick})
        Befehl(befehl);
    EXPECT_TRUE(Gleich(AktuelleEinstellungen, vorher));
    EXPECT_TRUE(Meldungen.empty());
    PassFreigeben();
    BerechnungAbwarten(true);
}

TEST_F(THauptfensterTest, SelectionsBelowFourPixelsAreIgnored) {
    Starten();
    TPGImage* puffer = H->HauptPGImageBuffer;
    puffer->SetActionMode(amCreateSelection);
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    Ziehen(puffer, QPoint(100, 100), QPoint(103, 103));
    Warten();
    EXPECT_FALSE(puffer->SelectionVisible());
    EXPECT_TRUE(Gleich(AktuelleEinstellungen, vorher)) << "3 x 3 does nothing";

    // 4 x 1 pixels becomes the new extent, fitted to the work area.
    const double spanne = AktuelleEinstellungen.Ausschnitt.LonMax - AktuelleEinstellungen.Ausschnitt.LonMin;
    const int32_t W = H->HauptPGImage->Picture().Width();
    Ziehen(puffer, QPoint(100, 100), QPoint(104, 101));
    Warten();
    const TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    EXPECT_NEAR(a.LonMax - a.LonMin, 4.0 / (W - 1) * spanne, 1e-9);
    EXPECT_EQ(AktuelleEinstellungen.Breite, KartenbreiteEinpassen());
    EXPECT_TRUE(KarteGeaendert);
    EXPECT_TRUE(H->RueckgaengigButton->isVisible());
    EXPECT_TRUE(H->Weltkartebutton->isVisible());
}

TEST_F(THauptfensterTest, RightClickCentresTheMapOnlyOverTheMap) {
    Starten();
    TPGImage* puffer = H->HauptPGImageBuffer;
    const QPoint o = puffer->PictureOrigin();
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    // Outside the map outline (action mode none) and with the left button nothing moves.
    puffer->SetActionMode(amNone);
    QTest::mouseClick(puffer, Qt::RightButton, Qt::NoModifier, o + QPoint(50, 50));
    puffer->SetActionMode(amCreateSelection);
    QTest::mouseClick(puffer, Qt::MiddleButton, Qt::NoModifier, o + QPoint(50, 50));
    Warten();
    EXPECT_TRUE(Gleich(AktuelleEinstellungen, vorher));

    // A right click a quarter of the width right of the centre moves the centre about 90 degrees east;
    // the world-wide extent is then shifted back into range, which leaves the centre on the tile
    // grid.
    const int32_t W = H->HauptPGImage->Picture().Width();
    const int32_t Hh = H->HauptPGImage->Picture().Height();
    QTest::mouseClick(puffer, Qt::RightButton, Qt::NoModifier, o + QPoint(W / 2 + W / 4, Hh / 2));
    Warten();
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    EXPECT_DOUBLE_EQ(e.ZentrumLon, 90);
    EXPECT_DOUBLE_EQ(e.Ausschnitt.LonMin, -180);
    EXPECT_NEAR(e.Ausschnitt.LonMax - e.Ausschnitt.LonMin, 360, 1e-9) << "the extent keeps its size";
    EXPECT_EQ(e.Breite, vorher.Breite);
}

TEST_F(THauptfensterTest, UndoTwiceReturnsAndACancelledUndoKeepsTheUndoCopy) {
    Starten();
    const TKartenEinstellungen welt = AktuelleEinstellungen;
    Befehl(&THauptFenster::ZoomInButtonClick);
    const TKartenEinstellungen gezoomt = AktuelleEinstellungen;
    ASSERT_FALSE(Gleich(gezoomt, welt));
    ASSERT_TRUE(H->RueckgaengigButton->isVisible());

    Befehl(&THauptFenster::RueckgaengigButtonClick);
    EXPECT_NEAR(AktuelleEinstellungen.Ausschnitt.LonMax, welt.Ausschnitt.LonMax, 1e-9);
    Befehl(&THauptFenster::RueckgaengigButtonClick);
    EXPECT_NEAR(AktuelleEinstellungen.Ausschnitt.LonMax, gezoomt.Ausschnitt.LonMax, 1e-9);
    const TKartenEinstellungen undo = RueckgaengigEinstellungen;

    // Undo, cancelled while it computes: the map, its settings and the undo copy stay.
    PassAnhalten();
    AbbruchPlanen();
    Befehl(&THauptFenster::RueckgaengigButtonClick);
    Warten();
    PassFreigeben();
    EXPECT_NEAR(AktuelleEinstellungen.Ausschnitt.LonMax, gezoomt.Ausschnitt.LonMax, 1e-9);
    EXPECT_TRUE(Gleich(RueckgaengigEinstellungen, undo));
    Befehl(&THauptFenster::RueckgaengigButtonClick);
    EXPECT_NEAR(AktuelleEinstellungen.Ausschnitt.LonMax, welt.Ausschnitt.LonMax, 1e-9);
}

// A new map applies map type 2 with the default fonts; Undo brings back the map before it with its
// own fonts, which the preset left as they were.
TEST_F(THauptfensterTest, UndoAfterANewMapBringsBackTheFonts) {
    Starten();
    TFont serif;
    serif.Name = "DejaVu Serif";
    serif.SetSize(20);
    serif.Style = fsBold | fsItalic;
    AktuelleEinstellungen.GradTextSchrift = SchriftNeu(serif);
    Befehl(&THauptFenster::NeueKarteButtonClick);
    Warten();
    EXPECT_EQ(SchriftHolen(AktuelleEinstellungen.GradTextSchrift)->Name, "Arial");
    Befehl(&THauptFenster::RueckgaengigButtonClick);
    Warten();
    const TFont* f = SchriftHolen(AktuelleEinstellungen.GradTextSchrift);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Name, "DejaVu Serif");
    EXPECT_EQ(f->Size, 20);
    EXPECT_EQ(f->Style, fsBold | fsItalic);
}

TEST_F(THauptfensterTest, SizeQualityFitAndWorldMap) {
    Starten();
    // A size from the list.
    H->PixelBox->setCurrentIndex(1);
    Befehl(&THauptFenster::PixelBoxChange);
    EXPECT_EQ(AktuelleEinstellungen.Breite, 338);
    EXPECT_EQ(AktuelleEinstellungen.Hoehe, 169);
    EXPECT_EQ(H->PixelBox->currentText(), "338 x 169");
    EXPECT_TRUE(H->EinpassenButton->isVisible());
    EXPECT_TRUE(H->Edit->hasFocus() || !H->isActiveWindow());

    Befehl(&THauptFenster::EinpassenButtonClick);
    EXPECT_EQ(AktuelleEinstellungen.Breite, KartenbreiteEinpassen());
    EXPECT_FALSE(H->EinpassenButton->isVisible());

    H->QualitaetBox->setCurrentIndex(2);
    Befehl(&THauptFenster::QualitaetBoxChange);
    EXPECT_EQ(AktuelleEinstellungen.Qualitaet, quHoch);

    // The world-map button keeps quality and map type and returns to Plate carree.
    Befehl(&THauptFenster::ZoomInButtonClick);
    AktuelleEinstellungen.Projektion = paWinkel;
    const auto typ = AktuelleEinstellungen.LandQuelle;
    Befehl(&THauptFenster::WeltkartebuttonClick);
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    EXPECT_EQ(e.Qualitaet, quHoch);
    EXPECT_EQ(e.LandQuelle, typ);
    EXPECT_EQ(e.Projektion, paPlateCarree);
    EXPECT_DOUBLE_EQ(e.Ausschnitt.LonMin, -180);
    EXPECT_DOUBLE_EQ(e.Ausschnitt.LatMax, 90);
    EXPECT_FALSE(H->Weltkartebutton->isVisible());
}

TEST_F(THauptfensterTest, SelectionOnAMapOfOneColumnStaysFinite) {
    Starten();
    const double spanne = AktuelleEinstellungen.Ausschnitt.LonMax - AktuelleEinstellungen.Ausschnitt.LonMin;
    MusterkarteZeigen(1, 200);
    TPGImage* puffer = H->HauptPGImageBuffer;
    puffer->SetActionMode(amCreateSelection);
    Ziehen(puffer, QPoint(0, 20), QPoint(1, 80));
    Warten();
    const TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    for (double g : {a.LonMin, a.LonMax, a.LatMin, a.LatMax})
        EXPECT_TRUE(std::isfinite(g));
    EXPECT_NEAR(a.LonMax - a.LonMin, spanne, 1e-9) << "the one column spans the whole width";
    EXPECT_GT(AktuelleEinstellungen.Breite, 0);
}
