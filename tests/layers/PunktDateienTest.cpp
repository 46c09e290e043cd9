#include "layers/PunktDateien.h"
#include "EbenenTestHilfen.h"
#include "geodata/Datendateien.h"
#include "model/Zustand.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

struct TZeilenFall {
    std::string zeile;
    bool gueltig;
    double lon, lat;
};

TEST(PunktDateien, LinesHoldAPointOrArePassedOver) {
    const TZeilenFall faelle[] = {
        {"12.5;-47.25", true, 12.5, -47.25},
        {"  12.5;-47.25", true, 12.5, -47.25},
        {"E12.5;N47.25", true, 12.5, 47.25},
        {"x-3;y4", true, -3, 4},
        {"12,5;3", true, 12.5, 3},
        {"-179.99999;89.5\r", true, -179.99999, 89.5},
        {"540;-90", true, 540, -90},
        {"", false, 0, 0},
        {"12.5", false, 0, 0},
        {";", false, 0, 0},
        {"abc;def", false, 0, 0},
        {"1;2;3", false, 0, 0},
        {"1e400;0", false, 0, 0},
        {"nan;0", false, 0, 0},
        {"inf;0", false, 0, 0},
        {"0x10;0", false, 0, 0},
        {"800;0", false, 0, 0},
        {"0;200.5", false, 0, 0},
        {std::string("1\0;2", 4), false, 0, 0},
        {std::string(300, '1') + ";2", false, 0, 0},
    };
    for (const TZeilenFall& f : faelle) {
        double lon = 99, lat = 99;
        EXPECT_EQ(PunktZeileLesen(f.zeile, lon, lat), f.gueltig) << f.zeile;
        if (f.gueltig) {
            EXPECT_DOUBLE_EQ(lon, f.lon) << f.zeile;
            EXPECT_DOUBLE_EQ(lat, f.lat) << f.zeile;
        } else {
            EXPECT_EQ(lon, 99) << f.zeile;
            EXPECT_EQ(lat, 99) << f.zeile;
        }
    }
}

TEST(PunktDateien, ReaderTakesEveryLineEndAndSkipsBadLines) {
    const std::string text =
        "1;2\n3;4\r\n5;6\r7;8\n\nfoo\n" + std::string(100000, '9') + "\n9;10\r\n\r\n11;12";
    auto l = TPunktLeser::AusText(text);
    std::vector<std::pair<double, double>> punkte;
    double lon, lat;
    EXPECT_FALSE(l->Ende());
    while (l->Lesen(lon, lat))
        punkte.emplace_back(lon, lat);
    const std::vector<std::pair<double, double>> erwartet{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};
    EXPECT_EQ(punkte, erwartet);
    EXPECT_EQ(l->VerworfeneZeilen(), 4); // the empty lines, "foo" and the overlong line
    EXPECT_TRUE(l->Ende());
    EXPECT_FALSE(l->Lesen(lon, lat));
}

TEST(PunktDateien, AnyBytesGiveFinitePointsOrNone) {
    std::mt19937 zufall(17);
    const std::string zeichen = "0123456789;.,-+eE \t\r\nxN\0\xff";
    for (int runde = 0; runde < 2000; ++runde) {
        std::string text(zufall() % 200, ' ');
        for (char& c : text)
            c = (zufall() % 4 == 0) ? char(zufall() % 256) : zeichen[zufall() % zeichen.size()];
        auto l = TPunktLeser::AusText(text);
        double lon, lat;
        int n = 0;
        while (l->Lesen(lon, lat)) {
            ASSERT_TRUE(std::isfinite(lon) && std::isfinite(lat));
            ASSERT_LE(std::fabs(lon), MaxPunktLon);
            ASSERT_LE(std::fabs(lat), MaxPunktLat);
            ASSERT_LE(++n, 200);
        }
    }
}

TEST(PunktDateien, ReaderOnAFileAcrossItsReadPieces) {
    // Lines of five bytes after a first one of seven: the CR of a CR LF falls on byte 65535, the last
    // of the reader's first piece of 65536 bytes, and its LF on the first byte of the next piece.
    TTempOrdner t;
    std::string text = "  1;1\r\n";
    const int n = 30000;
    for (int i = 1; i < n; ++i)
        text += std::to_string(i % 10) + ";1\r\n";
    ASSERT_EQ(text[65535], '\r');
    ASSERT_EQ(text[65536], '\n');
    const std::string pfad = t.Schreiben("p.ASC", text);
    TPunktLeser l(pfad);
    int gelesen = 0;
    double lon, lat;
    while (l.Lesen(lon, lat))
        ++gelesen;
    EXPECT_EQ(gelesen, n);
    EXPECT_EQ(l.VerworfeneZeilen(), 0);
}

TEST(PunktDateien, PathsOfTheThreeKinds) {
    const std::string alt = DataPfad;
    DataPfad = "D:\\Data\\";
    EXPECT_EQ(SeeDateiPfad(12345), "D:\\Data\\Vec\\See\\1\\12\\See12345.ASC");
    EXPECT_EQ(SeeDateiPfad(250), "D:\\Data\\Vec\\See\\2\\See250.ASC");
    EXPECT_EQ(FlussDateiPfad(417), "D:\\Data\\Vec\\Fluss\\4\\Fluss417.ASC");
    EXPECT_EQ(GrenzDateiPfad(417), "D:\\Data\\Vec\\Grenzen\\4\\Grenze417.ASC");
    DataPfad = alt;
}

class Groessentests : public TEbenenTest {};

TEST_F(Groessentests, LakesAndRiversByDensityAndMapArea) {
    const TGeoRechteck welt{-180, 180, -90, 90};   // summed span 540
    const TGeoRechteck bereich300{0, 200, 0, 100}; // 300: rivers use 270 + 30 / 3 = 280
    // Lakes: DichteFaktor * S * 0.08 (0.8 in a preview) < value.
    EXPECT_TRUE(SeeGroesseTest(welt, false, dsMittel, 1.2961)); // 0.03 * 540 * 0.08 = 1.296
    EXPECT_FALSE(SeeGroesseTest(welt, false, dsMittel, 1.2959));
    EXPECT_FALSE(SeeGroesseTest(welt, true, dsMittel, 12.95)); // ten times more in a preview
    EXPECT_TRUE(SeeGroesseTest(welt, true, dsMittel, 12.97));
    EXPECT_TRUE(SeeGroesseTest(welt, false, dsSehrHoch, 0.44));    // 0.01 * 540 * 0.08 = 0.432
    EXPECT_FALSE(SeeGroesseTest(welt, false, dsSehrNiedrig, 4.3)); // 0.1 * 540 * 0.08 = 4.32
    // Rivers: DichteFaktor * L * 2 (20 in a preview) < length, L damped above 270.
    EXPECT_TRUE(FlussGroesseTest(bereich300, false, dsMittel, 16.81, 0)); // 0.03 * 280 * 2 = 16.8
    EXPECT_FALSE(FlussGroesseTest(bereich300, false, dsMittel, 16.79, 0));
    EXPECT_FALSE(FlussGroesseTest(bereich300, true, dsMittel, 167.9, 0));
    EXPECT_TRUE(FlussGroesseTest(bereich300, true, dsMittel, 168.1, 0));
    // A river of a series is tested by the series' length; the value passed does not count.
    SerieDaten[7].EigenLaenge = 10;
    SerieDaten[7].StartLaenge = 7;
    EXPECT_TRUE(FlussGroesseTest(bereich300, false, dsMittel, 0, 7));
    SerieDaten[7].StartLaenge = 6;
    EXPECT_FALSE(FlussGroesseTest(bereich300, false, dsMittel, 1000, 7));
    // A series number outside the table (a damaged index) tests the river's own length.
    EXPECT_TRUE(FlussGroesseTest(bereich300, false, dsMittel, 17, 1001));
    EXPECT_FALSE(FlussGroesseTest(bereich300, false, dsMittel, 16, -5));
}

class PunkteLesen : public TEbenenTest {};

TEST_F(PunkteLesen, PixelsOfTheFrameAndTheDateLine) {
    // A 40 x 20 world map: 9 degrees per pixel.
    SeeDatei(1, {{-90, -45}, {0, 0}, {175, 45}});
    const TKartenRahmen karte{ArbeitsEinstellungen.Ausschnitt, 0, 0, 360, 180, paPlateCarree, 0, 0};
    TLeseErgebnis e = PunktDateiLesen(SeeDateiPfad(1), karte, TLeseArgumente{true, 0}, 0, 40, 20);
    EXPECT_TRUE(e.Vorhanden);
    EXPECT_FALSE(e.Datumsgrenze);
    ASSERT_EQ(PunktAnzahl, 3);
    EXPECT_DOUBLE_EQ(PunktPuffer[0].Lon, 10);
    EXPECT_DOUBLE_EQ(PunktPuffer[0].Lat, 5);
    EXPECT_DOUBLE_EQ(PunktPuffer[1].Lon, 20);
    EXPECT_DOUBLE_EQ(PunktPuffer[2].Lat, 15);
    // With the map centre at -20 the point at 175 lies at relative 195, beyond 180: the object is
    // drawn again 360 degrees to the west.
    TKartenRahmen verschoben = karte;
    verschoben.ZentrumLon = -20;
    e = PunktDateiLesen(SeeDateiPfad(1), verschoben, TLeseArgumente{true, 0}, 0, 40, 20);
    EXPECT_TRUE(e.Datumsgrenze);
    EXPECT_EQ(e.Wiederholung, -360);
    // The repeat reading shifts every point.
    e = PunktDateiLesen(SeeDateiPfad(1), verschoben, TLeseArgumente{false, -360}, 0, 40, 20);
    EXPECT_FALSE(e.Datumsgrenze);
    EXPECT_DOUBLE_EQ(PunktPuffer[2].Lon, (175 + 20 - 360 + 180) / 9.0);
    // A missing file.
    e = PunktDateiLesen(SeeDateiPfad(2), karte, TLeseArgumente{true, 0}, 0, 40, 20);
    EXPECT_FALSE(e.Vorhanden);
    EXPECT_EQ(PunktAnzahl, 0);
}

TEST_F(PunkteLesen, FarSideOfTheGlobeIsNotVisible) {
    // An orthographic globe about 0/0: points at longitude 150 lie on its back.
    SeeDatei(3, {{150, 0}, {160, 10}, {170, -10}});
    SeeDatei(4, {{10, 0}, {20, 10}});
    const TKartenRahmen karte{TGeoRechteck{-60, 60, -60, 60}, 0, 0, 120, 120, paAzimutalOrthographisch, 0, 0};
    PunktDateiLesen(SeeDateiPfad(3), karte, TLeseArgumente{true, 0}, 0, 40, 40);
    EXPECT_EQ(PunktAnzahl, 0);
    PunktDateiLesen(SeeDateiPfad(4), karte, TLeseArgumente{true, 0}, 0, 40, 40);
    EXPECT_EQ(PunktAnzahl, 2);
}

TEST_F(PunkteLesen, BufferHoldsItsCapacityAndBadLinesAreSkipped) {
    std::string text;
    text.reserve(PunktPufferGroesse * 8 + 100);
    for (int i = 0; i < PunktPufferGroesse + 10; ++i)
        text += "1;1\n";
    text += "7;garbage\n-1e308;5\n2;2\n"; // lines that hold no point, then one more point
    DateiText(SeeDateiPfad(5), text);
    const TKartenRahmen karte{ArbeitsEinstellungen.Ausschnitt, 0, 0, 360, 180, paPlateCarree, 0, 0};
    PunktDateiLesen(SeeDateiPfad(5), karte, TLeseArgumente{true, 0}, 0, 40, 20);
    EXPECT_EQ(PunktAnzahl, PunktPufferGroesse);
    // A point far outside the map on a map of tiny extent saturates instead of failing.
    DateiText(SeeDateiPfad(6), "719;-179\n-719;179\n0;0\n1;1\n2;0\n");
    const TKartenRahmen eng{
        TGeoRechteck{-0.0001, 0.0001, -0.0001, 0.0001}, 0, 0, 0.0002, 0.0002, paPlateCarree, 0, 0};
    PunktDateiLesen(SeeDateiPfad(6), eng, TLeseArgumente{true, 0}, 0, 50000, 50000);
    EXPECT_EQ(PunktAnzahl, 5);
}

TEST_F(PunkteLesen, TheTimesSecondDrawing) {
    struct {
        double lonMin, lonMax, zentrum;
        double v;
    } faelle[] = {
        {150, 170, 0, -360},                    // centre 160 east of the map centre
        {-170, -160, 0, 360}, {140, 160, 0, 0}, // exactly 150: once
        {170, 190, 0, 0},                       // exactly 180: once
        {-50, -40, 120, 360},                   // relative to the map centre: -165
        {-40, -30, 150, 0},                     // -185: not wrapped, so no second drawing
    };
    for (const auto& f : faelle)
        EXPECT_EQ(TimesVerschiebung(paTimes, TGeoRechteck{f.lonMin, f.lonMax, 0, 1}, f.zentrum), f.v)
            << f.lonMin << " " << f.zentrum;
    EXPECT_EQ(TimesVerschiebung(paPlateCarree, TGeoRechteck{150, 170, 0, 1}, 0), 0);
}

TEST_F(PunkteLesen, RiverFileForTheCorrectionWindow) {
    FlussDatei(0, {{1, 2}, {3, 4}});
    DateiText(FlussDateiPfad(1), "1;2\nbad\n");
    FlussDateiOeffnen(0);
    double lon, lat;
    EXPECT_FALSE(FlussDateiEnde());
    FlussPunktLesen(lon, lat);
    FlussPunktLesen(lon, lat);
    EXPECT_EQ(lon, 3);
    EXPECT_EQ(lat, 4);
    EXPECT_TRUE(FlussDateiEnde());
    EXPECT_THROW(FlussPunktLesen(lon, lat), EConvertError);
    FlussDateiSchliessen();
    FlussDateiOeffnen(1);
    FlussPunktLesen(lon, lat);
    EXPECT_TRUE(FlussDateiEnde()); // the bad line is passed over
    FlussDateiSchliessen();
    EXPECT_THROW(FlussDateiOeffnen(99), EInOutError);
}

} // namespace
