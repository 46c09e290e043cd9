// Maps of the built data tree beside the batch renderer, measured as a user would see them: the coast
// against the mask that GMT draws from the full shoreline, the brightness across the edges of the
// tiles in shaded relief, and the land colours of vegetation and satellite maps.
#include "TestHilfen.h"
#include "model/Einstellungen.h"
#include "platform/Bilddatei.h"
#include "platform/Datei.h"
#include "tools/Gmt.h"
#include "tools/Quellen.h"
#include "tools/Vegetation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <netcdf.h>
#include <string>

#ifdef ORBI_RENDER

namespace {

struct TGebiet {
    const char* Name;
    double Lon0, Lon1, Lat0, Lat1; // degrees east and north
    int Breite, Hoehe;
};

class KartenAusDemBaum : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string data = std::filesystem::path(ORBI_RENDER).parent_path().string() + "/Data/";
        if (!FileExists(data + "Topo/TopoArr.bin") || !FileExists(data + "Topo/TopoGr1.cpr"))
            GTEST_SKIP() << "no data tree with 30\" tiles at " << data << " (the data builder makes it)";
        if (!std::filesystem::exists(TQuellen{}.GshhgVoll) ||
            std::system("gmt --version > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "GMT with the full shorelines is not installed (packages gmt, gmt-gshhg-full)";
    }

    // The map of an area from preset `typ` at quality `q`, after `aendern` changed its settings.
    TPixelGraphic Karte(const TGebiet& g, int typ, int q,
                        const std::function<void(TKartenEinstellungen&)>& aendern = {}) {
        const std::string obl = tmp_.Unter("karte.OBL"), png = tmp_.Unter("karte.png");
        const std::string render = std::string("QT_QPA_PLATFORM=offscreen '") + ORBI_RENDER + "' ";
        EXPECT_EQ(std::system((render + "--new-world 100 100 " + std::to_string(typ) + " 0 " +
                               std::to_string(q) + " " + obl + " > /dev/null 2>&1")
                                  .c_str()),
                  0);
        TKartenEinstellungen e;
        EinstellungsDateiLesen(obl, e);
        e.Ausschnitt = TGeoRechteck{g.Lon0, g.Lon1, -g.Lat1, -g.Lat0};
        e.ZentrumLon = 0;
        e.ZentrumLat = 0;
        e.Breite = g.Breite;
        e.Hoehe = g.Hoehe;
        e.Qualitaet = TQualitaet(q);
        if (aendern) aendern(e);
        EinstellungsDateiSchreiben(obl, e);
        EXPECT_EQ(std::system((render + obl + " " + png + " > /dev/null 2>&1").c_str()), 0) << g.Name;
        TPixelGraphic bild;
        BildLaden(png, bild);
        EXPECT_EQ(bild.Width(), g.Breite);
        EXPECT_EQ(bild.Height(), g.Hoehe);
        return bild;
    }

    // GSHHG's levels (0 ocean, 1 land, 2 lake, 3 island in a lake, 4 pond) at the pixel centres, row 0
    // at the north, as GMT rasterises the full shoreline.
    std::vector<uint8_t> Maske(const TGebiet& g) {
        char region[128], schritt[64];
        std::snprintf(region, sizeof region, "-R%.6f/%.6f/%.6f/%.6f", g.Lon0, g.Lon1, g.Lat0, g.Lat1);
        std::snprintf(schritt, sizeof schritt, "-I%d+n/%d+n", g.Breite, g.Hoehe);
        GmtAusfuehren({"grdlandmask", region, schritt, "-r", "-Df", "-N0/1/2/3/4", "-Gm.nc=nb"}, tmp_.Pfad(),
                      "");
        int nc = 0, var = 0;
        EXPECT_EQ(nc_open(tmp_.Unter("m.nc").c_str(), NC_NOWRITE, &nc), NC_NOERR);
        nc_inq_varid(nc, "z", &var);
        std::vector<signed char> roh(std::size_t(g.Breite) * g.Hoehe);
        nc_get_var_schar(nc, var, roh.data());
        nc_close(nc);
        std::vector<uint8_t> m(roh.size());
        for (int y = 0; y < g.Hoehe; ++y) // GMT writes the southern row first
            for (int x = 0; x < g.Breite; ++x)
                m[std::size_t(y) * g.Breite + x] = uint8_t(roh[std::size_t(g.Hoehe - 1 - y) * g.Breite + x]);
        return m;
    }

    TTempOrdner tmp_;
};

int Kanal(int32_t farbe, int k) {
    return (farbe >> (8 * k)) & 0xFF;
}

// Land drawn in a map of preset 4 (land and sea in one colour each, no shading).
bool Land(int32_t farbe) {
    return Kanal(farbe, 1) > Kanal(farbe, 2);
}

struct TTreffer {
    double LandAlsWasser, WasserAlsLand; // per cent of the mask's land and water
};

TTreffer Vergleichen(const TPixelGraphic& bild, const std::vector<uint8_t>& maske) {
    long land = 0, wasser = 0, landAlsWasser = 0, wasserAlsLand = 0;
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x) {
            const bool m = maske[std::size_t(y) * bild.Width() + x] != 0, d = Land(bild.Pixel(x, y));
            (m ? land : wasser)++;
            if (m && !d) ++landAlsWasser;
            if (!m && d) ++wasserAlsLand;
        }
    return {100.0 * landAlsWasser / std::max(1L, land), 100.0 * wasserAlsLand / std::max(1L, wasser)};
}

// The full shoreline rasterised at 30": the mask at the 30" cell each pixel centre lies in.
std::vector<uint8_t> AufDreissig(const std::vector<uint8_t>& fein, const TGebiet& g, const TGebiet& g30) {
    std::vector<uint8_t> m(std::size_t(g.Breite) * g.Hoehe);
    for (int y = 0; y < g.Hoehe; ++y)
        for (int x = 0; x < g.Breite; ++x) {
            const int fx = int((x + 0.5) / g.Breite * g30.Breite), fy = int((y + 0.5) / g.Hoehe * g30.Hoehe);
            m[std::size_t(y) * g.Breite + x] = fein[std::size_t(fy) * g30.Breite + fx];
        }
    return m;
}

TEST_F(KartenAusDemBaum, KuesteFolgtDerVollenKuestenlinie) {
    // The Cyclades from Milos to Santorini (2° × 1°) at 214 pixels per degree, the scale at which
    // Milos and Santorini used to vanish at high quality. Islets of a few pixels are beyond 30": the
    // map at high quality misses no more than the full shoreline rasterised at 30" itself does, and
    // no more than the map at low quality.
    const TGebiet g{"Cyclades", 24.3, 26.3, 36.3, 37.3, 428, 214};
    const TGebiet g30{"Cyclades at 30\"", g.Lon0, g.Lon1, g.Lat0, g.Lat1, 240, 120};
    const std::vector<uint8_t> maske = Maske(g);
    const TTreffer hoch = Vergleichen(Karte(g, 4, 2), maske), niedrig = Vergleichen(Karte(g, 4, 0), maske);
    std::vector<uint8_t> raster = AufDreissig(Maske(g30), g, g30);
    TPixelGraphic rasterBild;
    rasterBild.SetSize(g.Breite, g.Hoehe);
    for (int y = 0; y < g.Hoehe; ++y)
        for (int x = 0; x < g.Breite; ++x)
            rasterBild.SetPixel(x, y, raster[std::size_t(y) * g.Breite + x] ? 0x008000 : 0x800000);
    const TTreffer dreissig = Vergleichen(rasterBild, maske);
    std::printf("%s: high %.2f %% / %.2f %%, low %.2f %% / %.2f %%, 30\" %.2f %% / %.2f %%\n", g.Name,
                hoch.LandAlsWasser, hoch.WasserAlsLand, niedrig.LandAlsWasser, niedrig.WasserAlsLand,
                dreissig.LandAlsWasser, dreissig.WasserAlsLand);
    EXPECT_LE(hoch.LandAlsWasser, dreissig.LandAlsWasser + 0.3);
    EXPECT_LE(hoch.WasserAlsLand, dreissig.WasserAlsLand + 0.3);
    EXPECT_LE(hoch.LandAlsWasser, niedrig.LandAlsWasser);
    EXPECT_LE(hoch.WasserAlsLand, niedrig.WasserAlsLand);

    // The regions where islands vanished and fjords closed, at 1500 pixels: the share of the land
    // drawn as water and of the water drawn as land, at most.
    struct TGrenze {
        TGebiet Gebiet;
        double LandAlsWasser, WasserAlsLand;
    };
    const TGrenze grenzen[] = {{{"Aegean", 22, 29, 35, 41, 1500, 1286}, 1.5, 1.5},
                               {{"west coast of Norway", 4, 9, 59, 63, 1500, 1200}, 2.0, 3.5},
                               {{"Izu islands", 138, 141, 33, 36, 1500, 1500}, 1.0, 1.0}};
    for (const TGrenze& r : grenzen) {
        const std::vector<uint8_t> m = Maske(r.Gebiet);
        const TTreffer h = Vergleichen(Karte(r.Gebiet, 4, 2), m), n = Vergleichen(Karte(r.Gebiet, 4, 0), m);
        std::printf("%s: high %.2f %% / %.2f %%, low %.2f %% / %.2f %%\n", r.Gebiet.Name, h.LandAlsWasser,
                    h.WasserAlsLand, n.LandAlsWasser, n.WasserAlsLand);
        EXPECT_LE(h.LandAlsWasser, r.LandAlsWasser) << r.Gebiet.Name;
        EXPECT_LE(h.WasserAlsLand, r.WasserAlsLand) << r.Gebiet.Name;
        EXPECT_LE(h.LandAlsWasser, n.LandAlsWasser) << r.Gebiet.Name;
        EXPECT_LE(h.WasserAlsLand, n.WasserAlsLand) << r.Gebiet.Name;
    }
}

// The mean change of brightness across each boundary between neighbouring columns (or rows).
std::vector<double> Stufen(const TPixelGraphic& bild, bool spalten) {
    auto hell = [&](int x, int y) {
        const int32_t c = bild.Pixel(x, y);
        return 0.299 * Kanal(c, 0) + 0.587 * Kanal(c, 1) + 0.114 * Kanal(c, 2);
    };
    const int n = spalten ? bild.Width() : bild.Height(), laenge = spalten ? bild.Height() : bild.Width();
    std::vector<double> stufen(std::size_t(n - 1));
    for (int i = 0; i + 1 < n; ++i) {
        double s = 0;
        for (int j = 0; j < laenge; ++j)
            s += spalten ? std::fabs(hell(i + 1, j) - hell(i, j)) : std::fabs(hell(j, i + 1) - hell(j, i));
        stufen[std::size_t(i)] = s / laenge;
    }
    return stufen;
}

TEST_F(KartenAusDemBaum, KeineStufeAnDenKachelkanten) {
    // Shaded maps at high quality across the corner of four tiles at 10° E, 45° N (the Alps, the Po
    // valley, the Ligurian Sea): the edges lie in the middle between two pixel columns and rows. On
    // the mean along it, the step across an edge is no larger than across the rows and columns of
    // the ten pixels inside the tiles on either side.
    for (int preset : {1, 2})
        for (int seite : {250, 1000}) {
            const TGebiet g{"tile corner", 8, 12, 43, 47, seite, seite};
            const TPixelGraphic bild = Karte(g, preset, 2);
            for (bool spalten : {true, false}) {
                const std::vector<double> s = Stufen(bild, spalten);
                const int kante = seite / 2 - 1;
                double innen = 0;
                for (int d = 1; d <= 10; ++d)
                    innen = std::max({innen, s[std::size_t(kante - d)], s[std::size_t(kante + d)]});
                EXPECT_LE(s[std::size_t(kante)], innen)
                    << (spalten ? "10 degrees east" : "45 degrees north") << ", preset " << preset << ", "
                    << seite << " pixels";
            }
        }
}

// The 2' mask of an area whose borders lie on whole 2' cells, from the 30" mask as the builder
// makes it, row 0 at the north.
std::vector<uint8_t> KlMaske(const std::vector<uint8_t>& fein, int breite, int hoehe) {
    std::vector<uint8_t> kl(std::size_t(breite / 4) * (hoehe / 4));
    for (int y = 0; y < hoehe / 4; ++y) {
        const uint8_t* zeilen[4];
        for (int j = 0; j < 4; ++j)
            zeilen[j] = &fein[std::size_t(4 * y + j) * breite];
        for (int x = 0; x < breite / 4; ++x)
            kl[std::size_t(y) * (breite / 4) + x] = KlStufeAusFein(zeilen, 4 * x);
    }
    return kl;
}

// A colour that anyone would call water: clearly blue, not bright.
bool Wasserblau(int32_t farbe) {
    const int r = Kanal(farbe, 0), g = Kanal(farbe, 1), b = Kanal(farbe, 2);
    return b >= r + 30 && b >= g + 15 && r + g + b < 450;
}

TEST_F(KartenAusDemBaum, LandfarbenAufJedemLandpixel) {
    // Every pixel of dry land in the 2' mask (the mask the 2' colours follow) and in the full
    // shoreline at the pixel, drawn as land in the terrain map.
    const TGebiet gebiete[] = {{"Greece", 19.4, 29.8, 34.8, 41.8, 1500, 1010},
                               {"Norway", 4.5, 31.5, 57.9, 71.2, 1500, 739}};
    const TFarbBytes wasser = VegKlassenFarbe(vkWasser);
    for (const TGebiet& g : gebiete) {
        const std::vector<uint8_t> maske = Maske(g);
        const TGebiet g30{g.Name,
                          g.Lon0,
                          g.Lon1,
                          g.Lat0,
                          g.Lat1,
                          int(std::lround((g.Lon1 - g.Lon0) * 120)),
                          int(std::lround((g.Lat1 - g.Lat0) * 120))};
        const std::vector<uint8_t> kl = KlMaske(Maske(g30), g30.Breite, g30.Hoehe);
        const TPixelGraphic gelaende = Karte(g, 4, 2);
        // Vegetation without shading or waters drawn over it: the colours of the tiles themselves.
        const TPixelGraphic vegetation = Karte(g, 6, 2, [](TKartenEinstellungen& e) {
            e.LandSchattierung = ssKeine;
            e.SeenSichtbar = false;
            e.FlussSichtbar = false;
        });
        const TPixelGraphic satellit = Karte(g, 3, 2);
        long land = 0, vegWasser = 0, satWasser = 0;
        for (int y = 0; y < g.Hoehe; ++y)
            for (int x = 0; x < g.Breite; ++x) {
                const uint8_t m = maske[std::size_t(y) * g.Breite + x];
                const int kx = int((x + 0.5) / g.Breite * g30.Breite / 4),
                          ky = int((y + 0.5) / g.Hoehe * g30.Hoehe / 4);
                const uint8_t k = kl[std::size_t(ky) * (g30.Breite / 4) + kx];
                if ((m != msLand && m != msSeeInsel) || (k != msLand && k != msSeeInsel) ||
                    !Land(gelaende.Pixel(x, y)))
                    continue;
                ++land;
                const int32_t v = vegetation.Pixel(x, y), s = satellit.Pixel(x, y);
                vegWasser += Kanal(v, 0) == wasser.R && Kanal(v, 1) == wasser.G && Kanal(v, 2) == wasser.B;
                satWasser += Wasserblau(s);
            }
        EXPECT_GT(land, 100000) << g.Name;
        EXPECT_EQ(vegWasser, 0) << g.Name << ": land pixels in the vegetation colour of water";
        EXPECT_EQ(satWasser, 0) << g.Name << ": land pixels in a blue of water on the satellite map";
    }
}

} // namespace

#endif
