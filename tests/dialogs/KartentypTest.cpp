// The map-type and projection dialogs with their previews: OK and Cancel with the backup, the preset
// applied on opening and on a click, the remembered type, the projection rules on OK, the previews
// computed, mirrored, blacked out and cancelled, and the controls disabled while a computation runs.
#include "DialogTestHilfen.h"

#include "compute/FensterHaken.h"
#include "dialogs/Dialoge.h"
#include "dialogs/KartentypVorgaben.h"
#include "model/Hilfen.h"
#include "platform/PGImage.h"
#include "platform/Schrift.h"
#include "platform/Thread.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

class VorschauTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogeErzeugen();
        WeltkarteEinstellen(AktuelleEinstellungen);
        TypVorgabeSetzen(2);
        GewaehlterKartentyp = 2;
        VorherigeEinstellungen = AktuelleEinstellungen; // the ready check before every dialog
        ErsteKarteBerechnet = true;
        KartentypFenster->AktivBox->setChecked(true);
        KartenprojektionsFenster->AktivBox->setChecked(true);
        alterPuffer = FensterHaken.PufferFarbeSetzen;
        FensterHaken.PufferFarbeSetzen = [this](int32_t f) { pufferFarben.push_back(f); };
    }
    void TearDown() override { FensterHaken.PufferFarbeSetzen = alterPuffer; }

    bool TypAusfuehren(const std::function<void()>& schritte, bool ok) {
        TKartentypFenster& f = *KartentypFenster;
        f.ModalZeigen = [&] {
            schritte();
            return ok ? QDialog::Accepted : QDialog::Rejected;
        };
        return KartentypAusfuehren();
    }
    bool ProjektionAusfuehren(const std::function<void()>& schritte, bool ok) {
        TKartenprojektionsFenster& f = *KartenprojektionsFenster;
        f.ModalZeigen = [&] {
            schritte();
            return ok ? QDialog::Accepted : QDialog::Rejected;
        };
        return KartenprojektionAusfuehren();
    }
    // The user's click on a radio button.
    static void Klicken(QRadioButton* knopf) { knopf->click(); }

    TFensterAttrappe fenster;
    TRechenAttrappe rechnen;
    TDialogProtokoll protokoll;
    std::vector<int32_t> pufferFarben;
    std::function<void(int32_t)> alterPuffer;
};

TEST_F(VorschauTest, OpeningAppliesTheRememberedPresetAndCancelBringsTheRecordBack) {
    // A map opened from a file with a map type of its own.
    AktuelleEinstellungen.LandFarbe = {1, 2, 3};
    AktuelleEinstellungen.FlussSichtbar = true;
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    VorherigeEinstellungen = vorher;
    const bool ok = TypAusfuehren(
        [&] {
            EXPECT_EQ(AktuelleEinstellungen.LandFarbe.G, 128); // preset 2 at once
            EXPECT_FALSE(AktuelleEinstellungen.FlussSichtbar);
            EXPECT_TRUE(KartentypFenster->RadioButton2->isChecked());
            TRechenAttrappe::Abwarten();
            ASSERT_EQ(TRechenAttrappe::Anzahl(), 1u);
            const TPassAufruf p = TRechenAttrappe::Letzter();
            EXPECT_TRUE(p.Vorschau);
            EXPECT_EQ(p.Qualitaet, quHoch);
            EXPECT_EQ(p.Breite, 213); // the preview area less its border, at the extent's aspect
            EXPECT_EQ(p.Hoehe, 106);
            EXPECT_EQ(AktuelleEinstellungen.Breite, 1000); // the preview's changes are its own
            Klicken(KartentypFenster->RadioButton3);
            EXPECT_EQ(AktuelleEinstellungen.LandQuelle, lfSatellit);
            TRechenAttrappe::Abwarten();
            EXPECT_EQ(TRechenAttrappe::Anzahl(), 2u);
            EXPECT_EQ(TRechenAttrappe::Letzter().LandQuelle, lfSatellit);
        },
        false);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher));
    EXPECT_TRUE(KartentypFenster->RadioButton2->isChecked());
    EXPECT_EQ(GewaehlterKartentyp, 2);
    EXPECT_FALSE(KartentypDialogOffen);
}

TEST_F(VorschauTest, OkRemembersTheCheckedTypeAndUserDefinedChangesNothing) {
    const bool ok = TypAusfuehren(
        [&] {
            TRechenAttrappe::Abwarten();
            Klicken(KartentypFenster->RadioButton6);
            TRechenAttrappe::Abwarten();
            EXPECT_EQ(AktuelleEinstellungen.LandQuelle, lfVegetation);
            EXPECT_FALSE(KartentypFenster->BearbeitenButton->isVisibleTo(KartentypFenster));
            const TKartenEinstellungen nachSechs = AktuelleEinstellungen;
            const std::size_t vorschauen = TRechenAttrappe::Anzahl();
            Klicken(KartentypFenster->BenutzerRadioButton);
            EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, nachSechs));
            EXPECT_TRUE(KartentypFenster->BearbeitenButton->isVisibleTo(KartentypFenster));
            EXPECT_EQ(TRechenAttrappe::Anzahl(), vorschauen); // no preview for "User-defined"
            EXPECT_FALSE(BerechnungLaeuft);
        },
        true);
    EXPECT_TRUE(ok);
    EXPECT_EQ(GewaehlterKartentyp, 7);
    EXPECT_EQ(AktuelleEinstellungen.LandQuelle, lfVegetation);
    ASSERT_FALSE(pufferFarben.empty());
    EXPECT_EQ(pufferFarben.back(), RGBToColor(AktuelleEinstellungen.HGFarbe));

    // Opening again with type 7 applies no preset and shows "User-defined".
    AktuelleEinstellungen.LandFarbe = {9, 9, 9};
    TypAusfuehren(
        [&] {
            EXPECT_EQ(AktuelleEinstellungen.LandFarbe.R, 9);
            EXPECT_TRUE(KartentypFenster->BenutzerRadioButton->isChecked());
            TRechenAttrappe::Abwarten();
        },
        false);
}

// Cancel brings back the fonts that the preset applied on opening replaced: the preset does not reset
// the font objects in place, as the backup refers to them.
TEST_F(VorschauTest, CancelBringsBackTheFonts) {
    TFont serif;
    serif.Name = "DejaVu Serif";
    serif.SetSize(20);
    serif.Style = fsBold | fsItalic;
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.GradTextSchrift = SchriftNeu(serif);
    e.StadtSchriftGross = SchriftNeu(serif);
    e.StadtSchriftKlein = SchriftNeu(serif);
    VorherigeEinstellungen = e;
    TypAusfuehren(
        [&] {
            EXPECT_EQ(SchriftHolen(AktuelleEinstellungen.StadtSchriftGross)->Name, "Arial"); // preset 2
            Klicken(KartentypFenster->RadioButton3);
            TRechenAttrappe::Abwarten();
        },
        false);
    for (TReferenz r : {e.GradTextSchrift, e.StadtSchriftGross, e.StadtSchriftKlein}) {
        const TFont* f = SchriftHolen(r);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Name, "DejaVu Serif");
        EXPECT_EQ(f->Size, 20);
        EXPECT_EQ(f->Style, fsBold | fsItalic);
    }
}

// After Cancel the main view's colour is the background of the map it still shows, not the preset's.
TEST_F(VorschauTest, CancelPutsBackTheViewColour) {
    AktuelleEinstellungen.HGFarbe = {128, 128, 128};
    VorherigeEinstellungen = AktuelleEinstellungen;
    TypAusfuehren(
        [&] {
            EXPECT_EQ(pufferFarben.back(), 0); // the preset's black
            TRechenAttrappe::Abwarten();
        },
        false);
    ASSERT_FALSE(pufferFarben.empty());
    EXPECT_EQ(pufferFarben.back(), RGBToColor(AktuelleEinstellungen.HGFarbe)); // the grey the map keeps
}

// A click that waits while a preview is being started (its hourglass step handles the events that
// wait) must not leave the record on another type than the one checked: OK computes what is checked.
TEST_F(VorschauTest, ClickWaitingWhileAPreviewStartsLeavesTheCheckedTypesPreset) {
    fenster.ereignisseVerarbeiten = true;
    const TKartenEinstellungen vorDialog = AktuelleEinstellungen;
    const bool ok = TypAusfuehren(
        [&] {
            TRechenAttrappe::Abwarten();
            // "Vegetation" clicked while the click on "Satellite photo" is being handled.
            QMetaObject::invokeMethod(
                qApp, [] { KartentypFenster->RadioButton6->click(); }, Qt::QueuedConnection);
            Klicken(KartentypFenster->RadioButton3);
            TRechenAttrappe::Abwarten();
            QCoreApplication::processEvents();
            TRechenAttrappe::Abwarten();
        },
        true);
    ASSERT_TRUE(ok);
    const TKartenEinstellungen gewaehlt = AktuelleEinstellungen;
    AktuelleEinstellungen = vorDialog;
    TypVorgabeSetzen(GewaehlterKartentyp);
    EXPECT_TRUE(GleicheBytes(gewaehlt, AktuelleEinstellungen)) << "remembered type " << GewaehlterKartentyp;
    EXPECT_EQ(TRechenAttrappe::Letzter().LandQuelle, gewaehlt.LandQuelle); // the preview showed it
}

// A preview that fails (a damaged vegetation file) keeps the dialog's choice in the current record.
TEST_F(VorschauTest, FailedPreviewKeepsTheChosenType) {
    TRechenAttrappe::VegetationBeschaedigt() = true;
    std::vector<std::string> fehler;
    AusnahmeBehandlerSetzen([&](std::exception_ptr f) {
        try {
            std::rethrow_exception(f);
        } catch (const std::exception& x) {
            fehler.push_back(x.what());
        }
    });
    const bool ok = TypAusfuehren(
        [&] {
            TRechenAttrappe::Abwarten();
            Klicken(KartentypFenster->RadioButton6); // its preview fails
            TRechenAttrappe::Abwarten();
            EXPECT_TRUE(KartentypFenster->OKButton->isEnabled());
            EXPECT_EQ(AktuelleEinstellungen.LandQuelle, lfVegetation);
        },
        true);
    AusnahmeBehandlerSetzen(nullptr);
    ASSERT_TRUE(ok);
    EXPECT_EQ(GewaehlterKartentyp, 6);
    EXPECT_EQ(AktuelleEinstellungen.LandQuelle, lfVegetation);
    ASSERT_EQ(fehler.size(), 1u);
    EXPECT_NE(fehler[0].find("VegArr.BIN"), std::string::npos);
}

TEST_F(VorschauTest, OutOfRangeRememberedTypeBecomesUserDefined) {
    GewaehlterKartentyp = 0;
    TypAusfuehren([&] { EXPECT_EQ(GewaehlterKartentyp, 7); }, false);
    EXPECT_TRUE(KartentypFenster->BenutzerRadioButton->isChecked());
}

TEST_F(VorschauTest, FinishedPreviewShowsInBothDialogs) {
    TypAusfuehren([&] { TRechenAttrappe::Abwarten(); }, false);
    for (TPGImage* bild : {KartentypFenster->VorschauPGImage, KartenprojektionsFenster->VorschauPGImage}) {
        EXPECT_EQ(bild->Picture().Width(), 213);
        EXPECT_EQ(bild->Picture().Height(), 106);
        EXPECT_EQ(bild->Picture().Pixel(100, 50), TRechenAttrappe::PassFarbe);
    }
}

TEST_F(VorschauTest, ControlsAreDisabledWhileAPreviewRuns) {
    TRechenAttrappe::Halten() = true;
    TypAusfuehren(
        [&] {
            TKartentypFenster& f = *KartentypFenster;
            ASSERT_TRUE(BerechnungLaeuft);
            EXPECT_FALSE(f.OKButton->isEnabled());
            EXPECT_FALSE(f.BearbeitenButton->isEnabled());
            for (int32_t typ = 1; typ <= 7; ++typ)
                EXPECT_FALSE(f.TypKnopf(typ)->isEnabled());
            EXPECT_TRUE(f.Button2->isEnabled());
            EXPECT_TRUE(f.Button3->isEnabled());
            EXPECT_TRUE(f.AktivBox->isEnabled());
            EXPECT_FALSE(KartenprojektionsFenster->OKButton->isEnabled());
            EXPECT_FALSE(KartenprojektionsFenster->ProjektionGroup->isEnabled());
            TRechenAttrappe::Halten() = false;
            TRechenAttrappe::Abwarten();
            EXPECT_TRUE(f.OKButton->isEnabled());
            EXPECT_TRUE(f.RadioButton1->isEnabled());
            EXPECT_TRUE(KartenprojektionsFenster->ProjektionGroup->isEnabled());
        },
        false);
}

TEST_F(VorschauTest, PreviewAskedForWhileOneRunsCancelsItAndStartsNothing) {
    TRechenAttrappe::Halten() = true;
    TypAusfuehren(
        [&] {
            ASSERT_TRUE(BerechnungLaeuft);
            TRechenAttrappe::Begonnen(1);
            ASSERT_EQ(TRechenAttrappe::Anzahl(), 1u);
            KartentypFenster->VorschauPGImage->PictureAdopt(std::make_unique<TPixelGraphic>(5, 5));
            VorschauBerechnen(KartentypFenster->VorschauPGImage);
            EXPECT_TRUE(BerechnungAbgebrochen);
            TRechenAttrappe::Halten() = false;
            TRechenAttrappe::Abwarten();
            EXPECT_EQ(TRechenAttrappe::Anzahl(), 1u);
            EXPECT_EQ(KartentypFenster->VorschauPGImage->Picture().Width(), 5); // the preview as it was
        },
        false);
}

TEST_F(VorschauTest, PreviewsOffBlackOutBothAndOnComputesAtOnce) {
    TypAusfuehren(
        [&] {
            TRechenAttrappe::Abwarten();
            const std::size_t n = TRechenAttrappe::Anzahl();
            KartentypFenster->AktivBox->click();
            EXPECT_FALSE(KartenprojektionsFenster->AktivBox->isChecked());
            EXPECT_FALSE(BerechnungLaeuft);
            EXPECT_EQ(TRechenAttrappe::Anzahl(), n);
            for (TPGImage* bild :
                 {KartentypFenster->VorschauPGImage, KartenprojektionsFenster->VorschauPGImage}) {
                EXPECT_EQ(bild->Picture().Width(), 213); // the pictures keep their sizes
                EXPECT_EQ(bild->Picture().Pixel(100, 50), 0);
            }
            KartenprojektionsFenster->AktivBox->click(); // the other dialog's box switches both
            EXPECT_TRUE(KartentypFenster->AktivBox->isChecked());
            TRechenAttrappe::Abwarten();
            EXPECT_EQ(TRechenAttrappe::Anzahl(), n + 1);
        },
        false);
}

TEST_F(VorschauTest, PreviewCutsTheExtentToWhatItsProjectionShows) {
    struct TFall {
        TProjektionsArt art;
        TGeoRechteck ausschnitt;
        TGeoRechteck erwartet;
    };
    const TFall faelle[] = {
        {paTimes, {-150, 150, -60, 60}, {-135, 135, -60, 60}},
        {paKegel, {-90, 90, -90, 90}, {-90, 90, -90, 89.999999}},
        {paAzimutalFlaechentreu, {-150, 150, -60, 60}, {-90, 90, -60, 60}},
        {paWinkel, {-180, 180, -90, 90}, {-180, 180, -90, 90}},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(int(f.art));
        AktuelleEinstellungen.Projektion = f.art;
        AktuelleEinstellungen.Ausschnitt = f.ausschnitt;
        AktuelleEinstellungen.GradTextSichtbar = true;
        const TKartenEinstellungen vorher = AktuelleEinstellungen;
        VorschauBerechnen(KartentypFenster->VorschauPGImage);
        TRechenAttrappe::Abwarten();
        const TPassAufruf p = TRechenAttrappe::Letzter();
        EXPECT_EQ(p.Projektion, f.art);
        EXPECT_FALSE(p.GradTextSichtbar);
        EXPECT_DOUBLE_EQ(p.Ausschnitt.LonMin, f.erwartet.LonMin);
        EXPECT_DOUBLE_EQ(p.Ausschnitt.LonMax, f.erwartet.LonMax);
        EXPECT_DOUBLE_EQ(p.Ausschnitt.LatMax, f.erwartet.LatMax);
        EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher)); // the main record keeps its extent
    }
}

TEST_F(VorschauTest, ProjectionRulesOnOk) {
    struct TFall {
        TProjektionsArt art;
        TGeoRechteck ausschnitt;
        double zentrumLat;
        TGeoRechteck erwartet;
        double erwartetZentrumLat;
        int32_t breite;
        int32_t vorBreite = 1000;
    };
    const TFall faelle[] = {
        {paTimes, {-180, 180, -90, 90}, 0, {-135, 135, -90, 90}, 0, 750},
        {paAzimutalFlaechentreu, {-180, 180, -90, 90}, 0, {-90, 90, -90, 90}, 0, 500},
        {paAzimutalOrthographisch, {-180, 180, -100, 80}, 0, {-90, 90, -100, 80}, 0, 500},
        {paKegel, {-180, 180, -90, 90}, 0, {-90, 90, -90, 89.999999}, 0, 500},
        {paTimes, {-135, 135, -90, 90}, 0, {-135, 135, -90, 90}, 0, 1000}, // exactly 270: not cut
        {paKegel, {-90, 90, -40, 40}, 0, {-90, 90, -40, 40}, 0, 1000},     // exactly 180: not cut
        // The top beyond the North Pole: back inside the poles, then the centre steps by 5 degrees.
        {paPlateCarree, {-180, 180, -50, 20}, -45, {-180, 180, -60, 10}, -30, 1000},
        // A small map keeps the smallest width a map may have (15 and 19 before).
        {paAzimutalOrthographisch, {-180, 180, -90, 90}, 0, {-90, 90, -90, 90}, 0, 20, 30},
        {paTimes, {-180, 180, -90, 90}, 0, {-135, 135, -90, 90}, 0, 20, 25},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(int(f.art));
        WeltkarteEinstellen(AktuelleEinstellungen, f.vorBreite);
        AktuelleEinstellungen.Ausschnitt = f.ausschnitt;
        AktuelleEinstellungen.ZentrumLat = f.zentrumLat;
        VorherigeEinstellungen = AktuelleEinstellungen;
        const bool ok = ProjektionAusfuehren(
            [&] {
                TRechenAttrappe::Abwarten();
                KartenprojektionsFenster->ProjektionKnoepfe->button(f.art)->click();
                EXPECT_EQ(AktuelleEinstellungen.Projektion, f.art); // in the record at once
                TRechenAttrappe::Abwarten();
            },
            true);
        ASSERT_TRUE(ok);
        const TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
        EXPECT_DOUBLE_EQ(a.LonMin, f.erwartet.LonMin);
        EXPECT_DOUBLE_EQ(a.LonMax, f.erwartet.LonMax);
        EXPECT_DOUBLE_EQ(a.LatMin, f.erwartet.LatMin);
        EXPECT_DOUBLE_EQ(a.LatMax, f.erwartet.LatMax);
        EXPECT_DOUBLE_EQ(AktuelleEinstellungen.ZentrumLat, f.erwartetZentrumLat);
        EXPECT_EQ(AktuelleEinstellungen.Breite, f.breite);
        EXPECT_EQ(AktuelleEinstellungen.Hoehe, 500);
    }
}

TEST_F(VorschauTest, ProjectionClicksPreviewAndCancelKeepsTheProjection) {
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    const bool ok = ProjektionAusfuehren(
        [&] {
            TRechenAttrappe::Abwarten();
            EXPECT_EQ(KartenprojektionsFenster->ProjektionIndex(), 0);
            EXPECT_EQ(TRechenAttrappe::Anzahl(), 1u); // the opening's preview, not a click
            for (int32_t art : {1, 5, 3}) {
                KartenprojektionsFenster->ProjektionKnoepfe->button(art)->click();
                TRechenAttrappe::Abwarten();
                EXPECT_EQ(TRechenAttrappe::Letzter().Projektion, art);
            }
            EXPECT_EQ(TRechenAttrappe::Anzahl(), 4u);
        },
        false);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher));
    EXPECT_EQ(AktuelleEinstellungen.Projektion, paPlateCarree);
}

TEST_F(VorschauTest, HelpTopicsOfThePreviewDialogs) {
    KartentypFenster->Button3->click();
    EXPECT_EQ(TDialogProtokoll::Hilfe(), 210);
    KartenprojektionsFenster->Button3->click();
    EXPECT_EQ(TDialogProtokoll::Hilfe(), 190);
}

} // namespace
