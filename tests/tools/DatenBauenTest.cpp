#include "tools/DatenBauen.h"
#include "TestHilfen.h"
#include "geodata/Datensaetze.h"
#include "platform/EmfSchreiber.h"
#include "tools/Ansi1252.h"
#include "tools/Etopo.h"
#include "tools/Fluesse.h"
#include "tools/Gelaende.h"
#include "tools/Gmt.h"
#include "tools/Linien.h"
#include "tools/Pruefen.h"
#include "tools/Relief.h"
#include "tools/Vegetation.h"
#include "tools/Vektoren.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(DatenBauen, HoehenCodes) {
    struct Fall {
        double meter;
        bool land, senke;
        int code;
    };
    const Fall faelle[] = {
        {1234.4, true, false, 1234},    {12000, true, false, 9999}, {-30, true, true, -15030},
        {-30, true, false, 0},          {-0.4, true, true, 0},      {-430.5, true, true, -15430},
        {-5000, false, false, -5000},   {0, false, false, -1},      {250, false, false, -1},
        {-20000, false, false, -14999}, {2.5, true, false, 2}, // halves to even
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(HoehenCode(f.meter, f.land, f.senke), f.code) << f.meter;
    EXPECT_EQ(HoeheAusCode(-15030), -30);
    EXPECT_EQ(HoeheAusCode(-15000), -15000);
    EXPECT_TRUE(IstLandwert(0));
    EXPECT_TRUE(IstLandwert(-15001));
    EXPECT_FALSE(IstLandwert(-15000));
    EXPECT_FALSE(IstLandwert(-1));
}

TEST(DatenBauen, GrauwerteDesReliefs) {
    EXPECT_DOUBLE_EQ(GrauZuHoehe(0), -11000);
    EXPECT_NEAR(GrauZuHoehe(0.38 * 255), 0, 1e-9);
    EXPECT_NEAR(GrauZuHoehe(0.28 * 255), -200, 1e-9);
    EXPECT_NEAR(GrauZuHoehe(0.52 * 255), 200, 1e-9);
    EXPECT_NEAR(GrauZuHoehe(0.70 * 255), 1000, 1e-9);
    EXPECT_NEAR(GrauZuHoehe(0.90 * 255), 5000, 1e-9);
    EXPECT_NEAR(GrauZuHoehe(0.735 * 255), 1500, 1e-9); // linear between the stops
    for (int g = 1; g < 256; ++g)
        EXPECT_GT(GrauZuHoehe(g), GrauZuHoehe(g - 1));
}

TEST(DatenBauen, AchtMinutenZellenAusZweiMinuten) {
    // 2 × 1 cells of 8' = 8 × 4 cells of 2'.
    TGitter<int16_t> kl(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            kl(x, y) = (x + y * 4) < 8 ? 100 : -200;         // half land: land wins
            kl(x + 4, y) = (x + y * 4) < 7 ? -15050 : -3000; // 7 depression cells of 16: sea
        }
    TGitter<int16_t> ar = TopoArAusKl(kl);
    ASSERT_EQ(ar.Breite, 2);
    EXPECT_EQ(ar(0, 0), 100);
    EXPECT_EQ(ar(1, 0), -100);     // -3000 before the coast: the sea beside land is as deep as it is high
    kl(4 + 7 % 4, 7 / 4) = -15010; // now 8 of 16 are a depression: mean -45 m
    EXPECT_EQ(TopoArAusKl(kl)(1, 0), -15045);
}

TEST(DatenBauen, KuesteLiegtGleichHochUndTief) {
    struct Fall {
        const char* was;
        std::vector<int16_t> ein; // 5 × 3 cells, row by row; the last column lies beside the first
        std::vector<int16_t> aus;
    };
    const Fall faelle[] = {
        {"a flat shore lifted and deepened to the least height",
         {0, 0, -3000, -3000, -3000, 0, 0, -3000, -3000, -3000, 0, 0, -3000, -3000, -3000},
         {10, 10, -10, -3000, -10, 10, 10, -10, -3000, -10, 10, 10, -10, -3000, -10}},
        {"a steep shore: the sea as deep as the land beside it is high",
         {900, 300, -50, -50, -50, 900, 300, -50, -50, -50, 900, 300, -50, -50, -50},
         {900, 300, -300, -50, -900, 900, 300, -300, -50, -900, 900, 300, -300, -50, -900}},
        {"a single island keeps its cell",
         {-500, -500, -500, -500, -500, -500, -500, 0, -500, -500, -500, -500, -500, -500, -500},
         {-500, -10, -10, -10, -500, -500, -10, 10, -10, -500, -500, -10, -10, -10, -500}},
        {"a depression keeps its code, land beside it its height",
         {-15100, 40, 40, 40, 40, -15100, 40, 40, 40, 40, -15100, 40, 40, 40, 40},
         {-15100, 40, 40, 40, 40, -15100, 40, 40, 40, 40, -15100, 40, 40, 40, 40}},
    };
    for (const Fall& f : faelle) {
        TGitter<int16_t> g(5, 3);
        g.Werte = f.ein;
        KuesteSetzen(g);
        EXPECT_EQ(g.Werte, f.aus) << f.was;
    }
    // A mixed shore: the sea takes the mean of the land cells beside it.
    TGitter<int16_t> g(6, 1, -2000);
    g(0, 0) = 100;
    g(2, 0) = 300;
    KuesteSetzen(g);
    EXPECT_EQ(g(1, 0), -200);
    EXPECT_EQ(g(5, 0), -100); // across the date line
    EXPECT_EQ(g(4, 0), -2000);
}

TEST(DatenBauen, ZweiMinutenKachelnLiegenWieIhreNummer) {
    TGitter<int16_t> kl(KlBreite, KlHoehe, 0);
    // Mark the north-west cell of tile 1, the south-east cell of tile 1296 and a cell of tile 38
    // (row 2, column 2: 170° W..160° W, 85° N..80° N).
    kl(0, 0) = 1;
    kl(KlBreite - 1, KlHoehe - 1) = 2;
    kl(300 + 5, 150 + 7) = 3;
    std::vector<int16_t> t1 = TopoKlKachel(kl, 1), t1296 = TopoKlKachel(kl, 1296), t38 = TopoKlKachel(kl, 38);
    ASSERT_EQ(t1.size(), 45000u);
    EXPECT_EQ(t1[0], 1);
    EXPECT_EQ(t1296[149 * 300 + 299], 2);
    EXPECT_EQ(t38[7 * 300 + 5], 3);
    EXPECT_THROW(TopoKlKachel(kl, 0), ERangeError);
    EXPECT_THROW(TopoKlKachel(kl, 1297), ERangeError);
}

TEST(DatenBauen, AbstandUndRegionenUeberDieDatumsgrenze) {
    TGitter<uint8_t> ziel(10, 3, 0);
    ziel(0, 1) = 1;
    TGitter<uint8_t> d = Abstand(ziel, 9);
    EXPECT_EQ(d(0, 1), 0);
    EXPECT_EQ(d(9, 1), 1); // across the wrap
    EXPECT_EQ(d(5, 1), 5);
    EXPECT_EQ(d(8, 0), 2);
    TGitter<uint8_t> teil(10, 3, 0);
    teil(0, 0) = teil(9, 0) = 1; // one region across the wrap
    teil(5, 2) = 1;
    TGitter<int32_t> marke;
    EXPECT_EQ(Regionen(teil, marke), 2);
    EXPECT_EQ(marke(0, 0), marke(9, 0));
    EXPECT_NE(marke(0, 0), marke(5, 2));
}

TEST(DatenBauen, NahtzeilenWerdenGeglaettet) {
    TEtopo e;
    e.Werte = TGitter<float>(40, 5, 100.0f);
    e.Lat0 = -90;
    e.DLat = 1;
    e.DLon = 1;
    for (int x = 0; x < 40; ++x)
        e.Werte(x, 2) = 900.0f;
    e.Werte(3, 3) = 800.0f; // a single peak in another row stays
    EXPECT_EQ(ZeilenNaehteGlaetten(e), 1);
    EXPECT_FLOAT_EQ(e.Werte(7, 2), 100.0f);
    EXPECT_FLOAT_EQ(e.Werte(3, 3), 800.0f);
    // Bilinear sampling wraps the longitudes.
    e.Werte(0, 0) = 0.0f;
    e.Werte(39, 0) = 200.0f;
    EXPECT_NEAR(e.Hoehe(39.5, -90), 100.0, 1e-9);
}

TEST(DatenBauen, RingeAusStueckenAnBinGrenzen) {
    // A square cut into three pieces at bin edges, given out of order, and one closed ring.
    std::vector<TLinie> stuecke = {
        {{1, 0}, {1, 1}, {0.5, 1}},
        {{0, 0}, {1, 0}},
        {{0.5, 1}, {0, 1}, {0, 0}},
        {{5, 5}, {6, 5}, {6, 6}, {5, 5}},
    };
    std::vector<TLinie> ringe = RingeVerbinden(stuecke);
    ASSERT_EQ(ringe.size(), 2u);
    auto quadrat = std::find_if(ringe.begin(), ringe.end(), [](const TLinie& r) { return r.size() == 5; });
    ASSERT_NE(quadrat, ringe.end());
    EXPECT_NEAR(RingFlaeche({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), KmJeGrad * KmJeGrad, 20.0);
    // A gap at a bin corner is bridged to the nearest start within the tolerance.
    std::vector<TLinie> luecke = {{{0, 0}, {1, 0}, {1, 0.99}}, {{0.99, 1}, {0, 1}, {0, 0}}};
    ASSERT_EQ(RingeVerbinden(luecke).size(), 1u);
    EXPECT_EQ(RingeVerbinden(luecke)[0].size(), 5u); // closed: the repeated start is dropped
    // GMT's multi-segment text.
    std::vector<TLinie> gelesen =
        MehrfachSegmenteLesen("> Shore Bin # 1, Level 2\n1 2\n3 4\n>\n5\t6\n7\t8\n9\t10\n");
    ASSERT_EQ(gelesen.size(), 2u);
    EXPECT_EQ(gelesen[1].size(), 3u);
    EXPECT_DOUBLE_EQ(gelesen[1][2].Lat, 10);
}

TEST(DatenBauen, FlussnetzVonDerQuelleZurMuendung) {
    // A main river from (0,0) at the sea to (10,0), cut at (5,0) where a tributary from (5,3) ends,
    // drawn in mixed directions; and a line through a lake, which must not be joined to a river.
    std::vector<TFlussLinie> linien = {
        {{{10, 0}, {7, 0}, {5, 0}}, false},
        {{{0, 0}, {2, 0}, {5, 0}}, false},
        {{{5, 3}, {5, 1}, {5, 0}}, false},
    };
    auto hoehe = [](const TPunkt& p) { return p.Lon * 10.0; };
    auto amMeer = [](const TPunkt& p) { return p.Lon == 0 && p.Lat == 0; };
    TFlussNetz netz = FlussNetzBauen(linien, hoehe, amMeer);
    ASSERT_EQ(netz.Stuecke.size(), 3u);
    for (const auto& s : netz.Stuecke)
        EXPECT_FALSE(s.Punkte.back().Lon == 10 || s.Punkte.back().Lat == 3) << "oriented toward the source";
    ASSERT_EQ(netz.Staemme.size(), 2u);
    // The main stem: from the farther source (10,0) down to the sea, longest first.
    const auto& haupt = netz.Staemme[0];
    ASSERT_EQ(haupt.size(), 2u);
    EXPECT_EQ(netz.Stuecke[std::size_t(haupt[0])].Punkte.front().Lon, 10);
    EXPECT_EQ(netz.Stuecke[std::size_t(haupt[1])].Punkte.back().Lon, 0);
    EXPECT_NEAR(netz.Stuecke[std::size_t(haupt[0])].Laenge, 5.0, 1e-9);
    const auto& zufluss = netz.Staemme[1];
    ASSERT_EQ(zufluss.size(), 1u);
    EXPECT_EQ(netz.Stuecke[std::size_t(zufluss[0])].Punkte.front().Lat, 3);

    // Without a sea end the lowest end is the outlet; a chain of two lines is joined into one.
    std::vector<TFlussLinie> kette = {{{{0, 0}, {1, 0}}, false}, {{{2, 0}, {1, 0}}, false}};
    TFlussNetz n2 = FlussNetzBauen(
        kette, [](const TPunkt& p) { return -p.Lon; }, [](const TPunkt&) { return false; });
    ASSERT_EQ(n2.Stuecke.size(), 1u);
    EXPECT_EQ(n2.Stuecke[0].Punkte.front().Lon, 0);
    EXPECT_EQ(n2.Stuecke[0].Punkte.back().Lon, 2);
}

TEST(DatenBauen, LinienUndPunktdateien) {
    // Across 180°: continuous longitudes, first point within -180..180.
    TLinie l = Durchgehend({{179, 10}, {-179, 10}, {-178, 11}});
    EXPECT_DOUBLE_EQ(l[1].Lon, 181);
    EXPECT_DOUBLE_EQ(l[2].Lon, 182);
    TGeoRechteck b = Bereich(l);
    EXPECT_DOUBLE_EQ(b.LonMax, 182);
    EXPECT_DOUBLE_EQ(b.LatMin, -11); // southward axis: the northern edge
    EXPECT_DOUBLE_EQ(b.LatMax, -10);
    TTempOrdner t;
    std::string pfad = t.Pfad() + "\\Vec\\See\\" + ObjektDateiNameTief("See", 12345) + ".ASC";
    PunktDateiSchreiben(pfad, l);
    EXPECT_TRUE(std::filesystem::exists(t.Unter("Vec/See/1/12/See12345.ASC")));
    EXPECT_EQ(LeseAlles(t.Unter("Vec/See/1/12/See12345.ASC")).size(),
              std::string("179.00000;-10.00000\n").size() * 3);
    TLinie zurueck = PunktDateiLesen(pfad);
    ASSERT_EQ(zurueck.size(), 3u);
    EXPECT_DOUBLE_EQ(zurueck[2].Lat, 11);
    t.Schreiben("kaputt.ASC", std::string("1.0;2.0\nabc\n"));
    EXPECT_THROW(PunktDateiLesen(t.Unter("kaputt.ASC")), EUngueltigeDatei);

    struct Fall {
        const char* stamm;
        int n;
        const char* tief;
        const char* flach;
    };
    const Fall faelle[] = {
        {"See", 250, "2\\See250", "2\\See250"},           {"See", 12345, "1\\12\\See12345", "1\\See12345"},
        {"See", 15, "1\\15\\See15", "1\\See15"},          {"See", 1, "1\\10\\See1", "1\\See1"},
        {"See", 25000, "2\\25\\See25000", "2\\See25000"}, {"See", 9999, "9\\See9999", "9\\See9999"},
        {"Grenze", 417, "4\\Grenze417", "4\\Grenze417"}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(ObjektDateiNameTief(f.stamm, f.n), f.tief);
        EXPECT_EQ(ObjektDateiName(f.stamm, f.n), f.flach);
    }
    // Border pieces joined where exactly two ends meet, not at a junction of three.
    std::vector<TLinie> teile = {
        {{0, 0}, {1, 0}}, {{2, 0}, {1, 0}}, {{2, 0}, {3, 0}}, {{3, 0}, {3, 1}}, {{3, 0}, {4, 0}}};
    std::vector<TLinie> verkettet = LinienVerketten(teile);
    EXPECT_EQ(verkettet.size(), 3u);
    EXPECT_EQ(verkettet[0].size(), 4u);
}

TEST(DatenBauen, NamenInWindows1252) {
    struct Fall {
        const char* ein;
        const char* aus;
    };
    const Fall faelle[] = {
        {"Z\xc3\xbcrich", "Z\xfcrich"}, // ü has a code
        {"\xc5\x81\xc3\xb3\x64\xc5\xba", "L\xf3"
                                         "dz"},             // Łódź: Ł and ź transliterated
        {"Bra\xc5\x9fov", "Brasov"},                        // ş
        {"\xc4\x90\xc3\xa0 N\xe1\xba\xb5ng", "D\xe0 Nang"}, // Đà Nẵng
        {"R\xedo Negro", "R\xedo Negro"},                   // Windows-1252 already
        {"Plain", "Plain"},
        {"\xc5\xa0iauliai", "\x8aiauliai"}, // Š has a code
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(NameNachAnsi(f.ein), f.aus) << f.ein;
    EXPECT_EQ(AnsiGross("S\xe3o Paulo \x9a\xff"), "S\xc3O PAULO \x8a\x9f");
    EXPECT_EQ(NameKuerzen("A very long town name that goes on and on beyond", 43),
              "A very long town name that goes on and on");
    EXPECT_EQ(NameKuerzen("Kurz", 43), "Kurz");
    EXPECT_LE(NameKuerzen(std::string(60, 'x'), 43).size(), 43u);
}

TEST(DatenBauen, ObjektnummernMeidenDieSonderfaelle) {
    EXPECT_EQ(NaechsteRiverNummer(2122), 2124);
    EXPECT_EQ(NaechsteRiverNummer(2240), 2242);
    EXPECT_EQ(NaechsteSeeNummer(8703), 8705);
    EXPECT_EQ(NaechsteSeeNummer(12249), 12251);
    EXPECT_EQ(NaechsteSeeNummer(0), 1);
}

TEST(DatenBauen, VegetationUndFlachesFeld) {
    struct Fall {
        TRGB farbe;
        int hoehe;
        double breite;
        TVegKlasse klasse;
    };
    const Fall faelle[] = {
        {{22, 50, 2}, 100, -5, vkRegenwald},
        {{27, 57, 2}, 200, 60, vkNadelwald},
        {{30, 59, 0}, 200, 38, vkLaubwald},
        {{182, 154, 118}, 300, 25, vkWueste},
        {{240, 242, 245}, 2000, -80, vkEis},
        {{69, 73, 30}, 50, 70, vkTundra},
        {{151, 135, 100}, 5000, 32, vkFels},
        {{113, 108, 67}, 600, 40, vkSteppe},
        {{64, 81, 29}, 150, 49, vkGrasland},
        {{76, 66, 31}, 1200, -13, vkGrasland},   // the dry woodland of Zambia
        {{93, 79, 38}, 800, -15, vkGrasland},    // the Cerrado
        {{132, 89, 49}, 400, -25, vkSteppe},     // the red inner Australia
        {{228, 226, 218}, 160, 17, vkWueste},    // the salt of the Bodélé depression
        {{225, 222, 214}, 1290, 40.7, vkWueste}, // the salt flats of Utah
        {{232, 232, 236}, 3650, -20, vkWueste},  // Salar de Uyuni
        {{238, 240, 245}, 4800, -3, vkEis},      // Kilimanjaro
        {{236, 238, 242}, 1200, -49, vkEis},     // the Patagonian ice fields
        {{235, 236, 240}, 2900, 46, vkEis},      // the glaciers of the Alps
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(VegKlasseBestimmen(f.farbe, f.hoehe, f.breite), f.klasse) << int(f.klasse);

    // A flat patch of one colour in a noisy sea is found and recoloured from the depths.
    TGitter<TRGB> bild(40, 20);
    TGitter<int16_t> ar(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            ar(x, y) = int16_t(x < 20 ? -1000 : -4000);
            uint8_t n = uint8_t((x * 7 + y * 13) % 9);
            bild(x, y) = x < 20 ? TRGB{uint8_t(20 + n), uint8_t(60 + n), uint8_t(140 + n)}
                                : TRGB{uint8_t(5 + n), uint8_t(15 + n), uint8_t(70 + n)};
        }
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 30; ++x)
            bild(x, y) = {2, 3, 20};
    TGitter<uint8_t> feld = FlachesFeldFinden(bild, 0, 39, 0, 19);
    EXPECT_TRUE(feld(15, 10));
    EXPECT_TRUE(feld(25, 10));
    EXPECT_FALSE(feld(2, 2));
    NachTiefeEinfaerben(bild, feld, ar, 0, 19);
    EXPECT_NEAR(bild(15, 10)[2], 144, 3); // the colour of the shallow half
    EXPECT_NEAR(bild(25, 10)[2], 74, 3);  // the colour of the deep half
}

TEST(DatenBauen, FlachesFeldMitDunklemSaum) {
    // Beside the patch's edge the compressed picture rings: a seam of near-black pixels several pixels
    // wide, darker than the patch itself. It belongs to the patch; a dark spot of the sea away from the
    // patch does not.
    TGitter<TRGB> bild(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t n = uint8_t((x * 7 + y * 13) % 9);
            bild(x, y) = TRGB{uint8_t(20 + n), uint8_t(60 + n), uint8_t(140 + n)};
        }
    for (int y = 12; y < 30; ++y)
        for (int x = 5; x < 35; ++x)
            bild(x, y) = {1, 0, 18};
    for (int y = 6; y < 12; ++y)
        for (int x = 5; x < 35; ++x)
            bild(x, y) = {0, uint8_t((x + y) % 3), uint8_t(2 + (x * 3 + y) % 7)};
    for (int y = 1; y < 3; ++y)
        for (int x = 37; x < 39; ++x)
            bild(x, y) = {0, 0, 5};
    TGitter<uint8_t> feld = FlachesFeldFinden(bild, 0, 39, 0, 29);
    for (int y = 6; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            EXPECT_TRUE(feld(x, y)) << x << "," << y;
    for (int x = 0; x < 40; ++x)
        EXPECT_FALSE(feld(x, 4)) << x;
    EXPECT_FALSE(feld(37, 1));
    EXPECT_FALSE(feld(38, 2));
}

TEST(DatenBauen, NamensvetternNachDerLage) {
    // Natural Earth's figures (pop_max, pop_min, pop_other, LandScan name, GeoNames id): namesakes
    // share pop_other, copies the LandScan name and a figure of the town they copy.
    auto ort = [](const char* name, int pop, double min, double andere, double lon, double lat,
                  const char* ls,
                  bool geo) { return TOrtEintrag{name, pop, min, andere, lon, lat, ls, geo}; };
    std::vector<TOrtEintrag> orte = {
        ort("Hyderabad", 6376000, 3597816, 6728725, 78.48, 17.40, "Hyderabad2", true),
        ort("Hyderabad", 1459000, 1386330, 6728725, 68.37, 25.38, "Hyderabad1", true),
        ort("Natal", 1088000, 763043, 972456, -35.24, -5.78, "Natal", true),
        ort("Natal", 980588, 980588, 972456, -60.27, -6.98, "Natal", false), // the copy in the Amazon
        ort("Hamilton", 721053, 519949, 52320, -79.83, 43.25, "Hamilton2", false),
        ort("Hamilton", 112145, 112145, 52320, 175.30, -37.77, "Hamilton3", false),
        ort("Bandar Lampung", 881801, 881801, 597976, 105.26, -5.45, "Tanjungkarang", false),
        ort("Bandar Lampung", 865000, 726514, 1222804, 105.27, -5.43, "Bandar Lampung", true),
        ort("Salem", 873000, 778396, 3442121, 78.18, 11.67, "Salem3", true),
        ort("Salem", 229010, 146922, 3442121, -123.02, 44.93, "Salem2", true),
        ort("Salem", 335509, 42455, 3442121, -70.88, 42.52, "Salem1", true),
    };
    const std::vector<TOrtEintrag> behalten = OrteAuswaehlen(orte);
    std::vector<std::pair<std::string, int>> namen;
    for (const TOrtEintrag& o : behalten)
        namen.emplace_back(o.Name, o.Einwohner);
    const std::vector<std::pair<std::string, int>> erwartet = {
        {"Hyderabad", 6376000},     {"Hyderabad", 1459000}, {"Natal", 1088000},
        {"Bandar Lampung", 881801}, {"Salem", 873000},      {"Hamilton", 721053},
        {"Salem", 335509},          {"Salem", 229010},      {"Hamilton", 112145}};
    EXPECT_EQ(namen, erwartet);
}

TEST(DatenBauen, KleineGrubenWerdenGefuellt) {
    TEtopo e;
    e.Werte = TGitter<float>(60, 40, 0.0f);
    e.Lon0 = 90.0; // 90° E .. 100° E, 10° N .. 16.5° N in nodes of 10'
    e.DLon = 1.0 / 6;
    e.Lat0 = 10.0;
    e.DLat = 1.0 / 6;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            e.Werte(x, y) = float(300 + 5 * x); // a slope down to the west
    e.Werte(20, 10) = -1006;                    // one faulty node
    e.Werte(21, 10) = 120;                      // and one its interpolation bent down
    for (int y = 25; y < 35; ++y)               // a basin of 100 nodes
        for (int x = 40; x < 50; ++x)
            e.Werte(x, y) = 100;
    const TGitter<uint8_t> land(1, 1, msLand);
    EXPECT_EQ(GrubenFuellen(e, land), 1);
    EXPECT_FLOAT_EQ(e.Werte(20, 10), 300 + 5 * 19); // the lowest node of the rim, west of it
    EXPECT_FLOAT_EQ(e.Werte(21, 10), 300 + 5 * 19);
    EXPECT_FLOAT_EQ(e.Werte(45, 30), 100); // the basin is too large to be a fault
    // The known depressions keep theirs; nor is the sea floor filled.
    TEtopo tot = e;
    tot.Lon0 = 35.0; // node 3 lies at 35.5° E, 31.67° N
    tot.Lat0 = 30.0;
    tot.Werte(3, 10) = -420;
    EXPECT_EQ(GrubenFuellen(tot, land), 0);
    EXPECT_FLOAT_EQ(tot.Werte(3, 10), -420);
    e.Werte(20, 10) = -1006;
    EXPECT_EQ(GrubenFuellen(e, TGitter<uint8_t>(1, 1, msOzean)), 0);
}

TEST(DatenBauen, FehlendeQuelleIstEinKlarerFehler) {
    TTempOrdner t;
    TBauOptionen o;
    o.Quellen.Etopo = t.Unter("fehlt.cdf");
    try {
        DatenBauen(t.Unter("aus"), o);
        FAIL() << "no failure";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("ETOPO5"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("fehlt.cdf"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(t.Unter("aus/Data")));
}

TEST(DatenBauen, OrdnerNebenDemDatenordner) {
    TTempOrdner t;
    std::filesystem::create_directories(t.Unter("Data"));
    EXPECT_EQ(ProgrammordnerPruefen(t.Unter("Data")).size(), 6u + 4u); // six folders, four symbols
    for (const char* o : {"Import", "Pictures", "Help", "Maps", "Utility"})
        std::filesystem::create_directories(t.Unter(o));
    StandardSymboleSchreiben(t.Unter("Symbols"));
    EXPECT_EQ(ProgrammordnerPruefen(t.Unter("Data/")), std::vector<std::string>{});
}

TEST(DatenBauen, PruefungMeldetFalscheGroessen) {
    TTempOrdner t;
    t.Schreiben("Topo/TopoAr.bin", std::vector<uint8_t>(100));
    std::vector<std::string> fehler = DatenPruefen(t.Pfad());
    ASSERT_FALSE(fehler.empty());
    EXPECT_NE(fehler[0].find("TopoAr.bin"), std::string::npos);
}

} // namespace
