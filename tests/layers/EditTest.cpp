#include "layers/Edit.h"
#include "EbenenTestHilfen.h"
#include "layers/PunktDateien.h"
#include "model/Zustand.h"
#include "platform/Datei.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(Edit, GeneralNumberText) {
    const struct {
        double x;
        const char* text;
    } faelle[] = {
        {0, "0"},
        {12.5, "12.5"},
        {-3, "-3"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {-47.123456789012345, "-47.1234567890123"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {179.99999, "179.99999"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(AllgemeinerZahlText(f.x), f.text) << f.x;
}

TEST(Edit, DensifyingAndSmoothing) {
    // 0.03 degrees apart: Round(0.03 * 66.67) = 2, one point inserted midway.
    EditPunktAnzahl = 2;
    EditPunkte[1] = TEditPunkt{10, 20};
    EditPunkte[2] = TEditPunkt{10.03, 20};
    PunkteVerdichten();
    ASSERT_EQ(EditPunktAnzahl, 3);
    EXPECT_DOUBLE_EQ(EditPunkte[2].Lon, 10.015);
    EXPECT_DOUBLE_EQ(EditPunkte[3].Lon, 10.03);
    // Smoothing keeps the ends and moves a corner towards its neighbours.
    EditPunktAnzahl = 3;
    EditPunkte[1] = TEditPunkt{0, 0};
    EditPunkte[2] = TEditPunkt{1, 1};
    EditPunkte[3] = TEditPunkt{2, 0};
    PunkteGlaetten();
    EXPECT_EQ(EditPunkte[1].Lon, 0);
    EXPECT_EQ(EditPunkte[3].Lon, 2);
    EXPECT_NEAR(EditPunkte[2].Lat, std::pow(0.9, 50), 1e-15); // each round: 1 - 0.1 of the way
    // A list that would outgrow its 10000 places keeps 10000 points.
    EditPunktAnzahl = 2;
    EditPunkte[1] = TEditPunkt{0, 0};
    EditPunkte[2] = TEditPunkt{1e6, 0};
    PunkteVerdichten();
    EXPECT_EQ(EditPunktAnzahl, EditPunktPlaetze);
    EditPunktAnzahl = 0;
    PunkteVerdichten();
    EXPECT_EQ(EditPunktAnzahl, 0);
}

class EditFenster : public TEbenenTest {
protected:
    void SetUp() override {
        TEbenenTest::SetUp();
        for (const char* d : {VerlaengernDatei, NeuDatei, AbschneidenDatei, SerieDatei})
            DateiText(UtilityPfad + d, "");
        EditModus = 0;
        EditFlussNr = 0;
        EditPunktAnzahl = 0;
        form = std::make_unique<TEditForm>();
    }
    void TearDown() override {
        form.reset();
        KorrekturDatei.reset();
        TEbenenTest::TearDown();
    }
    std::string Inhalt(const char* d) {
        const std::vector<uint8_t> b = LeseAlles(LinuxPfad(UtilityPfad + d).string());
        return std::string(b.begin(), b.end());
    }
    std::unique_ptr<TEditForm> form;
};

TEST_F(EditFenster, SeriesAndNewAppendTheirHeaders) {
    form->show();
    QTest::mouseClick(form->SerieButton, Qt::LeftButton);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(Inhalt(SerieDatei), "\n");
    EXPECT_FALSE(form->isVisible());
    form->show();
    QTest::mouseClick(form->NeuButton, Qt::LeftButton);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(Inhalt(NeuDatei), "# -b\n");
    // A second time appends at the end.
    form->NeuButtonClick();
    form->Button2Click();
    EXPECT_EQ(Inhalt(NeuDatei), "# -b\n# -b\n");
}

TEST_F(EditFenster, ExtendAppendsTheLastPointOfRiverZero) {
    FlussDatei(0, {{12.5, -47.25}, {12.75, -47.5}});
    form->VerlaengernButtonClick();
    EXPECT_EQ(form->AnzeigeEdit->text().toStdString(), "12.75 -47.5");
    form->Button2Click();
    EXPECT_EQ(Inhalt(VerlaengernDatei), "#0\n12.75;-47.5\n");
    // Cut writes an empty header and the point that the list holds.
    form->AbschneidenButtonClick();
    form->Button2Click();
    EXPECT_EQ(Inhalt(AbschneidenDatei), "\n12.75;-47.5\n");
    // Cancel closes the file without writing.
    form->VerlaengernButtonClick();
    form->Button1Click();
    EXPECT_EQ(Inhalt(VerlaengernDatei), "#0\n12.75;-47.5\n");
    EXPECT_FALSE(KorrekturDatei);
}

TEST_F(EditFenster, MissingFilesFail) {
    std::filesystem::remove(LinuxPfad(UtilityPfad + NeuDatei));
    EXPECT_THROW(form->NeuButtonClick(), EInOutError);
    EXPECT_THROW(form->VerlaengernButtonClick(), EInOutError); // no point file of river 0
}

TEST_F(EditFenster, LayoutAndCaptions) {
    EXPECT_EQ(form->windowTitle().toStdString(), "Editieren");
    EXPECT_EQ(form->width(), 359);
    EXPECT_EQ(form->height(), 155);
    EXPECT_EQ(form->VerlaengernButton->text().toStdString(), "Verlängern");
    EXPECT_EQ(form->Button1->text().toStdString(), "Abbrechen");
    EXPECT_EQ(form->AnzeigeEdit->geometry(), QRect(8, 96, 337, 21));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
