#include "model/Zustand.h"

#include "TestHilfen.h"
#include "platform/Datei.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// The windows as plain numbers, with a log of what was shown.
struct TFakeFenster : TFensterZugang {
    int32_t breite = 0, hoehe = 0, clientBreite = 0, clientHoehe = 0;
    bool horzNoetig = false, vertNoetig = false;
    int32_t horzBereich = 0, vertBereich = 0, horzPos = 0, vertPos = 0;
    int32_t vorschauBreite = 0, vorschauHoehe = 0;
    bool normal = true;
    TFensterRahmen rahmen{0, 0, 0, 0};
    int32_t bildschirmBreite = 1920, bildschirmHoehe = 1080;
    std::vector<std::string> protokoll;

    int32_t AnsichtWidth() const override { return breite; }
    int32_t AnsichtHeight() const override { return hoehe; }
    int32_t AnsichtClientWidth() const override { return clientBreite; }
    int32_t AnsichtClientHeight() const override { return clientHoehe; }
    bool HorzScrollNoetig() const override { return horzNoetig; }
    bool VertScrollNoetig() const override { return vertNoetig; }
    int32_t HorzScrollRange() const override { return horzBereich; }
    int32_t VertScrollRange() const override { return vertBereich; }
    int32_t HorzScrollPos() const override { return horzPos; }
    int32_t VertScrollPos() const override { return vertPos; }
    void HorzScrollPosSetzen(int32_t p) override { horzPos = p; }
    void VertScrollPosSetzen(int32_t p) override { vertPos = p; }
    int32_t VorschauWidth() const override { return vorschauBreite; }
    int32_t VorschauHeight() const override { return vorschauHoehe; }
    void RueckgaengigButtonZeigen() override { protokoll.push_back("undo"); }
    void SanduhrCursor(bool an) override { protokoll.push_back(an ? "hourglass" : "default"); }
    void HauptfensterNeuZeichnen() override { protokoll.push_back("repaint"); }
    void NachrichtenVerarbeiten() override { protokoll.push_back("messages"); }
    bool HauptfensterNormal() const override { return normal; }
    TFensterRahmen HauptfensterRahmen() const override { return rahmen; }
    int32_t BildschirmWidth() const override { return bildschirmBreite; }
    int32_t BildschirmHeight() const override { return bildschirmHoehe; }
};

struct TFakeForm : TFormGeometrie {
    int32_t breite, hoehe, links = -1, oben = -1;
    TFakeForm(int32_t b, int32_t h) : breite(b), hoehe(h) {}
    int32_t FormWidth() const override { return breite; }
    int32_t FormHeight() const override { return hoehe; }
    void FormLinksObenSetzen(int32_t l, int32_t o) override {
        links = l;
        oben = o;
    }
};

// Keeps the program-wide state of the other tests as it was.
class Zustand : public ::testing::Test {
protected:
    void SetUp() override {
        einstellungen_ = AktuelleEinstellungen;
        pfade_ = {ProgrammVerzeichnis, MapsPfad,     DataPfad,       UtilityPfad, SymbolsPfad,
                  ImportPfad,          PicturesPfad, PredefinedPfad, HelpPfad};
        nurLesen_ = DateienNurLesenAn();
        fenster_ = {FensterLinks, FensterBreite, FensterOben, FensterHoehe};
        FensterZugangSetzen(&fake);
    }
    void TearDown() override {
        FensterZugangSetzen(nullptr);
        AktuelleEinstellungen = einstellungen_;
        std::string* ziele[] = {&ProgrammVerzeichnis, &MapsPfad,       &DataPfad,
                                &UtilityPfad,         &SymbolsPfad,    &ImportPfad,
                                &PicturesPfad,        &PredefinedPfad, &HelpPfad};
        for (std::size_t i = 0; i < pfade_.size(); ++i)
            *ziele[i] = pfade_[i];
        DateienNurLesen(nurLesen_);
        FensterLinks = fenster_[0];
        FensterBreite = fenster_[1];
        FensterOben = fenster_[2];
        FensterHoehe = fenster_[3];
    }

    TFakeFenster fake;

private:
    TKartenEinstellungen einstellungen_{};
    std::vector<std::string> pfade_;
    bool nurLesen_ = false;
    std::vector<int32_t> fenster_;
};

TEST_F(Zustand, InitialValues) {
    EXPECT_FALSE(KarteGeaendert);
    EXPECT_FALSE(KarteAngezeigt);
    EXPECT_FALSE(StartMitDatei);
    EXPECT_EQ(KartenName, "Map1");
    EXPECT_EQ(AktuelleBildEndung, ".BMP");
    EXPECT_EQ(BildFormatIndex, 1);
    EXPECT_EQ(EinstellungsEndung, ".OBL");
    EXPECT_EQ(ProgrammVerzeichnis, "");
    EXPECT_EQ(MapsPfad, "\\Maps\\");
    EXPECT_EQ(DataPfad, "\\Data\\");
    EXPECT_EQ(UtilityPfad, "\\Utility\\");
    EXPECT_EQ(SymbolsPfad, "\\Symbols\\");
    EXPECT_EQ(ImportPfad, "\\Import\\");
    EXPECT_EQ(PicturesPfad, "\\Pictures\\");
    EXPECT_EQ(PredefinedPfad, "Predefined\\");
    EXPECT_EQ(HelpPfad, "\\Help\\");
    EXPECT_EQ(AnsichtRand, 2);
}

TEST_F(Zustand, PathsFromTheProgramFolder) {
    struct Fall {
        const char* ordner;
        const char* verzeichnis;
    };
    // A trailing separator (or several) leaves one separator between folder and name; the root folder
    // gives paths that start at the root.
    const Fall faelle[] = {{"/opt/orbi", "/opt/orbi"},
                           {"/opt/orbi/", "/opt/orbi"},
                           {"/opt/orbi//", "/opt/orbi"},
                           {"/opt/orbi\\", "/opt/orbi"},
                           {"/", ""}};
    for (const Fall& f : faelle) {
        DateienNurLesen(false);
        DatenpfadeSetzen(f.ordner);
        const std::string v = f.verzeichnis;
        EXPECT_TRUE(DateienNurLesenAn()) << f.ordner;
        EXPECT_EQ(ProgrammVerzeichnis, v) << f.ordner;
        EXPECT_EQ(MapsPfad, v + "\\Maps\\") << f.ordner;
        EXPECT_EQ(DataPfad, v + "\\Data\\") << f.ordner;
        EXPECT_EQ(UtilityPfad, v + "\\Utility\\") << f.ordner;
        EXPECT_EQ(SymbolsPfad, v + "\\Symbols\\") << f.ordner;
        EXPECT_EQ(ImportPfad, v + "\\Import\\") << f.ordner;
        EXPECT_EQ(PicturesPfad, v + "\\Pictures\\") << f.ordner;
        EXPECT_EQ(HelpPfad, v + "\\Help\\") << f.ordner;
        EXPECT_EQ(PredefinedPfad, v + "\\Data\\Predefined\\") << f.ordner;
    }
    // Setting them again starts from the folder names, not from the paths already made absolute.
    DatenpfadeSetzen("/a");
    DatenpfadeSetzen("/b");
    EXPECT_EQ(MapsPfad, "/b\\Maps\\");
    EXPECT_EQ(PredefinedPfad, "/b\\Data\\Predefined\\");
}

TEST_F(Zustand, PathsReachTheFilesBesideTheProgram) {
    TTempOrdner tmp;
    tmp.Schreiben("data/topo/TopoArr.bin", std::string("x"));
    tmp.Schreiben("data/Predefined/World.obl", std::string("y"));
    DatenpfadeSetzen(tmp.Pfad() + "/");
    EXPECT_TRUE(FileExists(DataPfad + "Topo\\TopoArr.bin"));
    EXPECT_TRUE(FileExists(PredefinedPfad + "WORLD.OBL"));
    EXPECT_EQ(LinuxPfad(MapsPfad + "Map1.BMP"), std::filesystem::path(tmp.Pfad()) / "Maps" / "Map1.BMP");
}

TEST_F(Zustand, ProgramFolderIsTheFolderOfTheRunningProgram) {
    const std::filesystem::path programm = std::filesystem::read_symlink("/proc/self/exe");
    DatenpfadeSetzen();
    EXPECT_EQ(ProgrammVerzeichnis, programm.parent_path().string());
    ASSERT_FALSE(ProgrammVerzeichnis.empty());
    EXPECT_NE(ProgrammVerzeichnis.back(), '/');
    EXPECT_EQ(DataPfad, programm.parent_path().string() + "\\Data\\");
    EXPECT_TRUE(DirectoryExists(ProgrammVerzeichnis));
}

TEST_F(Zustand, RelativeToTrueLongitudeAndLatitude) {
    struct Fall {
        double wert, zentrum, erwartet;
    };
    const Fall laengen[] = {
        {170, 20, -170},  {-180, 0, -180}, {180, 0, 180},  {-170, -20, 170},
        {0, 10, 10},      {190, 0, -170},  {-190, 0, 170}, {550, 0, 190}, // wrapped once only
        {-170, -180, 10},
    };
    for (const Fall& f : laengen) {
        AktuelleEinstellungen.ZentrumLon = f.zentrum;
        EXPECT_EQ(LaengeAbsolut(f.wert), f.erwartet) << f.wert << " + " << f.zentrum;
    }
    const Fall breiten[] = {
        {-80, -20, -80}, {85, 10, 85},  {90, 0, 90},  {-90, 0, -90},   {100, 0, 80},
        {0, -95, -85},   {-45, 0, -45}, {70, 30, 80}, {-70, -30, -80},
    };
    for (const Fall& f : breiten) {
        AktuelleEinstellungen.ZentrumLat = f.zentrum;
        EXPECT_EQ(BreiteAbsolut(f.wert), f.erwartet) << f.wert << " + " << f.zentrum;
    }
}

TEST_F(Zustand, ViewSizes) {
    fake.breite = 569;
    fake.hoehe = 209;
    fake.clientBreite = 548;
    fake.clientHoehe = 188;
    fake.vorschauBreite = 250;
    fake.vorschauHoehe = 130;
    EXPECT_EQ(AnsichtBreite(), 565);
    EXPECT_EQ(AnsichtHoehe(), 205);
    EXPECT_EQ(VorschauBreite(), 246);
    EXPECT_EQ(VorschauHoehe(), 126);

    // The visible width shrinks by the vertical bar, the visible height by the horizontal one.
    struct Fall {
        bool horz, vert;
        int32_t sichtbarB, sichtbarH;
    };
    const Fall faelle[] = {
        {false, false, 565, 205}, {true, false, 565, 188}, {false, true, 548, 205}, {true, true, 548, 188}};
    fake.horzPos = 30;
    fake.vertPos = 40;
    for (const Fall& f : faelle) {
        fake.horzNoetig = f.horz;
        fake.vertNoetig = f.vert;
        EXPECT_EQ(SichtbareBreite(), f.sichtbarB) << f.horz << f.vert;
        EXPECT_EQ(SichtbareHoehe(), f.sichtbarH) << f.horz << f.vert;
        EXPECT_EQ(HorzScrollPosition(), f.horz ? 30 : 0);
        EXPECT_EQ(VertScrollPosition(), f.vert ? 40 : 0);
    }
}

TEST_F(Zustand, ScrollFractions) {
    fake.breite = 604; // AnsichtBreite 600
    fake.hoehe = 404;  // AnsichtHoehe 400
    fake.clientBreite = 583;
    fake.clientHoehe = 383;

    struct Fall {
        bool horz, vert;
        int32_t horzBereich, vertBereich, horzPos, vertPos;
        double anteilX, anteilY;
    };
    const Fall faelle[] = {
        // The map fits: range not larger than the visible size.
        {false, false, 500, 300, 0, 0, 0.5, 0.5},
        {false, false, 600, 400, 0, 0, 0.5, 0.5},
        // A difference of one pixel is a range to scroll in.
        {false, false, 601, 401, 1, 0, 1.0, 0.0},
        // Both bars: the visible sizes are the client sizes.
        {true, true, 1583, 883, 250, 125, 0.25, 0.25},
        // Only the horizontal bar: the visible width is the view's, the height the client's.
        {true, false, 1600, 383, 500, 0, 0.5, 0.5},
    };
    for (const Fall& f : faelle) {
        fake.horzNoetig = f.horz;
        fake.vertNoetig = f.vert;
        fake.horzBereich = f.horzBereich;
        fake.vertBereich = f.vertBereich;
        fake.horzPos = f.horzPos;
        fake.vertPos = f.vertPos;
        ScrollAnteileMerken();
        // Copied out of the packed record before comparing.
        const double x = AktuelleEinstellungen.ScrollAnteilX, y = AktuelleEinstellungen.ScrollAnteilY;
        EXPECT_EQ(x, f.anteilX) << f.horzBereich;
        EXPECT_EQ(y, f.anteilY) << f.vertBereich;
    }

    // Setting them back: no bar, position 0; with a bar, the rounded share of the new range.
    AktuelleEinstellungen.ScrollAnteilX = 0.5;
    AktuelleEinstellungen.ScrollAnteilY = 0.5;
    fake.horzNoetig = fake.vertNoetig = false;
    fake.horzPos = fake.vertPos = 17;
    ScrollPositionSetzen();
    EXPECT_EQ(fake.horzPos, 0);
    EXPECT_EQ(fake.vertPos, 0);

    fake.horzNoetig = fake.vertNoetig = true;
    fake.horzBereich = 583 + 1002; // 1002 * 0.25 = 250.5 -> 250 (halves to even)
    fake.vertBereich = 383 + 1006; // 1006 * 0.25 = 251.5 -> 252
    AktuelleEinstellungen.ScrollAnteilX = 0.25;
    AktuelleEinstellungen.ScrollAnteilY = 0.25;
    ScrollPositionSetzen();
    EXPECT_EQ(fake.horzPos, 250);
    EXPECT_EQ(fake.vertPos, 252);

    // A fraction from a damaged settings file still gives a position inside the range.
    AktuelleEinstellungen.ScrollAnteilX = std::numeric_limits<double>::quiet_NaN();
    AktuelleEinstellungen.ScrollAnteilY = 1e300;
    ScrollPositionSetzen();
    EXPECT_EQ(fake.horzPos, 501);
    EXPECT_EQ(fake.vertPos, 1006);
    AktuelleEinstellungen.ScrollAnteilY = -std::numeric_limits<double>::infinity();
    ScrollPositionSetzen();
    EXPECT_EQ(fake.vertPos, 0);
}

TEST_F(Zustand, ScrollFractionsRoundTripAfterAResize) {
    fake.breite = 604;
    fake.hoehe = 404;
    fake.clientBreite = 583;
    fake.clientHoehe = 383;
    fake.horzNoetig = fake.vertNoetig = true;
    fake.horzBereich = 2583;
    fake.vertBereich = 1383;
    fake.horzPos = 1500; // 1500 / 2000
    fake.vertPos = 100;  // 100 / 1000
    ScrollAnteileMerken();
    fake.clientBreite = 983; // the window grew: 1600 left to scroll
    fake.clientHoehe = 583;  // 800 left
    ScrollPositionSetzen();
    EXPECT_EQ(fake.horzPos, 1200);
    EXPECT_EQ(fake.vertPos, 80);
}

TEST_F(Zustand, WindowPositionIsKeptOnlyWhenNormalAndSmallerThanTheScreen) {
    FensterLinks = 20;
    FensterOben = 30;
    FensterBreite = 594;
    FensterHoehe = 400;
    struct Fall {
        bool normal;
        TFensterRahmen rahmen;
        bool gemerkt;
    };
    const Fall faelle[] = {
        {true, {100, 50, 800, 600}, true},    {false, {0, 0, 1000, 700}, false}, // maximised or minimised
        {true, {0, 0, 1920, 600}, false},                                        // as wide as the screen
        {true, {0, 0, 800, 1080}, false},                                        // as high as the screen
        {true, {-40, -10, 1919, 1079}, true}, // just smaller; off-screen corners are kept
    };
    TFensterRahmen erwartet{20, 30, 594, 400};
    for (const Fall& f : faelle) {
        fake.normal = f.normal;
        fake.rahmen = f.rahmen;
        FensterpositionMerken();
        if (f.gemerkt) erwartet = f.rahmen;
        EXPECT_EQ(FensterLinks, erwartet.Left);
        EXPECT_EQ(FensterOben, erwartet.Top);
        EXPECT_EQ(FensterBreite, erwartet.Width);
        EXPECT_EQ(FensterHoehe, erwartet.Height);
    }
}

TEST_F(Zustand, DialogCentredOverTheMainWindow) {
    struct Fall {
        TFensterRahmen haupt;
        int32_t breite, hoehe, links, oben;
    };
    const Fall faelle[] = {
        {{20, 30, 594, 400}, 300, 200, 167, 130},
        {{21, 31, 595, 401}, 301, 201, 168, 131}, // div drops the halves
        {{-500, -300, 200, 100}, 401, 301, -600, -400},
    };
    for (const Fall& f : faelle) {
        fake.rahmen = f.haupt;
        TFakeForm form(f.breite, f.hoehe);
        FensterZentrieren(form);
        EXPECT_EQ(form.links, f.links);
        EXPECT_EQ(form.oben, f.oben);
        EXPECT_EQ(form.breite, f.breite);
        EXPECT_EQ(form.hoehe, f.hoehe);
    }
}

TEST_F(Zustand, CursorAndUndoButton) {
    SanduhrAn();
    SanduhrAus();
    RueckgaengigZeigen();
    const std::vector<std::string> erwartet = {"hourglass", "repaint", "messages", "default", "undo"};
    EXPECT_EQ(fake.protokoll, erwartet);
}

TEST_F(Zustand, WithoutWindowsNothingIsNeededOrShown) {
    FensterZugangSetzen(nullptr);
    EXPECT_EQ(AnsichtBreite(), -4);
    EXPECT_EQ(VorschauHoehe(), -4);
    EXPECT_EQ(HorzScrollPosition(), 0);
    ScrollAnteileMerken();
    ScrollPositionSetzen();
    SanduhrAn();
    SanduhrAus();
    RueckgaengigZeigen();
    FensterLinks = 7;
    FensterpositionMerken();
    EXPECT_EQ(FensterLinks, 7);
}

} // namespace
