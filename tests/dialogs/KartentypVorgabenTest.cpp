#include "dialogs/KartentypVorgaben.h"
#include "DialogTestHilfen.h"
#include "compute/FensterHaken.h"
#include "model/Einstellungen.h"
#include "model/Kartenmitte.h"
#include "model/Zustand.h"
#include "platform/Ansi.h"
#include "platform/Schrift.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

bool Farbe(const TFarbanteile& f, int r, int g, int b) {
    return f.R == r && f.G == g && f.B == b;
}

struct TVorgabenTest : ::testing::Test {
    std::vector<int32_t> pufferFarben;
    std::string altSymbolsPfad;
    bool gesichert = false;
    void SetUp() override {
        if (!gesichert) altSymbolsPfad = SymbolsPfad;
        gesichert = true;
        pufferFarben.clear();
        SymbolsPfad = "/opt/orbi\\Symbols\\";
        FensterHaken = TFensterHaken{};
        FensterHaken.PufferFarbeSetzen = [this](int32_t f) { pufferFarben.push_back(f); };
        // Every byte set, the fonts anything but the defaults.
        std::memset(&AktuelleEinstellungen, 0x5A, sizeof AktuelleEinstellungen);
        TFont schrift;
        schrift.Name = "Courier New";
        schrift.SetSize(14);
        schrift.Style = fsBold | fsItalic;
        schrift.Color = 255;
        AktuelleEinstellungen.GradTextSchrift = SchriftNeu(schrift);
        AktuelleEinstellungen.StadtSchriftGross = SchriftNeu(schrift);
        AktuelleEinstellungen.StadtSchriftKlein = SchriftNeu(schrift);
    }
    void TearDown() override {
        SymbolsPfad = altSymbolsPfad;
        FensterHaken = TFensterHaken{};
    }
};

TEST_F(TVorgabenTest, TheSixPresets) {
    struct Fall {
        int typ;
        TLandFaerbung land;
        int lr, lg, lb;
        TSchattierungsStufe landSchatten;
        TWasserFaerbung see;
        int wr, wg, wb;
        TSchattierungsStufe seeSchatten;
        bool seen, fluesse;
    };
    const Fall faelle[] = {
        {1, lfRelief, 0, 255, 0, ssMittel, wfTiefe, 70, 198, 255, ssMittel, true, true},
        {2, lfEinfarbig, 0, 128, 0, ssMittel, wfEinfarbig, 0, 0, 128, ssMittel, false, false},
        {3, lfSatellit, 0, 128, 0, ssKeine, wfSatellit, 0, 0, 128, ssKeine, false, false},
        {4, lfEinfarbig, 0, 128, 0, ssKeine, wfEinfarbig, 0, 0, 128, ssKeine, false, false},
        {5, lfEinfarbig, 0, 255, 0, ssKeine, wfEinfarbig, 0, 0, 255, ssKeine, true, false},
        {6, lfVegetation, 0, 128, 0, ssMittel, wfEinfarbig, 0, 0, 128, ssKeine, true, true},
    };
    for (const Fall& f : faelle) {
        SetUp();
        const TKartenEinstellungen vorher = AktuelleEinstellungen;
        TypVorgabeSetzen(f.typ);
        const TKartenEinstellungen& e = AktuelleEinstellungen;
        SCOPED_TRACE("map type " + std::to_string(f.typ));
        EXPECT_EQ(e.LandQuelle, f.land);
        EXPECT_TRUE(Farbe(e.LandFarbe, f.lr, f.lg, f.lb));
        EXPECT_EQ(e.LandSchattierung, f.landSchatten);
        EXPECT_EQ(e.WasserQuelle, f.see);
        EXPECT_TRUE(Farbe(e.WasserFarbe, f.wr, f.wg, f.wb));
        EXPECT_TRUE(Farbe(e.SeenFarbe, f.wr, f.wg, f.wb));
        EXPECT_TRUE(Farbe(e.FlussFarbe, f.wr, f.wg, f.wb));
        EXPECT_EQ(e.WasserSchattierung, f.seeSchatten);
        EXPECT_EQ(bool(e.SeenSichtbar), f.seen);
        EXPECT_EQ(bool(e.FlussSichtbar), f.fluesse);
        EXPECT_TRUE(e.SeenGlatt && e.FlussGlatt && e.FlussZunahme);
        EXPECT_EQ(e.SeenDichte, dsMittel);
        EXPECT_EQ(e.FlussDichte, dsMittel);
        EXPECT_EQ(e.FlussBreite, dsMittel);
        // The default bands: land 1..6 and sea 1..4 active, the rest not.
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(bool(e.LandStufen[i].Aktiv), i <= 6) << i;
            EXPECT_EQ(bool(e.WasserStufen[i].Aktiv), i <= 4) << i;
        }
        EXPECT_TRUE(Farbe(e.LandStufen[3].Farbe, 192, 255, 192));
        EXPECT_EQ(double(e.WasserStufen[4].Bis), -10000.0);

        // Only preset 5 shows borders, the largest towns and their names.
        const bool fuenf = f.typ == 5;
        EXPECT_EQ(bool(e.GrenzenSichtbar), fuenf);
        EXPECT_EQ(bool(e.StadtSymbole[1].Sichtbar), fuenf);
        EXPECT_EQ(bool(e.StadtTextSichtbar), fuenf);
        EXPECT_FALSE(e.StadtSymbole[2].Sichtbar || e.StadtSymbole[3].Sichtbar || e.StadtSymbole[4].Sichtbar);
        EXPECT_FALSE(e.GradNetzSichtbar || e.GradTextSichtbar || e.ImportSichtbar);

        // The common defaults.
        EXPECT_EQ(e.LandHelligkeit, 25);
        EXPECT_EQ(e.WasserHelligkeit, 25);
        EXPECT_TRUE(e.GradNetzGlatt && e.GradTextGlatt && e.GrenzenGlatt && e.StadtTextGlatt);
        EXPECT_FALSE(e.StadtTextHauptstadt);
        EXPECT_EQ(e.GradNetzDichte, dsMittel);
        EXPECT_EQ(e.GrenzenBreite, 1);
        EXPECT_TRUE(Farbe(e.GrenzenFarbe, 255, 0, 0));
        EXPECT_TRUE(Farbe(e.GradNetzFarbe, 0, 0, 0) && Farbe(e.GradTextFarbe, 0, 0, 0));
        EXPECT_TRUE(Farbe(e.StadtTextFarbe, 0, 0, 0) && Farbe(e.HGFarbe, 0, 0, 0));
        for (int i = 1; i <= 8; ++i)
            EXPECT_TRUE(e.ImportDateien[i].Leer());
        const int groessen[4] = {6, 6, 4, 4};
        const char* dateien[4] = {"Red Quad, black border.EMF", "Red Circle, black border.EMF",
                                  "Red Quad.EMF", "Red Circle.EMF"};
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(e.StadtSymbole[i].Groesse, groessen[i - 1]);
            EXPECT_FALSE(e.StadtSymbole[i].Geladen);
            EXPECT_EQ(e.StadtSymbole[i].Datei.Text(), std::string("/opt/orbi\\Symbols\\") + dateien[i - 1]);
            EXPECT_EQ(e.StadtSymbole[i].Bitmap, vorher.StadtSymbole[i].Bitmap);
        }
        for (TReferenz s : {e.GradTextSchrift, e.StadtSchriftGross, e.StadtSchriftKlein}) {
            const TFont* font = SchriftHolen(s);
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(font->Name, "Arial");
            EXPECT_EQ(font->Size, 8);
            EXPECT_EQ(font->Color, 0);
            EXPECT_EQ(font->Style, 0);
        }
        EXPECT_EQ(pufferFarben, std::vector<int32_t>{0});

        // What is not the map type stays.
        EXPECT_EQ(std::memcmp(&e, &vorher, offsetof(TKartenEinstellungen, LandQuelle)), 0);
        EXPECT_EQ(std::memcmp(e.LandReserve, vorher.LandReserve, sizeof e.LandReserve), 0);
        EXPECT_EQ(e.Projektion, vorher.Projektion);
        // The fonts the record referred to before stay as they were, for the copies that refer to
        // them (a dialog's backup, the undo copy).
        for (TReferenz s : {vorher.GradTextSchrift, vorher.StadtSchriftGross, vorher.StadtSchriftKlein}) {
            const TFont* font = SchriftHolen(s);
            EXPECT_EQ(font->Name, "Courier New");
            EXPECT_EQ(font->Size, 14);
            EXPECT_EQ(font->Style, fsBold | fsItalic);
        }
        EXPECT_EQ(
            std::memcmp(&e.GradTextSchriftDaten, &vorher.GradTextSchriftDaten, sizeof e.GradTextSchriftDaten),
            0);
        EXPECT_EQ(std::memcmp(&e.StadtSchriftGrossDaten, &vorher.StadtSchriftGrossDaten,
                              2 * sizeof e.StadtSchriftGrossDaten),
                  0);
        EXPECT_EQ(std::memcmp(&e.BildEndung, &vorher.BildEndung, sizeof e.BildEndung), 0);
        EXPECT_EQ(e.BildFormat, vorher.BildFormat);
    }
}

TEST_F(TVorgabenTest, NumbersWithoutAPresetChangeNothing) {
    for (int typ : {0, 7, 8, -1}) {
        const TKartenEinstellungen vorher = AktuelleEinstellungen;
        TypVorgabeSetzen(typ);
        EXPECT_EQ(std::memcmp(&AktuelleEinstellungen, &vorher, sizeof vorher), 0) << typ;
        EXPECT_EQ(SchriftHolen(AktuelleEinstellungen.GradTextSchrift)->Name, "Courier New");
    }
    EXPECT_TRUE(pufferFarben.empty());
}

// Presets applied again keep fonts already at the defaults: no new font object each time.
TEST_F(TVorgabenTest, PresetsAppliedAgainKeepTheirFonts) {
    TypVorgabeSetzen(2);
    const TKartenEinstellungen erste = AktuelleEinstellungen;
    for (int typ = 1; typ <= 6; ++typ)
        TypVorgabeSetzen(typ);
    EXPECT_EQ(AktuelleEinstellungen.GradTextSchrift, erste.GradTextSchrift);
    EXPECT_EQ(AktuelleEinstellungen.StadtSchriftGross, erste.StadtSchriftGross);
    EXPECT_EQ(AktuelleEinstellungen.StadtSchriftKlein, erste.StadtSchriftKlein);
}

// A font record and a font object, both ways: the pixel height wins when the record has one, else the
// point size makes it; each record makes a new object, so copies of the old handle keep their font.
TEST_F(TVorgabenTest, FontRecordsAndFontObjects) {
    struct TFall {
        int32_t Height, Size;
        int32_t ErwarteteHeight, ErwarteteSize;
    };
    for (const TFall& f : {TFall{13, 99, 13, -10}, TFall{0, 10, -13, 10}, TFall{-11, 12, -16, 12}}) {
        TSchriftDaten d{};
        d.Name.Setzen("Times New Roman");
        d.Height = f.Height;
        d.Size = f.Size;
        d.Style = fsUnderline;
        d.Color = 0x123456;
        const TReferenz alt = AktuelleEinstellungen.GradTextSchrift;
        TReferenz handle = alt;
        SchriftErzeugen(handle, d);
        EXPECT_NE(handle, alt);
        EXPECT_EQ(SchriftHolen(alt)->Name, "Courier New");
        const TFont* s = SchriftHolen(handle);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Name, "Times New Roman");
        EXPECT_EQ(s->Height, f.ErwarteteHeight) << f.Height;
        EXPECT_EQ(s->Size, f.ErwarteteSize) << f.Height;
        EXPECT_EQ(s->Style, fsUnderline);
        EXPECT_EQ(s->Color, 0x123456);

        TSchriftDaten zurueck{};
        SchriftSichern(handle, zurueck);
        EXPECT_EQ(zurueck.Name.Text(), "Times New Roman");
        EXPECT_EQ(zurueck.Height, f.ErwarteteHeight);
        EXPECT_EQ(zurueck.Size, f.ErwarteteSize);
        EXPECT_EQ(zurueck.Style, fsUnderline);
        EXPECT_EQ(zurueck.Color, 0x123456);
    }
    // A handle without an object stores a new font's values.
    TSchriftDaten d{};
    SchriftSichern(0, d);
    const TFont neu;
    EXPECT_EQ(d.Name.Text(), neu.Name);
    EXPECT_EQ(d.Height, neu.Height);
    EXPECT_EQ(d.Size, neu.Size);
    EXPECT_EQ(d.Color, neu.Color);
}

// A symbols folder so long that a name does not fit whole into the record: that class keeps its old
// name (a cut one would name no file), and the user is told once for the folder.
TEST_F(TVorgabenTest, SymbolNamesTooLongForTheRecordKeepTheOldOnes) {
    TDialogProtokoll protokoll;
    const auto altMelden = SymbolNameZuLangMelden;
    SymbolNameZuLangMelden = &DateiNamePasstNichtMelden; // as the dialogs set it
    struct TFall {
        std::size_t ordner; // bytes of the folder, its separator included
        bool neu[4];        // which classes take the preset's name
    };
    // The longest name, "Red Circle, black border.EMF", has 28 bytes; the shortest 12.
    const TFall faelle[] = {{227, {true, true, true, true}},
                            {228, {true, false, true, true}},
                            {230, {false, false, true, true}},
                            {300, {false, false, false, false}}};
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.ordner);
        protokoll.Meldungen.clear();
        SymbolsPfad = std::string(f.ordner - 1, 'S') + "/";
        for (int i = 1; i <= 4; ++i)
            AktuelleEinstellungen.StadtSymbole[i].Datei.Setzen("/alt/Symbol" + std::to_string(i) + ".EMF");
        Kartentyp4Setzen();
        for (int i = 1; i <= 4; ++i) {
            const std::string datei = AktuelleEinstellungen.StadtSymbole[i].Datei.Text();
            if (f.neu[i - 1]) {
                EXPECT_EQ(datei.substr(0, f.ordner), SymbolsPfad) << i;
            } else {
                EXPECT_EQ(datei, "/alt/Symbol" + std::to_string(i) + ".EMF") << i;
            }
        }
        const bool alleNeu = f.neu[0] && f.neu[1] && f.neu[2] && f.neu[3];
        ASSERT_EQ(protokoll.Meldungen.size(), alleNeu ? 0u : 1u);
        if (!alleNeu) {
            EXPECT_NE(protokoll.Meldungen[0].find("too long"), std::string::npos);
            EXPECT_EQ(protokoll.Arten[0], maFehler);
        }
        Kartentyp1Setzen(); // the same folder again: told once
        EXPECT_EQ(protokoll.Meldungen.size(), alleNeu ? 0u : 1u);
    }
    // Without the dialogs (the command-line tools) nobody is told.
    SymbolNameZuLangMelden = nullptr;
    protokoll.Meldungen.clear();
    SymbolsPfad = std::string(400, 'T') + "/";
    Kartentyp2Setzen();
    EXPECT_TRUE(protokoll.Meldungen.empty());
    EXPECT_EQ(AktuelleEinstellungen.StadtSymbole[1].Datei.Text(), "/alt/Symbol1.EMF");
    SymbolNameZuLangMelden = altMelden;
}

// A symbols folder with letters beyond ASCII: the names are stored in the record's code page.
TEST_F(TVorgabenTest, SymbolNamesInTheRecordsCodePage) {
    SymbolsPfad = "/home/j\xc3\xbcrgen/Symbols/";
    Kartentyp1Setzen();
    const std::string datei = AktuelleEinstellungen.StadtSymbole[3].Datei.Text();
    EXPECT_EQ(datei, "/home/j\xfcrgen/Symbols/Red Quad.EMF");
    EXPECT_EQ(AnsiToUtf8(datei), SymbolsPfad + "Red Quad.EMF");
}

TEST_F(TVorgabenTest, NewMapAppliesMapTypeTwo) {
    KartentypVorgabenAnmelden();
    GewaehlterKartentyp = 5;
    NeueKarteGrundwerte(true);
    EXPECT_EQ(GewaehlterKartentyp, 2);
    EXPECT_EQ(AktuelleEinstellungen.LandQuelle, lfEinfarbig);
    EXPECT_TRUE(Farbe(AktuelleEinstellungen.WasserFarbe, 0, 0, 128));
    EXPECT_EQ(AktuelleEinstellungen.Projektion, paPlateCarree);
    KartentypMerken(7);
    NeueKarteGrundwerte(false);
    EXPECT_EQ(GewaehlterKartentyp, 7);
    TypVorgabeSetzenHaken = nullptr;
    KartentypMerkenHaken = nullptr;
}

} // namespace
