// The pre-defined extracts of the data builder: records the program reads, whose frames hold their
// regions in their projections, and the check of extract records and files.
#include "tools/Ausschnitte.h"
#include "TestHilfen.h"
#include "model/Ausschnitt.h"
#include "model/Einstellungen.h"
#include "model/Projektion.h"
#include "tools/Pruefen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

bool Enthaelt(const std::vector<std::string>& fehler, const std::string& teil) {
    return std::any_of(fehler.begin(), fehler.end(),
                       [&](const std::string& f) { return f.find(teil) != std::string::npos; });
}

const TAusschnittVorlage& Vorlage(const std::string& name) {
    for (const auto& v : AusschnittVorlagen())
        if (name == v.Name) return v;
    throw std::runtime_error("no extract " + name);
}

// Points of the region: a box's corners and edge middles, or a cap's rim towards the four sides.
std::vector<std::pair<double, double>> Probepunkte(const TAusschnittVorlage& v) {
    if (v.Form == rfBox) {
        const double lm = v.West + (v.Ost - v.West) / 2, bm = v.Sued + (v.Nord - v.Sued) / 2;
        return {{v.West, v.Nord}, {v.Ost, v.Nord}, {v.West, v.Sued}, {v.Ost, v.Sued},
                {lm, v.Nord},     {lm, v.Sued},    {v.West, bm},     {v.Ost, bm}};
    }
    if (std::fabs(v.MitteLat) == 90.0) {
        const double b = v.MitteLat - std::copysign(v.Radius, v.MitteLat);
        return {{0, b}, {90, b}, {180, b}, {-90, b}, {45, b}};
    }
    return {{v.MitteLon, v.MitteLat}};
}

TEST(Ausschnitte, JedeVorlageIstEinGueltigerDatensatzUmIhreRegion) {
    std::map<TAusschnittKategorie, int> anzahl;
    std::map<TProjektionsArt, int> weltProjektionen;
    for (const TAusschnittVorlage& v : AusschnittVorlagen()) {
        SCOPED_TRACE(v.Name);
        const TKartenEinstellungen e = AusschnittEinstellungen(v);
        ++anzahl[v.Kategorie];
        if (v.Kategorie == akWelt) ++weltProjektionen[e.Projektion];
        EXPECT_EQ(AusschnittMaengel(e), std::vector<std::string>{});
        EXPECT_EQ(e.Projektion, v.Projektion);
        EXPECT_EQ(e.Qualitaet, quNiedrig);
        EXPECT_TRUE(e.Breite >= 20 && e.Breite <= 1000 && e.Hoehe >= 20 && e.Hoehe <= 750);

        // The file form reads back as the same record.
        uint8_t roh[EinstellungsGroesse];
        EinstellungenKodieren(e, roh);
        TKartenEinstellungen gelesen;
        EinstellungenDekodieren(roh, sizeof roh, gelesen);
        EXPECT_EQ(std::memcmp(&gelesen.Ausschnitt, &e.Ausschnitt, sizeof e.Ausschnitt), 0);
        EXPECT_EQ(gelesen.GradTextSchriftDaten.Name.Text(), "Arial");

        // Every point of the region projects into the frame, as the program projects it.
        const TGeoRechteck& a = e.Ausschnitt;
        const double A = ExtentCentreLon(a), B = ExtentCentreLat(a), C = a.LonMax - a.LonMin,
                     D = a.LatMax - a.LatMin;
        for (auto [lon, lat] : Probepunkte(v)) {
            double x = std::remainder(lon - e.ZentrumLon, 360.0), y = -lat - e.ZentrumLat;
            ProjectPoint(x, y, e.Projektion, A, B, C, D, e.ZentrumLat);
            EXPECT_TRUE(x >= a.LonMin - 1e-6 && x <= a.LonMax + 1e-6) << lon << " " << lat << ": x " << x;
            // The Winkel and The Times maps end at the poles of the frame; the poles lie beyond.
            if ((e.Projektion != paWinkel && e.Projektion != paTimes) || std::fabs(lat) < 80) {
                EXPECT_TRUE(y >= a.LatMin - 1e-6 && y <= a.LatMax + 1e-6) << lon << " " << lat << ": y " << y;
            }
        }
        // The centre of a cone or an azimuthal map is its projection's centre: a fixed point (to the
        // precision of an arccosine near 0 in the azimuthal projections).
        if (e.Projektion >= paKegel) {
            double x = A, y = B;
            ProjectPoint(x, y, e.Projektion, A, B, C, D, e.ZentrumLat);
            EXPECT_NEAR(x, A, 1e-5);
            EXPECT_NEAR(y, B, 1e-5);
        }
    }
    EXPECT_GE(weltProjektionen[paPlateCarree] * weltProjektionen[paWinkel] * weltProjektionen[paTimes], 1);
    EXPECT_GE(anzahl[akKontinent], 7);
    EXPECT_GE(anzahl[akLand], 12);
    EXPECT_GE(anzahl[akPol], 2);
    EXPECT_GE(anzahl[akMeer], 5);
}

TEST(Ausschnitte, BekannteRahmen) {
    struct Fall {
        const char* Name;
        double ZLon, ZLat, LonMin, LonMax, LatMin, LatMax, Toleranz;
    };
    const Fall faelle[] = {
        {"World (Plate carree)", 0, 0, -180, 180, -90, 90, 0},
        {"World (Winkel)", 0, 0, -180, 180, -90, 90, 0},
        {"World (The Times)", 0, 0, -135, 135, -90, 90, 1e-9},
        {"World, Pacific in the middle (Winkel)", 150, 0, -180, 180, -90, 90, 0},
        // Plate carrée is the region itself; the latitude centre rests near half the region's.
        {"Caribbean Sea", -70, -10, -19, 11, -14, 2, 0},
        // An equal-area cap of 40 degrees about the pole is 80 wide (0.0001 off the pole itself).
        {"North Pole", 0, -90, -40, 40, -40, 40, 1e-3},
        {"South Pole", 0, 90, -40, 40, -40, 40, 1e-3},
        // The orthographic hemisphere is the globe's disk.
        {"Globe, Atlantic Ocean", -30, -20, -90, 90, -90, 90, 1e-9},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Name);
        TKartenEinstellungen e = AusschnittEinstellungen(Vorlage(f.Name));
        EXPECT_EQ(double(e.ZentrumLon), f.ZLon);
        EXPECT_EQ(double(e.ZentrumLat), f.ZLat);
        EXPECT_NEAR(e.Ausschnitt.LonMin, f.LonMin, f.Toleranz);
        EXPECT_NEAR(e.Ausschnitt.LonMax, f.LonMax, f.Toleranz);
        EXPECT_NEAR(e.Ausschnitt.LatMin, f.LatMin, f.Toleranz);
        EXPECT_NEAR(e.Ausschnitt.LatMax, f.LatMax, f.Toleranz);
    }
    // A cone about Europe's middle meridian (10 E) and its frame's middle latitude.
    TKartenEinstellungen e = AusschnittEinstellungen(Vorlage("Europe"));
    EXPECT_EQ(e.Projektion, paKegel);
    EXPECT_EQ(double(e.ZentrumLon), 10.0);
    EXPECT_NEAR(ExtentCentreLon(e.Ausschnitt), 0.0, 1e-9);
    EXPECT_LT(std::fabs(ExtentCentreLat(e.Ausschnitt) - e.ZentrumLat), 5.0);
    const double mitte = -(ExtentCentreLat(e.Ausschnitt) + e.ZentrumLat); // degrees north
    EXPECT_TRUE(mitte > 45 && mitte < 60) << mitte;
}

TEST(Ausschnitte, MaengelEinesDatensatzes) {
    const TKartenEinstellungen gut = AusschnittEinstellungen(Vorlage("Africa")); // equal-area azimuthal
    struct Fall {
        const char* Fehler;
        void (*Aendern)(TKartenEinstellungen&);
    };
    const Fall faelle[] = {
        {"multiple of 10", [](TKartenEinstellungen& e) { e.ZentrumLon = 25.0; }},
        {"multiple of 5", [](TKartenEinstellungen& e) { e.ZentrumLat = 2.5; }},
        {"wider than 180",
         [](TKartenEinstellungen& e) {
             e.Ausschnitt = {-100, 100, -50, 50};
         }},
        {"wider than 270",
         [](TKartenEinstellungen& e) {
             e.Projektion = paTimes;
             e.Ausschnitt = {-140, 140, -50, 50};
         }},
        {"beyond the poles",
         [](TKartenEinstellungen& e) {
             e.Projektion = paPlateCarree;
             e.ZentrumLat = -10;
             e.Ausschnitt = {-20, 20, -85, -5};
         }},
        {"cone of 180",
         [](TKartenEinstellungen& e) {
             e.Projektion = paKegel;
             e.ZentrumLat = 0;
             e.Ausschnitt = {-20, 20, -90, 90};
         }},
        {"re-centring moves",
         [](TKartenEinstellungen& e) {
             e.Ausschnitt = {10, 40, -20, 20};
         }},
        {"re-centring moves",
         [](TKartenEinstellungen& e) {
             e.Projektion = paPlateCarree;
             e.ZentrumLat = 0;
             e.Ausschnitt = {-20, 20, -60, -20};
         }},
        {"unknown projection", [](TKartenEinstellungen& e) { e.Projektion = TProjektionsArt(6); }},
    };
    EXPECT_EQ(AusschnittMaengel(gut), std::vector<std::string>{});
    for (const Fall& f : faelle) {
        TKartenEinstellungen e = gut;
        f.Aendern(e);
        std::vector<std::string> m = AusschnittMaengel(e);
        EXPECT_TRUE(Enthaelt(m, f.Fehler)) << f.Fehler << ": " << ::testing::PrintToString(m);
    }
}

TEST(Ausschnitte, DateienInIhrenKategorien) {
    TTempOrdner t;
    t.Schreiben("Predefined/Continental maps/Atlantis.OBL", std::vector<uint8_t>(EinstellungsGroesse));
    t.Schreiben("Predefined/Continental maps/Notes.txt", "kept");
    const int n = AusschnitteSchreiben(t.Pfad());
    EXPECT_EQ(n, int(AusschnittVorlagen().size()));
    EXPECT_FALSE(std::filesystem::exists(t.Unter("Predefined/Continental maps/Atlantis.OBL")));
    const std::string europa = t.Unter("Predefined/Continental maps/Europe.OBL");
    ASSERT_EQ(std::filesystem::file_size(europa), EinstellungsGroesse);
    TKartenEinstellungen e;
    EinstellungsDateiLesen(europa, e);
    EXPECT_EQ(e.Projektion, paKegel);
    EXPECT_TRUE(std::filesystem::exists(t.Unter("Predefined/Pole maps/North Pole.OBL")));

    std::filesystem::remove(t.Unter("Predefined/Continental maps/Notes.txt"));
    EXPECT_EQ(AusschnittePruefen(t.Pfad()), std::vector<std::string>{});

    std::vector<uint8_t> kurz = LeseAlles(europa);
    kurz.resize(4000);
    t.Schreiben("Predefined/Continental maps/Europe.OBL", kurz);
    t.Schreiben("Predefined/National maps/Atlantis.OBL", std::vector<uint8_t>(EinstellungsGroesse));
    std::filesystem::remove(t.Unter("Predefined/Marine charts/North Sea.OBL"));
    std::vector<std::string> fehler = AusschnittePruefen(t.Pfad());
    EXPECT_TRUE(Enthaelt(fehler, "Europe.OBL: 4000 bytes"));
    EXPECT_TRUE(Enthaelt(fehler, "Atlantis.OBL: not an extract"));
    EXPECT_TRUE(Enthaelt(fehler, "North Sea.OBL: missing"));
}

} // namespace
