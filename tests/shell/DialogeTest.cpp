// The settings commands of the main window run their dialogs and compute the map when the dialog
// ends with OK; Cancel computes nothing. The extract dialog computes the chosen extract itself.
#include "dialogs/Dialoge.h"
#include "HauptfensterFixture.h"
#include "model/Zustand.h"

#include <QRadioButton>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>

namespace {

// Answers a dialog: waits until its preview has been computed, makes the user's choice, ends it.
template <typename F>
std::function<int()> Antwort(int ergebnis, F wahl) {
    return [ergebnis, wahl] {
        BerechnungAbwarten(false);
        wahl();
        BerechnungAbwarten(false);
        return ergebnis;
    };
}

bool Gleich(const TKartenEinstellungen& a, const TKartenEinstellungen& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST_F(THauptfensterTest, SettingsDialogsComputeOnOkOnly) {
    // One pre-defined extract: Europe in the equal-area azimuthal projection.
    for (const char* k : KartenausschnittKategorien)
        std::filesystem::create_directories(Ordner.Unter(std::string("Data/Predefined/") + k));
    TKartenEinstellungen europa{};
    europa.Ausschnitt.LonMin = -30;
    europa.Ausschnitt.LonMax = 30;
    europa.Ausschnitt.LatMin = -20;
    europa.Ausschnitt.LatMax = 20;
    europa.ZentrumLon = 10;
    europa.ZentrumLat = -50;
    europa.Projektion = paAzimutalFlaechentreu;
    europa.BildEndung.Setzen(".BMP");
    EinstellungsDateiSchreiben(Ordner.Unter("Data/Predefined/Continental maps/Europa.OBL"), europa);

    Starten();
    ASSERT_TRUE(KartentypFenster && KartenprojektionsFenster && KartenAbmessungenFenster &&
                TypDefinierenFenster && KartenausschnittForm);
    EXPECT_EQ(VorschauBreite(), KartentypFenster->VorschauPGImage->width() - 2 * AnsichtRand);

    // The map type, cancelled: nothing changes.
    TKartenEinstellungen vorher = AktuelleEinstellungen;
    KartentypFenster->ModalZeigen =
        Antwort(QDialog::Rejected, [] { KartentypFenster->RadioButton1->click(); });
    Befehl(&THauptFenster::Kartentyp2Click);
    EXPECT_TRUE(Gleich(AktuelleEinstellungen, vorher));
    EXPECT_FALSE(KarteGeaendert);

    // "Terrain heights + sea depths", OK: computed with it.
    KartentypFenster->ModalZeigen =
        Antwort(QDialog::Accepted, [] { KartentypFenster->RadioButton1->click(); });
    Befehl(&THauptFenster::Kartentyp2Click);
    EXPECT_EQ(AktuelleEinstellungen.LandQuelle, lfRelief);
    EXPECT_TRUE(KarteGeaendert);
    EXPECT_TRUE(H->RueckgaengigButton->isVisible());

    // The projection: the orthographic globe.
    KartenprojektionsFenster->ModalZeigen = Antwort(
        QDialog::Accepted, [] { KartenprojektionsFenster->ProjektionWaehlen(paAzimutalOrthographisch); });
    Befehl(&THauptFenster::Kartenprojektion1Click);
    EXPECT_EQ(AktuelleEinstellungen.Projektion, paAzimutalOrthographisch);
    EXPECT_EQ(H->HauptPGImage->Picture().Width(), AktuelleEinstellungen.Breite);

    // Size, borders and quality, OK without a change: the map is computed again all the same.
    KarteGeaendert = false;
    KartenAbmessungenFenster->ModalZeigen = Antwort(QDialog::Accepted, [] {});
    Befehl(&THauptFenster::KartenabmessungenClick);
    EXPECT_TRUE(KarteGeaendert);

    // The extract: its region and projection, the map type kept, the size fitted.
    const TLandFaerbung typ = AktuelleEinstellungen.LandQuelle;
    KartenausschnittForm->ModalZeigen = [] {
        QTreeWidget* baum = KartenausschnittForm->TreeView;
        for (int i = 0; i < baum->topLevelItemCount(); ++i)
            if (baum->topLevelItem(i)->text(0) == "Continental maps" &&
                baum->topLevelItem(i)->childCount() > 0) {
                baum->topLevelItem(i)->setExpanded(true);
                baum->setCurrentItem(baum->topLevelItem(i)->child(0));
            }
        return int(QDialog::Accepted);
    };
    Befehl(&THauptFenster::AusschnittButtonClick);
    Warten();
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    EXPECT_EQ(e.Projektion, paAzimutalFlaechentreu);
    EXPECT_DOUBLE_EQ(e.ZentrumLon + e.Ausschnitt.LonMin, 10 - 30.0);
    EXPECT_EQ(e.LandQuelle, typ);
    EXPECT_EQ(e.Breite, KartenbreiteEinpassen());
    EXPECT_EQ(H->HauptPGImage->Picture().Width(), e.Breite);
}
