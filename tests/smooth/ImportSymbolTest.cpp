// Imported symbols: the fields of a symbol-list line with their separators, quotes and strict numbers,
// the lines of a list file, and one symbol measured, loaded and placed.
#include "smooth/ImportSymbol.h"

#include "platform/EmfSchreiber.h"
#include "platform/Fehler.h"

#include "TestHilfen.h"

#include <gtest/gtest.h>

TEST(ImportSymbol, Zeilen) {
    struct Fall {
        const char* zeile;
        bool gut;
        double lon, lat, breite;
        const char* datei;
    };
    const Fall faelle[] = {
        {"8,5;47,3;20;\"Kirche.emf\"", true, 8.5, 47.3, 20, "Kirche.emf"},
        {"8,5 47,3 20 \"Kirche.emf\"", true, 8.5, 47.3, 20, "Kirche.emf"},
        {"8,5\t47,3\t20\t\"Kirche.emf\"", true, 8.5, 47.3, 20, "Kirche.emf"},
        {"8.5;-47.25;-2;Burg.emf", true, 8.5, -47.25, -2, "Burg.emf"},
        {"-170 45 0 C:\\Symbole\\Burg.emf", true, -170, 45, 0, "C:\\Symbole\\Burg.emf"},
        // Two separators in a row end an empty field and shift the fields after it.
        {"8,5  47,3 20 Kirche.emf", true, 8.5, 0, 47.3, "20 Kirche.emf"},
        {";;;x", true, 0, 0, 0, "x"},
        // Where no separator follows, the field is 0 and the text stays for the next field.
        {"Kirche.emf", true, 0, 0, 0, "Kirche.emf"},
        {"1;2;Kirche.emf", true, 1, 2, 0, "Kirche.emf"},
        {"", true, 0, 0, 0, ""},
        // The name: the rest with its blanks, one leading and one trailing quote removed.
        {"1 2 3 Mein Symbol.emf", true, 1, 2, 3, "Mein Symbol.emf"},
        {"1;2;3;'Turm\"", true, 1, 2, 3, "Turm"},
        {"1;2;3;'", true, 1, 2, 3, ""},
        {"1;2;3;\"\"\"", true, 1, 2, 3, "\""},
        {"1;2;3;a.emf\r", true, 1, 2, 3, "a.emf"},
        {"+1,5;2e1;3;a", true, 1.5, 20, 3, "a"},
        // Not numbers: the line is refused.
        {"nan;2;3;a", false, 0, 0, 0, ""},
        {"1;inf;3;a", false, 0, 0, 0, ""},
        {"1;2;0x10;a", false, 0, 0, 0, ""},
        {"1,5.3;2;3;a", false, 0, 0, 0, ""},
        {"12abc;2;3;a", false, 0, 0, 0, ""},
        {"1;2;1e400;a", false, 0, 0, 0, ""},
        {"1;-;3;a", false, 0, 0, 0, ""},
    };
    for (const Fall& f : faelle) {
        double lon = -1, lat = -1, breite = -1;
        std::string datei = "?";
        EXPECT_EQ(ImportZeileLesen(f.zeile, lon, lat, breite, datei), f.gut) << f.zeile;
        if (!f.gut) continue;
        EXPECT_EQ(lon, f.lon) << f.zeile;
        EXPECT_EQ(lat, f.lat) << f.zeile;
        EXPECT_EQ(breite, f.breite) << f.zeile;
        EXPECT_EQ(datei, f.datei) << f.zeile;
    }
    for (char c : {' ', ';', '\t'})
        EXPECT_TRUE(IstTrennzeichen(c));
    for (char c : {',', '.', '\r', '\n', '"', 'a', '\0'})
        EXPECT_FALSE(IstTrennzeichen(c));
}

TEST(ImportSymbol, ListenDatei) {
    TTempOrdner ordner;
    const std::string p = ordner.Schreiben("liste.txt", std::string("a\r\nb\nc\rd\n\ne"));
    EXPECT_EQ(SymbolListeLesen(p), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    EXPECT_EQ(SymbolListeLesen(ordner.Schreiben("leer.txt", std::string())), std::vector<std::string>{});
    EXPECT_EQ(SymbolListeLesen(ordner.Schreiben("ende.txt", std::string("1;2;3;x\r\n"))),
              std::vector<std::string>{"1;2;3;x"});
    EXPECT_THROW(SymbolListeLesen(ordner.Unter("fehlt.txt")), EInOutError);
}

TEST(ImportSymbol, MessenLadenZeichnen) {
    TTempOrdner ordner;
    TEmfSchreiber breit(100, 50);
    breit.SelectObject(Emf::STOCK | Emf::NULL_PEN);
    breit.SelectObject(Emf::STOCK | Emf::BLACK_BRUSH);
    breit.Rectangle(0, 0, 101, 51);
    const std::string datei = ordner.Schreiben("breit.emf", breit.Bytes());

    TImportSymbol s;
    s.GetData(20, datei, 10, 45);
    EXPECT_EQ(s.Width, 20);
    EXPECT_EQ(s.Height, 10);
    EXPECT_EQ(s.Lon, 10);
    EXPECT_EQ(s.Lat, 45);
    EXPECT_FALSE(s.Loaded);

    // Not loaded: nothing is drawn.
    TPixelGraphic bild(360, 180);
    bild.Fill(clWhite);
    const TGeoRechteck welt{-180, 180, -90, 90}, box{9, 11, 44, 46};
    TSymbolPlaetze t{};
    s.ImportZeichnen(bild, welt, 0, 0, 360, 180, paPlateCarree, 0, 0, box, t, false);
    EXPECT_FALSE(t[1].Gezeichnet);

    s.Load(datei, quNiedrig);
    ASSERT_TRUE(s.Loaded);
    EXPECT_EQ(s.SmoothBitmap->Width, 20);
    EXPECT_EQ(s.SmoothBitmap->Height, 10);
    // Latitude 45 lies south of the equator: in the lower half of the map.
    s.ImportZeichnen(bild, welt, 0, 0, 360, 180, paPlateCarree, 0, 0, box, t, false);
    EXPECT_TRUE(t[1].Gezeichnet);
    EXPECT_EQ(t[1].Left, 180);
    EXPECT_EQ(t[1].Top, 130);
    EXPECT_EQ(bild.Pixel(190, 135), clBlack);
    // In a preview, one yellow dot.
    TPixelGraphic vorschau(360, 180);
    vorschau.Fill(clWhite);
    TSymbolPlaetze v{};
    s.ImportZeichnen(vorschau, welt, 0, 0, 360, 180, paPlateCarree, 0, 0, box, v, true);
    EXPECT_EQ(vorschau.Pixel(190, 135), 0x00FFFF);

    // A missing file is not loaded; sizes beyond the bound and files that are no metafile fail.
    TImportSymbol fehlt;
    fehlt.Load(ordner.Unter("fehlt.emf"), quHoch);
    EXPECT_FALSE(fehlt.Loaded);
    EXPECT_THROW(fehlt.GetData(20, ordner.Unter("fehlt.emf"), 0, 0), EInOutError);
    EXPECT_THROW(fehlt.GetData(20, ordner.Schreiben("text.emf", std::string("kein Bild")), 0, 0),
                 EUngueltigeDatei);
    EXPECT_THROW(fehlt.GetData(MaxSymbolPixel + 1, datei, 0, 0), ERangeError);
    EXPECT_THROW(fehlt.GetData(-1, datei, 0, 0), ERangeError);
    TImportSymbol hoch;
    TEmfSchreiber schmal(1, 5000);
    EXPECT_THROW(hoch.GetData(20, ordner.Schreiben("schmal.emf", schmal.Bytes()), 0, 0), ERangeError);
}
