#include "model/Kartenmitte.h"
#include "model/Einstellungen.h"
#include "platform/Schrift.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Sets the current settings for a test and restores them afterwards.
struct TAktuelle {
    TKartenEinstellungen alt = AktuelleEinstellungen;
    TAktuelle(TGeoRechteck a, double zLon, double zLat, TProjektionsArt art = paPlateCarree) {
        AktuelleEinstellungen.Ausschnitt = a;
        AktuelleEinstellungen.ZentrumLon = zLon;
        AktuelleEinstellungen.ZentrumLat = zLat;
        AktuelleEinstellungen.Projektion = art;
    }
    ~TAktuelle() { AktuelleEinstellungen = alt; }
};

// A true longitude in 0..360, so that 180 and -180 compare equal.
double Wahr(double lon, double zentrum) {
    double v = std::fmod(lon + zentrum + 720.0, 360.0);
    return v;
}

TEST(Kartenmitte, LongitudeMovesInWholeTiles) {
    struct Fall {
        TGeoRechteck a;
        double zLon;
        double neuLon, lonMin, lonMax;
    };
    const Fall faelle[] = {
        {{-180, 180, -90, 90}, 0, 0, -180, 180},
        {{10, 40, -10, 10}, 0, 20, -10, 20},       // centre 25: Round(2.5) = 2, half to even
        {{20, 50, -10, 10}, 0, 40, -20, 10},       // centre 35: Round(3.5) = 4
        {{-20, -10, -10, 10}, 0, -20, 0, 10},      // centre -15: Round(-1.5) = -2
        {{10, 40, -10, 10}, 170, -170, -10, 20},   // 190 wraps to -170; the shift -340 becomes 20
        {{-40, -10, -10, 10}, -170, 170, -20, 10}, // Round(-2.5) = -2: -190 wraps to 170
    };
    for (const Fall& f : faelle) {
        TAktuelle akt(f.a, f.zLon, 0);
        KarteZentrieren();
        const TKartenEinstellungen& e = AktuelleEinstellungen;
        EXPECT_EQ(double(e.ZentrumLon), f.neuLon) << f.a.LonMin << ".." << f.a.LonMax;
        EXPECT_EQ(double(e.Ausschnitt.LonMin), f.lonMin);
        EXPECT_EQ(double(e.Ausschnitt.LonMax), f.lonMax);
        EXPECT_EQ(std::fmod(e.ZentrumLon, 10.0), 0.0);
        // The true area does not change.
        EXPECT_EQ(Wahr(e.Ausschnitt.LonMin, e.ZentrumLon), Wahr(f.a.LonMin, f.zLon));
        EXPECT_EQ(Wahr(e.Ausschnitt.LonMax, e.ZentrumLon), Wahr(f.a.LonMax, f.zLon));
    }
}

TEST(Kartenmitte, LatitudeStepsForTheFlatProjections) {
    struct Fall {
        TGeoRechteck a;
        double zLat;
        double neuLat, latMin, latMax;
    };
    const Fall faelle[] = {
        {{-180, 180, -90, 90}, 0, 0, -90, 90},
        // True 0..60: the centre steps until it lies within 5 degrees of the relative centre.
        {{-30, 30, 0, 60}, 0, 15, -15, 45},
        {{-30, 30, -60, -20}, 0, -20, -40, 0},
        // Beyond the South Pole: shifted back inside first (true 50..90), then stepped.
        {{-30, 30, 60, 100}, 0, 35, 15, 55},
        // Beyond both poles the southern test wins.
        {{-30, 30, -100, 100}, 0, -5, -105, 95},
    };
    for (const Fall& f : faelle) {
        TAktuelle akt(f.a, 0, f.zLat, paWinkel);
        KarteZentrieren();
        const TKartenEinstellungen& e = AktuelleEinstellungen;
        EXPECT_EQ(double(e.ZentrumLat), f.neuLat) << f.a.LatMin << ".." << f.a.LatMax;
        EXPECT_EQ(double(e.Ausschnitt.LatMin), f.latMin) << f.a.LatMin << ".." << f.a.LatMax;
        EXPECT_EQ(double(e.Ausschnitt.LatMax), f.latMax) << f.a.LatMin << ".." << f.a.LatMax;
        EXPECT_EQ(std::fmod(e.ZentrumLat, 5.0), 0.0);
        double c = e.Ausschnitt.LatMin + (e.Ausschnitt.LatMax - e.Ausschnitt.LatMin) * 0.5;
        EXPECT_LE(std::fabs(c - e.ZentrumLat), 5.0);
    }
    // The loop is bounded: an absurd extent from a file ends instead of hanging.
    TAktuelle akt({-30, 30, 1e300, 2e300}, 0, 0);
    BreiteZentrieren();
    SUCCEED();
}

TEST(Kartenmitte, AzimuthalCentreFollowsTheExtentAcrossThePoles) {
    struct Fall {
        TGeoRechteck a;
        double zLon, zLat;
        double neuLon, neuLat, latMin, latMax;
    };
    const Fall faelle[] = {
        {{-10, 10, 7, 20}, 0, -40, 0, -25, -8, 5},       // centre 13.5 -> Round(2.7) = 3 steps of 5
        {{-10, 10, 2.5, 22.5}, 0, 0, 0, 10, -7.5, 12.5}, // centre 12.5: Round(2.5) = 2
        // 10 degrees beyond the North Pole: -100 becomes -80 and the centre moves to the other side.
        {{-10, 10, -25, -15}, 20, -80, 200, -80, -25, -15},
        {{-10, 10, -25, -15}, 190, -80, 10, -80, -25, -15},
        // Beyond the South Pole likewise.
        {{-10, 10, 15, 25}, -30, 80, 150, 80, 15, 25},
    };
    for (TProjektionsArt art : {paAzimutalFlaechentreu, paAzimutalOrthographisch})
        for (const Fall& f : faelle) {
            TAktuelle akt(f.a, f.zLon, f.zLat, art);
            KarteZentrieren();
            const TKartenEinstellungen& e = AktuelleEinstellungen;
            EXPECT_EQ(double(e.ZentrumLon), f.neuLon) << f.zLat;
            EXPECT_EQ(double(e.ZentrumLat), f.neuLat) << f.zLat;
            EXPECT_EQ(double(e.Ausschnitt.LatMin), f.latMin) << f.zLat;
            EXPECT_EQ(double(e.Ausschnitt.LatMax), f.latMax) << f.zLat;
        }
}

std::vector<int32_t> hakenAufrufe;

TEST(Kartenmitte, NewMapDefaultsAndTheWorldExtent) {
    TAktuelle akt({0, 10, 0, 10}, 40, -15, paKegel);
    AktuelleEinstellungen.Qualitaet = quHoch;
    AktuelleEinstellungen.ScrollAnteilX = 0.1;
    AktuelleEinstellungen.ScrollAnteilY = 0.9;
    AktuelleEinstellungen.Breite = 640;

    hakenAufrufe.clear();
    NeueKarteGrundwerte(true); // without hooks the map type stays as it is
    EXPECT_TRUE(hakenAufrufe.empty());

    TypVorgabeSetzenHaken = [](int32_t typ) { hakenAufrufe.push_back(100 + typ); };
    KartentypMerkenHaken = [](int32_t typ) { hakenAufrufe.push_back(200 + typ); };
    NeueKarteGrundwerte(false);
    EXPECT_TRUE(hakenAufrufe.empty());
    NeueKarteGrundwerte(true);
    EXPECT_EQ(hakenAufrufe, (std::vector<int32_t>{102, 202}));
    TypVorgabeSetzenHaken = nullptr;
    KartentypMerkenHaken = nullptr;

    const TKartenEinstellungen& e = AktuelleEinstellungen;
    EXPECT_EQ(double(e.ZentrumLon), 0);
    EXPECT_EQ(double(e.ZentrumLat), 0);
    EXPECT_EQ(double(e.ScrollAnteilX), 0.5);
    EXPECT_EQ(double(e.ScrollAnteilY), 0.5);
    EXPECT_EQ(e.Projektion, paPlateCarree);
    EXPECT_EQ(e.Qualitaet, quNiedrig);
    EXPECT_EQ(double(e.Ausschnitt.LonMax), 10); // extent and size are the caller's
    EXPECT_EQ(e.Breite, 640);

    TKartenEinstellungen vorher = VorherigeEinstellungen, rueck = RueckgaengigEinstellungen;
    WeltAusschnittSetzen();
    EXPECT_EQ(double(e.Ausschnitt.LonMin), -180);
    EXPECT_EQ(double(e.Ausschnitt.LonMax), 180);
    EXPECT_EQ(double(e.Ausschnitt.LatMin), -90);
    EXPECT_EQ(double(e.Ausschnitt.LatMax), 90);
    EXPECT_EQ(double(VorherigeEinstellungen.Ausschnitt.LonMin), -180);
    EXPECT_EQ(RueckgaengigEinstellungen.Breite, 640);
    VorherigeEinstellungen = vorher;
    RueckgaengigEinstellungen = rueck;
}

TEST(Kartenmitte, ThreeFontObjectsForTheCurrentMap) {
    TAktuelle akt({-180, 180, -90, 90}, 0, 0);
    SchriftenErzeugen();
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    const TReferenz h[] = {e.GradTextSchrift, e.StadtSchriftGross, e.StadtSchriftKlein};
    for (TReferenz r : h) {
        ASSERT_NE(SchriftHolen(r), nullptr);
        EXPECT_EQ(SchriftHolen(r)->Size, TFont().Size);
    }
    EXPECT_NE(h[0], h[1]);
    EXPECT_NE(h[1], h[2]);
    EXPECT_NE(h[0], h[2]);
}

} // namespace
