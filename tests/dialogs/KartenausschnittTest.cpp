// The pre-defined extracts: the tree of five categories filled once from their folders, an extract
// taken into the current map and computed, damaged extract files refused whole, a missing folder, the
// double click and the ready check.
#include "DialogTestHilfen.h"

#include "dialogs/Dialoge.h"
#include "dialogs/KartentypVorgaben.h"
#include "model/Ausschnitt.h"
#include "platform/Datei.h"
#include "platform/PGImage.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

class KartenausschnittTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogeErzeugen();
        altPfad = PredefinedPfad;
        altAngezeigt = KarteAngezeigt;
        altErste = ErsteKarteBerechnet;
        PredefinedPfad = ordner.Pfad() + "/Predefined/";
        // Cleared so that each test fills the tree from its own folder; while the flag is set, the
        // dialog keeps the extracts listed earlier.
        AusschnittBaumGefuellt = false;
        // A main map without the progress window: no map shown yet.
        KarteAngezeigt = false;
        ErsteKarteBerechnet = false;
        WeltkarteEinstellen(AktuelleEinstellungen);
        TypVorgabeSetzen(1);
        // Differs from the quHoch stored in the extract files, so a quality wrongly taken from a
        // file would show.
        AktuelleEinstellungen.Qualitaet = quMittel;
        // Every category needs its folder, even an empty one: a missing folder makes the filling
        // fail and the dialog stay closed.
        for (const char* k : KartenausschnittKategorien)
            std::filesystem::create_directories(ordner.Unter(std::string("Predefined/") + k));
        frankreich = Ausschnitt(10, 45, paAzimutalFlaechentreu);
        Schreiben("National maps/France.OBL", frankreich);
        Schreiben("National maps/Germany.OBL", Ausschnitt(10, 50, paKegel));
        // Lower case in name and extension: the file must still be listed, and ahead of France,
        // where plain byte order would put it last.
        Schreiben("National maps/austria.obl", Ausschnitt(10, 45, paPlateCarree));
        ordner.Schreiben("Predefined/National maps/Liesmich.txt", "kein Ausschnitt");
        Schreiben("Pole maps/Arctic.OBL", Ausschnitt(0, -90, paAzimutalOrthographisch));
        // TearDown need not undo this hook: protokoll saved DialogHaken when it was built, before
        // SetUp, and puts it back when it is destroyed.
        DialogHaken.HauptPGImage = [this] { return &hauptbild; };
    }
    void TearDown() override {
        PredefinedPfad = altPfad;
        KarteAngezeigt = altAngezeigt;
        ErsteKarteBerechnet = altErste;
    }

    // Builds a record whose extent spans 20 x 15 degrees. Its size, quality and land colouring are
    // set too, so that the tests can check they are not carried over into the current map.
    static TKartenEinstellungen Ausschnitt(double zLon, double zLat, TProjektionsArt art) {
        TKartenEinstellungen e;
        WeltkarteEinstellen(e, 700, 500);
        e.ZentrumLon = zLon;
        e.ZentrumLat = zLat;
        e.Ausschnitt = {-10, 10, -7.5, 7.5};
        e.Projektion = art;
        e.Qualitaet = quHoch;
        e.LandQuelle = lfSatellit;
        return e;
    }
    void Schreiben(const std::string& name, const TKartenEinstellungen& e) {
        EinstellungsDateiSchreiben(ordner.Unter("Predefined/" + name), e);
    }
    // Finds an extract by its exact text, without the file extension. Gives nullptr when the
    // category or the name is not there, which Waehlen turns into a test failure.
    QTreeWidgetItem* Knoten(const char* kategorie, const char* name) {
        QTreeWidgetItem* k = form().KategorieKnoten(kategorie);
        for (int i = 0; k && i < k->childCount(); ++i)
            if (k->child(i)->text(0) == name) return k->child(i);
        return nullptr;
    }
    static TKartenausschnittForm& form() { return *KartenausschnittForm; }

    // Runs the dialog; the steps choose in the user's place and the dialog ends with OK.
    void Ausfuehren(const std::function<void()>& schritte, bool ok = true) {
        // Reset first, so that it stays false when the dialog gives up before it is shown.
        gezeigt = false;
        // Holds schritte and ok by reference, so it serves this one call; the next Ausfuehren sets
        // its own.
        form().ModalZeigen = [&] {
            gezeigt = true;
            schritte();
            return ok ? QDialog::Accepted : QDialog::Rejected;
        };
        KartenausschnittAusfuehren();
    }
    // The user's choice: an extract is clicked in its opened category.
    void Waehlen(const char* kategorie, const char* name) {
        // Without a name the category itself is chosen.
        QTreeWidgetItem* k = name ? Knoten(kategorie, name) : form().KategorieKnoten(kategorie);
        // A failure here leaves only Waehlen; the calling test runs on.
        ASSERT_NE(k, nullptr);
        // An extract under a closed category is not taken, so its category is opened before the
        // choice. A category has no parent and keeps its state.
        if (k->parent()) k->parent()->setExpanded(true);
        form().TreeView->setCurrentItem(k);
    }

    // The members are destroyed from the last to the first: rechnen cancels and hands over any
    // computation, protokoll puts back the hook that leads to hauptbild, and only then does
    // hauptbild go. Keep this order.
    TTempOrdner ordner;
    TFensterAttrappe fenster;
    TPGImage hauptbild; // outlives the computation, which the recorder winds down first
    TDialogProtokoll protokoll;
    TRechenAttrappe rechnen;
    TKartenEinstellungen frankreich;
    std::string altPfad;
    bool altAngezeigt = false, altErste = false, gezeigt = false;
};

TEST_F(KartenausschnittTest, TreeListsTheExtractsOfEachCategoryOnce) {
    Ausfuehren(
        [&] {
            QTreeWidget* baum = form().TreeView;
            ASSERT_EQ(baum->topLevelItemCount(), 5);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(baum->topLevelItem(i)->text(0), KartenausschnittKategorien[i]);
            QTreeWidgetItem* national = form().KategorieKnoten("National maps");
            ASSERT_EQ(national->childCount(), 3);
            // The order ignores case, and Liesmich.txt is not among the three.
            EXPECT_EQ(national->child(0)->text(0), "austria");
            EXPECT_EQ(national->child(1)->text(0), "France");
            EXPECT_EQ(national->child(2)->text(0), "Germany");
            EXPECT_EQ(form().KategorieKnoten("Pole maps")->childCount(), 1);
            EXPECT_EQ(form().KategorieKnoten("World maps")->childCount(), 0);
        },
        false);
    EXPECT_TRUE(AusschnittBaumGefuellt);
    // The second opening reads no folder.
    std::filesystem::remove_all(ordner.Unter("Predefined/Marine charts"));
    Ausfuehren([] {}, false);
    EXPECT_TRUE(gezeigt);
    // Reading the folders again would meet the removed one and report an error in data access.
    EXPECT_TRUE(protokoll.Meldungen.empty());
    EXPECT_EQ(form().KategorieKnoten("National maps")->childCount(), 3);
}

TEST_F(KartenausschnittTest, OkTakesTheRegionAndProjectionAndComputesTheMap) {
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    Ausfuehren([&] { Waehlen("National maps", "France"); });
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    EXPECT_EQ(std::memcmp(&e.Ausschnitt, &frankreich.Ausschnitt, sizeof e.Ausschnitt), 0);
    // Compares 16 bytes from ZentrumLon on, which relies on the two 8-byte values lying side by
    // side.
    EXPECT_EQ(std::memcmp(&e.ZentrumLon, &frankreich.ZentrumLon, 16), 0); // ZentrumLon and ZentrumLat
    EXPECT_EQ(e.Projektion, paAzimutalFlaechentreu);
    // The map type and quality stay; the size is the work area's fit of the new extent (20 x 15
    // degrees in 800 x 400 pixels).
    EXPECT_EQ(e.Qualitaet, quMittel);
    EXPECT_EQ(e.LandQuelle, vorher.LandQuelle);
    EXPECT_EQ(std::memcmp(&e.LandStufen, &vorher.LandStufen, sizeof e.LandStufen), 0);
    // The height limits the fit: 400 / 15 = 26.67 pixels per degree, and 20 x 26.67 gives 533.
    // Filling the width at 40 pixels per degree would need a height of 600.
    EXPECT_EQ(e.Breite, 533);
    EXPECT_EQ(e.Hoehe, 400);
    // The pass records its call and fills the picture on the computation thread, so both are read
    // only after the handover.
    TRechenAttrappe::Abwarten();
    // Stops the test when no pass ran, since Letzter needs at least one record.
    ASSERT_EQ(TRechenAttrappe::Anzahl(), 1u);
    EXPECT_FALSE(TRechenAttrappe::Letzter().Vorschau);
    EXPECT_EQ(hauptbild.Picture().Width(), 533);
    EXPECT_TRUE(KarteGeaendert);
}

TEST_F(KartenausschnittTest, DamagedExtractIsRefusedWhole) {
    ordner.Schreiben("Predefined/Marine charts/Kurz.OBL", std::vector<uint8_t>(100, 7));
    TKartenEinstellungen ungueltig = Ausschnitt(0, 0, paPlateCarree);
    // The western border stays at -10, so the span is -20 - (-10) = -10 degrees.
    ungueltig.Ausschnitt.LonMax = -20; // a span below zero
    Schreiben("Marine charts/Ungueltig.OBL", ungueltig);
    TKartenEinstellungen projektion = Ausschnitt(0, 0, paPlateCarree);
    projektion.Projektion = TProjektionsArt(9);
    Schreiben("Marine charts/Projektion.OBL", projektion);
    // Finite borders whose spans are not: no picture size fits them.
    TKartenEinstellungen riesig = Ausschnitt(0, 0, paPlateCarree);
    // 1e308 - (-1e308) is 2e308, beyond the largest double of about 1.8e308, so the span becomes
    // infinite though each border is finite.
    riesig.Ausschnitt = {-1e308, 1e308, -1e308, 1e308};
    Schreiben("Marine charts/Riesig.OBL", riesig);
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    for (const char* name : {"Kurz", "Ungueltig", "Projektion", "Riesig"}) {
        SCOPED_TRACE(name);
        protokoll.Meldungen.clear();
        Ausfuehren([&] { Waehlen("Marine charts", name); });
        ASSERT_EQ(protokoll.Meldungen.size(), 1u);
        // Position 0 as the result means that the message begins with this text; what follows it
        // is left open.
        EXPECT_EQ(protokoll.Meldungen[0].rfind(
                      std::string("The map extract \"") + name + "\" is damaged and cannot be used.", 0),
                  0u);
        EXPECT_EQ(protokoll.Arten[0], maFehler);
        // Compares the whole record, so that not even one field of a refused file may have been
        // taken.
        EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher));
        EXPECT_FALSE(BerechnungLaeuft);
    }
    EXPECT_EQ(TRechenAttrappe::Anzahl(), 0u);
}

TEST_F(KartenausschnittTest, MissingFolderIsAnErrorInDataAccess) {
    std::filesystem::remove_all(ordner.Unter("Predefined/Pole maps"));
    Ausfuehren([] {});
    EXPECT_FALSE(gezeigt);
    // The flag stays false after a failed filling, which is what lets the next opening try again.
    EXPECT_FALSE(AusschnittBaumGefuellt);
    ASSERT_EQ(protokoll.Meldungen.size(), 1u);
    EXPECT_EQ(protokoll.Meldungen[0], "Error in data access. Maybe you started Orbilithon via a network.");
    EXPECT_EQ(protokoll.Titel[0], "Orbilithon");
    EXPECT_EQ(protokoll.Arten[0], maFehler);
    // The next opening fills again, without listing an extract twice.
    std::filesystem::create_directories(ordner.Unter("Predefined/Pole maps"));
    Ausfuehren([] {}, false);
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(form().KategorieKnoten("National maps")->childCount(), 3);
}

TEST_F(KartenausschnittTest, NothingChangesWithoutAnExtractOrWhileAComputationRuns) {
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    Ausfuehren([&] { Waehlen("Pole maps", nullptr); }); // a category
    Ausfuehren([&] { form().TreeView->setCurrentItem(nullptr); });
    Ausfuehren([&] { Waehlen("Pole maps", "Arctic"); }, false); // Cancel
    // The ready check now refuses, so even OK on a valid extract must change nothing. protokoll
    // puts the hook back.
    DialogHaken.BerechnungBereit = [] { return false; };
    Ausfuehren([&] { Waehlen("Pole maps", "Arctic"); });
    EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher));
    EXPECT_EQ(TRechenAttrappe::Anzahl(), 0u);
    EXPECT_TRUE(protokoll.Meldungen.empty());
}

// An extract chosen and then hidden by closing its category is not what the user sees selected: OK
// and a double click take nothing; opened again, it is taken.
TEST_F(KartenausschnittTest, ExtractUnderAClosedCategoryIsNotTaken) {
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    auto schliessen = [&] {
        Waehlen("National maps", "France");
        form().KategorieKnoten("National maps")->setExpanded(false);
    };
    Ausfuehren([&] {
        schliessen();
        // Set beforehand, so that Accepted could only come from the double click.
        form().setResult(QDialog::Rejected);
        form().TreeViewDblClick();
        EXPECT_EQ(form().result(), QDialog::Rejected);
    });
    EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher));
    EXPECT_EQ(TRechenAttrappe::Anzahl(), 0u);
    Ausfuehren([&] {
        schliessen();
        // France is not chosen again after the reopening: the choice made before the closing has
        // to be still there.
        form().KategorieKnoten("National maps")->setExpanded(true);
    });
    EXPECT_EQ(AktuelleEinstellungen.Projektion, paAzimutalFlaechentreu);
}

TEST_F(KartenausschnittTest, DoubleClickOnAnExtractIsOk) {
    Ausfuehren(
        [&] {
            form().setResult(QDialog::Rejected);
            Waehlen("Pole maps", nullptr);
            form().TreeViewDblClick();
            EXPECT_EQ(form().result(), QDialog::Rejected); // a category only opens or closes
            Waehlen("Pole maps", "Arctic");
            form().TreeViewDblClick();
            // Only the form's own result is checked here; Ausfuehren still returns Rejected to the
            // dialog's caller, so no map is computed.
            EXPECT_EQ(form().result(), QDialog::Accepted);
        },
        false);
    form().HelpButton->click();
    // 160 is one of the anchors in the recorder's help file; Hilfe reads it back from the fragment
    // "kontext160".
    EXPECT_EQ(TDialogProtokoll::Hilfe(), 160);
}

TEST_F(KartenausschnittTest, DialogIsCentredOnTheScreen) {
    Ausfuehren(
        [&] {
            form().layout()->activate(); // the size it is shown at
            const QPoint mitte = QApplication::primaryScreen()->geometry().center();
            // Centres are whole pixels, so an odd or even size can shift each axis by one; the sum
            // of both axes may reach 2.
            EXPECT_LE((form().geometry().center() - mitte).manhattanLength(), 2);
        },
        false);
}

} // namespace
