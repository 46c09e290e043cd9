#include "model/Einstellungen.h"
#include "TestHilfen.h"
#include "platform/Datei.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

template <typename T>
void Setze(std::vector<uint8_t>& b, std::size_t off, T v) {
    std::memcpy(b.data() + off, &v, sizeof v);
}

// A valid record in file form: a world extent and a picture size, everything else zero.
std::vector<uint8_t> GueltigerPuffer() {
    std::vector<uint8_t> b(EinstellungsGroesse, 0);
    Setze<int32_t>(b, 0x000, 800);
    Setze<int32_t>(b, 0x004, 400);
    Setze<double>(b, 0x008, -180.0);
    Setze<double>(b, 0x010, 180.0);
    Setze<double>(b, 0x018, -90.0);
    Setze<double>(b, 0x020, 90.0);
    return b;
}

TEST(Einstellungen, DecodesEveryFieldAtItsOffset) {
    std::vector<uint8_t> b = GueltigerPuffer();
    Setze<uint8_t>(b, 0x028, 2);
    Setze<double>(b, 0x02c, 170.0);
    Setze<double>(b, 0x034, -35.0);
    Setze<double>(b, 0x03c, 0.25);
    Setze<double>(b, 0x044, 0.75);
    Setze<uint8_t>(b, 0x04c, 3);
    Setze<int32_t>(b, 0x050 + 8, 77);              // LandFarbe.B
    Setze<uint8_t>(b, 0x05c + 32 * 9, 1);          // LandStufen[10].Aktiv
    Setze<double>(b, 0x05c + 32 * 9 + 12, 9000.0); // LandStufen[10].Bis
    Setze<uint8_t>(b, 0x3f4, 4);
    Setze<int32_t>(b, 0x3f8, 31);
    Setze<uint8_t>(b, 0x3fc, 2);
    Setze<int32_t>(b, 0x400 + 4, 66);
    Setze<double>(b, 0x40c + 4, -200.0); // WasserStufen[1].Von
    Setze<uint8_t>(b, 0x54c, 5);
    Setze<int32_t>(b, 0x550, 12);
    Setze<uint8_t>(b, 0x554, 5);
    Setze<uint8_t>(b, 0x558, 1);
    Setze<uint8_t>(b, 0x559, 1);
    Setze<int32_t>(b, 0x55c, 11);
    Setze<uint8_t>(b, 0x568, 4);
    Setze<uint8_t>(b, 0x56c, 1);
    Setze<uint8_t>(b, 0x56d, 1);
    Setze<int32_t>(b, 0x570 + 4, 22);
    Setze<uint32_t>(b, 0x57c, 0xdeadbeef); // reference: cleared on reading
    Setze<uint8_t>(b, 0x580, 5);
    std::memcpy(b.data() + 0x581, "Arial", 5);
    Setze<int32_t>(b, 0x580 + 52, -11);
    Setze<int32_t>(b, 0x580 + 56, 8);
    Setze<uint8_t>(b, 0x580 + 60, 3);
    Setze<int32_t>(b, 0x580 + 64, 0x0000ff);
    Setze<uint8_t>(b, 0x5c4, 1);
    Setze<uint8_t>(b, 0x5c5, 1);
    Setze<int32_t>(b, 0x5c8, 33);
    Setze<uint8_t>(b, 0x5d4, 3);
    Setze<uint8_t>(b, 0x5d8, 1);
    Setze<uint8_t>(b, 0x5d9, 1);
    Setze<uint8_t>(b, 0x5da, 1);
    Setze<int32_t>(b, 0x5dc + 8, 44);
    Setze<uint8_t>(b, 0x5e8, 1);
    Setze<uint8_t>(b, 0x5e9, 2);
    Setze<uint8_t>(b, 0x910, 1); // StadtSymbole[4].Sichtbar
    Setze<uint8_t>(b, 0x911, 1); // Geladen: cleared on reading
    Setze<int32_t>(b, 0x914, 9);
    Setze<uint8_t>(b, 0x91c, 3);
    std::memcpy(b.data() + 0x91d, "a.EMF", 5);
    Setze<uint8_t>(b, 0xa1c, 1);
    Setze<uint8_t>(b, 0xa1d, 1);
    Setze<uint8_t>(b, 0xa1e, 1);
    Setze<int32_t>(b, 0xa20, 55);
    Setze<int32_t>(b, 0xa34 + 56, 10);
    Setze<int32_t>(b, 0xa78 + 56, 7);
    Setze<uint8_t>(b, 0xabc, 1);
    Setze<uint8_t>(b, 0xabd, 1);
    Setze<int32_t>(b, 0xac0 + 4, 88);
    Setze<int32_t>(b, 0xacc, 3);
    Setze<uint8_t>(b, 0xad0, 1);
    Setze<uint8_t>(b, 0xad1 + 256 * 3, 4); // ImportDateien[4]
    std::memcpy(b.data() + 0xad1 + 256 * 3 + 1, "x.txt", 5);
    Setze<int32_t>(b, 0x12d4 + 8, 99);
    Setze<uint8_t>(b, 0x12e0, 4);
    std::memcpy(b.data() + 0x12e1, ".PNG", 4);
    Setze<int32_t>(b, 0x12ec, 5);

    TKartenEinstellungen e{};
    EinstellungenDekodieren(b.data(), b.size(), e);
    EXPECT_EQ(e.Breite, 800);
    EXPECT_EQ(e.Hoehe, 400);
    EXPECT_EQ(e.Ausschnitt.LatMax, 90.0);
    EXPECT_EQ(e.Qualitaet, quHoch);
    EXPECT_EQ(e.ZentrumLon, 170.0);
    EXPECT_EQ(e.ZentrumLat, -35.0);
    EXPECT_EQ(e.ScrollAnteilX, 0.25);
    EXPECT_EQ(e.ScrollAnteilY, 0.75);
    EXPECT_EQ(e.LandQuelle, lfEinfarbig);
    EXPECT_EQ(e.LandFarbe.B, 77);
    EXPECT_EQ(e.LandStufen[10].Aktiv, 1);
    EXPECT_EQ(e.LandStufen[10].Bis, 9000.0);
    EXPECT_EQ(e.LandSchattierung, ssHoch);
    EXPECT_EQ(e.LandHelligkeit, 31);
    EXPECT_EQ(e.WasserQuelle, wfEinfarbig);
    EXPECT_EQ(e.WasserFarbe.G, 66);
    EXPECT_EQ(e.WasserStufen[1].Von, -200.0);
    EXPECT_EQ(e.WasserSchattierung, ssSehrHoch);
    EXPECT_EQ(e.WasserHelligkeit, 12);
    EXPECT_EQ(e.Projektion, paAzimutalOrthographisch);
    EXPECT_TRUE(e.GradNetzSichtbar && e.GradNetzGlatt);
    EXPECT_EQ(e.GradNetzFarbe.R, 11);
    EXPECT_EQ(e.GradNetzDichte, dsSehrHoch);
    EXPECT_TRUE(e.GradTextSichtbar && e.GradTextGlatt);
    EXPECT_EQ(e.GradTextFarbe.G, 22);
    EXPECT_EQ(e.GradTextSchrift, 0u);
    EXPECT_EQ(e.GradTextSchriftDaten.Name.Text(), "Arial");
    EXPECT_EQ(e.GradTextSchriftDaten.Height, -11);
    EXPECT_EQ(e.GradTextSchriftDaten.Size, 8);
    EXPECT_EQ(e.GradTextSchriftDaten.Style, 3);
    EXPECT_EQ(e.GradTextSchriftDaten.Color, 0xff);
    EXPECT_TRUE(e.SeenSichtbar && e.SeenGlatt);
    EXPECT_EQ(e.SeenFarbe.R, 33);
    EXPECT_EQ(e.SeenDichte, dsHoch);
    EXPECT_TRUE(e.FlussSichtbar && e.FlussGlatt && e.FlussZunahme);
    EXPECT_EQ(e.FlussFarbe.B, 44);
    EXPECT_EQ(e.FlussDichte, dsNiedrig);
    EXPECT_EQ(e.FlussBreite, dsMittel);
    EXPECT_EQ(e.StadtSymbole[4].Sichtbar, 1);
    EXPECT_EQ(e.StadtSymbole[4].Geladen, 0);
    EXPECT_EQ(e.StadtSymbole[4].Groesse, 9);
    EXPECT_EQ(e.StadtSymbole[4].Datei.Text(), "a.E");
    EXPECT_TRUE(e.StadtTextSichtbar && e.StadtTextGlatt && e.StadtTextHauptstadt);
    EXPECT_EQ(e.StadtTextFarbe.R, 55);
    EXPECT_EQ(e.StadtSchriftGrossDaten.Size, 10);
    EXPECT_EQ(e.StadtSchriftKleinDaten.Size, 7);
    EXPECT_TRUE(e.GrenzenSichtbar && e.GrenzenGlatt);
    EXPECT_EQ(e.GrenzenFarbe.G, 88);
    EXPECT_EQ(e.GrenzenBreite, 3);
    EXPECT_TRUE(e.ImportSichtbar);
    EXPECT_TRUE(e.ImportDateien[3].Leer());
    EXPECT_EQ(e.ImportDateien[4].Text(), "x.tx");
    EXPECT_EQ(e.HGFarbe.B, 99);
    EXPECT_EQ(e.BildEndung.Text(), ".PNG");
    EXPECT_EQ(e.BildFormat, 5);
}

TEST(Einstellungen, FileRoundTripKeepsEveryMeaningfulByte) {
    std::vector<uint8_t> b = GueltigerPuffer();
    // Distinct bytes everywhere a value means something, then decode and re-encode.
    for (std::size_t i = 0x04c; i < EinstellungsGroesse; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 1);
    for (std::size_t off : {0x02cu, 0x034u, 0x03cu, 0x044u})
        Setze<double>(b, off, 0.5);
    auto StufenSetzen = [&](std::size_t basis) {
        for (int i = 0; i < 10; ++i) {
            Setze<double>(b, basis + 32 * i + 4, i * 100.0);
            Setze<double>(b, basis + 32 * i + 12, i * 100.0 + 50);
        }
    };
    StufenSetzen(0x05c);
    StufenSetzen(0x40c);
    Setze<uint8_t>(b, 0x12e0, 8);
    TKartenEinstellungen e{};
    EinstellungenDekodieren(b.data(), b.size(), e);
    TTempOrdner t;
    EinstellungsDateiSchreiben(t.Unter("a.OBL"), e);
    std::vector<uint8_t> f = LeseAlles(t.Unter("a.OBL"));
    ASSERT_EQ(f.size(), EinstellungsGroesse);

    // Bytes without meaning: padding, references, `Geladen` (cleared on reading).
    std::vector<bool> ohne(EinstellungsGroesse, false);
    auto Markiere = [&](std::size_t off, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            ohne[off + i] = true;
    };
    Markiere(0x029, 3);
    Markiere(0x04d, 3);
    for (int i = 0; i < 10; ++i)
        Markiere(0x05c + 32 * i + 1, 3), Markiere(0x40c + 32 * i + 1, 3);
    for (std::size_t s : {0x3f5u, 0x3fdu, 0x54du, 0x555u, 0x569u, 0x5d5u, 0x12d1u, 0x12e9u})
        Markiere(s, 3);
    for (std::size_t s : {0x55au, 0x56eu, 0x5c6u, 0x5eau, 0xabeu})
        Markiere(s, 2);
    Markiere(0x5db, 1);
    Markiere(0xa1f, 1);
    for (std::size_t s : {0x57cu, 0xa2cu, 0xa30u})
        Markiere(s, 4);
    for (std::size_t s : {0x580u, 0xa34u, 0xa78u})
        Markiere(s + 51, 1), Markiere(s + 61, 3);
    for (int i = 0; i < 4; ++i)
        Markiere(0x5ec + 268 * i + 1, 3), Markiere(0x5ec + 268 * i + 8, 4);
    for (std::size_t i = 0; i < EinstellungsGroesse; ++i) {
        if (ohne[i]) continue;
        // Length bytes above their field's n are clamped on reading.
        if (i == 0x580 || i == 0xa34 || i == 0xa78) {
            EXPECT_EQ(f[i], std::min<int>(b[i], 50)) << i;
            continue;
        }
        EXPECT_EQ(f[i], b[i]) << "offset " << i;
    }
    // Padding and references are written as zero.
    EXPECT_EQ(f[0x029], 0);
    EXPECT_EQ(f[0x57c], 0);

    TKartenEinstellungen zurueck{};
    EinstellungsDateiLesen(t.Unter("a.OBL"), zurueck);
    uint8_t k1[EinstellungsGroesse], k2[EinstellungsGroesse];
    EinstellungenKodieren(e, k1);
    EinstellungenKodieren(zurueck, k2);
    EXPECT_EQ(std::memcmp(k1, k2, EinstellungsGroesse), 0);
}

TEST(Einstellungen, RefusesInvalidRecordsWholeAndKeepsTheTarget) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Fall {
        const char* name;
        std::size_t off;
        int art; // 0 double, 1 int32
        double wert;
    };
    const Fall faelle[] = {
        {"LonMin NaN", 0x008, 0, nan},
        {"ZentrumLon inf", 0x02c, 0, inf},
        {"ScrollAnteilY NaN", 0x044, 0, nan},
        {"land band NaN", 0x05c + 32 * 4 + 4, 0, nan},
        {"sea band inf", 0x40c + 32 * 9 + 12, 0, -inf},
        {"zero longitude span", 0x010, 0, -180.0},
        {"negative latitude span", 0x020, 0, -91.0},
        {"negative width", 0x000, 1, -1},
        {"height above 50000", 0x004, 1, 50001},
    };
    for (const Fall& f : faelle) {
        std::vector<uint8_t> b = GueltigerPuffer();
        if (f.art == 0)
            Setze<double>(b, f.off, f.wert);
        else
            Setze<int32_t>(b, f.off, static_cast<int32_t>(f.wert));
        TKartenEinstellungen ziel{};
        ziel.Breite = 1234;
        EXPECT_THROW(EinstellungenDekodieren(b.data(), b.size(), ziel), EUngueltigeDatei) << f.name;
        EXPECT_EQ(ziel.Breite, 1234) << f.name;
    }
    // Finite borders whose span is not: -1e308 to 1e308 degrees.
    for (std::size_t off : {std::size_t(0x008), std::size_t(0x018)}) {
        std::vector<uint8_t> b = GueltigerPuffer();
        Setze<double>(b, off, -1e308);
        Setze<double>(b, off + 8, 1e308);
        TKartenEinstellungen ziel{};
        EXPECT_THROW(EinstellungenDekodieren(b.data(), b.size(), ziel), EUngueltigeDatei) << off;
    }
    // Sizes 0 (fit to the work area) and 50000 are accepted, as are enumerations out of range.
    std::vector<uint8_t> b = GueltigerPuffer();
    Setze<int32_t>(b, 0x000, 0);
    Setze<int32_t>(b, 0x004, 50000);
    Setze<uint8_t>(b, 0x554, 17);
    TKartenEinstellungen e{};
    EXPECT_NO_THROW(EinstellungenDekodieren(b.data(), b.size(), e));
    EXPECT_EQ(e.Projektion, 17);
}

TEST(Einstellungen, BordersAndCentreBeyondTheEarthAreRefusedNamingFileAndField) {
    TTempOrdner t;
    struct Fall {
        std::size_t off;
        double wert;
        const char* text; // empty: accepted
    };
    const Fall faelle[] = {
        {0x008, -1e15, "Ausschnitt.LonMin = -1e+15 liegt außerhalb von -1000000 bis 1000000 Grad"},
        {0x010, 1e300, "Ausschnitt.LonMax = 1e+300 liegt außerhalb von -1000000 bis 1000000 Grad"},
        {0x018, -180.5, "Ausschnitt.LatMin = -180.5 liegt außerhalb von -180 bis 180 Grad"},
        {0x020, 1e15, "Ausschnitt.LatMax = 1e+15 liegt außerhalb von -180 bis 180 Grad"},
        {0x02c, 1000000.5, "ZentrumLon = 1000000.5 liegt außerhalb von -1000000 bis 1000000 Grad"},
        {0x034, -1e300, "ZentrumLat = -1e+300 liegt außerhalb von -180 bis 180 Grad"},
        {0x008, -1e6, ""},
        {0x010, 1e6, ""},
        {0x018, -180, ""},
        {0x020, 180, ""},
        {0x02c, -1e6, ""},
        {0x034, 180, ""},
    };
    for (const Fall& f : faelle) {
        std::vector<uint8_t> b = GueltigerPuffer();
        Setze<double>(b, f.off, f.wert);
        t.Schreiben("Maps/Weit.OBL", b);
        TKartenEinstellungen ziel{};
        ziel.Breite = 1234;
        // The name as the program builds it; the message shows it as this system has it.
        try {
            EinstellungsDateiLesen(t.Pfad() + "\\Maps\\Weit.OBL", ziel);
            EXPECT_STREQ(f.text, "") << "accepted: " << f.off << " " << f.wert;
            EXPECT_EQ(ziel.Breite, 800);
        } catch (const EUngueltigeDatei& e) {
            EXPECT_EQ(std::string(e.what()), "Ungültige Datei: " + t.Unter("Maps/Weit.OBL") + ": " + f.text);
            EXPECT_EQ(ziel.Breite, 1234);
        }
    }
}

TEST(Einstellungen, ShortFileAndOverlongStringsFailCleanly) {
    TTempOrdner t;
    std::vector<uint8_t> b = GueltigerPuffer();
    std::vector<uint8_t> kurz(b.begin(), b.end() - 1);
    TKartenEinstellungen ziel{};
    ziel.Hoehe = 77;
    EXPECT_THROW(EinstellungsDateiLesen(t.Schreiben("kurz.OBL", kurz), ziel), EInOutError);
    EXPECT_EQ(ziel.Hoehe, 77);
    EXPECT_THROW(EinstellungsDateiLesen(t.Unter("fehlt.OBL"), ziel), EInOutError);

    Setze<uint8_t>(b, 0x12e0, 200); // BildEndung length beyond its 8 characters
    std::memcpy(b.data() + 0x12e1, ".JPGxxxx", 8);
    EinstellungsDateiLesen(t.Schreiben("lang.OBL", b), ziel);
    EXPECT_EQ(ziel.BildEndung.Laenge, 8);
    EXPECT_EQ(ziel.BildEndung.Text(), ".JPGxxxx");
    EXPECT_EQ(ziel.Hoehe, 400);
}

} // namespace
