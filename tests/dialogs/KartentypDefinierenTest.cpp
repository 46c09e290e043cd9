// The map-type editor: the land and sea sheets with their gradients and band editors, the colour,
// font and file choices, the couplings and at-once writes of the overlay sheets, what OK writes back,
// Cancel restoring the record, the working copy kept equal to it, help by sheet and the hints.
#include "DialogTestHilfen.h"
#include "TestHilfen.h"

#include "compute/Farben.h"
#include "dialogs/Dialoge.h"
#include "dialogs/KartentypVorgaben.h"
#include "dialogs/Muster.h"
#include "layers/PunktDateien.h"
#include "model/Hilfen.h"
#include "platform/Ansi.h"
#include "platform/EmfSchreiber.h"
#include "platform/Schrift.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// Packs three channels into one number with red in the low byte, the form in which pixels and
// RGBToColor results are compared here: Farbe(10, 138, 10) is 10 + 35328 + 655360 = 690698.
int32_t Farbe(int32_t r, int32_t g, int32_t b) {
    return r + g * 256 + b * 65536;
}

// Runs the editor without user input: the colour, font and file dialogs are replaced by callbacks
// that log the call and answer from the fields below, and the modal loop is replaced by the steps
// of the test. The record under edit is the global AktuelleEinstellungen, so SetUp has to bring it
// to a known state before each test.
class TypDefinierenTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, and the callbacks capture this one, so they must
    // be set anew here; a callback kept from an earlier test would refer to a destroyed object.
    void SetUp() override {
        WeltkarteEinstellen(AktuelleEinstellungen);
        AktuelleEinstellungen.GradTextSchrift = SchriftNeu();
        AktuelleEinstellungen.StadtSchriftGross = SchriftNeu();
        AktuelleEinstellungen.StadtSchriftKlein = SchriftNeu();
        TypVorgabeSetzen(1); // terrain heights and sea depths with the default bands
        // The call is logged before the answer is decided, so a cancelled dialog also counts in
        // farbDialoge. The colour passed in is kept as the one offered and is overwritten only on
        // acceptance.
        form.FarbDialog = [this](const char* dialog, TFarbanteile& f) {
            farbDialoge.push_back(dialog);
            angeboten.push_back(f);
            if (!farbeWaehlen) return false;
            f = gewaehlt;
            return true;
        };
        // Works like the colour callback, but keeps just the last font offered, not a list of
        // them.
        form.SchriftDialog = [this](const char* dialog, TFont& s) {
            schriftDialoge.push_back(dialog);
            angeboteneSchrift = s;
            if (!schriftWaehlen) return false;
            s = gewaehlteSchrift;
            return true;
        };
        // Takes the answers from the front of dateien, one for each call; an empty queue means
        // Cancel. The log entry joins dialog name and start folder with a space, so a test can
        // check both in one comparison.
        form.DateiDialog = [this](const char* dialog, const std::string& ordner, const std::string&,
                                  std::string& datei) {
            dateiDialoge.push_back(std::string(dialog) + " " + ordner);
            if (dateien.empty()) return false;
            datei = dateien.front();
            dateien.erase(dateien.begin());
            return true;
        };
    }

    // The steps run inside ModalZeigen, that is while the editor is open, and ok then decides
    // whether it ends as with OK or Cancel. An ASSERT that fails in the steps leaves only their
    // lambda, so the editor still closes in the normal way. ModalZeigen keeps references to the
    // arguments of this call, so it must be set again before the editor is run by other means.
    bool Ausfuehren(const std::function<void()>& schritte, bool ok) {
        form.ModalZeigen = [&] {
            schritte();
            return ok ? QDialog::Accepted : QDialog::Rejected;
        };
        return form.TypDefinierenAusfuehren(AktuelleEinstellungen);
    }
    // Types a band limit into edit i and leaves it.
    void Grenze(bool land, int32_t i, const QString& text) {
        // Edit i holds the start of band i, which is also the end of band i - 1; the edit after
        // the last band holds that band's upper limit. Counting starts at 1.
        QLineEdit* edit = (land ? form.LandStufenEdits : form.WasserStufenEdits)[i];
        edit->setText(text);
        // Setting the text from code moves no focus, so the exit handler that takes the value is
        // called directly.
        land ? form.HoeheEditExit(edit) : form.TiefeEditExit(edit);
    }
    // Checks that a change written at once has reached both the record and the editor's working
    // copy; a handler that updates just one of them fails here.
    static bool ArbeitskopieGleich() { return GleicheBytes(ArbeitsEinstellungen, AktuelleEinstellungen); }
    // Chooses a symbol file for class 2 and adds a symbol list, both named so that the record cannot
    // hold them: neither is taken, and each is told as an error naming the file and the reason.
    void BeideAbgelehnt(const std::string& symbol, const std::string& liste, const std::string& grund) {
        // The state before the clicks is kept, and messages are counted from here on, so the
        // helper also works when earlier steps have left symbols, lists or messages.
        const std::string alt = AktuelleEinstellungen.StadtSymbole[2].Datei.Text();
        const int32_t listen = form.ImportListBox->count();
        const std::size_t vorher = protokoll.Meldungen.size();
        // Put in front of the queue in the order of the two clicks below, so that files queued by
        // the test itself stay for its later clicks.
        dateien.insert(dateien.begin(), {symbol, liste});
        form.StadtSymbolButtonClick(2);
        form.AddButtonClick();
        EXPECT_EQ(AktuelleEinstellungen.StadtSymbole[2].Datei.Text(), alt);
        EXPECT_EQ(form.ImportListBox->count(), listen);
        // The loop below indexes both new messages, so a wrong count has to end the helper here.
        ASSERT_EQ(protokoll.Meldungen.size(), vorher + 2);
        const std::string namen[2] = {symbol, liste};
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NE(protokoll.Meldungen[vorher + i].find(namen[i]), std::string::npos);
            EXPECT_NE(protokoll.Meldungen[vorher + i].find(grund), std::string::npos);
            EXPECT_EQ(protokoll.Arten[vorher + i], maFehler);
        }
    }
    // Collects the limits shown, in band order. isVisibleTo asks whether an edit would show if its
    // parent did, so it works although the window itself need not be on screen. Call it only while
    // the editor runs, because the edits are null afterwards and are dereferenced here.
    std::vector<QString> Texte(bool land) {
        std::vector<QString> t;
        for (QLineEdit* e : land ? form.LandStufenEdits : form.WasserStufenEdits)
            if (e->isVisibleTo(e->parentWidget())) t.push_back(e->text());
        return t;
    }

    // The global window pointer may be used only after DialogeErzeugen. As the initialiser of form
    // this runs while the fixture is constructed, hence before SetUp.
    static TTypDefinierenFenster& Editor() {
        DialogeErzeugen();
        return *TypDefinierenFenster;
    }

    TTypDefinierenFenster& form = Editor();
    // Collects the messages of the test; Meldungen and Arten run in parallel, so the same index
    // gives a text and its kind.
    TDialogProtokoll protokoll;
    // Names of the dialogs opened, in order of opening and including the cancelled ones; file
    // dialogs are followed by their start folder.
    std::vector<std::string> farbDialoge, schriftDialoge, dateiDialoge;
    std::vector<TFarbanteile> angeboten;
    // False makes the colour dialog answer as if cancelled; schriftWaehlen does the same for the
    // font dialog.
    bool farbeWaehlen = true;
    // Three different channel values, so that a test looking at a single channel also notices
    // swapped ones.
    TFarbanteile gewaehlt{1, 2, 3};
    bool schriftWaehlen = true;
    TFont angeboteneSchrift, gewaehlteSchrift;
    // Answers of the file dialog, used up from the front.
    std::vector<std::string> dateien;
};

TEST_F(TypDefinierenTest, DefaultBandsShowTheirGradientAndLimits) {
    Ausfuehren(
        [&] {
            // Six land bands give seven limits: six starts and the upper end of the last one. In
            // the same way the four sea bands give five.
            EXPECT_EQ(Texte(true),
                      (std::vector<QString>{"-1000", "0", "250", "500", "1000", "2000", "5000"}));
            EXPECT_EQ(Texte(false), (std::vector<QString>{"0", "-200", "-1000", "-5000", "-10000"}));
            // Six equal sections of the 545-pixel sample; each edit centred under its section's start.
            const int32_t links = form.LandFarbimage->x();
            EXPECT_EQ(form.LandStufenEdits[1]->x(), links - 23);
            // The second section starts at 545 / 6 = 90.8, rounded to 91; the 23 pixels to the
            // left centre the edit under that point.
            EXPECT_EQ(form.LandStufenEdits[2]->x(), links + 91 - 23);
            // The edit of the last upper limit belongs to no section start and stands under the
            // right end of the sample.
            EXPECT_EQ(form.LandStufenEdits[7]->x(), links + 545 - 23);
            EXPECT_EQ(form.LandStufenEdits[1]->y(), form.LandFarbimage->y() + 33 + 4);
            EXPECT_EQ(form.LandStufenStriche[2]->x(), links + 91);
            // Edit 8 exists but has no limit to show, so it must be hidden and not merely empty.
            EXPECT_FALSE(form.LandStufenEdits[8]->isVisibleTo(form.LandBox));
            // Height -1000 at the left edge extrapolates below band 1; the start of band 2 is 0 m.
            EXPECT_EQ(form.LandFarbimage->Bild.Pixel(0, 16), Farbe(0, 142, 0));
            EXPECT_EQ(form.LandFarbimage->Bild.Pixel(91, 16), Farbe(0, 242, 0));
            // The brightness slider belongs to the satellite source, while this type shows terrain
            // heights.
            EXPECT_FALSE(form.LandHelligkeitTrackBar->isVisibleTo(form.LandBox));
            EXPECT_EQ(form.LandFarbeLabel->text(), "Colour gradation:   ");
            EXPECT_EQ(form.LandErklaerungLabel->text(), "Terrain height in meter");
            EXPECT_EQ(form.WasserErklaerungLabel->text(), "Sea depth in meter");
            EXPECT_EQ(form.LandDatenquelleLabel->text(), "Data Source:");
            EXPECT_EQ(form.WasserDatenquelleLabel->text(), "Data source:");
        },
        false);
    EXPECT_EQ(form.LandStufenEdits[1], nullptr); // the band editors live only while the editor runs
}

// Neighbouring bands share a limit, so one typed number has to change two fields, or a gap or an
// overlap would arise between them. Refused numbers must change neither.
TEST_F(TypDefinierenTest, TypedBandLimitsChangeBothNeighbours) {
    Ausfuehren(
        [&] {
            // Edit 6 lies between bands 5 and 6: 1500 becomes the end of the one and the start of
            // the other.
            Grenze(true, 6, "1500");
            EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[5].Bis), 1500.0);
            EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[6].Von), 1500.0);
            EXPECT_EQ(form.LandStufenEdits[6]->text(), "1500");
            EXPECT_TRUE(ArbeitskopieGleich());
            // No band lies below the first, so only its own start is checked.
            Grenze(true, 1, "-50");
            EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[1].Von), -50.0);
            // Text that is no number counts as 0 and raises no message, as the check for an empty
            // log further down confirms.
            Grenze(true, 1, "abc");
            EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[1].Von), 0.0);
            Grenze(true, 7, "20000"); // the upper limit of the last band
            EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[6].Bis), 20000.0);
            Grenze(false, 2, "-300");
            EXPECT_EQ(double(AktuelleEinstellungen.WasserStufen[1].Bis), -300.0);
            EXPECT_EQ(double(AktuelleEinstellungen.WasserStufen[2].Von), -300.0);
            EXPECT_TRUE(protokoll.Meldungen.empty());

            // Taken after the accepted changes, so the comparison below covers just the two
            // refused numbers.
            const TKartenEinstellungen vorher = AktuelleEinstellungen;
            Grenze(true, 3, "40000");
            // More than a 32-bit integer holds, so this must be refused as out of range and must
            // not wrap round to some valid height.
            Grenze(true, 3, "123456789012");
            EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher));
            // A refused text does not stay in the edit; the limit still in the record is shown
            // again.
            EXPECT_EQ(form.LandStufenEdits[3]->text(), "250");
            ASSERT_EQ(protokoll.Meldungen.size(), 2u);
            EXPECT_EQ(protokoll.Meldungen[0], "A height must lie between -32768 and 32767 metres.");

            // A colour dialog or another window over the editor does not leave the edit; the focus
            // moving on does.
            QLineEdit* edit = form.LandStufenEdits[4];
            edit->setText("777");
            // The focus events are sent by hand, since the reason they carry decides whether the
            // typed text is taken.
            QFocusEvent fenster(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(edit, &fenster);
            EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[4].Von), 500.0);
            QFocusEvent weiter(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &weiter);
            EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[4].Von), 777.0);
            EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[3].Bis), 777.0);
        },
        true);
    // OK keeps what the edits wrote while the editor was open.
    EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[5].Bis), 1500.0);
}

TEST_F(TypDefinierenTest, EnterOnABandLimitTakesItWithOk) {
    // Enter ends the editor through OK while the edit still has the focus.
    QLineEdit* edit = nullptr;
    // Builds a modal loop that types a text and presses Enter. The text is captured by value
    // because the parameter is gone by the time the loop runs, and the edit is fetched inside
    // because the band edits exist only during a run.
    const auto enter = [&](const QString& text) {
        return [&, text] {
            // Starts from Rejected, so that Accepted can only come from the accept below; if
            // accept refuses the limit, the result stays as set here.
            form.setResult(QDialog::Rejected);
            edit = form.LandStufenEdits[6];
            edit->setText(text);
            // The exit handler is deliberately not called: accept itself has to take the text of
            // the edit that still has the focus.
            edit->setFocus();
            form.accept();
            return form.result();
        };
    };
    form.ModalZeigen = enter("40000"); // refused: the editor stays open
    EXPECT_FALSE(form.TypDefinierenAusfuehren(AktuelleEinstellungen));
    EXPECT_EQ(protokoll.Meldungen.size(), 1u);
    form.ModalZeigen = enter("1600");
    EXPECT_TRUE(form.TypDefinierenAusfuehren(AktuelleEinstellungen));
    // The accepted limit reaches both neighbours here too, the same as when the edit is left.
    EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[6].Von), 1600.0);
    EXPECT_EQ(double(AktuelleEinstellungen.LandStufen[5].Bis), 1600.0);
}

TEST_F(TypDefinierenTest, ATableWithoutActiveBandsShowsNoLimits) {
    // Done before the editor opens, so that it has to build its land sheet from a table without a
    // single active band.
    for (auto& s : AktuelleEinstellungen.LandStufen)
        s.Aktiv = false;
    Ausfuehren(
        [&] {
            EXPECT_TRUE(Texte(true).empty());
            EXPECT_TRUE(protokoll.Meldungen.empty());
        },
        false);
}

TEST_F(TypDefinierenTest, SatelliteSourceShowsOneToneAndTheBrightness) {
    const bool ok = Ausfuehren(
        [&] {
            // The handler is called after the index is set, because setting it from code stands
            // for the user's choice and the handler then applies it. Index 2 is the satellite
            // source for the land.
            form.LandQuelleBox->setCurrentIndex(2);
            form.LandQuelleBoxChange();
            EXPECT_EQ(AktuelleEinstellungen.LandQuelle, lfSatellit);
            EXPECT_TRUE(ArbeitskopieGleich());
            // One tone has no sections, so the limits of the height bands must disappear.
            EXPECT_TRUE(Texte(true).empty());
            EXPECT_TRUE(form.LandHelligkeitTrackBar->isVisibleTo(form.LandBox));
            EXPECT_EQ(form.LandFarbeLabel->text(), "Brightness:");
            // At the preset brightness of 25 the sample is this green; 35 is ten steps more and
            // adds 10 to each channel, giving 10, 138, 10.
            EXPECT_EQ(form.LandFarbimage->Bild.Pixel(300, 10), Farbe(0, 128, 0));
            form.LandHelligkeitTrackBar->setValue(35);
            EXPECT_EQ(form.LandFarbimage->Bild.Pixel(300, 10), Farbe(10, 138, 10));
            // Moving the slider redraws the sample but leaves the record alone, unlike the choice
            // of source above.
            EXPECT_EQ(AktuelleEinstellungen.LandHelligkeit, 25); // taken at OK

            form.WasserQuelleBox->setCurrentIndex(2);
            form.WasserQuelleBoxChange();
            // For the sea, index 2 shows one plain colour, taken from the record, and so has no
            // brightness to set.
            EXPECT_EQ(form.WasserFarbImage->Bild.Pixel(0, 0), RGBToColor(AktuelleEinstellungen.WasserFarbe));
            EXPECT_FALSE(form.WasserHelligkeitTrackBar->isVisibleTo(form.WasserBox));
            EXPECT_EQ(form.WasserFarbeLabel->text(), "Colour:");
        },
        true);
    EXPECT_TRUE(ok);
    // The slider position of 35 has now replaced the 25 still found in the record while the editor
    // was open.
    EXPECT_EQ(AktuelleEinstellungen.LandHelligkeit, 35);
}

TEST_F(TypDefinierenTest, ClickingTheSampleChoosesABandColour) {
    Ausfuehren(
        [&] {
            // The sample is 545 pixels wide, so 544 is its last column and lies in band 6; column
            // 0 lies in band 1.
            form.LandFarbimageMouseDown(544);
            ASSERT_EQ(farbDialoge.size(), 1u);
            EXPECT_EQ(farbDialoge[0], "LandColorDialog");
            // The dialog must start from the colour of the band clicked, not from the one chosen
            // last.
            EXPECT_EQ(angeboten[0].R, 160); // band 6 of the default bands
            EXPECT_EQ(AktuelleEinstellungen.LandStufen[6].Farbe.B, 3);
            EXPECT_TRUE(ArbeitskopieGleich());
            form.LandFarbimageMouseDown(0);
            EXPECT_EQ(AktuelleEinstellungen.LandStufen[1].Farbe.G, 2);
            farbeWaehlen = false; // Cancel in the colour dialog changes nothing
            form.WasserFarbImageMouseDown(0);
            // The dialog was opened although it was then cancelled, and the sea band keeps its red
            // of 64.
            EXPECT_EQ(farbDialoge.back(), "WasserColorDialog");
            EXPECT_EQ(AktuelleEinstellungen.WasserStufen[1].Farbe.R, 64);
            // No active band: nothing happens.
            for (auto& s : AktuelleEinstellungen.LandStufen)
                s.Aktiv = false;
            // The callback logs each call, so an unchanged count proves that no dialog was opened.
            const std::size_t n = farbDialoge.size();
            form.LandFarbimageMouseDown(10);
            EXPECT_EQ(farbDialoge.size(), n);
        },
        false);
}

TEST_F(TypDefinierenTest, CancelPutsBackTheWholeRecord) {
    // Kept from before the editor opens; this is the state that Cancel has to restore byte for
    // byte.
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    gewaehlteSchrift.Name = "Courier New";
    dateien = {"/tmp/irgendwo/Symbol.EMF"};
    const bool ok = Ausfuehren(
        [&] {
            // The steps touch many sheets and mix settings written at once, such as source,
            // colour, limit and font, with one taken at OK, the border width.
            form.LandQuelleBox->setCurrentIndex(3);
            form.LandQuelleBoxChange();
            form.LandFarbimageMouseDown(5);
            Grenze(false, 3, "-700");
            form.GradTextAntiBox->setChecked(false);
            form.StadtTextHauptstadtBox->setChecked(true);
            form.Button4Click();
            form.StadtSymbolButtonClick(2);
            form.HGShapeMouseDown();
            form.GrenzenSpinEdit->setValue(9);
            // Makes sure that something was changed at all; otherwise the comparison after Cancel
            // would pass without proving anything.
            EXPECT_FALSE(GleicheBytes(AktuelleEinstellungen, vorher));
        },
        false);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher));
}

TEST_F(TypDefinierenTest, OkWritesWhatTheControlsHold) {
    // Slots 3 and 4 are filled and 1 and 2 are empty, so the record starts with a gap.
    AktuelleEinstellungen.ImportDateien[3].Setzen("/daten/c.txt");
    AktuelleEinstellungen.ImportDateien[4].Setzen("/daten/d.txt");
    const bool ok = Ausfuehren(
        [&] {
            EXPECT_EQ(form.ImportListBox->count(), 2); // the empty slots are skipped
            // The list positions stand for the values of the setting: 5 is ssSehrHoch here, while
            // in the density boxes 0 is dsSehrNiedrig, 3 is dsHoch and 4 is dsSehrHoch.
            form.LandSchattierungBox->setCurrentIndex(5);
            form.WasserHelligkeitTrackBar->setValue(40);
            form.SeenCheckBox->setChecked(false);
            form.SeenDichteBox->setCurrentIndex(4);
            form.FlussZunahmeBox->setChecked(false);
            form.FlussBreiteBox->setCurrentIndex(0);
            form.GrenzenCheckBox->setChecked(true);
            form.GrenzenSpinEdit->setValue(7);
            form.StadtSymbolSichtbarBox[3]->setChecked(true);
            form.StadtSymbolSpinEdit[3]->setValue(30);
            form.ImportCheckBox->setChecked(true);
            form.GradnetzDichteBox->setCurrentIndex(3);
            // Written at OK only.
            EXPECT_EQ(AktuelleEinstellungen.GrenzenBreite, 1);
            EXPECT_TRUE(AktuelleEinstellungen.SeenSichtbar);
        },
        true);
    ASSERT_TRUE(ok);
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    // From here on the record is checked after the editor has closed, when the values of the
    // controls must have arrived.
    EXPECT_EQ(e.LandSchattierung, ssSehrHoch);
    EXPECT_EQ(e.WasserHelligkeit, 40);
    EXPECT_FALSE(e.SeenSichtbar);
    EXPECT_EQ(e.SeenDichte, dsSehrHoch);
    EXPECT_FALSE(e.FlussZunahme);
    EXPECT_EQ(e.FlussBreite, dsSehrNiedrig);
    EXPECT_TRUE(e.GrenzenSichtbar);
    EXPECT_EQ(e.GrenzenBreite, 7);
    EXPECT_TRUE(e.StadtSymbole[3].Sichtbar);
    EXPECT_EQ(e.StadtSymbole[3].Groesse, 30);
    EXPECT_TRUE(e.ImportSichtbar);
    EXPECT_EQ(e.GradNetzDichte, dsHoch);
    // The list is written back without gaps from slot 1 on, so the files from slots 3 and 4 move
    // to 1 and 2.
    EXPECT_EQ(e.ImportDateien[1].Text(), "/daten/c.txt");
    EXPECT_EQ(e.ImportDateien[2].Text(), "/daten/d.txt");
    // The old slot must be emptied, or the first file would stand in the record twice.
    EXPECT_TRUE(e.ImportDateien[3].Leer());
}

TEST_F(TypDefinierenTest, HelpShowsTheTopicOfTheOpenSheet) {
    // Each sheet with its help topic. The tab control exists without a running editor, so the
    // sheets are switched directly.
    const std::pair<QWidget*, int32_t> faelle[] = {{form.LandBox, 230},        {form.WasserBox, 240},
                                                   {form.GewaesserSheet, 250}, {form.StadtSheet, 260},
                                                   {form.GrenzenSheet, 270},   {form.GradNetzSheet, 280},
                                                   {form.ImportSheet, 290},    {form.HGSheet, 420}};
    for (const auto& [blatt, kontext] : faelle) {
        form.PageControl1->setCurrentWidget(blatt);
        form.Button3->click();
        EXPECT_EQ(TDialogProtokoll::Hilfe(), kontext);
    }
    // Leaves the window on the land sheet, so that the last sheet of the loop does not stay open.
    form.PageControl1->setCurrentWidget(form.LandBox);
}

TEST_F(TypDefinierenTest, SeaColourButtonsTakeWhatTheSeaShows) {
    Ausfuehren(
        [&] {
            // Button 7 copies the sea colour to the lakes and button 8 to the rivers. The three
            // cases follow the source of the sea: depths, one plain colour and satellite.
            form.Button7Click(); // sea depths: the colour of depth 0
            EXPECT_EQ(RGBToColor(AktuelleEinstellungen.SeenFarbe), Farbe(70, 198, 255));
            EXPECT_EQ(form.SeenShape->Farbe(), Farbe(70, 198, 255));
            // The source is put straight into the record, with no control involved, so the click
            // has to read it from there.
            AktuelleEinstellungen.WasserQuelle = wfEinfarbig;
            AktuelleEinstellungen.WasserFarbe = {5, 6, 7};
            form.Button8Click();
            EXPECT_EQ(RGBToColor(AktuelleEinstellungen.FlussFarbe), Farbe(5, 6, 7));
            // Source and colour were set in the record alone, so equality shows that the click
            // carried these over to the working copy as well as the river colour.
            EXPECT_TRUE(ArbeitskopieGleich());
            AktuelleEinstellungen.WasserQuelle = wfSatellit;
            AktuelleEinstellungen.WasserHelligkeit = 30;
            ArbeitsEinstellungen = AktuelleEinstellungen; // the satellite colour reads the working copy
            form.Button7Click();
            EXPECT_EQ(RGBToColor(AktuelleEinstellungen.SeenFarbe), Farbe(22, 22, 92));
        },
        false);
}

TEST_F(TypDefinierenTest, GraticuleLabelsNeverWithoutLines) {
    Ausfuehren(
        [&] {
            // The coupling works in both directions: ticking the labels ticks the lines, and
            // unticking the lines unticks the labels. Neither step calls a handler, so the boxes
            // themselves must trigger it.
            form.GradTextCheckBox->setChecked(true);
            EXPECT_TRUE(form.GradnetzCheckbox->isChecked());
            form.GradnetzCheckbox->setChecked(false);
            EXPECT_FALSE(form.GradTextCheckBox->isChecked());
            // A colour choice leaves the line group as the user set it.
            form.GradnetzCheckbox->setChecked(true);
            // Set before the colour is chosen, so that a click which loaded the group again from
            // the record would be noticed.
            form.GradnetzAntiBox->setChecked(false);
            form.GradnetzDichteBox->setCurrentIndex(4);
            form.GradNetzShapeMouseDown();
            EXPECT_EQ(farbDialoge.back(), "GradNetzColorDialog");
            EXPECT_EQ(AktuelleEinstellungen.GradNetzFarbe.R, 1);
            EXPECT_TRUE(form.GradnetzCheckbox->isChecked());
            EXPECT_FALSE(form.GradnetzAntiBox->isChecked());
            EXPECT_EQ(form.GradnetzDichteBox->currentIndex(), 4);
        },
        false);
}

TEST_F(TypDefinierenTest, TownNameSwitchesWriteAtOnceAndRedrawTheSample) {
    Ausfuehren(
        [&] {
            // A deep copy, because the preview is redrawn while the test still needs the old
            // picture.
            const QImage vorher = form.StadtVorschauImage->Bild.Image().copy();
            form.StadtTextHauptstadtBox->setChecked(true);
            EXPECT_TRUE(AktuelleEinstellungen.StadtTextHauptstadt);
            EXPECT_TRUE(ArbeitskopieGleich());
            EXPECT_NE(form.StadtVorschauImage->Bild.Image(), vorher); // "LONDON" in place of "London"
            form.StadtTextHauptstadtBox->setChecked(false);
            // Switching back must give exactly the first picture, so nothing of the capitals may
            // be left in the sample.
            EXPECT_EQ(form.StadtVorschauImage->Bild.Image(), vorher);
            form.StadtTextAntiBox->setChecked(false);
            EXPECT_FALSE(AktuelleEinstellungen.StadtTextGlatt);
        },
        false);
}

TEST_F(TypDefinierenTest, EightSymbolListsAtMost) {
    // Without a remembered folder the first dialog has to start in ImportPfad; the later ones
    // start in the folder of the file chosen before.
    ImportVerzeichnis.clear();
    for (int i = 0; i < 8; ++i)
        dateien.push_back("/daten/listen/liste" + std::to_string(i) + ".txt");
    const bool ok = Ausfuehren(
        [&] {
            for (int i = 0; i < 8; ++i) {
                // The button is still enabled before the eighth file and disabled after it, which
                // checks the limit from both sides.
                EXPECT_TRUE(form.AddButton->isEnabled());
                form.AddButtonClick();
            }
            EXPECT_FALSE(form.AddButton->isEnabled());
            EXPECT_EQ(dateiDialoge.front(), "ImportOpenDialog " + ImportPfad);
            EXPECT_EQ(dateiDialoge.back(), "ImportOpenDialog /daten/listen/");
            // Rows count from 0, so liste2 and liste5 go. Both are removed by one click, and
            // taking out row 2 moves row 5 up to 4, so the removal must not work with outdated row
            // numbers.
            form.ImportListBox->item(2)->setSelected(true);
            form.ImportListBox->item(5)->setSelected(true);
            form.RemoveButtonClick();
            EXPECT_EQ(form.ImportListBox->count(), 6);
            EXPECT_TRUE(form.AddButton->isEnabled());
        },
        true);
    ASSERT_TRUE(ok);
    // Row r is written to slot r + 1. The rows left are 0, 1, 3, 4, 6 and 7, so slot 2 holds
    // liste1, slot 3 liste3 and slot 6 liste7.
    EXPECT_EQ(AktuelleEinstellungen.ImportDateien[2].Text(), "/daten/listen/liste1.txt");
    EXPECT_EQ(AktuelleEinstellungen.ImportDateien[3].Text(), "/daten/listen/liste3.txt");
    EXPECT_EQ(AktuelleEinstellungen.ImportDateien[6].Text(), "/daten/listen/liste7.txt");
    EXPECT_TRUE(AktuelleEinstellungen.ImportDateien[7].Leer());
}

TEST_F(TypDefinierenTest, AFontChoiceIsAFontOfItsOwn) {
    // The record holds a reference to a font, not the font itself, so copies of the record can
    // share one. Changing that font in place would change it for all of them, and Cancel could not
    // undo it.
    const TReferenz alt = AktuelleEinstellungen.GradTextSchrift;
    // Copied by value; a pointer would show the same change as the font and hide an overwritten
    // one.
    const TFont altSchrift = *SchriftHolen(alt);
    gewaehlteSchrift = altSchrift;
    gewaehlteSchrift.Name = "Times New Roman";
    gewaehlteSchrift.SetSize(12);
    TReferenz erste = 0;
    const bool ok = Ausfuehren(
        [&] {
            form.Button4Click();
            EXPECT_EQ(schriftDialoge.back(), "NetzFontDialog");
            EXPECT_EQ(angeboteneSchrift.Name, "Arial"); // the dialog starts from the field's font
            erste = AktuelleEinstellungen.GradTextSchrift;
            // A choice must lead to a new reference, leaving the old font as it was.
            EXPECT_NE(erste, alt);
            EXPECT_EQ(SchriftHolen(erste)->Name, "Times New Roman");
            EXPECT_TRUE(ArbeitskopieGleich());
            // A second choice does not change the font of the first.
            gewaehlteSchrift.Name = "Courier New";
            form.Button4Click();
            EXPECT_EQ(SchriftHolen(erste)->Name, "Times New Roman");
            schriftWaehlen = false;
            // The two town font dialogs are cancelled here, and the graticule font must not be
            // touched by that.
            const TReferenz zweite = AktuelleEinstellungen.GradTextSchrift;
            form.Button5Click();
            form.Button6Click();
            EXPECT_EQ(AktuelleEinstellungen.GradTextSchrift, zweite);
            EXPECT_EQ(schriftDialoge.back(), "StadtFontDialogKlein");
        },
        true);
    ASSERT_TRUE(ok);
    EXPECT_EQ(SchriftHolen(AktuelleEinstellungen.GradTextSchrift)->Name, "Courier New");
    EXPECT_EQ(SchriftHolen(alt)->Name, altSchrift.Name); // what the other copies refer to stays
    EXPECT_EQ(SchriftHolen(alt)->Size, altSchrift.Size);
}

// File names in the record are in its code page, as the layers read them; the lists show UTF-8.
TEST_F(TypDefinierenTest, FileNamesBeyondAsciiAreKeptInTheRecordsCodePage) {
    // The record uses one byte for the u umlaut, \xfc, where the list text and the file dialog use
    // two, \xc3\xbc.
    AktuelleEinstellungen.ImportDateien[1].Setzen("/daten/M\xfcnchen.txt");
    // The second name is split because a hex escape takes in all hex digits that follow; the b and
    // e of "ben" would otherwise become part of it.
    dateien = {"/daten/j\xc3\xbcrgen/Stern.EMF", "/daten/Gr\xc3\xa4"
                                                 "ben.txt"};
    const bool ok = Ausfuehren(
        [&] {
            // item(0) would be null in an empty list, so the steps must end here if the count is
            // wrong.
            ASSERT_EQ(form.ImportListBox->count(), 1);
            EXPECT_EQ(form.ImportListBox->item(0)->text(), QString::fromUtf8("/daten/M\xc3\xbcnchen.txt"));
            form.StadtSymbolButtonClick(2);
            EXPECT_EQ(AktuelleEinstellungen.StadtSymbole[2].Datei.Text(), "/daten/j\xfcrgen/Stern.EMF");
            form.AddButtonClick();
        },
        true);
    ASSERT_TRUE(ok);
    // This name went from the record to the list and back and must return with the same bytes.
    EXPECT_EQ(AktuelleEinstellungen.ImportDateien[1].Text(), "/daten/M\xfcnchen.txt");
    EXPECT_EQ(AktuelleEinstellungen.ImportDateien[2].Text(), "/daten/Gr\xe4"
                                                             "ben.txt");
}

TEST_F(TypDefinierenTest, SymbolFilesAreChosenInTheSymbolsFolder) {
    dateien = {"/daten/symbole/Stern.EMF"};
    Ausfuehren(
        [&] {
            const std::string alt3 = AktuelleEinstellungen.StadtSymbole[3].Datei.Text();
            form.StadtSymbolButtonClick(2);
            EXPECT_EQ(dateiDialoge.back(), "StadtSymbolOpenDialog " + SymbolsPfad);
            EXPECT_EQ(AktuelleEinstellungen.StadtSymbole[2].Datei.Text(), "/daten/symbole/Stern.EMF");
            // The queue held one file, used up by the click before, so this dialog answers Cancel.
            form.StadtSymbolButtonClick(3); // cancelled
            EXPECT_EQ(AktuelleEinstellungen.StadtSymbole[3].Datei.Text(), alt3);
        },
        false);
}

// A chosen file whose name does not fit whole into the record's 255 bytes (in its code page) is
// refused with a message: cut, a symbol would draw nothing and a symbol list would name no file.
TEST_F(TypDefinierenTest, FileNamesTooLongForTheRecordAreRefused) {
    // The folder takes 7 + 230 + 1 = 238 bytes, all of them ASCII and so equally long in both
    // encodings.
    const std::string ordner = "/daten/" + std::string(230, 'x') + "/";
    const std::string ue = "\xc3\xbc"; // two bytes in UTF-8, one in the record
    // The name takes 238 + 6 + n + 4 = 248 + n bytes in the record: 255 for n = 7, which just
    // fits, and 256 for n = 8. In UTF-8 n = 7 gives 262 bytes, so a check of the UTF-8 length
    // would wrongly refuse it.
    auto liste = [&](int n) {
        std::string name = ordner + "Liste ";
        for (int i = 0; i < n; ++i)
            name += ue;
        return name + ".txt";
    };
    // Filled with 255 - 238 - 4 = 13 letters, which together with the extension gives exactly 255
    // bytes.
    const std::string symbol = ordner + std::string(255 - ordner.size() - 4, 'y') + ".EMF";
    dateien = {liste(7), symbol};
    AktuelleEinstellungen.ImportDateien[1].Setzen("/daten/liste.txt");
    const bool ok = Ausfuehren(
        [&] {
            // Both names are one byte too long: the symbol by the added x, the list by an eighth
            // umlaut.
            BeideAbgelehnt(symbol + "x", liste(8), "too long");
            // Exactly 255 bytes in the record fit, however long their UTF-8 form.
            form.AddButtonClick();
            EXPECT_EQ(form.ImportListBox->count(), 2);
            form.StadtSymbolButtonClick(2);
            EXPECT_EQ(AktuelleEinstellungen.StadtSymbole[2].Datei.Text(), symbol);
            // Still the two messages of the refusals; the names that fit raise none.
            EXPECT_EQ(protokoll.Meldungen.size(), 2u);
        },
        true);
    ASSERT_TRUE(ok);
    EXPECT_EQ(AktuelleEinstellungen.ImportDateien[1].Text(), "/daten/liste.txt");
    // Slot 1 was filled before the editor opened, so the new list follows in slot 2.
    EXPECT_EQ(AktuelleEinstellungen.ImportDateien[2].Text(), Utf8ToAnsi(liste(7)));
    EXPECT_EQ(AktuelleEinstellungen.ImportDateien[2].Laenge, 255);
}

// A chosen file named with letters that the record's code page lacks is refused with a message:
// stored, they would become '?' and the file be reported as not found.
TEST_F(TypDefinierenTest, FileNamesWithLettersBeyondTheRecordsCodePageAreRefused) {
    const std::string kyrillisch = "/daten/\xd0\x94\xd0\xbe\xd0\xba/"; // "Док"
    const std::string deutsch = "/daten/J\xc3\xbcrgen/";               // "Jürgen"
    dateien = {deutsch + "liste.txt"};
    const bool ok = Ausfuehren(
        [&] {
            // The foreign letters stand in the folder while the file names are plain ASCII, so the
            // whole path has to be checked. The reason told must be the letters, not the length.
            BeideAbgelehnt(kyrillisch + "Stern.EMF", kyrillisch + "liste.txt", "letters");
            form.AddButtonClick(); // a letter of the code page is kept
            EXPECT_EQ(form.ImportListBox->count(), 1);
            EXPECT_EQ(protokoll.Meldungen.size(), 2u);
        },
        true);
    ASSERT_TRUE(ok);
    // Converting back yields the name as chosen, so nothing was replaced on the way into the
    // record.
    EXPECT_EQ(AnsiToUtf8(AktuelleEinstellungen.ImportDateien[1].Text()), deutsch + "liste.txt");
}

// The box is not shown to the user but still works when set from code. Switching it off again also
// resets the global mode for what runs afterwards.
TEST_F(TypDefinierenTest, HiddenEditBoxSwitchesTheRiverEditingMode) {
    EXPECT_FALSE(form.EditBox->isVisibleTo(form.GewaesserSheet));
    form.EditBox->setChecked(true);
    EXPECT_TRUE(FlussEditModus);
    form.EditBox->setChecked(false);
    EXPECT_FALSE(FlussEditModus);
}

TEST_F(TypDefinierenTest, HintsFollowTheMouse) {
    Ausfuehren(
        [&] {
            form.LandFarbimageMouseMove();
            EXPECT_EQ(form.LandHinweisLabel->text(), "Press mouse button for changing basic colour");
            form.GrenzenShape->MausBewegung(1, 1);
            EXPECT_EQ(form.GrenzenHinweisLabel->text(), "Press mouse button for changing colour");
            // Moving over the form itself clears the hints of both sheets.
            form.FormMouseMove();
            EXPECT_TRUE(form.LandHinweisLabel->text().isEmpty());
            EXPECT_TRUE(form.GrenzenHinweisLabel->text().isEmpty());
            // With the vegetation source the sample offers no basic colour to change, so the same
            // mouse movement must now give no hint.
            AktuelleEinstellungen.LandQuelle = lfVegetation;
            form.LandFarbimageMouseMove();
            EXPECT_TRUE(form.LandHinweisLabel->text().isEmpty());
        },
        false);
}

TEST_F(TypDefinierenTest, ToolButtonEditorRemembersTheUserDefinedType) {
    // Type and radio button are set to agree, so that after Cancel a changed type can only come
    // from the editor.
    GewaehlterKartentyp = 3;
    KartentypFenster->RadioButton3->setChecked(true);
    form.ModalZeigen = [] { return QDialog::Rejected; };
    EXPECT_FALSE(BenutzerKartentypAusfuehren());
    EXPECT_EQ(GewaehlterKartentyp, 3);
    form.ModalZeigen = [] { return QDialog::Accepted; };
    // Taken between Cancel and OK. The second run changes nothing either, so a difference
    // afterwards would come from checking the button for the user-defined type.
    const TKartenEinstellungen vorher = AktuelleEinstellungen;
    EXPECT_TRUE(BenutzerKartentypAusfuehren());
    EXPECT_EQ(GewaehlterKartentyp, 7);
    EXPECT_TRUE(KartentypFenster->BenutzerRadioButton->isChecked());
    EXPECT_TRUE(GleicheBytes(AktuelleEinstellungen, vorher)); // checking the button applies no preset
}

// The colours a picture holds.
std::set<int32_t> Farben(const TPixelGraphic& bild) {
    // Equal colours fall together in the set, so its size is the number of different colours.
    std::set<int32_t> f;
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x)
            f.insert(bild.Pixel(x, y));
    return f;
}

TEST_F(TypDefinierenTest, SymbolPreviewsDrawTheClassSymbolAtItsSize) {
    TTempOrdner ordner;
    StandardSymboleSchreiben(ordner.Pfad());
    const std::string quadrat = ordner.Unter("Red Quad.EMF");
    AktuelleEinstellungen.StadtSymbole[1].Datei.Setzen(quadrat);
    AktuelleEinstellungen.StadtSymbole[3].Datei.Setzen(ordner.Unter("Red Circle.EMF"));
    AktuelleEinstellungen.StadtSymbole[1].Groesse = 20;
    // A single queued file: the first click on a symbol button takes it, the second finds the
    // queue empty and is cancelled.
    dateien = {ordner.Unter("fehlt.EMF")};
    Ausfuehren(
        [&] {
            const TPixelGraphic& eins = form.StadtSymbolImage[1]->Bild;
            EXPECT_EQ(eins.Pixel(12, 12), clRed); // a red square of 20 pixels, centred in 25
            // A 20-pixel square in a 25-pixel preview leaves a margin of 2 to 3 pixels, so the
            // corner must stay free.
            EXPECT_NE(eins.Pixel(0, 0), clRed);
            // Two pixels around the centre no longer reach pixel 9, 9, which lay inside the square
            // of 20.
            form.StadtSymbolSpinEdit[1]->setValue(2); // at once, the record's size at OK
            EXPECT_NE(form.StadtSymbolImage[1]->Bild.Pixel(9, 9), clRed);
            EXPECT_EQ(AktuelleEinstellungen.StadtSymbole[1].Groesse, 20);
            // Copied, because the comparisons below need the picture from before the two clicks.
            const QImage kreis = form.StadtSymbolImage[3]->Bild.Image().copy();
            EXPECT_EQ(form.StadtSymbolImage[3]->Bild.Pixel(12, 12), clRed);
            // A file that does not exist draws nothing: the old preview stays.
            form.StadtSymbolButtonClick(3);
            EXPECT_EQ(form.StadtSymbolImage[3]->Bild.Image(), kreis);
            form.StadtSymbolButtonClick(3); // cancelled
            EXPECT_EQ(form.StadtSymbolImage[3]->Bild.Image(), kreis);
        },
        false);
}

TEST_F(TypDefinierenTest, SmoothLabelSamplesAreAntiAliased) {
    // Set before the editor opens, so that its first sample is already drawn without smoothing.
    AktuelleEinstellungen.GradTextGlatt = false;
    Ausfuehren(
        [&] {
            EXPECT_EQ(Farben(form.GradVorschauImage->Bild).size(), 2u); // paper and ink
            form.GradTextAntiBox->setChecked(true);
            EXPECT_TRUE(AktuelleEinstellungen.GradTextGlatt);
            // Smoothing adds tones between paper and ink. How many depends on the font, so the
            // test asks for more than 4 and not for an exact number.
            EXPECT_GT(Farben(form.GradVorschauImage->Bild).size(), 4u);
            EXPECT_GT(Farben(form.StadtVorschauImage->Bild).size(), 4u); // town names smooth from the preset
        },
        false);
}

} // namespace
