// The batch renderer on the real data folder beside it: a world map in each projection, sea and land
// where they are, the outside of the projected earth in the background colour.
#include "TestHilfen.h"
#include "model/Ausschnitt.h"
#include "model/Einstellungen.h"
#include "model/Projektion.h"
#include "platform/Bilddatei.h"
#include "platform/Datei.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#ifdef ORBI_RENDER

namespace {

std::string Befehl(const std::string& programm, const std::string& argumente) {
    return "QT_QPA_PLATFORM=offscreen '" + programm + "' " + argumente + " > /dev/null 2>&1";
}

struct TOrt {
    const char* Name;
    double Lon, Lat; // latitude positive southward
    bool Land;
};

TEST(Render, WorldMapsInEveryProjection) {
    const std::string render = ORBI_RENDER;
    const std::string data = std::filesystem::path(render).parent_path().string() + "/Data/";
    // File names are matched without regard to case, as the program does.
    if (!FileExists(data + "Topo/TopoArr.bin") || !FileExists(data + "Math/WK.dat"))
        GTEST_SKIP() << "no data folder at " << data << " (the data builder makes it)";
    TTempOrdner tmp;
    const TOrt orte[] = {{"Sahara", 10, -23, true},         {"Amazon basin", -55, 10, true},
                         {"Ural foothills", 60, -55, true}, {"North Atlantic", -30, -30, false},
                         {"Indian Ocean", 75, 20, false},   {"South Atlantic", -15, 35, false}};
    for (int projektion = 0; projektion <= 5; ++projektion) {
        const std::string obl = tmp.Unter("Welt" + std::to_string(projektion) + ".OBL");
        const std::string png = tmp.Unter("Welt" + std::to_string(projektion) + ".png");
        ASSERT_EQ(
            std::system(
                Befehl(render, "--new-world 800 400 1 " + std::to_string(projektion) + " " + obl).c_str()),
            0);
        ASSERT_EQ(std::system(Befehl(render, obl + " " + png).c_str()), 0) << projektion;
        TKartenEinstellungen e;
        EinstellungsDateiLesen(obl, e);
        TPixelGraphic bild;
        BildLaden(png, bild);
        ASSERT_EQ(bild.Width(), e.Breite);
        ASSERT_EQ(bild.Height(), e.Hoehe);
        const TGeoRechteck& a = e.Ausschnitt;
        double A, B;
        ExtentCentre(A, B, a);
        for (const TOrt& o : orte) {
            double x = o.Lon, y = o.Lat;
            ProjectPoint(x, y, e.Projektion, A, B, a.LonMax - a.LonMin, a.LatMax - a.LatMin, e.ZentrumLat);
            GeoToPixel(x, y, bild, a);
            const int32_t c = bild.Pixel(int(x), int(y));
            const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            if (o.Land)
                EXPECT_LT(b, std::max(r, g)) << o.Name << " in projection " << projektion;
            else
                EXPECT_TRUE(b > r && b > g) << o.Name << " in projection " << projektion;
        }
        // Off the earth: the corners of the Winkel and orthographic maps and the cone's top.
        if (projektion == paWinkel || projektion == paKegel || projektion == paAzimutalOrthographisch) {
            EXPECT_EQ(bild.Pixel(0, 0), 0) << projektion;
            EXPECT_EQ(bild.Pixel(bild.Width() - 1, 0), 0) << projektion;
        }
    }
}

// A settings file that is no valid record: refused with a message and a failure exit.
TEST(Render, RefusesWhatItCannotRead) {
    TTempOrdner tmp;
    const std::string render = ORBI_RENDER;
    const std::string kaputt = tmp.Schreiben("kaputt.OBL", std::string(100, 'x'));
    EXPECT_NE(std::system(Befehl(render, kaputt + " " + tmp.Unter("x.png")).c_str()), 0);
    EXPECT_NE(std::system(Befehl(render, "--new-world 800 400 9 0 " + tmp.Unter("x.OBL")).c_str()), 0);
    EXPECT_NE(std::system(Befehl(render, "--no-such-option").c_str()), 0);
}

// A picture its format cannot hold is refused before the computation, with the format named.
TEST(Render, RefusesAPictureTooLargeForItsFormatBeforeComputing) {
    const std::string render = ORBI_RENDER;
    const std::string data = std::filesystem::path(render).parent_path().string() + "/Data/";
    if (!FileExists(data + "Topo/TopoArr.bin")) GTEST_SKIP() << "no data folder at " << data;
    TTempOrdner tmp;
    const std::string obl = tmp.Unter("Gross.OBL");
    ASSERT_EQ(std::system(Befehl(render, "--new-world 50000 50000 1 0 " + obl).c_str()), 0);
    const std::string ausgabe = tmp.Unter("ausgabe.txt");
    const std::string befehl = "QT_QPA_PLATFORM=offscreen '" + render + "' " + obl + " " +
                               tmp.Unter("Gross.bmp") + " > " + ausgabe + " 2>&1";
    EXPECT_NE(std::system(befehl.c_str()), 0);
    const std::vector<uint8_t> text = LeseAlles(ausgabe);
    const std::string meldung(text.begin(), text.end());
    EXPECT_NE(meldung.find("BMP"), std::string::npos) << meldung;
    EXPECT_EQ(meldung.find("computation:"), std::string::npos) << meldung;
    EXPECT_FALSE(FileExists(tmp.Unter("Gross.bmp")));
}

} // namespace

#endif
