// Printing: the preview's reduced copy and page layout, a print into a PDF file with the map where
// the preview shows it, and the clipboard copy.
#include "shell/Drucken.h"
#include "HauptfensterFixture.h"
#include "platform/Arith.h"
#include "platform/Druck.h"
#include "platform/Zwischenablage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <zlib.h>

namespace {

// Where the map lies on the preview's paper: fractions of the paper's width and height.
struct TLage {
    double X, Y, B, H;
};

// The paper (white) and the map (any other colour inside the paper) of the preview picture.
TLage VorschauLage(const TPixelGraphic& p) {
    int px0 = p.Width(), py0 = p.Height(), px1 = -1, py1 = -1;
    int mx0 = p.Width(), my0 = p.Height(), mx1 = -1, my1 = -1;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const int32_t c = p.Pixel(x, y);
            if (c == 0) continue; // the black around the paper
            px0 = std::min(px0, x), py0 = std::min(py0, y), px1 = std::max(px1, x), py1 = std::max(py1, y);
            if (c != 0xFFFFFF)
                mx0 = std::min(mx0, x), my0 = std::min(my0, y), mx1 = std::max(mx1, x),
                my1 = std::max(my1, y);
        }
    const double pw = px1 - px0 + 1, ph = py1 - py0 + 1;
    return {(mx0 - px0) / pw, (my0 - py0) / ph, (mx1 - mx0 + 1) / pw, (my1 - my0 + 1) / ph};
}

std::string Entpacken(const std::string& roh) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(roh.data()));
    z.avail_in = uInt(roh.size());
    std::string aus;
    char puffer[65536];
    int r;
    do {
        z.next_out = reinterpret_cast<Bytef*>(puffer);
        z.avail_out = sizeof puffer;
        r = inflate(&z, Z_NO_FLUSH);
        aus.append(puffer, sizeof puffer - z.avail_out);
    } while (r == Z_OK);
    inflateEnd(&z);
    return r == Z_STREAM_END ? aus : std::string();
}

struct TPdf {
    int Seiten = 0;
    std::vector<std::array<double, 6>> Bilder; // the transformation of each image after the page's base
};

// The pages of a PDF that Qt wrote, and where its images lie in the printer's device pixels: the
// content streams' matrices after the first (the page's base from device pixels to points).
TPdf PdfLesen(const std::string& pfad) {
    const std::vector<uint8_t> b = LeseAlles(pfad);
    const std::string d(b.begin(), b.end());
    TPdf pdf;
    for (std::size_t i = d.find("/Type /Page"); i != std::string::npos; i = d.find("/Type /Page", i + 1))
        if (d.compare(i, 12, "/Type /Pages") != 0) ++pdf.Seiten;
    for (std::size_t i = d.find("stream\n"); i != std::string::npos; i = d.find("stream\n", i + 1)) {
        const std::size_t ende = d.find("endstream", i);
        if (ende == std::string::npos) break;
        const std::string inhalt = Entpacken(d.substr(i + 7, ende - i - 7));
        if (inhalt.find(" Do") == std::string::npos) continue;
        std::istringstream s(inhalt);
        std::vector<std::array<double, 6>> stapel{{1, 0, 0, 1, 0, 0}};
        std::vector<double> zahlen;
        bool basis = true;
        std::string t;
        while (s >> t) {
            if (t == "q") {
                stapel.push_back(stapel.back());
            } else if (t == "Q") {
                if (stapel.size() > 1) stapel.pop_back();
            } else if (t == "cm" && zahlen.size() >= 6) {
                const double* m = &zahlen[zahlen.size() - 6];
                if (basis) {
                    basis = false;
                } else {
                    auto& c = stapel.back();
                    // The new matrix applies before the present one.
                    const std::array<double, 6> n{
                        m[0] * c[0] + m[1] * c[2],        m[0] * c[1] + m[1] * c[3],
                        m[2] * c[0] + m[3] * c[2],        m[2] * c[1] + m[3] * c[3],
                        m[4] * c[0] + m[5] * c[2] + c[4], m[4] * c[1] + m[5] * c[3] + c[5]};
                    c = n;
                }
            } else if (t == "Do") {
                pdf.Bilder.push_back(stapel.back());
            }
            char* ende2 = nullptr;
            const double z = std::strtod(t.c_str(), &ende2);
            if (ende2 && *ende2 == 0 && !t.empty())
                zahlen.push_back(z);
            else if (t != "cm")
                zahlen.clear();
        }
    }
    return pdf;
}

// The first picture of a PDF that Qt wrote: its size, its filter and its pixels (RGB, row by row)
// when they are stored without loss.
struct TPdfBild {
    int Breite = 0, Hoehe = 0;
    std::string Filter;
    std::string Pixel;
};

TPdfBild PdfBildLesen(const std::string& pfad) {
    const std::vector<uint8_t> b = LeseAlles(pfad);
    const std::string d(b.begin(), b.end());
    TPdfBild bild;
    const std::size_t art = d.find("/Subtype /Image");
    if (art == std::string::npos) return bild;
    const std::size_t anfang = d.rfind("<<", art);
    const std::size_t strom = d.find("stream\n", art);
    if (anfang == std::string::npos || strom == std::string::npos) return bild;
    const std::string kopf = d.substr(anfang, strom - anfang);
    // The word after a key of the picture's dictionary.
    auto wert = [&](const std::string& schluessel) {
        const std::size_t i = kopf.find(schluessel + " ");
        if (i == std::string::npos) return std::string();
        std::istringstream s(kopf.substr(i + schluessel.size()));
        std::string w;
        s >> w;
        return w;
    };
    bild.Breite = std::atoi(wert("/Width").c_str());
    bild.Hoehe = std::atoi(wert("/Height").c_str());
    bild.Filter = wert("/Filter");
    const std::size_t ende = d.find("endstream", strom);
    if (bild.Filter == "/FlateDecode" && ende != std::string::npos)
        bild.Pixel = Entpacken(d.substr(strom + 7, ende - strom - 7));
    return bild;
}

} // namespace

TEST_F(THauptfensterTest, PreviewCopyFitsItsLongerSide) {
    Starten();
    const int32_t vw = DruckFenster->VorschauPGImage->width();
    const int32_t vh = DruckFenster->VorschauPGImage->height();
    struct TFall {
        int32_t B, H, W, Hv;
    } faelle[] = {
        {600, 300, 2 * vw, RoundInt(300.0 * 2 * vw / 600)},
        {300, 600, RoundInt(300.0 * 2 * vh / 600), 2 * vh},
        // A long thin map makes a small copy, never one of a million pixels' width.
        {50000, 20, 2 * vw, 1},
    };
    for (const TFall& f : faelle) {
        MusterkarteZeigen(f.B, f.H);
        VorschauErzeugen();
        ASSERT_TRUE(DruckVorschau);
        EXPECT_EQ(DruckVorschau->Width(), f.W) << f.B << "x" << f.H;
        EXPECT_EQ(DruckVorschau->Height(), f.Hv) << f.B << "x" << f.H;
        VorschauAktualisieren();
        VorschauFreigeben();
    }
}

TEST_F(THauptfensterTest, PreviewPlacesTheMapOnThePaper) {
    Starten();
    MusterkarteZeigen(400, 200);
    TDruckFenster& f = *DruckFenster;
    VorschauErzeugen();
    // Adapt, centred, portrait: the map fills the paper's width, in the middle of its height.
    f.GroessenGroup.SetItemIndex(0);
    f.AusrichtungGroup.SetItemIndex(0);
    f.ZentriertBox->setChecked(true);
    VorschauAktualisieren();
    TLage l = VorschauLage(f.VorschauPGImage->Picture());
    EXPECT_NEAR(l.X, 0, 0.01);
    EXPECT_NEAR(l.B, 1, 0.01);
    EXPECT_NEAR(l.Y + l.H / 2, 0.5, 0.01);
    EXPECT_EQ(Printer().Orientation(), poPortrait);
    // Not centred: at the paper's top.
    f.ZentriertBox->setChecked(false);
    f.ZentriertBoxClick();
    l = VorschauLage(f.VorschauPGImage->Picture());
    EXPECT_NEAR(l.Y, 0, 0.01);
    // Landscape turns the paper.
    f.AusrichtungGroup.SetItemIndex(1);
    f.AusrichtungGroupClick();
    EXPECT_EQ(Printer().Orientation(), poLandscape);
    const TPixelGraphic& p = f.VorschauPGImage->Picture();
    int weissBreite = 0;
    for (int x = 0; x < p.Width(); ++x)
        weissBreite += p.Pixel(x, p.Height() - 3) == 0xFFFFFF || p.Pixel(x, p.Height() / 2) != 0;
    EXPECT_GT(weissBreite, p.Width() * 9 / 10) << "a landscape sheet is as wide as the preview";
    VorschauFreigeben();
    f.AusrichtungGroup.SetItemIndex(0);
    f.ZentriertBox->setChecked(true);
}

TEST_F(THauptfensterTest, PrintIntoAPdfFileWhereThePreviewShowsIt) {
    Starten();
    MusterkarteZeigen(600, 300);
    const std::string pdf = Ordner.Unter("Karte.pdf");
    int dialoge = 0;
    DruckDialogAntwort = [&](TPrinter& p) {
        ++dialoge;
        p.QtDrucker().setOutputFormat(QPrinter::PdfFormat);
        p.QtDrucker().setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    TLage vorschau{};
    DruckFensterZeigen = [&](TDruckFenster& f) {
        vorschau = VorschauLage(f.VorschauPGImage->Picture());
        return int32_t(QDialog::Accepted);
    };
    struct TFall {
        int Groesse;
        bool Mitte;
    } faelle[] = {{0, true}, {0, false}, {1, true}};
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Groesse * 10 + fall.Mitte);
        DruckFenster->GroessenGroup.SetItemIndex(fall.Groesse);
        DruckFenster->ZentriertBox->setChecked(fall.Mitte);
        std::filesystem::remove(pdf);
        Befehl(&THauptFenster::DruckenButtonClick);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const TPdf gelesen = PdfLesen(pdf);
        EXPECT_EQ(gelesen.Seiten, 1);
        ASSERT_EQ(gelesen.Bilder.size(), 1u);
        const auto& m = gelesen.Bilder[0];
        // The unit square of the image in device pixels of the printable area.
        const double W = Printer().PageWidth(), H = Printer().PageHeight();
        const double x0 = m[4], y1 = m[5], x1 = m[0] + m[4], y0 = m[3] + m[5];
        const TLage druck{std::min(x0, x1) / W, std::min(y0, y1) / H, std::fabs(x1 - x0) / W,
                          std::fabs(y1 - y0) / H};
        const double toleranz = 3.0 / DruckFenster->VorschauPGImage->width();
        EXPECT_NEAR(druck.X, vorschau.X, toleranz);
        EXPECT_NEAR(druck.Y, vorschau.Y, toleranz);
        EXPECT_NEAR(druck.B, vorschau.B, toleranz);
        EXPECT_NEAR(druck.H, vorschau.H, toleranz);
        if (fall.Groesse == 1) {
            EXPECT_NEAR(std::fabs(x1 - x0), 600, 0.5) << "one map pixel per printer pixel";
            EXPECT_NEAR(std::min(x0, x1), (W - 600) / 2, 1) << "centred in the printable area";
        }
    }
    EXPECT_EQ(dialoge, 3);
    EXPECT_FALSE(DruckVorschau) << "the preview copy is freed";
    EXPECT_FALSE(Printer().Printing());

    // Cancel in the print dialog prints nothing.
    DruckDialogAntwort = [](TPrinter&) { return false; };
    std::filesystem::remove(pdf);
    Befehl(&THauptFenster::DruckenButtonClick);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The map goes into the print without loss: every pixel of the picture in the PDF is the map's.
TEST_F(THauptfensterTest, PrintedMapKeepsEveryPixel) {
    Starten();
    MusterkarteZeigen(300, 200);
    const std::string pdf = Ordner.Unter("Verlustfrei.pdf");
    DruckDialogAntwort = [&](TPrinter& p) {
        p.QtDrucker().setOutputFormat(QPrinter::PdfFormat);
        p.QtDrucker().setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    DruckFensterZeigen = [](TDruckFenster&) { return int32_t(QDialog::Accepted); };
    for (int groesse : {0, 1}) {
        SCOPED_TRACE(groesse);
        DruckFenster->GroessenGroup.SetItemIndex(groesse);
        std::filesystem::remove(pdf);
        Befehl(&THauptFenster::DruckenButtonClick);
        const TPdfBild bild = PdfBildLesen(pdf);
        EXPECT_EQ(bild.Filter, "/FlateDecode") << "not JPEG";
        ASSERT_EQ(bild.Breite, 300);
        ASSERT_EQ(bild.Hoehe, 200);
        ASSERT_EQ(bild.Pixel.size(), 300u * 200u * 3u);
        int falsch = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                const auto* p = reinterpret_cast<const uint8_t*>(&bild.Pixel[(std::size_t(y) * 300 + x) * 3]);
                falsch += (p[0] | (p[1] << 8) | (p[2] << 16)) != Muster(x, y);
            }
        EXPECT_EQ(falsch, 0);
    }
    DruckFenster->GroessenGroup.SetItemIndex(0);
}

TEST_F(THauptfensterTest, ClipboardHoldsTheWholeMap) {
    Starten();
    MusterkarteZeigen(700, 500); // larger than the view: the whole map, not the visible part
    Befehl(&THauptFenster::InZwischenablage1Click);
    const TPixelGraphic bild = ZwischenablageBild();
    ASSERT_EQ(bild.Width(), 700);
    ASSERT_EQ(bild.Height(), 500);
    for (int y = 0; y < 500; y += 7)
        for (int x = 0; x < 700; x += 11)
            ASSERT_EQ(bild.Pixel(x, y), Muster(x, y)) << x << "," << y;
}

TEST_F(THauptfensterTest, ShortcutsReachTheWindowPastTheKeyboardSink) {
    Starten();
    MusterkarteZeigen(120, 60);
    H->activateWindow();
    QApplication::setActiveWindow(H);
    H->Edit->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(H->Edit->hasFocus());
    ZwischenablageBildSetzen(TPixelGraphic(1, 1));
    QTest::keyClick(H->Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ZwischenablageBild().Width(), 120) << "Ctrl+C copies the map, not the edit's text";
    // Any other key leaves the focus on the sink.
    QTest::keyClick(H->Edit, Qt::Key_A);
    EXPECT_TRUE(H->Edit->hasFocus());
}
