#include "layers/Staedte.h"
#include "EbenenTestHilfen.h"
#include "geodata/Datendateien.h"
#include "layers/ImportSymbole.h"
#include "model/Zustand.h"
#include "platform/Ansi.h"
#include "platform/Arith.h"
#include "platform/Datei.h"
#include "platform/EmfSchreiber.h"
#include "platform/Schrift.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

const int32_t Rot = Rgb(255, 0, 0);
const int32_t Grund = Rgb(0, 160, 0);
const int32_t Gelb = Rgb(255, 255, 0);

TEST(Staedte, PopulationClasses) {
    const struct {
        int32_t einwohner, klasse;
    } faelle[] = {{5000000, 1}, {4999999, 2}, {1000000, 2}, {999999, 3}, {500000, 3},
                  {499999, 4},  {100000, 4},  {99999, 5},   {-1, 5},     {INT32_MAX, 1}};
    for (const auto& f : faelle)
        EXPECT_EQ(EinwohnerKlasse(f.einwohner), f.klasse) << f.einwohner;
}

class Stadt : public TEbenenTest {
protected:
    void SetUp() override {
        TEbenenTest::SetUp();
        StandardSymboleSchreiben(LinuxPfad(SymbolsPfad).string());
        Karte(200, 100, TGeoRechteck{-180, 180, -90, 90}, paPlateCarree, quHoch);
        TFont f;
        f.Color = Gelb;
        f.SetHeight(-12);
        schrift_ = SchriftNeu(f);
        ArbeitsEinstellungen.StadtSchriftGross = schrift_;
        ArbeitsEinstellungen.StadtSchriftKlein = schrift_;
    }
    // A town record (the next free one) at a position.
    int32_t Ort(int32_t nummer, double lon, double lat, int32_t einwohner, const std::string& name) {
        for (int32_t i = StadtDaten.Erster; i <= StadtDaten.Letzter; ++i)
            if (StadtDaten[i].Nummer == -1) {
                TStadtEintrag& s = StadtDaten[i];
                s.Nummer = nummer;
                s.Laenge = lon;
                s.Breite = lat;
                s.Einwohner = einwohner;
                s.Name.Setzen(name);
                return i;
            }
        return 0;
    }
    uint32_t schrift_ = 0;
};

TEST_F(Stadt, SymbolAtTheTownsPixel) {
    // Class 2 at 0/0: pixel (100, 50); an 8 x 8 symbol from (96, 46) to (104, 54).
    ArbeitsEinstellungen.StadtSymbole[2].Sichtbar = true;
    const int32_t t = Ort(1, 0, 0, 2000000, "PARIS");
    // The scale is the computed map's, whatever the current settings hold meanwhile.
    AktuelleEinstellungen.Breite = 7;
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    Ansehen(bild, "Stadt");
    const TSymbolPlatz& p = StadtPlaetze[t][1];
    EXPECT_EQ(p.Left, 96);
    EXPECT_EQ(p.Top, 46);
    EXPECT_EQ(p.Right, 104);
    EXPECT_EQ(p.Bottom, 54);
    int64_t innen = 0, aussen = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (Farbe(bild, x, y) != Grund) (x >= 96 && x < 104 && y >= 46 && y < 54 ? innen : aussen)++;
    EXPECT_GT(innen, 30);
    EXPECT_EQ(aussen, 0);
    // The symbol box in whole degrees: Round(8 / (200 / 360)) = Round(14.4) = 14.
    EXPECT_EQ(StadtDaten[t].Bereich.LonMin, -14);
    EXPECT_EQ(StadtDaten[t].Bereich.LatMax, 14);
    // The symbols are freed at the end of the layer.
    EXPECT_FALSE(ArbeitsEinstellungen.StadtSymbole[2].Geladen);
    EXPECT_EQ(ArbeitsEinstellungen.StadtSymbole[2].Bitmap, 0u);
    EXPECT_EQ(FortschrittText, "(Towns)");
}

TEST_F(Stadt, NameRightOfItsSymbolThenTheBestFreePlace) {
    // Town A at pixel (100, 50) and town B straight above it, so close that B's right-centre name
    // would overlap A's name but B's symbol stays clear of it: A's name is written right of its
    // symbol in pass 2; B's waits for pass 3 and takes another place.
    ArbeitsEinstellungen.StadtSymbole[2].Sichtbar = true;
    ArbeitsEinstellungen.StadtTextSichtbar = true;
    ArbeitsEinstellungen.StadtTextHauptstadt = true;
    TPixelGraphic& bild = Bild(Grund);
    TCanvas& cv = bild.Canvas();
    cv.Font = *SchriftHolen(schrift_);
    const int32_t h = cv.TextHeight("AAAAAA");
    ASSERT_GT(h, 11);
    const int32_t yB = 50 - h + 2;
    const int32_t a = Ort(1, 0, 0, 2000000, "AAAAAA");
    const int32_t b = Ort(2, 0, yB * 1.8 - 90, 2000000, "BBBBBB");
    EbenenTreiber(Thread(), bild);
    Ansehen(bild, "StadtNamen");
    const TSymbolPlatz& pa = StadtPlaetze[a][1];
    const TSymbolPlatz& pb = StadtPlaetze[b][1];
    EXPECT_EQ(pa.TextX, pa.Right + 1);
    EXPECT_EQ(pa.TextY, RoundInt((pa.Top + pa.Bottom) * 0.5 - 0.45 * h));
    EXPECT_FALSE(pb.TextX == pb.Right + 1 && pb.TextY == RoundInt((pb.Top + pb.Bottom) * 0.5 - 0.45 * h));
    EXPECT_FALSE(pa.Gezeichnet || pb.Gezeichnet);
    EXPECT_GT(Anzahl(bild, Gelb), 20);
}

TEST_F(Stadt, PlacementCandidatesByOccupancy) {
    TPixelGraphic& bild = Bild(Grund);
    BelegungsMaskeAnlegen(bild);
    TFont f = *SchriftHolen(schrift_);
    TSymbolPlatz p{100, 50, 108, 58, true, 0, 0};
    uint8_t ausrichtung;
    int64_t belegt;
    // All free: right-centre wins the tie (the highest code).
    EXPECT_EQ(BeschriftungPlatzieren(p, "Name", bild, false, f, quHoch, ausrichtung, belegt), 18);
    EXPECT_EQ(belegt, 0);
    EXPECT_EQ(ausrichtung, 0);
    EXPECT_EQ(p.TextX, 109);
    // Occupied right of the symbol and below and above its right half.
    BelegungEintragen(TRect{109, 30, 199, 70});
    const int32_t code = BeschriftungPlatzieren(p, "Name", bild, false, f, quHoch, ausrichtung, belegt);
    EXPECT_EQ(belegt, 0);
    EXPECT_EQ(code, 13); // left-centre: the highest code of the free places (the centred ones reach right)
    EXPECT_EQ(ausrichtung, 1);
    EXPECT_EQ(p.TextX, 99);
    EXPECT_EQ(BelegteZaehlen(109, 110, 30, 30), 2);
    EXPECT_EQ(BelegteZaehlen(-5, 5000, -5, 5000), int64_t(91) * 41);
    // No candidate inside the picture: code -1, the position (R, B) with alignment 0.
    TSymbolPlatz ecke{-50, -50, -42, -42, true, 0, 0};
    EXPECT_EQ(BeschriftungPlatzieren(ecke, "Name", bild, false, f, quHoch, ausrichtung, belegt), -1);
    EXPECT_EQ(ecke.TextX, -42);
    EXPECT_EQ(ecke.TextY, -42);
    EXPECT_EQ(ausrichtung, 0);
    // Below high quality: always right-centre, count 0.
    EXPECT_EQ(BeschriftungPlatzieren(p, "Name", bild, false, f, quMittel, ausrichtung, belegt), 18);
    EXPECT_EQ(belegt, 0);
    BelegungsMaskeFreigeben();
}

TEST_F(Stadt, ProperCaseUnlessWrittenAsStored) {
    ArbeitsEinstellungen.StadtSymbole[1].Sichtbar = true;
    ArbeitsEinstellungen.StadtTextSichtbar = true;
    Ort(1, 0, 0, 9000000, "NEW YORK");
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    const int64_t klein = Anzahl(bild, Gelb);
    ArbeitsEinstellungen.StadtTextHauptstadt = true;
    Bild(Grund);
    EbenenTreiber(Thread(), bild);
    const int64_t gross = Anzahl(bild, Gelb);
    EXPECT_GT(klein, 0);
    EXPECT_NE(klein, gross); // "New York" and "NEW YORK" differ
}

TEST_F(Stadt, MissingSymbolFilesFallBackThenDrawNothing) {
    ArbeitsEinstellungen.StadtSymbole[3].Sichtbar = true;
    ArbeitsEinstellungen.StadtSymbole[3].Datei.Setzen("no such symbol.EMF");
    ArbeitsEinstellungen.StadtTextSichtbar = true;
    Ort(1, 0, 0, 600000, "LYON");
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    // The class's red default symbol took its place, and the name stays in the settings.
    EXPECT_EQ(AnsiToUtf8(ArbeitsEinstellungen.StadtSymbole[3].Datei.Text()), SymbolVorgabe(3));
    EXPECT_GT(Anzahl(bild, Rot), 10);
    // Without the default file too the class draws neither symbol nor name.
    std::filesystem::remove_all(LinuxPfad(SymbolsPfad));
    Bild(Grund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(AnzahlAnders(bild, Grund), 0);
    // A file that is no metafile: the same, and the user is told once why its towns are missing.
    std::vector<std::string> meldungen;
    ImportMeldung = [&](const std::string& t) { meldungen.push_back(t); };
    DateiText(SymbolsPfad + "Red quad.EMF", "not a metafile");
    Bild(Grund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(AnzahlAnders(bild, Grund), 0);
    EXPECT_EQ(meldungen, std::vector<std::string>{"Symbol " + SymbolsPfad + "Red quad.EMF cannot be drawn."});
    // A metafile that draws nothing is loaded, and told of as well.
    meldungen.clear();
    TEmfSchreiber leer(10, 10);
    leer.SaveToFile(SymbolsPfad + "Red quad.EMF");
    Bild(Grund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(meldungen.size(), 1u);
    ImportMeldung = ImportMeldungZeigen;
}

// A symbols folder whose default names the record cannot hold, too deep or with letters beyond its
// code page: the default is drawn all the same, and the record keeps the name it had.
TEST_F(Stadt, DefaultSymbolOfAFolderTheRecordCannotName) {
    const std::string grund = SymbolsPfad;
    Ort(1, 0, 0, 600000, "LYON");
    for (const std::string& unter : {std::string(120, 'x') + "\\" + std::string(120, 'y') + "\\",
                                     std::string("\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b\\")}) {
        SCOPED_TRACE(unter);
        SymbolsPfad = grund + unter;
        StandardSymboleSchreiben(LinuxPfad(SymbolsPfad).string());
        ASSERT_FALSE(Utf8ToAnsi(SymbolVorgabe(3)).size() <= 255 && AnsiDarstellbar(SymbolVorgabe(3)));
        ArbeitsEinstellungen.StadtSymbole[3].Sichtbar = true;
        ArbeitsEinstellungen.StadtSymbole[3].Datei.Setzen("no such symbol.EMF");
        TPixelGraphic& bild = Bild(Grund);
        EbenenTreiber(Thread(), bild);
        EXPECT_GT(Anzahl(bild, Rot), 10);
        EXPECT_EQ(ArbeitsEinstellungen.StadtSymbole[3].Datei.Text(), "no such symbol.EMF");
    }
}

TEST_F(Stadt, PreviewDrawsRedDotsAndNoNames) {
    Karte(200, 100, TGeoRechteck{-180, 180, -90, 90}, paPlateCarree, quHoch);
    ArbeitsEinstellungen.StadtSymbole[4].Sichtbar = true;
    ArbeitsEinstellungen.StadtTextSichtbar = true;
    Ort(1, 0, 0, 200000, "ULM");
    Vorschau = true;
    TPixelGraphic& bild = Bild(Grund);
    EbenenTreiber(Thread(), bild);
    EXPECT_EQ(AnzahlAnders(bild, Grund), 1);
    EXPECT_EQ(Farbe(bild, 100, 50), Rot);
}

TEST_F(Stadt, SizesFromADamagedRecordAreBounded) {
    ArbeitsEinstellungen.StadtSymbole[1].Sichtbar = true;
    ArbeitsEinstellungen.StadtSymbole[1].Groesse = 2000000000;
    ArbeitsEinstellungen.StadtTextSichtbar = true;
    TFont f;
    f.SetHeight(-2000000000);
    ArbeitsEinstellungen.StadtSchriftGross = SchriftNeu(f);
    Ort(1, 0, 0, 9000000, "BIG");
    TPixelGraphic& bild = Bild(Grund);
    EXPECT_NO_THROW(EbenenTreiber(Thread(), bild));
    EXPECT_EQ(StadtSymbolGroesse(ArbeitsEinstellungen.StadtSymbole[1]), MaxStadtSymbolGroesse);
    ArbeitsEinstellungen.StadtSymbole[1].Groesse = -5;
    EXPECT_EQ(StadtSymbolGroesse(ArbeitsEinstellungen.StadtSymbole[1]), MinStadtSymbolGroesse);
}

} // namespace
