// Start-up and exit: the window settings file, the splash and the about box, help by context number,
// the exit question, the exit while the first map computes, and the start on the real data folder.
#include "shell/Start.h"
#include "BerechnungsWache.h"
#include "HauptfensterFixture.h"
#include "compute/KartenZeichnenInfo.h"
#include "dialogs/KartentypVorgaben.h"
#include "geodata/Datendateien.h"
#include "layers/Edit.h"
#include "model/Zustand.h"
#include "platform/Bilddatei.h"
#include "platform/Datei.h"
#include "platform/HilfeFenster.h"
#include "platform/IniDatei.h"
#include "platform/Meldungen.h"
#include "shell/Drucken.h"
#include "shell/Kartenansicht.h"
#include "shell/Legende.h"
#include "shell/ProgrammEnde.h"
#include "shell/ProgrammInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>

namespace {

std::string HilfeQuelle() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (int i = 0; i < 4 && !p.empty(); ++i, p = p.parent_path())
        if (std::filesystem::exists(p / "Help" / "Orbilithon.html"))
            return (p / "Help" / "Orbilithon.html").string();
    return {};
}

// A program folder like `programm`'s whose data folder lacks one file: every other file, and the
// folders beside Data, are links to the real ones.
void DatenbaumOhne(const std::string& programm, const std::string& ziel, const std::string& fehlt) {
    namespace fs = std::filesystem;
    const fs::path quelle(programm), weg = fs::path("Data") / fehlt;
    for (const char* name : {"Symbols", "Import", "Pictures", "Help"})
        if (fs::exists(quelle / name)) fs::create_directory_symlink(quelle / name, fs::path(ziel) / name);
    // Down the path of the missing file folders are made; everything off it is linked.
    fs::path ordner = "Data";
    for (auto teil = weg.begin(); std::next(teil) != weg.end(); ++teil) {
        if (teil != weg.begin()) ordner /= *teil;
        fs::create_directories(fs::path(ziel) / ordner);
        for (const fs::directory_entry& e : fs::directory_iterator(quelle / ordner)) {
            const fs::path relativ = ordner / e.path().filename();
            const bool aufDemWeg =
                std::mismatch(relativ.begin(), relativ.end(), weg.begin(), weg.end()).first == relativ.end();
            if (!aufDemWeg) fs::create_symlink(e.path(), fs::path(ziel) / relativ);
        }
    }
}

} // namespace

TEST_F(THauptfensterTest, WindowSettingsFileReadAndWritten) {
    const std::string ini = FensterEinstellungsDatei();
    EXPECT_EQ(ini, Ordner.Unter("config/Orbilithon/Orbilith.INI"));
    // Without a file: the defaults.
    Starten();
    EXPECT_EQ(H->pos(), QPoint(20, 30));
    EXPECT_EQ(H->size(), QSize(594, 400));
    EXPECT_FALSE(H->isMaximized());
    H->move(40, 50);
    QCoreApplication::processEvents();
    Befehl(&THauptFenster::Beenden1Click);
    EXPECT_EQ(BeendenAufrufe, 1);
    const TIniFile gelesen(ini);
    EXPECT_FALSE(gelesen.ReadBool("MainWindow", "Maximized", true));
    EXPECT_EQ(gelesen.ReadInteger("MainWindow", "Left", 0), 40);
    EXPECT_EQ(gelesen.ReadInteger("MainWindow", "Top", 0), 50);
    EXPECT_EQ(gelesen.ReadInteger("MainWindow", "Width", 0), 594);
    EXPECT_EQ(gelesen.ReadInteger("MainWindow", "Height", 0), 400);
}

TEST_F(THauptfensterTest, WindowBoundsAreCheckedAgainstTheScreen) {
    struct TFall {
        const char* Inhalt;
        QRect Erwartet;
    } faelle[] = {
        {"[MainWindow]\nLeft=50\nTop=60\nWidth=500\nHeight=350\n", QRect(50, 60, 500, 350)},
        {"[MainWindow]\nLeft=5000\nTop=60\nWidth=500\nHeight=350\n", QRect(20, 30, 594, 400)},
        {"[MainWindow]\nLeft=50\nTop=60\nWidth=20000\nHeight=350\n", QRect(20, 30, 594, 400)},
        {"[MainWindow]\nLeft=50\nTop=60\nWidth=0\nHeight=0\n", QRect(20, 30, 594, 400)},
        {"[MainWindow]\nLeft=x\n", QRect(20, 30, 594, 400)},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.Inhalt);
        Ordner.Schreiben("config/Orbilithon/Orbilith.INI", std::string(f.Inhalt));
        Starten();
        EXPECT_EQ(QRect(H->pos(), H->size()), f.Erwartet);
        TearDown();
        SetUp();
    }
}

// Each run opens the window where the run before closed it: the file's Left and Top are the corner
// of the frame, and start-up puts the frame there, not the client area.
TEST_F(THauptfensterTest, WindowOpensWhereItClosed) {
    Ordner.Schreiben("config/Orbilithon/Orbilith.INI",
                     std::string("[MainWindow]\nLeft=120\nTop=90\nWidth=620\nHeight=430\n"));
    QRect erwartet(120, 90, 620, 430);
    const QPoint zuege[] = {{0, 0}, {35, 20}, {0, 0}, {-60, 40}};
    for (const QPoint& zug : zuege) {
        SCOPED_TRACE(erwartet.y());
        Starten();
        EXPECT_EQ(H->frameGeometry().topLeft(), erwartet.topLeft());
        EXPECT_EQ(H->size(), erwartet.size());
        // The user moves and resizes it (or not), then ends the program.
        if (!zug.isNull()) {
            H->move(H->pos() + zug);
            H->resize(H->size() + QSize(zug.y(), zug.y() / 2));
            QCoreApplication::processEvents();
        }
        const QRect geschlossen(H->frameGeometry().topLeft(), H->size());
        Befehl(&THauptFenster::Beenden1Click);
        const TIniFile gelesen(FensterEinstellungsDatei());
        erwartet = QRect(
            gelesen.ReadInteger("MainWindow", "Left", 0), gelesen.ReadInteger("MainWindow", "Top", 0),
            gelesen.ReadInteger("MainWindow", "Width", 0), gelesen.ReadInteger("MainWindow", "Height", 0));
        EXPECT_EQ(erwartet, geschlossen);
        TearDown();
        SetUp();
    }
}

TEST_F(THauptfensterTest, MaximisedWindowKeepsItsNormalBoundsInTheFile) {
    Ordner.Schreiben("config/Orbilithon/Orbilith.INI",
                     std::string("[MainWindow]\nLeft=50\nTop=60\nWidth=500\nHeight=350\nMaximized=1\n"));
    Starten();
    EXPECT_TRUE(H->isMaximized());
    // The first map fits the maximised window.
    EXPECT_EQ(H->HauptPGImage->width(), H->ClientWidth());
    EXPECT_EQ(AktuelleEinstellungen.Breite, KartenbreiteEinpassen());
    EXPECT_EQ(AktuelleEinstellungen.Hoehe, KartenhoeheEinpassen());
    Befehl(&THauptFenster::Beenden1Click);
    const TIniFile gelesen(FensterEinstellungsDatei());
    EXPECT_TRUE(gelesen.ReadBool("MainWindow", "Maximized", false));
    // The window was never in its normal state: the file keeps the bounds it had, not zeros and not
    // the screen's size.
    EXPECT_EQ(gelesen.ReadInteger("MainWindow", "Left", 0), 50);
    EXPECT_EQ(gelesen.ReadInteger("MainWindow", "Width", 0), 500);
    EXPECT_EQ(gelesen.ReadInteger("MainWindow", "Height", 0), 350);
}

TEST_F(THauptfensterTest, ClosingAsksOnlyForAChangedMap) {
    Starten();
    QCloseEvent ohne;
    QCoreApplication::sendEvent(H, &ohne);
    EXPECT_TRUE(ohne.isAccepted());
    EXPECT_TRUE(Meldungen.empty());
    EXPECT_EQ(BeendenAufrufe, 1);
    EXPECT_TRUE(std::filesystem::exists(FensterEinstellungsDatei()));

    TearDown();
    SetUp();
    BeendenAufrufe = 0;
    std::filesystem::remove(FensterEinstellungsDatei());
    Starten();
    Befehl(&THauptFenster::ZoomInButtonClick);
    Antworten.push_back(mrCancel);
    QCloseEvent mit;
    QCoreApplication::sendEvent(H, &mit);
    EXPECT_FALSE(mit.isAccepted());
    EXPECT_EQ(BeendenAufrufe, 0);
    EXPECT_FALSE(std::filesystem::exists(FensterEinstellungsDatei())) << "Cancel writes nothing";
}

TEST_F(THauptfensterTest, ResizedWhileTheFirstMapComputes) {
    PassAnhalten();
    H = new THauptFenster(true);
    FormulareErzeugen();
    H->show();
    ASSERT_TRUE(BerechnungLaeuft);
    H->resize(700, 480);
    QCoreApplication::processEvents();
    PassFreigeben();
    Warten();
    EXPECT_TRUE(KarteAngezeigt);
    EXPECT_EQ(H->HauptPGImage->width(), H->ClientWidth());
    EXPECT_EQ(H->HauptPGImage->y() + H->HauptPGImage->height(), H->StatusPanel->y() - 2);
    EXPECT_EQ(H->HauptPGImageBuffer->geometry(),
              QRect(AnsichtRand, H->HauptPGImage->y() + AnsichtRand, SichtbareBreite(), SichtbareHoehe()));
}

// Exit, or closing the window, while the first map computes: the computation is cancelled and the
// program ends once its hand-over has run. The command returns at once and the window goes on
// answering while the computation winds down, showing that it does.
TEST_F(THauptfensterTest, ExitWhileTheFirstMapComputes) {
    for (bool schliessen : {false, true}) {
        SCOPED_TRACE(schliessen ? "closing the window" : "Exit");
        AuslaufVerlaengern();
        H = new THauptFenster(true);
        FormulareErzeugen();
        H->show();
        ASSERT_TRUE(BerechnungLaeuft);
        // Should the end wait for the computation in the command, it is let go after a while.
        QTimer::singleShot(2000, H, [] { PassFreigeben(); });
        QCloseEvent schliessenEreignis;
        if (schliessen) {
            QCoreApplication::sendEvent(H, &schliessenEreignis);
            EXPECT_FALSE(schliessenEreignis.isAccepted()) << "the window closes once the program ends";
        } else {
            Befehl(&THauptFenster::Beenden1Click);
        }
        EXPECT_TRUE(BerechnungLaeuft) << "returned before the computation wound down";
        EXPECT_TRUE(BerechnungAbgebrochen);
        EXPECT_EQ(BeendenAufrufe, 0);
        EXPECT_EQ(H->ProgressBar->format(), "Cancelling...");
        // The window answers meanwhile; a second request to end adds nothing.
        bool beantwortet = false;
        QTimer::singleShot(0, [&] { beantwortet = true; });
        QCoreApplication::processEvents();
        EXPECT_TRUE(beantwortet);
        Befehl(&THauptFenster::Beenden1Click);
        EXPECT_TRUE(Meldungen.empty());

        PassFreigeben();
        EndeAbwarten();
        EXPECT_FALSE(BerechnungLaeuft);
        EXPECT_EQ(BerechnungThread, nullptr);
        EXPECT_EQ(BeendenAufrufe, 1);
        EXPECT_TRUE(H->Beendet);
        EXPECT_FALSE(H->isVisible());
        EXPECT_TRUE(std::filesystem::exists(FensterEinstellungsDatei()));
        TearDown();
        SetUp();
        BeendenAufrufe = 0;
    }
}

TEST_F(THauptfensterTest, AfterAFailedStartEveryCommandWorksOrSaysWhyNot) {
    const std::string programm = DatenProgrammOrdner();
    if (programm.empty()) GTEST_SKIP() << "no data folder beside the program";
    using THandler = void (THauptFenster::*)();
    const THandler kartenBefehle[] = {
        &THauptFenster::NeueKarteButtonClick,    &THauptFenster::LadenButtonClick,
        &THauptFenster::ZoomInButtonClick,       &THauptFenster::ZoomOutButtonClick,
        &THauptFenster::EinpassenButtonClick,    &THauptFenster::WeltkartebuttonClick,
        &THauptFenster::RueckgaengigButtonClick, &THauptFenster::PixelBoxChange,
        &THauptFenster::QualitaetBoxChange,      &THauptFenster::KartenabmessungenClick,
        &THauptFenster::Kartenprojektion1Click,  &THauptFenster::Kartentyp2Click,
        &THauptFenster::KartentypClick,          &THauptFenster::AusschnittButtonClick,
    };
    for (const char* fehlt : {"Math/WK.dat", "Vec/Grenzen.DAT"}) {
        SCOPED_TRACE(fehlt);
        const std::string ordner = Ordner.Unter(std::string(fehlt).substr(0, 3));
        std::filesystem::create_directories(ordner + "/Maps");
        DatenbaumOhne(programm, ordner, fehlt);
        ProgrammOrdner = ordner;
        DatenLadenAufruf = &StartDatenLaden;
        Antworten.push_back(mrOk);
        Starten();
        ASSERT_EQ(Meldungen.size(), 1u);
        const std::string grund = Meldungen[0].Text;
        EXPECT_NE(grund.find("No such file or directory"), std::string::npos) << grund;
        EXPECT_FALSE(BerechnungLaeuft);

        // The map commands need the data: each one says so, naming what failed, and computes nothing.
        for (THandler befehl : kartenBefehle) {
            Meldungen.clear();
            Antworten.push_back(mrOk);
            Befehl(befehl);
            EXPECT_FALSE(BerechnungLaeuft);
            ASSERT_EQ(Meldungen.size(), 1u);
            EXPECT_NE(Meldungen[0].Text.find("could not be loaded"), std::string::npos) << Meldungen[0].Text;
            EXPECT_NE(Meldungen[0].Text.find(grund), std::string::npos) << Meldungen[0].Text;
        }
        EXPECT_FALSE(KarteAngezeigt);

        // The view switches, a resize, help and the about box work; nothing is said.
        Meldungen.clear();
        for (THandler befehl :
             {&THauptFenster::ArbeitsleisteClick, &THauptFenster::StatusleisteClick,
              &THauptFenster::VerschiebungsschalterClick, &THauptFenster::LegendeSchalterClick})
            for (int i = 0; i < 2; ++i)
                Befehl(befehl);
        H->resize(650, 450);
        QCoreApplication::processEvents();
        QTimer::singleShot(0, [] { ProgrammInfoFenster->OKButton->click(); });
        Befehl(&THauptFenster::Info1Click);
        EXPECT_TRUE(Meldungen.empty()) << Meldungen.front().Text;

        // And the program ends.
        Befehl(&THauptFenster::Beenden1Click);
        EXPECT_EQ(BeendenAufrufe, 1);
        TearDown();
        SetUp();
        BeendenAufrufe = 0;
    }
}

TEST_F(THauptfensterTest, SplashDuringStartAndOneAboutBox) {
    bool splash = false;
    // The splash is shown while the data loads.
    static bool* gesehen;
    gesehen = &splash;
    DatenLadenAufruf = [] {
        *gesehen = ProgrammInfoFenster && ProgrammInfoFenster->isVisible() &&
                   !ProgrammInfoFenster->OKButton->isVisible();
    };
    Starten();
    EXPECT_TRUE(splash);
    EXPECT_EQ(ProgrammInfoFenster, nullptr) << "freed at the end of start-up";

    TProgrammInfoFenster* erstes = nullptr;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [&] {
            if (!erstes) erstes = ProgrammInfoFenster;
            EXPECT_EQ(ProgrammInfoFenster, erstes);
            EXPECT_TRUE(ProgrammInfoFenster->OKButton->isVisible());
            ProgrammInfoFenster->OKButton->click();
        });
        Befehl(&THauptFenster::Info1Click);
    }
    EXPECT_EQ(ProgrammInfoFenster, erstes);
    EXPECT_EQ(ProgrammInfoFenster->height(), 224 + 25 + 6);
    EXPECT_EQ(ProgrammInfoFenster->windowTitle(), "Info about Orbilithon");
    // The title picture is the program's own: 400 by 200, not one colour.
    const QImage t = Titelbild();
    EXPECT_EQ(t.size(), QSize(400, 200));
    EXPECT_NE(t.pixel(105, 100), t.pixel(300, 20));
}

// The open and save dialogs open over the main window wherever it stands.
TEST_F(THauptfensterTest, DialogsOpenOverTheMainWindow) {
    Starten();
    DateiDialogAntwort = nullptr;
    for (const QPoint ort : {QPoint(100, 80), QPoint(40, 30)}) {
        H->move(ort);
        QCoreApplication::processEvents();
        for (bool speichern : {false, true}) {
            SCOPED_TRACE(speichern);
            QRect gesehen;
            QTimer::singleShot(0, [&] {
                if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    gesehen = d->frameGeometry();
                    d->reject();
                }
            });
            TDateiDialog dialog;
            dialog.Speichern = speichern;
            dialog.Titel = speichern ? "Save map" : "Open map";
            dialog.FileName = Ordner.Unter("Maps/Map1.BMP");
            EXPECT_FALSE(dialog.Execute());
            ASSERT_FALSE(gesehen.isNull());
            const QPoint mitte = H->frameGeometry().center();
            EXPECT_LE(std::abs(gesehen.center().x() - mitte.x()), 2) << gesehen.x() << "," << gesehen.y();
            EXPECT_LE(std::abs(gesehen.center().y() - mitte.y()), 2) << gesehen.x() << "," << gesehen.y();
        }
    }
}

TEST_F(THauptfensterTest, HelpOpensAtTheTopicOfItsContextNumber) {
    const std::string quelle = HilfeQuelle();
    ASSERT_FALSE(quelle.empty());
    std::filesystem::create_directories(Ordner.Unter("Help"));
    std::filesystem::copy_file(quelle, Ordner.Unter("Help/Orbilithon.html"));
    Starten();
    EXPECT_EQ(HilfeDatei(), Ordner.Pfad() + "\\Help\\Orbilithon.html");
    const std::vector<uint8_t> b = LeseAlles(quelle);
    const std::string html(b.begin(), b.end());
    // Every context number the windows use has its topic, with a text of its own.
    for (int k : {10, 160, 190, 210, 220, 230, 240, 250, 260, 270, 280, 290, 360, 370, 420}) {
        const std::string anker = "name=\"kontext" + std::to_string(k) + "\"";
        const std::size_t i = html.find(anker);
        ASSERT_NE(i, std::string::npos) << k;
        EXPECT_NE(html.find("<p>", i), std::string::npos);
        Hilfe(k);
        ASSERT_NE(HilfeBrowser(), nullptr);
        EXPECT_EQ(HilfeBrowser()->source().fragment().toStdString(), "kontext" + std::to_string(k));
        EXPECT_TRUE(HilfeBrowser()->toPlainText().contains("Orbilithon"));
    }
    Befehl(&THauptFenster::Hilfethemen1Click);
    EXPECT_EQ(HilfeBrowser()->source().fragment().toStdString(), "inhalt");
}

TEST_F(THauptfensterTest, AllFormsExistAndAMissingSymbolListIsTold) {
    Starten();
    for (QWidget* f : std::initializer_list<QWidget*>{KartenZeichnenInfoFenster, ProgrammEndeFenster,
                                                      DruckFenster, EditForm, LegendeFenster}) {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->parentWidget(), H);
        EXPECT_FALSE(f->isVisible());
    }
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.ImportSichtbar = true;
    e.ImportDateien[2].Setzen(Ordner.Unter("Fehlt.txt"));
    Antworten.push_back(mrOk);
    Befehl(&THauptFenster::ZoomInButtonClick);
    Warten();
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0].Text, "File " + Ordner.Unter("Fehlt.txt") + " not found.");
    EXPECT_EQ(Meldungen[0].Titel, "Information");
    EXPECT_TRUE(KarteAngezeigt);
}

TEST_F(THauptfensterTest, StartsOnTheRealDataFolderAndShowsTheBatchRenderersMap) {
    const std::string programm = DatenProgrammOrdner();
    if (programm.empty()) GTEST_SKIP() << "no data folder beside the program";
    ProgrammOrdner = programm;
    DatenLadenAufruf = &StartDatenLaden;
    const auto beginn = std::chrono::steady_clock::now();
    Starten();
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    ASSERT_TRUE(KarteAngezeigt);
    ASSERT_TRUE(Meldungen.empty()) << Meldungen.front().Text;
    EXPECT_LT(sekunden, 30.0);
    ASSERT_EQ(H->HauptPGImage->Picture().Width(), AktuelleEinstellungen.Breite);

    // The batch renderer computes the same settings into the same picture: the world map, and a map
    // of Europe with towns, borders and lakes.
    auto vergleichen = [&](const char* name) {
        SCOPED_TRACE(name);
        const std::string obl = Ordner.Unter(std::string(name) + ".OBL");
        const std::string png = Ordner.Unter(std::string(name) + ".png");
        EinstellungsDateiSchreiben(obl, AktuelleEinstellungen);
        QProcess p;
        p.start(QString::fromStdString(programm + "/orbilithon-render"),
                {"--root", QString::fromStdString(programm), QString::fromStdString(obl),
                 QString::fromStdString(png)});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        TPixelGraphic gerechnet;
        BildLaden(png, gerechnet);
        const TPixelGraphic& k = H->HauptPGImage->Picture();
        ASSERT_EQ(gerechnet.Width(), k.Width());
        ASSERT_EQ(gerechnet.Height(), k.Height());
        int64_t verschieden = 0;
        for (int y = 0; y < k.Height(); ++y)
            for (int x = 0; x < k.Width(); ++x)
                verschieden += gerechnet.Pixel(x, y) != k.Pixel(x, y);
        EXPECT_EQ(verschieden, 0);
    };
    vergleichen("Welt");
    TypVorgabeSetzen(5);
    TGeoRechteck& a = AktuelleEinstellungen.Ausschnitt;
    a.LonMin = -12;
    a.LonMax = 35;
    a.LatMin = -62;
    a.LatMax = -35;
    Befehl(&THauptFenster::EinpassenButtonClick);
    ASSERT_TRUE(Meldungen.empty());
    vergleichen("Europa");
    // And the picture view shows the map.
    const TPixelGraphic& karte = H->HauptPGImage->Picture();
    const TPixelGraphic& puffer = H->HauptPGImageBuffer->Picture();
    for (int y = 0; y < puffer.Height(); y += 5)
        for (int x = 0; x < puffer.Width(); x += 5)
            ASSERT_EQ(puffer.Pixel(x, y), karte.Pixel(x, y));
}

// A close request that waits while a map is being started (the hourglass step handles it): No to the
// save question cancels that computation, and the program ends once it has been handed over.
TEST_F(THauptfensterTest, CloseWaitingWhileAMapIsBeingStarted) {
    Starten();
    QCoreApplication::postEvent(H, new QCloseEvent);
    Antworten.push_back(mrNo);
    const TBerechnungsWache wache(10000);
    Befehl(&THauptFenster::ZoomInButtonClick);
    ASSERT_EQ(Meldungen.size(), 1u);
    EXPECT_EQ(Meldungen[0].Text, "Do you wish to save the current map ?");
    EndeAbwarten();
    EXPECT_EQ(BeendenAufrufe, 1);
    EXPECT_TRUE(H->Beendet);
    EXPECT_FALSE(BerechnungLaeuft);
    EXPECT_EQ(BerechnungThread, nullptr);
}
