// The size, borders and quality dialog: OK and Cancel, the size rule with its limits, the border
// arrows with their step correction, limits and minimum distance, and the border texts.
#include "DialogTestHilfen.h"

#include "dialogs/KartenAbmessungen.h"
#include "model/Ausschnitt.h"
#include "model/Projektion.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

class KartenAbmessungenTest : public ::testing::Test {
protected:
    void SetUp() override { WeltkarteEinstellen(AktuelleEinstellungen); }

    // Runs the dialog with the steps in place of the user; ends with OK (the OK button) or Cancel.
    bool Ausfuehren(const std::function<void()>& schritte, bool mitOk = true) {
        form.ModalZeigen = [&] {
            form.setResult(QDialog::Rejected);
            schritte();
            if (mitOk)
                form.Button1->click();
            else
                form.Button2->click();
            return form.result();
        };
        return form.KartenAbmessungenAusfuehren();
    }

    int32_t Breite() const { return form.BreiteEdit->text().toInt(); }
    int32_t Hoehe() const { return form.HoeheEdit->text().toInt(); }
    void Tippen(QLineEdit* edit, const QString& text) { edit->setText(text); }

    TDialogProtokoll protokoll;
    TKartenAbmessungenFenster form;
};

TEST_F(KartenAbmessungenTest, NorthBorderDownOneDegreeKeepsTheScale) {
    const bool ok = Ausfuehren([&] {
        EXPECT_NEAR(Massstab, std::sqrt(1000.0 / 360 * 500.0 / 180), 1e-12);
        RandEditoren[0]->Grad.Spin->Druecken(false);
        EXPECT_EQ(Hoehe(), 497); // Round(179 * 2.777...)
        EXPECT_EQ(Breite(), 1000);
        EXPECT_EQ(RandEditoren[0]->Lab->text(), "North");
        EXPECT_EQ(RandEditoren[0]->Grad.Edit->text(), QString::fromUtf8("89°"));
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(AktuelleEinstellungen.Ausschnitt.LatMin, -89.0);
    EXPECT_EQ(AktuelleEinstellungen.Ausschnitt.LatMax, 90.0);
    EXPECT_EQ(AktuelleEinstellungen.Breite, 1000);
    EXPECT_EQ(AktuelleEinstellungen.Hoehe, 497);
}

TEST_F(KartenAbmessungenTest, CancelRestoresTheRecordAndOkTakesQualityAndSize) {
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    EXPECT_FALSE(Ausfuehren(
        [&] {
            RandEditoren[3]->Min.Spin->Druecken(true);
            form.QualitaetWaehlen(2);
            Tippen(form.BreiteEdit, "800");
        },
        false));
    EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher));
    EXPECT_EQ(RandEditoren[0], nullptr); // the editors exist only while the dialog runs

    ASSERT_TRUE(Ausfuehren([&] {
        form.QualitaetWaehlen(2);
        Tippen(form.BreiteEdit, "800");
        RandEditoren[3]->Sek.Spin->Druecken(true); // west border 1'' east
    }));
    EXPECT_EQ(AktuelleEinstellungen.Qualitaet, quHoch);
    EXPECT_EQ(AktuelleEinstellungen.Breite, 800);
    EXPECT_NEAR(AktuelleEinstellungen.Ausschnitt.LonMin, -180.0 + 1.0 / 3600, 1e-12);
}

TEST_F(KartenAbmessungenTest, SizeRuleHoldsBothSidesWithinTheLimits) {
    struct TFall {
        double lonSpan, latSpan;
        QString getippt;
        bool verlassen; // the field is left after typing
        int32_t breite, hoehe;
    };
    const TFall faelle[] = {
        {360, 180, "60000", false, 50000, 25000},
        {100, 180, "60000", false, 27778, 50000}, // the height would exceed 50000
        {360, 180, "5", false, 5, 2},             // while typing only the upper limit holds
        {360, 180, "", true, 40, 20},             // an empty field left: the height needs 20
        {360, 180, "5", true, 40, 20},
        {360, 180, "7x2", false, 72, 36}, // other characters are dropped
        {360, 180, "99999999999999", false, 50000, 25000},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.getippt.toStdString());
        AktuelleEinstellungen.Ausschnitt = {-f.lonSpan / 2, f.lonSpan / 2, -f.latSpan / 2, f.latSpan / 2};
        Ausfuehren(
            [&] {
                Tippen(form.BreiteEdit, f.getippt);
                if (f.verlassen) form.BreiteEditExit();
                EXPECT_EQ(Breite(), f.breite);
                EXPECT_EQ(Hoehe(), f.hoehe);
            },
            false);
    }
}

TEST_F(KartenAbmessungenTest, OnlyLeavingTheFieldAppliesTheLowerLimit) {
    struct TFall {
        Qt::FocusReason grund;
        int32_t breite, hoehe;
    };
    const TFall faelle[] = {
        {Qt::TabFocusReason, 40, 20},
        {Qt::MouseFocusReason, 40, 20},
        {Qt::ActiveWindowFocusReason, 5, 2}, // another window came to the front
        {Qt::PopupFocusReason, 5, 2},        // the field's context menu
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.grund);
        Ausfuehren(
            [&] {
                Tippen(form.BreiteEdit, "5");
                QFocusEvent weg(QEvent::FocusOut, f.grund);
                QApplication::sendEvent(form.BreiteEdit, &weg);
                EXPECT_EQ(Breite(), f.breite);
                EXPECT_EQ(Hoehe(), f.hoehe);
            },
            false);
    }
}

TEST_F(KartenAbmessungenTest, SpinButtonsOfTheSizeStepByOne) {
    Ausfuehren(
        [&] {
            form.HoeheSpin->Druecken(true);
            EXPECT_EQ(Hoehe(), 501);
            EXPECT_EQ(Breite(), 1002);
            Tippen(form.BreiteEdit, "20");
            form.BreiteSpin->Druecken(false); // below 20: the lower limit holds, and the height needs 20
            EXPECT_EQ(Breite(), 40);
            EXPECT_EQ(Hoehe(), 20);
        },
        false);
}

TEST_F(KartenAbmessungenTest, OkRefusesASizeOutsideTheLimits) {
    bool ok = Ausfuehren([&] { Tippen(form.BreiteEdit, "5"); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(protokoll.Meldungen.size(), 1u);
    EXPECT_EQ(protokoll.Meldungen[0], "The map width must lie between 20 and 50000 pixels.");
    EXPECT_EQ(AktuelleEinstellungen.Breite, 1000);

    ok = Ausfuehren([&] {
        Tippen(form.BreiteEdit, "5");
        form.BreiteEditExit();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(AktuelleEinstellungen.Breite, 40);
    EXPECT_EQ(AktuelleEinstellungen.Hoehe, 20);
}

TEST_F(KartenAbmessungenTest, BordersStopAtTheirLimits) {
    struct TFall {
        TProjektionsArt art;
        TGeoRechteck ausschnitt;
        int32_t rand;
        bool hoch;
        double erwartet;
    };
    const TFall faelle[] = {
        {paPlateCarree, {-180, 180, -90, 90}, 0, true, -90},    // north border at the pole
        {paPlateCarree, {-180, 180, -90, 90}, 1, false, 90},    // south border at the pole
        {paPlateCarree, {-180, 180, -90, 90}, 2, true, 180},    // east border at 180
        {paPlateCarree, {-180, 180, -90, 90}, 3, false, -180},  // west border at -180
        {paTimes, {-135, 135, -90, 90}, 2, true, 135},          // The Times: 135
        {paPlateCarree, {-50, 50, 10, 10.5}, 0, false, 9.5},    // north keeps 0.01 of the lon span
        {paPlateCarree, {-10, -9.95, -40, 40}, 2, false, -9.2}, // east keeps 0.01 of the lat span
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.rand);
        AktuelleEinstellungen.Projektion = f.art;
        AktuelleEinstellungen.Ausschnitt = f.ausschnitt;
        Ausfuehren(
            [&] {
                const int32_t breite = Breite(), hoehe = Hoehe();
                RandEditoren[f.rand]->Grad.Spin->Druecken(f.hoch);
                EXPECT_NEAR(RandEditoren[f.rand]->Wert, f.erwartet, 1e-9);
                if (f.ausschnitt.LonMax - f.ausschnitt.LonMin == 360) {
                    EXPECT_EQ(Breite(), breite);
                    EXPECT_EQ(Hoehe(), hoehe);
                }
            },
            false);
    }
}

TEST_F(KartenAbmessungenTest, StepIsCorrectedToTrueDegreesInAProjection) {
    AktuelleEinstellungen.Projektion = paWinkel;
    AktuelleEinstellungen.Ausschnitt = {-180, 180, -94.5, 94.5};
    Ausfuehren(
        [&] {
            double x, y;
            ExtentCentre(x, y, AktuelleEinstellungen.Ausschnitt);
            const double vorher = UnprojectLat(AktuelleEinstellungen, x, -60);
            RandEditoren[0]->Wert = -60;
            RandEditoren[0]->Grad.Spin->Druecken(false); // one true degree south
            const double nachher = UnprojectLat(AktuelleEinstellungen, x, RandEditoren[0]->Wert);
            EXPECT_NEAR(nachher - vorher, 1.0, 1e-3);
            EXPECT_NE(RandEditoren[0]->Wert, -59.0); // the projected step is not one degree
        },
        false);
}

TEST_F(KartenAbmessungenTest, BorderTextsShowTrueDegreesAndDirection) {
    struct TFall {
        bool istLon;
        double zentrum; // ZentrumLon or ZentrumLat
        double wert;
        const char* grad;
        const char* min;
        const char* sek;
        const char* richtung;
    };
    const TFall faelle[] = {
        {false, 0, -45.5, "45°", "30'", "0''", "North"},
        {false, 0, 0, "0°", "0'", "0''", "South"},
        {false, 10, 85, "85°", "0'", "0''", "South"}, // 95 reflected at the pole
        {true, 0, 0, "0°", "0'", "0''", "East"},
        {true, -10, 10, "0°", "0'", "0''", "West"},   // true 0 with a stored value above 0
        {true, 20, 170, "170°", "0'", "0''", "West"}, // 190 wrapped to -170
        {true, 0, 12.25 + 1.0 / 3600, "12°", "15'", "1''", "East"},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.wert);
        WeltkarteEinstellen(AktuelleEinstellungen);
        (f.istLon ? AktuelleEinstellungen.ZentrumLon : AktuelleEinstellungen.ZentrumLat) = f.zentrum;
        TGradEdit editor(form.AusschnittBox, form);
        editor.Fuellen(f.istLon, f.wert);
        EXPECT_EQ(editor.Grad.Edit->text(), QString::fromUtf8(f.grad));
        EXPECT_EQ(editor.Min.Edit->text(), f.min);
        EXPECT_EQ(editor.Sek.Edit->text(), f.sek);
        EXPECT_EQ(editor.Lab->text(), f.richtung);
        EXPECT_EQ(editor.Wert, f.wert); // the stored value, not the shown one
    }
}

TEST_F(KartenAbmessungenTest, EditorsArePlacedAroundTheBox) {
    Ausfuehren(
        [&] {
            const TGradEdit& nord = *RandEditoren[0];
            EXPECT_EQ(nord.Min.Edit->geometry(), QRect(313 / 2 - 14, 49 - 21, 28, 14));
            EXPECT_EQ(nord.Min.Spin->geometry(), QRect(313 / 2 - 14, 49 - 21 + 15, 28, 28));
            EXPECT_EQ(nord.Lab->geometry(), QRect(313 / 2 - 42, 49 - 35, 84, 14));
            EXPECT_EQ(nord.Bevel->geometry(), QRect(313 / 2 - 43, 49 - 36, 86, 30));
            EXPECT_EQ(nord.Grad.Spin->Orientation(), Qt::Vertical);
            EXPECT_EQ(RandEditoren[2]->Grad.Spin->Orientation(), Qt::Horizontal);
            EXPECT_EQ(RandEditoren[2]->Min.Edit->pos(), QPoint(313 - 50 - 14, 289 / 2 + 7 - 21));
        },
        false);
}

TEST_F(KartenAbmessungenTest, ArrowsWrapAndHelpShowsItsTopic) {
    TAufAbPfeile pfeile(Qt::Vertical);
    pfeile.Position = 30000;
    pfeile.Druecken(true);
    EXPECT_EQ(pfeile.Position, -30000);
    form.Button3->click();
    EXPECT_EQ(TDialogProtokoll::Hilfe(), 370);
}

} // namespace
