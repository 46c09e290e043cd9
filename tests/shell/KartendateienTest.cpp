// Map files: the pair of picture and settings file in all eight picture formats, opening by the
// picture, a missing and a short settings file, the save question and the replace question, the
// map's identity after cancelled computations, and the map on the command line.
#include "shell/Kartendateien.h"
#include "HauptfensterFixture.h"
#include "compute/FensterHaken.h"
#include "model/Zustand.h"
#include "platform/Bilddatei.h"
#include "platform/Datei.h"
#include "platform/Schrift.h"
#include "shell/Lauftext.h"

#include <QAction>
#include <QDir>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

std::vector<uint8_t> Kodiert(const TKartenEinstellungen& e) {
    uint8_t b[EinstellungsGroesse];
    EinstellungenKodieren(e, b);
    return std::vector<uint8_t>(b, b + EinstellungsGroesse);
}

// A valid record of a small extract, its size left to the work-area fit.
TKartenEinstellungen Auszug(const char* endung, int32_t format) {
    TKartenEinstellungen e{};
    e.Ausschnitt.LonMin = -30;
    e.Ausschnitt.LonMax = 30;
    e.Ausschnitt.LatMin = -20;
    e.Ausschnitt.LatMax = 20;
    e.ScrollAnteilX = 0.5;
    e.ScrollAnteilY = 0.5;
    e.LandQuelle = lfEinfarbig;
    e.WasserQuelle = wfEinfarbig;
    e.LandFarbe = {0, 128, 0};
    e.WasserFarbe = {0, 0, 128};
    e.HGFarbe = {10, 20, 30};
    e.GradTextSchriftDaten.Name.Setzen("Arial");
    e.GradTextSchriftDaten.Height = 13;
    e.GradTextSchriftDaten.Size = 10;
    e.StadtSchriftGrossDaten.Name.Setzen("Arial");
    e.StadtSchriftGrossDaten.Height = -16;
    e.StadtSchriftGrossDaten.Size = 9;
    e.StadtSchriftKleinDaten.Name.Setzen("Arial");
    e.StadtSchriftKleinDaten.Size = 8;
    e.BildEndung.Setzen(endung);
    e.BildFormat = format;
    return e;
}

bool Vorhanden(const std::string& pfad) {
    return std::filesystem::exists(pfad);
}

} // namespace

TEST_F(THauptfensterTest, MapPairRoundTripsInAllEightFormats) {
    Starten();
    const char* endungen[] = {".bmp", ".jpg", ".pbm", ".pgm", ".png", ".ppm", ".tga", ".tif"};
    for (int i = 1; i <= 8; ++i) {
        const std::string endung = endungen[i - 1];
        SCOPED_TRACE(endung);
        MusterkarteZeigen(64, 32);
        KarteGeaendert = true;
        const std::string pfad = Ordner.Unter("Maps/Karte" + std::to_string(i) + endung);
        DateiAntworten.push_back({pfad, i});
        const int32_t vorher = BildFormatIndex;
        Befehl(&THauptFenster::Speichernals1Click);
        EXPECT_EQ(DateiDialoge.back().FilterIndex, vorher) << "the dialog starts on the map's format";
        EXPECT_EQ(KartenName, "Karte" + std::to_string(i));
        EXPECT_EQ(AktuelleBildEndung, endung);
        EXPECT_EQ(BildFormatIndex, i);
        EXPECT_EQ(MapsPfad, Ordner.Unter("Maps/"));
        EXPECT_FALSE(KarteGeaendert);
        EXPECT_EQ(H->windowTitle().toStdString(), "Orbilithon 1.0 - Karte" + std::to_string(i));

        // The picture in its format.
        TPixelGraphic gelesen;
        BildLaden(pfad, gelesen);
        ASSERT_EQ(gelesen.Width(), 64);
        ASSERT_EQ(gelesen.Height(), 32);
        int64_t abweichung = 0;
        // PBM: black and white pixels whose mean is the picture's grey.
        int64_t grauSoll = 0, grauIst = 0, weder = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                const int32_t c = Muster(x, y);
                const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                int32_t soll = c;
                const int32_t ist = gelesen.Pixel(x, y);
                if (endung == ".pgm") {
                    const int grau = BildGrauwert(r, g, b);
                    soll = grau | grau << 8 | grau << 16;
                } else if (endung == ".pbm") {
                    grauSoll += BildGrauwert(r, g, b);
                    grauIst += ist & 0xFF;
                    weder += ist != 0 && ist != 0xFFFFFF;
                    continue;
                }
                for (int k = 0; k < 24; k += 8)
                    abweichung += std::abs(((ist >> k) & 0xFF) - ((soll >> k) & 0xFF));
            }
        if (endung == ".jpg")
            EXPECT_LT(abweichung / (64 * 32 * 3), 12);
        else
            EXPECT_EQ(abweichung, 0);
        EXPECT_EQ(weder, 0);
        EXPECT_NEAR(double(grauIst) / (64 * 32), double(grauSoll) / (64 * 32), 2.0);

        // The settings file: the current record with the extension and format index, 4848 bytes.
        const std::vector<uint8_t> datei = LeseAlles(Ordner.Unter("Maps/Karte" + std::to_string(i) + ".OBL"));
        ASSERT_EQ(datei.size(), EinstellungsGroesse);
        EXPECT_EQ(datei, Kodiert(AktuelleEinstellungen));
        EXPECT_EQ(AktuelleEinstellungen.BildEndung.Text(), endung);
        EXPECT_EQ(AktuelleEinstellungen.BildFormat, i);
        EXPECT_EQ(AktuelleEinstellungen.GradTextSchriftDaten.Name.Text(),
                  SchriftHolen(AktuelleEinstellungen.GradTextSchrift)->Name);
    }
    // No temporary files are left beside the pairs.
    for (const auto& f : std::filesystem::directory_iterator(Ordner.Unter("Maps")))
        EXPECT_EQ(f.path().string().find(".tmp"), std::string::npos) << f.path();

    // Opening the PNG reads its settings back; the picture's own extension is kept.
    const std::vector<uint8_t> gespeichert = LeseAlles(Ordner.Unter("Maps/Karte5.OBL"));
    Befehl(&THauptFenster::ZoomInButtonClick);
    ASSERT_TRUE(KarteGeaendert);
    Antworten.push_back(mrNo); // do not save the zoomed map
    DateiAntworten.push_back({Ordner.Unter("Maps/Karte5.png")});
    Befehl(&THauptFenster::LadenButtonClick);
    EXPECT_EQ(DateiDialoge.back().FilterIndex, BildOeffnenFilterStart);
    EXPECT_EQ(KartenName, "Karte5");
    EXPECT_EQ(AktuelleBildEndung, ".png");
    EXPECT_FALSE(KarteGeaendert);
    EXPECT_EQ(AktuelleEinstellungen.Breite, 64);
    EXPECT_EQ(AktuelleEinstellungen.Hoehe, 32);
    EXPECT_EQ(H->HauptPGImage->Picture().Width(), 64);
}

// A save that fails leaves the old pair as it was, and its message names the file the user chose:
// the settings file cannot be replaced (a folder stands in its place), or the picture cannot be
// written whole (the limit on file size stops it as a full disk would).
TEST_F(THauptfensterTest, AFailedSaveKeepsTheOldPairAndNamesTheChosenFile) {
    Starten();
    MusterkarteZeigen(64, 32);
    DateiAntworten.push_back({Ordner.Unter("Maps/K.png"), 5});
    Befehl(&THauptFenster::Speichernals1Click);
    const std::vector<uint8_t> bildVorher = LeseAlles(Ordner.Unter("Maps/K.png"));
    ASSERT_FALSE(bildVorher.empty());
    auto dateien = [&] {
        std::vector<std::string> namen;
        for (const auto& f : std::filesystem::directory_iterator(Ordner.Unter("Maps")))
            namen.push_back(f.path().filename().string());
        std::sort(namen.begin(), namen.end());
        return namen;
    };

    std::filesystem::remove(Ordner.Unter("Maps/K.OBL"));
    std::filesystem::create_directories(Ordner.Unter("Maps/K.OBL/drin"));
    MusterkarteZeigen(80, 40);
    Antworten.push_back(mrOk);
    Befehl(&THauptFenster::Speichern1Click);
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_NE(Meldungen[0].Text.find(Ordner.Unter("Maps/K.OBL")), std::string::npos) << Meldungen[0].Text;
    EXPECT_EQ(LeseAlles(Ordner.Unter("Maps/K.png")), bildVorher);
    EXPECT_EQ(dateien(), (std::vector<std::string>{"K.OBL", "K.png"}));

    std::filesystem::remove_all(Ordner.Unter("Maps/K.OBL"));
    Ordner.Schreiben("Maps/K.OBL", Kodiert(AktuelleEinstellungen));
    Meldungen.clear();
    Antworten.push_back(mrOk);
    {
        TDateigrenze grenze(1000);
        DateiAntworten.push_back({Ordner.Unter("Maps/M.BMP"), 1});
        Befehl(&THauptFenster::Speichernals1Click);
    }
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_NE(Meldungen[0].Text.find(Ordner.Unter("Maps/M.BMP")), std::string::npos) << Meldungen[0].Text;
    EXPECT_EQ(Meldungen[0].Text.find(".tmp"), std::string::npos) << Meldungen[0].Text;
    EXPECT_EQ(dateien(), (std::vector<std::string>{"K.OBL", "K.png"}));
    EXPECT_EQ(KartenName, "K");
    EXPECT_EQ(AktuelleBildEndung, ".png") << "a failed Save As keeps the map's name and format";
}

// Save right after Cancel, while the cancelled map still winds down: the view shows the map from
// before, the settings and the name are still the cancelled map's until its hand-over brings the
// old ones back. The window shows that it winds down, saving, printing and copying are off, and a
// save that comes all the same waits for the hand-over, so that the old map is saved with its own
// settings under its own name and the opened map's files stay as they were.
TEST_F(THauptfensterTest, SaveRightAfterCancelSavesTheMapShownWithItsOwnSettings) {
    Starten();
    MusterkarteZeigen(64, 32);
    DateiAntworten.push_back({Ordner.Unter("Maps/Alt.png"), 5});
    Befehl(&THauptFenster::Speichernals1Click);
    const std::vector<uint8_t> altEinstellungen = Kodiert(AktuelleEinstellungen);
    EinstellungsDateiSchreiben(Ordner.Unter("Maps/v2.OBL"), Auszug(".png", 5));
    Ordner.Schreiben("Maps/v2.png", std::string("v2 picture"));
    const std::vector<uint8_t> v2Einstellungen = LeseAlles(Ordner.Unter("Maps/v2.OBL"));

    AuslaufVerlaengern();
    DateiAntworten.push_back({Ordner.Unter("Maps/v2.png")});
    AbbruchPlanen();
    Befehl(&THauptFenster::LadenButtonClick);
    // In case the save below does not wait, the pass is let go later all the same.
    QTimer::singleShot(300, [] { PassFreigeben(); });
    ASSERT_TRUE(BerechnungLaeuft) << "the cancelled map still winds down";
    EXPECT_TRUE(H->ProgressBar->isTextVisible());
    EXPECT_EQ(H->ProgressBar->format(), "Cancelling...");
    for (QAction* a : {H->Speichern1, H->Speichernals1, H->InZwischenablage1, H->Drucken1})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(H->SpeichernButton->isEnabled());
    EXPECT_FALSE(H->DruckenButton->isEnabled());

    Befehl(&THauptFenster::Speichern1Click);
    EXPECT_FALSE(BerechnungLaeuft);
    EXPECT_EQ(KartenName, "Alt");
    EXPECT_EQ(LeseAlles(Ordner.Unter("Maps/v2.png")),
              std::vector<uint8_t>({'v', '2', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    EXPECT_EQ(LeseAlles(Ordner.Unter("Maps/v2.OBL")), v2Einstellungen);
    EXPECT_EQ(LeseAlles(Ordner.Unter("Maps/Alt.OBL")), altEinstellungen);
    TPixelGraphic gespeichert;
    BildLaden(Ordner.Unter("Maps/Alt.png"), gespeichert);
    EXPECT_EQ(gespeichert.Width(), 64);
    EXPECT_EQ(gespeichert.Pixel(10, 20), Muster(10, 20));
    // The hand-over gave the commands back.
    EXPECT_FALSE(H->ProgressBar->isTextVisible());
    for (QAction* a : {H->Speichern1, H->Speichernals1, H->InZwischenablage1, H->Drucken1})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(THauptfensterTest, AMapNamedBeyondAsciiKeepsItsNameInFilesAndCaption) {
    Starten();
    const std::string name = "Karte \xc3\x96l \xe2\x80\x93 S\xc3\xbc"
                             "d"; // "Karte Öl – Süd"
    DateiAntworten.push_back({Ordner.Unter("Maps/" + name + ".png"), 5});
    Befehl(&THauptFenster::Speichernals1Click);
    EXPECT_TRUE(Vorhanden(Ordner.Unter("Maps/" + name + ".png")));
    EXPECT_TRUE(Vorhanden(Ordner.Unter("Maps/" + name + ".OBL")));
    EXPECT_EQ(H->windowTitle(), QString::fromUtf8("Orbilithon 1.0 - Karte \u00d6l \u2013 S\u00fcd"));
}

TEST_F(THauptfensterTest, OpeningRebuildsFontsAndFitsSizeZero) {
    Starten();
    EinstellungsDateiSchreiben(Ordner.Unter("Maps/Auszug.OBL"), Auszug(".png", 5));
    DateiAntworten.push_back({Ordner.Unter("Maps/Auszug.jpg")});
    Befehl(&THauptFenster::LadenButtonClick);
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    EXPECT_EQ(KartenName, "Auszug");
    EXPECT_EQ(AktuelleBildEndung, ".jpg") << "the picture picked, not the stored extension";
    EXPECT_EQ(BildFormatIndex, 1);
    EXPECT_EQ(e.Breite, KartenbreiteEinpassen());
    EXPECT_EQ(e.Hoehe, KartenhoeheEinpassen());
    const TFont* g = SchriftHolen(e.GradTextSchrift);
    const TFont* gross = SchriftHolen(e.StadtSchriftGross);
    const TFont* klein = SchriftHolen(e.StadtSchriftKlein);
    ASSERT_TRUE(g && gross && klein);
    EXPECT_EQ(g->Height, 13) << "a positive height is taken";
    EXPECT_EQ(gross->Size, 9) << "a negative height is rebuilt from the point size";
    EXPECT_EQ(klein->Size, 8);
    EXPECT_EQ(H->HauptPGImageBuffer->Color(), 10 | 20 << 8 | 30 << 16);
}

TEST_F(THauptfensterTest, MissingOrShortSettingsFileKeepsTheMap) {
    Starten();
    Befehl(&THauptFenster::ZoomInButtonClick);
    KarteGeaendert = false;
    const std::vector<uint8_t> vorher = Kodiert(AktuelleEinstellungen);
    const std::string ordnerVorher = MapsPfad;

    // Missing: the notice, and nothing of the map changes, its name included.
    Ordner.Schreiben("Andere/Ohne.png", std::string("x"));
    Antworten.push_back(mrOk);
    DateiAntworten.push_back({Ordner.Unter("Andere/Ohne.png")});
    Befehl(&THauptFenster::LadenButtonClick);
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0].Text, "Configuration file Ohne.OBL not available. Map cannot be loaded!");
    EXPECT_EQ(Meldungen[0].Titel, "Information");
    EXPECT_EQ(KartenName, "Map1");
    EXPECT_EQ(MapsPfad, ordnerVorher);
    EXPECT_EQ(H->windowTitle().toStdString(), "Orbilithon 1.0 - Map1");
    EXPECT_EQ(Kodiert(AktuelleEinstellungen), vorher);

    // Short, and invalid: refused whole with the error message.
    Ordner.Schreiben("Andere/Kurz.OBL", std::vector<uint8_t>(100, 7));
    std::vector<uint8_t> ungueltig = Kodiert(Auszug(".bmp", 1));
    std::memset(&ungueltig[0x08], 0xFF, 8); // LonMin is not a number
    Ordner.Schreiben("Andere/Kaputt.OBL", ungueltig);
    std::vector<uint8_t> weit = Kodiert(Auszug(".bmp", 1));
    const double fern = 1e15; // finite, but no border of any map
    std::memcpy(&weit[0x08], &fern, 8);
    Ordner.Schreiben("Andere/Weit.OBL", weit);
    for (const char* name : {"Kurz", "Kaputt", "Weit"}) {
        Meldungen.clear();
        Antworten.push_back(mrOk);
        DateiAntworten.push_back({Ordner.Unter(std::string("Andere/") + name + ".png")});
        Befehl(&THauptFenster::LadenButtonClick);
        ASSERT_EQ(Meldungen.size(), 1u) << name;
        EXPECT_EQ(Meldungen[0].Symbol, msFehler);
        EXPECT_NE(Meldungen[0].Text.find(Ordner.Unter(std::string("Andere/") + name + ".OBL")),
                  std::string::npos)
            << Meldungen[0].Text;
        EXPECT_EQ(KartenName, "Map1");
        EXPECT_EQ(Kodiert(AktuelleEinstellungen), vorher);
        EXPECT_FALSE(BerechnungLaeuft);
    }
}

TEST_F(THauptfensterTest, SaveQuestionKeepsTheMapUnlessItWasSaved) {
    Starten();
    Befehl(&THauptFenster::ZoomInButtonClick);
    ASSERT_TRUE(KarteGeaendert);
    const std::vector<uint8_t> gezoomt = Kodiert(AktuelleEinstellungen);

    // Yes, then the save dialog cancelled: "New" does not go on.
    Antworten.push_back(mrYes);
    DateiAntworten.push_back({""});
    Befehl(&THauptFenster::NeueKarteButtonClick);
    EXPECT_EQ(Meldungen.back().Text, "Do you wish to save the current map ?");
    EXPECT_EQ(Meldungen.back().Titel, "Orbilithon");
    EXPECT_EQ(Meldungen.back().Knoepfe, mkJaNeinAbbrechen);
    EXPECT_EQ(Kodiert(AktuelleEinstellungen), gezoomt);
    EXPECT_TRUE(KarteGeaendert);

    // Yes, then the replace question answered No: "Exit" does not end the program either.
    Ordner.Schreiben("Maps/Alt.bmp", std::string("old picture"));
    Antworten.push_back(mrYes);
    DateiAntworten.push_back({Ordner.Unter("Maps/Alt.bmp"), 1});
    Antworten.push_back(mrNo);
    Befehl(&THauptFenster::Beenden1Click);
    EXPECT_EQ(Meldungen.back().Text, "Should the existing file Alt be replaced ?");
    EXPECT_EQ(Meldungen.back().Titel, "Warnung");
    EXPECT_EQ(BeendenAufrufe, 0);
    EXPECT_FALSE(H->Beendet);
    // The refused name did not become the map's: a later Save writes Map1, and the old file stays.
    EXPECT_EQ(KartenName, "Map1");
    Befehl(&THauptFenster::Speichern1Click);
    EXPECT_TRUE(Vorhanden(Ordner.Unter("Maps/Map1.BMP")));
    EXPECT_EQ(LeseAlles(Ordner.Unter("Maps/Alt.bmp")),
              std::vector<uint8_t>({'o', 'l', 'd', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    EXPECT_FALSE(KarteGeaendert);

    // Cancel in the save question keeps the program; No lets it end.
    Befehl(&THauptFenster::ZoomInButtonClick);
    Antworten.push_back(mrCancel);
    Befehl(&THauptFenster::Beenden1Click);
    EXPECT_EQ(BeendenAufrufe, 0);
    Antworten.push_back(mrNo);
    Befehl(&THauptFenster::Beenden1Click);
    EXPECT_EQ(BeendenAufrufe, 1);
}

TEST_F(THauptfensterTest, FirstSaveAsksBeforeReplacingFilesOfAnEarlierRun) {
    Starten();
    Ordner.Schreiben("Maps/Map1.BMP", std::string("earlier"));
    Antworten.push_back(mrNo);
    Befehl(&THauptFenster::Speichern1Click);
    EXPECT_EQ(Meldungen.back().Text, "Should the existing file Map1 be replaced ?");
    EXPECT_EQ(LeseAlles(Ordner.Unter("Maps/Map1.BMP")).size(), 7u);
    EXPECT_FALSE(Vorhanden(Ordner.Unter("Maps/Map1.OBL")));

    Antworten.push_back(mrYes);
    Befehl(&THauptFenster::Speichern1Click);
    EXPECT_TRUE(Vorhanden(Ordner.Unter("Maps/Map1.OBL")));
    EXPECT_GT(LeseAlles(Ordner.Unter("Maps/Map1.BMP")).size(), 7u);
    // Confirmed once, the name is the map's: the next Save asks nothing.
    Meldungen.clear();
    Befehl(&THauptFenster::Speichern1Click);
    EXPECT_TRUE(Meldungen.empty());
}

TEST_F(THauptfensterTest, CancelledNewOrOpenRestoresTheMapsIdentity) {
    Starten();
    DateiAntworten.push_back({Ordner.Unter("Maps/Karte.png"), 5});
    Befehl(&THauptFenster::Speichernals1Click);
    Befehl(&THauptFenster::ZoomInButtonClick);
    ASSERT_TRUE(KarteGeaendert);
    const std::vector<uint8_t> gezoomt = Kodiert(AktuelleEinstellungen);
    std::filesystem::create_directories(Ordner.Unter("Andere"));
    EinstellungsDateiSchreiben(Ordner.Unter("Andere/Auszug.OBL"), Auszug(".tif", 8));

    // New, not saved, then cancelled while it computes.
    PassAnhalten();
    Antworten.push_back(mrNo);
    AbbruchPlanen();
    Befehl(&THauptFenster::NeueKarteButtonClick);
    Warten();
    EXPECT_EQ(KartenName, "Karte");
    EXPECT_TRUE(KarteGeaendert);
    EXPECT_EQ(Kodiert(AktuelleEinstellungen), gezoomt);
    EXPECT_EQ(H->windowTitle().toStdString(), "Orbilithon 1.0 - Karte");

    // Open, then cancelled: name, folder, extension back.
    Antworten.push_back(mrNo);
    DateiAntworten.push_back({Ordner.Unter("Andere/Auszug.tif")});
    AbbruchPlanen();
    Befehl(&THauptFenster::LadenButtonClick);
    Warten();
    PassFreigeben();
    EXPECT_EQ(KartenName, "Karte");
    EXPECT_EQ(MapsPfad, Ordner.Unter("Maps/"));
    EXPECT_EQ(AktuelleBildEndung, ".png");
    EXPECT_EQ(BildFormatIndex, 5);
    EXPECT_TRUE(KarteGeaendert);
    EXPECT_EQ(Kodiert(AktuelleEinstellungen), gezoomt);
    // Save still writes the map's own pair.
    Befehl(&THauptFenster::Speichern1Click);
    EXPECT_TRUE(Meldungen.size() == 2u);
    EXPECT_FALSE(Vorhanden(Ordner.Unter("Andere/Auszug.png")));
}

TEST_F(THauptfensterTest, MapOnTheCommandLine) {
    EinstellungsDateiSchreiben(Ordner.Unter("Maps/Welt.OBL"), Auszug(".png", 5));
    const std::string vorher = QDir::currentPath().toStdString();
    ASSERT_EQ(chdir(Ordner.Unter("Maps").c_str()), 0);
    // A bare name counts from the current folder.
    Starten({"Welt.jpg"});
    EXPECT_EQ(chdir(vorher.c_str()), 0);
    EXPECT_TRUE(StartMitDatei);
    EXPECT_EQ(KartenName, "Welt");
    EXPECT_EQ(MapsPfad, Ordner.Unter("Maps/"));
    EXPECT_EQ(AktuelleBildEndung, ".png") << "the stored extension";
    EXPECT_EQ(BildFormatIndex, 5);
    EXPECT_DOUBLE_EQ(AktuelleEinstellungen.Ausschnitt.LonMax - AktuelleEinstellungen.Ausschnitt.LonMin, 60);
    EXPECT_FALSE(KarteGeaendert);
    EXPECT_FALSE(LauftextLaeuft()) << "no hint ticker for a map from the command line";
    // Saved as it was loaded: no question.
    Befehl(&THauptFenster::Speichern1Click);
    EXPECT_TRUE(Meldungen.empty());
    EXPECT_TRUE(Vorhanden(Ordner.Unter("Maps/Welt.png")));
}

TEST_F(THauptfensterTest, MissingMapOnTheCommandLineComputesTheWorldUnderItsName) {
    Antworten.push_back(mrOk);
    Starten({Ordner.Unter("Maps/Fehlt.bmp")});
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0].Text, "Configuration file Fehlt.OBL not available. Map cannot be loaded!");
    EXPECT_EQ(KartenName, "Fehlt");
    EXPECT_TRUE(KarteAngezeigt);
    EXPECT_DOUBLE_EQ(AktuelleEinstellungen.Ausschnitt.LonMax - AktuelleEinstellungen.Ausschnitt.LonMin, 360);
}

TEST_F(THauptfensterTest, ShortMapOnTheCommandLineIsReportedAndTheWorldComputed) {
    Ordner.Schreiben("Maps/Kurz.OBL", std::vector<uint8_t>(4000, 1));
    Antworten.push_back(mrOk);
    Starten({Ordner.Unter("Maps/Kurz.png")});
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0].Symbol, msFehler);
    EXPECT_TRUE(KarteAngezeigt) << "the start-up goes on with the world map";
    EXPECT_DOUBLE_EQ(AktuelleEinstellungen.Ausschnitt.LonMax - AktuelleEinstellungen.Ausschnitt.LonMin, 360);
    // Its name is the argument's, but not confirmed: Save asks before it replaces that pair.
    EXPECT_EQ(KartenName, "Kurz");
    Antworten.push_back(mrNo);
    Befehl(&THauptFenster::Speichern1Click);
    EXPECT_EQ(LeseAlles(Ordner.Unter("Maps/Kurz.OBL")).size(), 4000u);
}

TEST_F(THauptfensterTest, OpeningAMapLargerThanTheWorkAreaAsksToAdaptIt) {
    Starten();
    TKartenEinstellungen gross = Auszug(".png", 5);
    gross.Breite = KartenbreiteEinpassen() + 300;
    gross.Hoehe = 400;
    EinstellungsDateiSchreiben(Ordner.Unter("Maps/Gross.OBL"), gross);
    for (int32_t antwort : {mrNo, mrYes}) {
        SCOPED_TRACE(antwort == mrYes ? "Yes" : "No");
        Meldungen.clear();
        Antworten.push_back(antwort);
        DateiAntworten.push_back({Ordner.Unter("Maps/Gross.png")});
        Befehl(&THauptFenster::LadenButtonClick);
        Warten();
        ASSERT_EQ(Meldungen.size(), 1u);
        EXPECT_EQ(Meldungen[0].Text, "The map is larger than the work area. Should the map be adapted?");
        EXPECT_EQ(Meldungen[0].Titel, "Orbilithon");
        const int32_t breite = antwort == mrYes ? KartenbreiteEinpassen() : gross.Breite;
        const int32_t hoehe = antwort == mrYes ? KartenhoeheEinpassen() : gross.Hoehe;
        EXPECT_EQ(AktuelleEinstellungen.Breite, breite);
        EXPECT_EQ(AktuelleEinstellungen.Hoehe, hoehe);
        EXPECT_EQ(H->HauptPGImage->Picture().Width(), breite);
        EXPECT_FALSE(KarteGeaendert);
    }
}

// A map the picture format of its name cannot hold is told before it is computed, not at the save;
// once for each size and format, and the computation is not refused (another format may take it).
TEST_F(THauptfensterTest, APictureTooLargeForItsFormatIsToldBeforeTheComputation) {
    Starten();
    TKartenEinstellungen& e = AktuelleEinstellungen;
    // Whether a warning was shown (answered with OK) before the computation of a map of that size.
    auto gewarnt = [&](const char* endung, int32_t breite, int32_t hoehe) {
        AktuelleBildEndung = endung;
        e.Breite = breite;
        e.Hoehe = hoehe;
        Antworten.assign({mrOk});
        const std::size_t vorher = Meldungen.size();
        BildFormatVorBerechnungPruefen();
        Antworten.clear();
        return Meldungen.size() > vorher;
    };
    ASSERT_TRUE(gewarnt(".BMP", 50000, 50000));
    EXPECT_NE(Meldungen.back().Text.find("50000 x 50000"), std::string::npos) << Meldungen.back().Text;
    EXPECT_NE(Meldungen.back().Text.find("BMP"), std::string::npos) << Meldungen.back().Text;
    EXPECT_EQ(Meldungen.back().Symbol, msWarnung);
    EXPECT_FALSE(gewarnt(".BMP", 50000, 50000)); // the next zoom of the same map asks nothing
    EXPECT_TRUE(gewarnt(".BMP", 50000, 40000));  // another size is told again
    EXPECT_FALSE(gewarnt(".png", 50000, 50000));
    EXPECT_FALSE(gewarnt(".tif", 50000, 50000));
    EXPECT_FALSE(gewarnt(".BMP", 37000, 38000)); // within 4 GiB
    EXPECT_TRUE(gewarnt(".BMP", 50000, 50000));  // told again after a size that fitted
    EXPECT_FALSE(gewarnt(".gif", 50000, 50000)); // an unknown extension is the save's to report

    // The main window has every main map warn so, whichever command or dialog starts it.
    ASSERT_TRUE(FensterHaken.HauptkarteBeginnt);
    AktuelleBildEndung = ".BMP";
    e.Breite = 50000;
    e.Hoehe = 45000;
    Antworten.assign({mrOk});
    const std::size_t vorher = Meldungen.size();
    FensterHaken.HauptkarteBeginnt();
    Antworten.clear();
    ASSERT_EQ(Meldungen.size(), vorher + 1);
    EXPECT_NE(Meldungen.back().Text.find("50000 x 45000"), std::string::npos) << Meldungen.back().Text;
}
