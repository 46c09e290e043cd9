#include "layers/ImportSymbole.h"
#include "EbenenTestHilfen.h"
#include "compute/Puffer.h"
#include "platform/Datei.h"
#include "platform/EmfSchreiber.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const int32_t Grund = Rgb(0, 0, 0);

// A square metafile of one colour, 100 x 100.
void Quadrat(const std::string& pfad, int32_t farbe) {
    TEmfSchreiber s(100, 100);
    s.SelectObject(Emf::STOCK | Emf::NULL_PEN);
    s.CreateBrushIndirect(1, Emf::BS_SOLID, farbe);
    s.SelectObject(1);
    const std::vector<TPoint> q{Point(0, 0), Point(100, 0), Point(100, 100), Point(0, 100)};
    s.Polygon16(q);
    std::filesystem::create_directories(std::filesystem::path(pfad).parent_path());
    s.SaveToFile(pfad);
}

class Import : public TEbenenTest {
protected:
    void SetUp() override {
        TEbenenTest::SetUp();
        // A world map of 4 pixels per degree.
        Karte(1440, 720, TGeoRechteck{-180, 180, -90, 90});
        ArbeitsEinstellungen.ImportSichtbar = true;
        ImportMeldung = [this](const std::string& t) { meldungen.push_back(t); };
    }
    void TearDown() override {
        ImportMeldung = ImportMeldungZeigen;
        TEbenenTest::TearDown();
    }
    std::string Liste(const std::string& name, const std::string& text) {
        ordner_->Schreiben(name, text);
        return ordner_->Unter(name);
    }
    void Slot(int i, const std::string& pfad) { ArbeitsEinstellungen.ImportDateien[i].Setzen(pfad); }
    std::vector<std::string> meldungen;
};

TEST_F(Import, EmptySlotsDrawNothing) {
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(FortschrittText, "(Symbols)");
    EXPECT_EQ(AnzahlAnders(bild, Grund), 0);
    EXPECT_TRUE(meldungen.empty());
}

TEST_F(Import, WidthInDegreesAndAMissingList) {
    Quadrat(ordner_->Unter("sym/gelb.EMF"), Rgb(255, 255, 0));
    // -1.5 degrees at 4 pixels per degree: 6 pixels; the symbol's name relative to the list's folder.
    const std::string liste = Liste("sym/liste.txt", "0;0;-1.5;\"gelb.EMF\"\n");
    Slot(1, ordner_->Unter("missing.txt"));
    Slot(3, liste); // slot 2 empty: skipped, not the end
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    Ansehen(bild, "Import");
    EXPECT_EQ(Anzahl(bild, Rgb(255, 255, 0)), 36);
    EXPECT_EQ(Farbe(bild, 720, 360), Rgb(255, 255, 0));
    EXPECT_EQ(Farbe(bild, 717, 357), Rgb(255, 255, 0));
    EXPECT_EQ(Farbe(bild, 716, 360), Grund);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], "File " + ordner_->Unter("missing.txt") + " not found.");
}

TEST_F(Import, ListsThatCannotBeReadAreToldAndTheOthersDrawn) {
    Quadrat(ordner_->Unter("gelb.EMF"), Rgb(255, 255, 0));
    const std::string fifo = ordner_->Fifo("fifo.txt");
    std::filesystem::create_directories(ordner_->Unter("ordner.txt"));
    const std::string gross = Liste("gross.txt", "0;0;8;" + ordner_->Unter("gelb.EMF") + "\n");
    std::filesystem::resize_file(gross, MaxSymbolListeGroesse + 1);
    Slot(1, fifo);
    Slot(2, ordner_->Unter("ordner.txt"));
    Slot(3, gross);
    Slot(4, Liste("gut.txt", "0;0;8;" + ordner_->Unter("gelb.EMF") + "\n"));
    TPixelGraphic& bild = Bild(Grund);
    bool gewartet = false;
    const std::exception_ptr fehler = OhneWarten(
        fifo, [&] { EbenenTreiber(Thread(), bild); }, gewartet);
    EXPECT_FALSE(gewartet) << "the FIFO was read";
    EXPECT_FALSE(fehler);
    EXPECT_EQ(Anzahl(bild, Rgb(255, 255, 0)), 64);
    ASSERT_EQ(meldungen.size(), 3u);
    EXPECT_EQ(meldungen[0],
              "File " + fifo + " cannot be read as a symbol list.\nKeine reguläre Datei: " + fifo);
    EXPECT_EQ(
        meldungen[1].rfind("File " + ordner_->Unter("ordner.txt") + " cannot be read as a symbol list.\n", 0),
        0u)
        << meldungen[1];
    EXPECT_EQ(meldungen[2], "File " + gross + " cannot be read as a symbol list.\nUngültige Datei: " + gross +
                                ": Symbolliste größer als 64 MB");
}

TEST_F(Import, CancelIsSeenAfterEverySymbol) {
    Quadrat(ordner_->Unter("gelb.EMF"), Rgb(255, 255, 0));
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += std::to_string(-150 + 30 * i) + ";0;8;" + ordner_->Unter("gelb.EMF") + "\n";
    const std::string liste = Liste("liste.txt", text);
    // Cancelled while the symbols are counted: nothing is drawn; after the first symbol drawn: only it.
    for (const bool gleich : {true, false}) {
        Slot(1, liste);
        Slot(2, liste);
        thread_ = std::make_unique<TBerechnungThread>(true);
        FortschrittMeldungenZuruecksetzen();
        FortschrittBeobachter = [this, gleich](const std::string& t, double prozent) {
            if (t == "(Symbols)" && (gleich || prozent > 0)) Thread().Terminate();
        };
        TPixelGraphic& bild = Bild(Grund);
        EbenenTreiber(Thread(), bild);
        FortschrittBeobachter = nullptr;
        EXPECT_EQ(Anzahl(bild, Rgb(255, 255, 0)), gleich ? 0 : 64) << gleich;
    }
}

TEST_F(Import, BadLinesAreSkippedAndTheRestDrawn) {
    Quadrat(ordner_->Unter("gruen.EMF"), Rgb(0, 255, 0));
    ordner_->Schreiben("kaputt.EMF", std::string("no metafile"));
    const std::string g = ordner_->Unter("gruen.EMF"), k = ordner_->Unter("kaputt.EMF");
    const std::string text = "10;10;8;" + k + "\n" +       // unreadable metafile
                             "x;y;8;" + g + "\n" +         // no numbers
                             "20;20;99999;" + g + "\n" +   // a width no symbol can have
                             "30;-30;-1e300;" + g + "\n" + // a width that is no pixel count
                             "40;40;8;" + ordner_->Unter("nothing.EMF") + "\n" + // missing symbol file
                             "-40;-40;8;" + g + "\n";
    Slot(1, Liste("liste.txt", text));
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(Anzahl(bild, Rgb(0, 255, 0)), 64);
    EXPECT_EQ(Farbe(bild, 720 - 160, 360 - 160), Rgb(0, 255, 0));
    // Only the symbol too wide for any map is told of, without a made-up height.
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], "Symbol " + g + " cannot be drawn.");
}

TEST_F(Import, LargeSymbolsDrawUpToTheMapsSizeAndTheOthersAreToldOnce) {
    // 60 x 30 degrees on 2000 x 1000 pixels: 35 degrees are 1167 pixels, more than any symbol could
    // have before; 70 degrees do not fit on the map.
    Karte(2000, 1000, TGeoRechteck{-30, 30, -15, 15});
    ArbeitsEinstellungen.ImportSichtbar = true;
    TEmfSchreiber s(100, 40);
    s.SelectObject(Emf::STOCK | Emf::NULL_PEN);
    s.CreateBrushIndirect(1, Emf::BS_SOLID, Rgb(255, 255, 0));
    s.SelectObject(1);
    const std::vector<TPoint> q{Point(0, 0), Point(100, 0), Point(100, 40), Point(0, 40)};
    s.Polygon16(q);
    const std::string g = ordner_->Unter("breit.EMF");
    s.SaveToFile(g);
    Slot(1, Liste("liste.txt", "0;0;-35;" + g + "\n0;0;-70;" + g + "\n5;5;-80;" + g + "\n"));
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(Anzahl(bild, Rgb(255, 255, 0)), 1167 * 467);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], "Symbol " + g + " cannot be drawn: 2333 x 933 pixels do not fit on the map.");
}

TEST_F(Import, CurrentFolderBeforeTheListsFolder) {
    Quadrat(ordner_->Unter("hier/s.EMF"), Rgb(255, 0, 255));
    Quadrat(ordner_->Unter("liste/s.EMF"), Rgb(0, 255, 255));
    Slot(1, Liste("liste/l.txt", "0;0;4;  s.EMF\n")); // leading blanks dropped
    const std::filesystem::path alt = std::filesystem::current_path();
    std::filesystem::current_path(ordner_->Unter("hier"));
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    std::filesystem::current_path(alt);
    EXPECT_EQ(Anzahl(bild, Rgb(255, 0, 255)), 16);
    EXPECT_EQ(Anzahl(bild, Rgb(0, 255, 255)), 0);
}

TEST_F(Import, NoSymbolInViewAndPreviews) {
    Quadrat(ordner_->Unter("gruen.EMF"), Rgb(0, 255, 0));
    Slot(1, Liste("liste.txt", "0;0;8;" + ordner_->Unter("gruen.EMF") + "\n"));
    GezeichneterBereich = TGeoRechteck{100, 120, 10, 20};
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(AnzahlAnders(bild, Grund), 0);
    // Previews never enter the layer: no symbol and no message.
    GezeichneterBereich = ArbeitsEinstellungen.Ausschnitt;
    Slot(2, ordner_->Unter("missing.txt"));
    Vorschau = true;
    FortschrittText = "";
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(AnzahlAnders(bild, Grund), 0);
    EXPECT_TRUE(meldungen.empty());
    EXPECT_EQ(FortschrittText, "");
}

} // namespace
