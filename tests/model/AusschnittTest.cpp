#include "model/Ausschnitt.h"
#include "model/Projektion.h"
#include "model/Zustand.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// Sets the current settings for a test and restores them afterwards.
struct TAktuelle {
    TKartenEinstellungen alt = AktuelleEinstellungen;
    TAktuelle(TGeoRechteck a, int32_t breite = 0, int32_t hoehe = 0) {
        AktuelleEinstellungen.Ausschnitt = a;
        AktuelleEinstellungen.Breite = breite;
        AktuelleEinstellungen.Hoehe = hoehe;
    }
    ~TAktuelle() { AktuelleEinstellungen = alt; }
};

TKartenEinstellungen Karte(TGeoRechteck a, int32_t breite, int32_t hoehe,
                           TProjektionsArt art = paPlateCarree) {
    TKartenEinstellungen e{};
    e.Ausschnitt = a;
    e.Breite = breite;
    e.Hoehe = hoehe;
    e.Projektion = art;
    return e;
}

TEST(Ausschnitt, PixelFrameOfAnExtent) {
    const TGeoRechteck X{-30, 50, -60, -20};
    struct Fall {
        double x, y, px, py;
    };
    const Fall faelle[] = {
        {-30, -60, 0, 0}, {50, -20, 800, 200}, {10, -40, 400, 100}, {-40, -70, -100, -50}, {60, 0, 900, 300}};
    for (const Fall& f : faelle) {
        double x = f.x, y = f.y;
        GeoToPixel(x, y, 800, 200, X);
        EXPECT_DOUBLE_EQ(x, f.px);
        EXPECT_DOUBLE_EQ(y, f.py);
    }
    double cx, cy;
    ExtentCentre(cx, cy, X);
    EXPECT_EQ(cx, 10);
    EXPECT_EQ(cy, -40);

    TPixelRechteck r;
    ExtentToPixelRect(X, X, 800, 200, r);
    EXPECT_EQ(r.XMin, 0);
    EXPECT_EQ(r.XMax, 799);
    EXPECT_EQ(r.YMin, 0);
    EXPECT_EQ(r.YMax, 199);
    // A tile inside: pixel edges at 2.5 and 12.5 round half to even.
    ExtentToPixelRect({-29.75, -28.75, -60, -50}, X, 800, 200, r);
    EXPECT_EQ(r.XMin, 2);
    EXPECT_EQ(r.XMax, 12);
    EXPECT_EQ(r.YMin, 0);
    EXPECT_EQ(r.YMax, 49);
    // Far-away edges (an orthographic extent near 360 degrees projects to 1e18) saturate.
    ExtentToPixelRect({-1e18, 1e18, -1e300, 1e300}, X, 800, 200, r);
    EXPECT_EQ(r.XMin, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.XMax, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(r.YMin, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.YMax, std::numeric_limits<int32_t>::max());
}

TEST(Ausschnitt, OverlapAcrossTheDateLineAndThePoles) {
    struct Fall {
        TGeoRechteck P;
        double dLon, dLat;
        TGeoRechteck Q;
        bool trifft;
    };
    const TGeoRechteck bereich{-30, 30, -20, 20};
    const Fall faelle[] = {
        // -30..30 shifted by 170 becomes 140..-160: wrapped.
        {bereich, 170, 0, {175, 178, 0, 5}, true},
        {bereich, 170, 0, {-179, -170, 0, 5}, true},
        {bereich, 170, 0, {0, 10, 0, 5}, false},
        {bereich, 170, 0, {150, 160, 30, 40}, false},
        // Not wrapped: the plain test.
        {bereich, 10, 0, {35, 45, 0, 5}, true},
        {bereich, 10, 0, {45, 50, 0, 5}, false},
        // Equal ends after wrapping count as wrapped and meet every longitude.
        {{-180, 180, -20, 20}, 0, 0, {0, 10, 0, 5}, true},
        {{-180, 180, -20, 20}, 0, 0, {0, 10, 30, 40}, false},
        // A northern edge at -100 after the shift moves to 80: pieces -90..(south edge) and 80..90.
        {{-10, 10, -20, 20}, 0, -80, {0, 5, -95 + 10, -70}, true}, // meets -90..-60
        {{-10, 10, -20, 20}, 0, -80, {0, 5, 82, 88}, true},        // meets 80..90
        {{-10, 10, -20, 20}, 0, -80, {0, 5, 0, 10}, false},
        // Both wrapped: four corner pieces.
        {{-30, 30, -20, 20}, 170, -80, {-175, -170, 85, 88}, true},
        {{-30, 30, -20, 20}, 170, -80, {175, 178, -89, -80}, true},
        {{-30, 30, -20, 20}, 170, -80, {0, 10, -89, -80}, false},
        {{-30, 30, -20, 20}, 170, -80, {175, 178, 0, 10}, false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(ExtentsOverlap(f.P, f.Q, f.dLon, f.dLat), f.trifft)
            << f.Q.LonMin << ".." << f.Q.LonMax << " x " << f.Q.LatMin << ".." << f.Q.LatMax;
}

TEST(Ausschnitt, ClampExtentTestsEachEdgeOnce) {
    TGeoRechteck a{-200, 200, -100, 100};
    ClampExtent(a);
    EXPECT_EQ(double(a.LonMin), -180);
    EXPECT_EQ(double(a.LonMax), 180);
    EXPECT_EQ(double(a.LatMin), -90);
    EXPECT_EQ(double(a.LatMax), 90);
    TGeoRechteck b{190, 200, -95, -92};
    ClampExtent(b);
    EXPECT_EQ(double(b.LonMin), 190);
    EXPECT_EQ(double(b.LonMax), 180);
    EXPECT_EQ(double(b.LatMin), -90);
    EXPECT_EQ(double(b.LatMax), -92);
}

TEST(Ausschnitt, PointInMapByKind) {
    // Orthographic: spans 180 and 180, a globe of radius 90 / sin 90 = 90.
    TKartenEinstellungen glob = Karte({-90, 90, -90, 90}, 400, 400, paAzimutalOrthographisch);
    struct Fall {
        double x, y;
        bool drin;
    };
    const Fall faelle[] = {{0, 0, true}, {89.9, 0, true}, {0, -90, true}, {90.1, 0, false}, {64, 64, false}};
    for (const Fall& f : faelle) {
        double lon = UnprojectLon(glob, f.x, f.y);
        double lat = UnprojectLat(glob, f.x, f.y);
        EXPECT_EQ(PointInMap(glob, lon, lat), f.drin) << f.x << "," << f.y;
    }
    TKartenEinstellungen pc = Karte({-180, 180, -90, 90}, 400, 200);
    EXPECT_TRUE(PointInMap(pc, 180, 90));
    EXPECT_TRUE(PointInMap(pc, -180, -90));
    EXPECT_FALSE(PointInMap(pc, 180.001, 0));
    EXPECT_FALSE(PointInMap(pc, 0, -90.001));
    EXPECT_FALSE(PointInMap(pc, std::numeric_limits<double>::quiet_NaN(), 0));
    TKartenEinstellungen az = Karte({-60, 60, -60, 60}, 400, 400, paAzimutalFlaechentreu);
    EXPECT_TRUE(PointInMap(az, 500, 500));
}

TEST(Ausschnitt, PixelMeasures) {
    struct Fall {
        TGeoRechteck a;
        int32_t b, h;
        double proZelle;
    };
    const Fall faelle[] = {
        {{-180, 180, -90, 90}, 2700, 1350, 1.0},
        {{-180, 180, -90, 90}, 2000, 1000, 0.74}, // 0.7407... cut to hundredths
        {{0, 10, 0, 5}, 1000, 100, 13.33},        // the larger axis wins
        {{0, 10, 0, 5}, 100, 1000, 26.66},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(PixelsPerGridCell(Karte(f.a, f.b, f.h)), f.proZelle) << f.b << "x" << f.h;

    TKartenEinstellungen e = Karte({-180, 180, -90, 90}, 720, 360);
    EXPECT_DOUBLE_EQ(PixelSizeDeg(e, 720, 360), 0.6);
    EXPECT_DOUBLE_EQ(PixelSizeDeg(e, 360, 90), 1.2 * std::sqrt(2.0));

    TAktuelle akt({-90, 90, -45, 45}, 720, 180);
    EXPECT_EQ(PixelsPerDegreeX(), 4);
    EXPECT_EQ(PixelsPerDegreeY(), 2);
    EXPECT_EQ(LonSpanFraction(), 0.5);
    EXPECT_EQ(LatSpanFraction(), 0.5);
    EXPECT_EQ(PixelToLon(0, 721), -90);
    EXPECT_EQ(PixelToLon(720, 721), 90);
    EXPECT_EQ(PixelToLat(90, 181), 0);
    EXPECT_EQ(GlobalCellWidth(), 2.0 / 15.0);
    EXPECT_EQ(GlobalCellHeight(), 2.0 / 15.0);
    EXPECT_NEAR(DistanceDeg(0, 60, 10, 60), 5, 1e-12);
    EXPECT_NEAR(DistanceDeg(10, -30, 10, 10), 40, 1e-12);
}

TEST(Ausschnitt, TilesAreWholeDegrees) {
    TGeoRechteck t;
    TileExtent(1, 1, t);
    EXPECT_EQ(double(t.LonMin), -180);
    EXPECT_EQ(double(t.LonMax), -170);
    EXPECT_EQ(double(t.LatMin), -90);
    EXPECT_EQ(double(t.LatMax), -85);
    TileExtent(36, 36, t);
    EXPECT_EQ(double(t.LonMin), 170);
    EXPECT_EQ(double(t.LonMax), 180);
    EXPECT_EQ(double(t.LatMin), 85);
    EXPECT_EQ(double(t.LatMax), 90);
    // Every edge is an exact multiple, and neighbours share their edges exactly.
    for (int c = 1; c <= 36; ++c) {
        EXPECT_EQ(TileWestLon(c), 10 * c - 190) << c;
        EXPECT_EQ(TileEastLon(c), 10 * c - 180) << c;
        EXPECT_EQ(TileNorthLat(c), 5 * c - 95) << c;
        EXPECT_EQ(TileSouthLat(c), 5 * c - 90) << c;
    }
}

TEST(Ausschnitt, GridNeighboursEncloseThePoint) {
    struct Fall {
        int32_t ix, jy;
        double fx, fy;
        int32_t i0, i1, j0, j1;
        double wx, wy;
    };
    const Fall faelle[] = {
        {10, 20, 0.75, 0.25, 10, 11, 19, 20, 0.25, 0.75},  {10, 20, 0.25, 0.75, 9, 10, 20, 21, 0.75, 0.25},
        {10, 20, -0.25, -0.75, 9, 10, 18, 19, 0.25, 0.75}, // in the previous cell at 0.75 and 0.25
        {10, 20, 0.5, 0.0, 9, 10, 19, 20, 1.0, 0.5},       // on the second cell's centre; on the edge
        {1, 1, -0.9, 0.9, -1, 0, 1, 2, 0.6, 0.4},
    };
    for (const Fall& f : faelle) {
        int32_t i0, i1, j0, j1;
        double fx = f.fx, fy = f.fy;
        GridNeighbours(i0, i1, j0, j1, f.ix, f.jy, fx, fy);
        EXPECT_EQ(i0, f.i0) << f.fx;
        EXPECT_EQ(i1, f.i1) << f.fx;
        EXPECT_EQ(j0, f.j0) << f.fy;
        EXPECT_EQ(j1, f.j1) << f.fy;
        EXPECT_NEAR(fx, f.wx, 1e-12) << f.fx;
        EXPECT_NEAR(fy, f.wy, 1e-12) << f.fy;
    }
}

TEST(Ausschnitt, ParseLonLatLines) {
    struct Fall {
        const char* zeile;
        double lon, lat;
    };
    const Fall faelle[] = {
        {"12.5;-47.25", 12.5, -47.25},
        {"  12.5;-47.25", 12.5, -47.25},
        {"E12.5;N47.25", 12.5, 47.25},
        {"x-3;y4", -3, 4},
        {"12.5;-47.25\r", 12.5, -47.25},
        {"12.5 ;-47.25  \r", 12.5, -47.25},
        {".5;-.25", 0.5, -0.25},
        {"E.5;N.75", 0.5, 0.75},
        {"x.y5;3", 5, 3},
        {"-180;90", -180, 90},
        {"1e2;2.5E-1", 100, 0.25},
        {"7.;-0", 7, 0},
    };
    for (const Fall& f : faelle) {
        double lon = -1, lat = -1;
        ParseLonLat(f.zeile, lon, lat);
        EXPECT_EQ(lon, f.lon) << f.zeile;
        EXPECT_EQ(lat, f.lat) << f.zeile;
    }
}

TEST(Ausschnitt, ParseLonLatRefusesWhatIsNoNumber) {
    const char* faelle[] = {"",      ";",   "12.5", "12.5;",   ";4",      "abc;def", "1.2.3;4", "1;2x",
                            "--1;2", "-;2", "1e;2", "1e999;0", "nan;inf", "1;2 3",   "1;2;3"};
    for (const char* z : faelle) {
        double lon = 7, lat = 8;
        EXPECT_THROW(ParseLonLat(z, lon, lat), EConvertError) << z;
        EXPECT_EQ(lon, 7) << z;
        EXPECT_EQ(lat, 8) << z;
    }
}

TEST(Ausschnitt, ParseLonLatIgnoresTheLocale) {
    const char* alt = std::setlocale(LC_NUMERIC, nullptr);
    std::string gemerkt = alt ? alt : "C";
    bool deutsch = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE");
    double lon, lat;
    ParseLonLat("1.5;-2.25", lon, lat);
    EXPECT_EQ(lon, 1.5);
    EXPECT_EQ(lat, -2.25);
    std::setlocale(LC_NUMERIC, gemerkt.c_str());
    if (!deutsch) GTEST_LOG_(INFO) << "no German locale installed; tested in the C locale";
}

TEST(Ausschnitt, ParseLonLatTakesAnyLine) {
    std::mt19937 zufall(42);
    const std::string zeichen = "0123456789;.-+eE \r\t\nxN\xb0\x00\xff";
    int gelesen = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string z;
        int laenge = zufall() % 24;
        for (int i = 0; i < laenge; ++i)
            z += (zufall() % 4 == 0) ? char(zufall() % 256) : zeichen[zufall() % zeichen.size()];
        double lon = 0, lat = 0;
        try {
            ParseLonLat(z, lon, lat);
            EXPECT_TRUE(std::isfinite(lon) && std::isfinite(lat));
            ++gelesen;
        } catch (const EConvertError&) {
        }
    }
    EXPECT_GT(gelesen, 0);
}

TEST(Ausschnitt, FitsKeepTheAspectOfTheExtent) {
    TAktuelle akt({-180, 180, -90, 90});
    struct Fall {
        int32_t wa, ha, b, h;
    };
    const Fall faelle[] = {
        {1000, 400, 800, 400}, {600, 400, 600, 300}, {600, 300, 600, 300}, {101, 1000, 101, 50}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(KartenbreiteEinpassen(f.wa, f.ha), f.b) << f.wa << "x" << f.ha;
        EXPECT_EQ(KartenhoeheEinpassen(f.wa, f.ha), f.h) << f.wa << "x" << f.ha;
    }
    // 101 * 0.5 = 50.5 rounds half to even.
    AktuelleEinstellungen.Ausschnitt = {0, 10, 0, 30};
    EXPECT_EQ(KartenbreiteEinpassen(1000, 301), 100);
    EXPECT_EQ(KartenhoeheEinpassen(1000, 301), 301);
    EXPECT_EQ(KartenbreiteEinpassen(1000, 303), 101);
}

// The main view and the preview of a window layout, as the shell reports them.
struct TAnsichten : TFensterZugang {
    int32_t AnsichtWidth() const override { return 1004; }
    int32_t AnsichtHeight() const override { return 404; }
    int32_t AnsichtClientWidth() const override { return 1000; }
    int32_t AnsichtClientHeight() const override { return 400; }
    int32_t VorschauWidth() const override { return 604; }
    int32_t VorschauHeight() const override { return 404; }
    bool HauptfensterNormal() const override { return true; }
    TFensterRahmen HauptfensterRahmen() const override { return {0, 0, 1200, 800}; }
    int32_t BildschirmWidth() const override { return 1920; }
    int32_t BildschirmHeight() const override { return 1080; }
};

TEST(Ausschnitt, FitsTheMainViewAndThePreview) {
    TAktuelle akt({-180, 180, -90, 90});
    TAnsichten ansichten;
    FensterZugangSetzen(&ansichten);
    // Both views keep a border of two pixels: 1000 x 400 and 600 x 400 are available.
    EXPECT_EQ(KartenbreiteEinpassen(), 800);
    EXPECT_EQ(KartenhoeheEinpassen(), 400);
    EXPECT_EQ(VorschaubreiteEinpassen(), 600);
    EXPECT_EQ(VorschauhoeheEinpassen(), 300);
    FensterZugangSetzen(nullptr);
}

} // namespace
