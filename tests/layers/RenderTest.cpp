// The batch renderer on the real data folder beside it, with every overlay: rivers, lakes, borders,
// the graticule with its labels and towns with their names, each in a colour of its own, checked at
// places that the geodata put there. Skipped without a data folder (the data builder makes it).
#include "EbenenTestHilfen.h"
#include "model/Einstellungen.h"
#include "platform/Ansi.h"
#include "platform/Bilddatei.h"
#include "platform/EmfSchreiber.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#ifdef ORBI_RENDER

namespace {

std::string Befehl(const std::string& programm, const std::string& argumente) {
    return "QT_QPA_PLATFORM=offscreen '" + programm + "' " + argumente + " > /dev/null 2>&1";
}

const TFarbanteile Magenta{255, 0, 255}, Cyan{0, 255, 255}, Gelb{255, 255, 0}, Weiss{255, 255, 255};

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        render_ = ORBI_RENDER;
        const std::filesystem::path data = std::filesystem::path(render_).parent_path() / "Data";
        if (!std::filesystem::exists(data / "Vec" / "Fluss.DAT") || !std::filesystem::exists(data / "Topo"))
            GTEST_SKIP() << "no data folder at " << data << " (the data builder makes it)";
        StandardSymboleSchreiben(tmp_.Unter("Symbols"));
    }

    // A world map of map type 4 (land and sea in one colour each, no shading) in a projection with
    // every overlay on, each in its own colour; then the size, quality and, when given, the extent
    // (relative to the centre) and the centre.
    TPixelGraphic Karte(const std::string& name, int32_t W, int32_t H, TQualitaet q, int projektion,
                        const TGeoRechteck* ausschnitt = nullptr, double zentrumLon = 0,
                        double zentrumLat = 0) {
        const std::string obl = tmp_.Unter(name + ".OBL"), png = tmp_.Unter(name + ".png");
        EXPECT_EQ(
            std::system(
                Befehl(render_, "--new-world 400 200 4 " + std::to_string(projektion) + " " + obl).c_str()),
            0);
        TKartenEinstellungen e;
        EinstellungsDateiLesen(obl, e);
        e.Breite = W;
        e.Hoehe = H;
        e.Qualitaet = q;
        if (ausschnitt) {
            e.Ausschnitt = *ausschnitt;
            e.ZentrumLon = zentrumLon;
            e.ZentrumLat = zentrumLat;
        }
        e.FlussSichtbar = e.SeenSichtbar = e.GrenzenSichtbar = e.GradNetzSichtbar = e.GradTextSichtbar = true;
        e.FlussFarbe = Magenta;
        e.SeenFarbe = Cyan;
        e.GrenzenFarbe = Gelb;
        e.GradNetzFarbe = Weiss;
        for (int k = 1; k <= 2; ++k) {
            e.StadtSymbole[k].Sichtbar = true;
            e.StadtSymbole[k].Datei.Setzen(Utf8ToAnsi(tmp_.Unter("Symbols/Red Quad.EMF")));
        }
        e.StadtTextSichtbar = true;
        EinstellungsDateiSchreiben(obl, e);
        EXPECT_EQ(std::system(Befehl(render_, obl + " " + png).c_str()), 0) << name;
        TPixelGraphic bild;
        BildLaden(png, bild);
        Ansehen(bild, "Render" + name);
        return bild;
    }

    std::string render_;
    TTempOrdner tmp_;
};

// The pixels of a colour in the box of longitudes and latitudes of a Plate carree map.
int64_t Pixel(const TPixelGraphic& bild, const TFarbanteile& f, const TGeoRechteck& a, double lon1,
              double lon2, double lat1, double lat2) {
    const int32_t farbe = Rgb(f.R, f.G, f.B);
    const int x1 = int((lon1 - a.LonMin) / (a.LonMax - a.LonMin) * bild.Width());
    const int x2 = int((lon2 - a.LonMin) / (a.LonMax - a.LonMin) * bild.Width());
    const int y1 = int((lat1 - a.LatMin) / (a.LatMax - a.LatMin) * bild.Height());
    const int y2 = int((lat2 - a.LatMin) / (a.LatMax - a.LatMin) * bild.Height());
    int64_t n = 0;
    for (int y = std::max(y1, 0); y <= std::min(y2, bild.Height() - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, bild.Width() - 1); ++x)
            if (bild.Pixel(x, y) == farbe) ++n;
    return n;
}

TEST_F(Render, WorldMapWithEveryOverlay) {
    const TGeoRechteck welt{-180, 180, -90, 90};
    const TPixelGraphic bild = Karte("Welt", 1800, 900, quNiedrig, 0);
    ASSERT_EQ(bild.Width(), 1800);
    // The Nile between Khartoum and Aswan, the Amazon below Manaus: rivers.
    EXPECT_GT(Pixel(bild, Magenta, welt, 30, 35, -24, -16), 10);
    EXPECT_GT(Pixel(bild, Magenta, welt, -60, -50, 1, 4), 10);
    // Lake Victoria and the Caspian Sea's neighbours of lakes: lakes.
    EXPECT_GT(Pixel(bild, Cyan, welt, 31.5, 34, -0.5, 3), 30);
    // Borders across Europe and Africa; none in the open Pacific.
    EXPECT_GT(Pixel(bild, Gelb, welt, -10, 40, -60, -35), 200);
    EXPECT_EQ(Pixel(bild, Gelb, welt, -150, -130, -10, 10), 0);
    EXPECT_EQ(Pixel(bild, Magenta, welt, -150, -130, -10, 10), 0);
    // The meridian of Greenwich at 30 degrees steps: column 900 white from top to bottom, but for the
    // labels and the towns over it.
    int weiss = 0;
    for (int y = 0; y < 900; ++y)
        if (bild.Pixel(900, y) == Rgb(255, 255, 255)) ++weiss;
    EXPECT_GT(weiss, 700);
    // Paris: a red town symbol.
    EXPECT_GT(Pixel(bild, TFarbanteile{255, 0, 0}, welt, 1.5, 3.2, -49.5, -48.2), 4);
}

TEST_F(Render, RegionalMapsInHighQuality) {
    // Europe (15 W to 35 E, 35 N to 70 N about the centre 10 E, 50 N) with smooth lines and names,
    // and the globe.
    const TGeoRechteck europa{-25, 25, -20, 15};
    const TPixelGraphic e = Karte("Europa", 1000, 700, quHoch, 0, &europa, 10, -50);
    EXPECT_EQ(e.Width(), 1000);
    EXPECT_GT(Pixel(e, Gelb, europa, -25, 25, -20, 15), 100); // smooth: fully covered pixels only
    const TPixelGraphic g = Karte("Globus", 700, 700, quHoch, 5);
    EXPECT_EQ(g.Width(), 700);
    EXPECT_EQ(g.Pixel(0, 0), 0); // off the globe the background stays
}

} // namespace

#endif
