// Writes the seed corpus of every fuzz target, each input made by the project's own writers, into
// <folder>/<target>/ (the folder is emptied first). Run by the build of the fuzz folder.
#include "model/Einstellungen.h"
#include "platform/Bilddatei.h"
#include "platform/Datei.h"
#include "platform/EmfSchreiber.h"
#include "platform/IniDatei.h"
#include "platform/LhaSchreiben.h"
#include "tools/Linien.h"
#ifdef ORBI_FUZZ_GLATT
#include "platform/Zahlen.h"
#include "smooth/SmoothBitmap.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path Wurzel;

fs::path Ordner(const std::string& ziel) {
    fs::path p = Wurzel / ziel;
    fs::create_directories(p);
    return p;
}

void Schreiben(const std::string& ziel, const std::string& name, const std::vector<uint8_t>& daten) {
    DateiSchreibenSicher((Ordner(ziel) / name).string(), daten.data(), daten.size());
}

// --- map settings records -------------------------------------------------------------------------

TKartenEinstellungen Weltkarte() {
    TKartenEinstellungen e;
    std::memset(&e, 0, sizeof e);
    e.Breite = 800;
    e.Hoehe = 400;
    e.Ausschnitt = {-180.0, 180.0, -90.0, 90.0};
    e.Qualitaet = quNiedrig;
    e.ScrollAnteilX = 0.5;
    e.ScrollAnteilY = 0.5;
    e.LandQuelle = lfEinfarbig;
    e.LandFarbe = {0, 160, 0};
    e.LandHelligkeit = 25;
    e.WasserQuelle = wfEinfarbig;
    e.WasserFarbe = {0, 0, 200};
    e.WasserHelligkeit = 25;
    const double land[][2] = {{0, 200}, {200, 500}, {500, 1000}, {1000, 2000}, {2000, 4000}, {4000, 9000}};
    for (int i = 1; i <= 6; ++i)
        e.LandStufen[i] = {1, {}, land[i - 1][0], land[i - 1][1], {10 * i, 100 + 20 * i, 50}};
    const double see[][2] = {{0, -200}, {-200, -2000}, {-2000, -4000}, {-4000, -11000}};
    for (int i = 1; i <= 4; ++i)
        e.WasserStufen[i] = {1, {}, see[i - 1][0], see[i - 1][1], {0, 50 * i, 255}};
    e.LandSchattierung = ssMittel;
    e.WasserSchattierung = ssNiedrig;
    e.GradNetzFarbe = {128, 128, 128};
    e.GradNetzDichte = dsMittel;
    e.GradTextSchriftDaten.Name = "Arial";
    e.GradTextSchriftDaten.Height = -11;
    e.GradTextSchriftDaten.Size = 8;
    e.StadtSchriftGrossDaten.Name = "Times New Roman";
    e.StadtSchriftGrossDaten.Size = 10;
    e.StadtSchriftGrossDaten.Style = 1;
    e.StadtSchriftKleinDaten.Name = "Arial";
    e.StadtSchriftKleinDaten.Size = 8;
    const char* const symbole[] = {"Red Quad, black border.EMF", "Red Circle, black border.EMF",
                                   "Red Quad.EMF", "Red Circle.EMF"};
    for (int i = 1; i <= 4; ++i) {
        e.StadtSymbole[i].Sichtbar = 1;
        e.StadtSymbole[i].Groesse = 12 - 2 * i;
        e.StadtSymbole[i].Datei = symbole[i - 1];
    }
    e.FlussZunahme = 1;
    e.GrenzenFarbe = {200, 0, 0};
    e.GrenzenBreite = 1;
    e.HGFarbe = {255, 255, 255};
    e.BildEndung = ".BMP";
    e.BildFormat = bfBMP;
    return e;
}

void Einstellungen() {
    auto speichern = [](const std::string& name, const TKartenEinstellungen& e) {
        uint8_t puffer[EinstellungsGroesse];
        EinstellungenKodieren(e, puffer);
        Schreiben("einstellungen", name, std::vector<uint8_t>(puffer, puffer + EinstellungsGroesse));
    };
    TKartenEinstellungen welt = Weltkarte();
    speichern("Welt.OBL", welt);

    // A pre-defined extract: a shaded relief of Europe in the azimuthal projection, every overlay on.
    TKartenEinstellungen europa = welt;
    europa.Breite = 0; // fit to the work area
    europa.Hoehe = 0;
    europa.Ausschnitt = {-25.0, 35.0, -25.0, 5.0};
    europa.ZentrumLon = 10.0;
    europa.ZentrumLat = -50.0;
    europa.Qualitaet = quHoch;
    europa.Projektion = paAzimutalFlaechentreu;
    europa.LandQuelle = lfRelief;
    europa.WasserQuelle = wfTiefe;
    europa.GradNetzSichtbar = europa.GradTextSichtbar = europa.SeenSichtbar = europa.FlussSichtbar = 1;
    europa.StadtTextSichtbar = europa.GrenzenSichtbar = europa.ImportSichtbar = 1;
    europa.ImportDateien[1] = "Import\\Burgen.txt";
    europa.ImportDateien[3] = "Import\\H\xE4"
                              "fen.txt";
    europa.BildEndung = ".PNG";
    europa.BildFormat = bfPNG;
    speichern("Europa.OBL", europa);

    // Borders and centre at the edge of what a record may hold: a world map wrapped far around.
    TKartenEinstellungen grenze = welt;
    grenze.Ausschnitt = {-1e6, 1e6, -180.0, 180.0};
    grenze.ZentrumLon = -1e6;
    grenze.ZentrumLat = 180.0;
    speichern("Grenzwerte.OBL", grenze);
}

// --- tile archives --------------------------------------------------------------------------------

void Archive() {
    // A 2-minute terrain tile in small: int16 heights row by row, smooth with a patch of sea.
    std::vector<uint8_t> kachel;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            int16_t v = static_cast<int16_t>(((x + y) % 12 < 3) ? -2500 + x : 300 + 17 * x - 9 * y);
            kachel.push_back(static_cast<uint8_t>(v));
            kachel.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        }
    auto bauen = [&](const std::string& name, const std::vector<uint8_t>& daten, TLhaSchreibOptionen o) {
        Schreiben("lha", name, LhaArchivBauen(daten.data(), daten.size(), o));
    };
    bauen("lh5_stufe2.cpr", kachel, {"", 2, TLhaVerfahren::Lh5, 0});
    bauen("lh5_stufe0.cpr", kachel, {"", 0, TLhaVerfahren::Lh5, 0});
    bauen("lh0_stufe2.cpr", std::vector<uint8_t>(kachel.begin(), kachel.begin() + 64),
          {"", 2, TLhaVerfahren::Lh0, 0});
    bauen("leer.cpr", {}, {"", 0, TLhaVerfahren::Automatisch, 0});
    // A member stored under a directory ahead of the tile's member.
    std::vector<uint8_t> zwei =
        LhaArchivBauen(kachel.data(), 200, {"Topo\\TopoKl1", 2, TLhaVerfahren::Lh5, 0});
    std::vector<uint8_t> zweites =
        LhaArchivBauen(kachel.data(), kachel.size(), {"", 2, TLhaVerfahren::Lh5, 0});
    zwei.pop_back(); // the end mark of the first archive
    zwei.insert(zwei.end(), zweites.begin(), zweites.end());
    Schreiben("lha", "zwei_mitglieder.cpr", zwei);
}

// --- window settings file -------------------------------------------------------------------------

void Ini() {
    const std::string pfad = (Ordner("ini") / "Orbilith.INI").string();
    {
        TIniFile ini(pfad);
        ini.WriteInteger("MainWindow", "Left", 40);
        ini.WriteInteger("MainWindow", "Top", -8);
        ini.WriteInteger("MainWindow", "Width", 1024);
        ini.WriteInteger("MainWindow", "Height", 768);
        ini.WriteBool("MainWindow", "Maximized", false);
        ini.UpdateFile();
    }
    // The same file after an editor: a comment, another section and keys in other letter cases.
    std::vector<uint8_t> text = DateiLesen(pfad);
    const std::string zusatz =
        "; edited by hand\r\n[Other]\r\nkey = value with blanks \r\n[mainwindow]\r\nLEFT=7\r\n";
    text.insert(text.begin(), zusatz.begin(), zusatz.end());
    Schreiben("ini", "Bearbeitet.INI", text);
}

// --- pictures -------------------------------------------------------------------------------------

void Bilder() {
    TPixelGraphic bild(7, 5);
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x)
            bild.SetPixel(x, y, (x * 36) + ((y * 60) << 8) + (((x + y) % 2 ? 255 : 0) << 16));
    struct Fall {
        const char* Ziel;
        const char* Name;
        TBildDateiFormat Format;
    };
    const Fall faelle[] = {
        {"bild_bmp", "karte.bmp", bfBMP}, {"bild_jpg", "karte.jpg", bfJPG}, {"bild_pnm", "karte.pbm", bfPBM},
        {"bild_pnm", "karte.pgm", bfPGM}, {"bild_pnm", "karte.ppm", bfPPM}, {"bild_png", "karte.png", bfPNG},
        {"bild_tga", "karte.tga", bfTGA}, {"bild_tif", "karte.tif", bfTIF},
    };
    for (const Fall& f : faelle)
        BildSpeichernAls(bild, (Ordner(f.Ziel) / f.Name).string(), f.Format);
    // Large enough for several TIFF strips and PNG bands (the stream of bands compressed on their
    // own), smooth enough to stay a small file.
    TPixelGraphic gross(600, 300);
    for (int y = 0; y < gross.Height(); ++y)
        for (int x = 0; x < gross.Width(); ++x)
            gross.SetPixel(
                x, y, (x * 255 / 599) + ((y * 255 / 299) << 8) + (((x / 50 + y / 50) % 2 ? 200 : 40) << 16));
    BildSpeichernAls(gross, (Ordner("bild_png") / "baender.png").string(), bfPNG);
    BildSpeichernAls(gross, (Ordner("bild_tif") / "streifen.tif").string(), bfTIF);
}

// --- metafile symbols -----------------------------------------------------------------------------

void Symbole() {
    for (int i = 0; i < 4; ++i)
        Schreiben("emf", "standard" + std::to_string(i) + ".emf", StandardSymbol(i));

    // Every record the player knows, once each.
    TEmfSchreiber s(40, 30);
    s.SetMapMode(Emf::MM_ANISOTROPIC);
    s.SetWindowOrgEx(-5, -5);
    s.SetWindowExtEx(80, 60);
    s.SetViewportOrgEx(0, 0);
    s.SetViewportExtEx(40, 30);
    s.SaveDC();
    s.SetPolyFillMode(Emf::WINDING);
    s.SetBkMode(Emf::TRANSPARENT);
    s.CreatePen(1, Emf::PS_SOLID, 3, 0x0000ff);
    s.ExtCreatePen(2, Emf::PS_GEOMETRIC | Emf::PS_SOLID, 5, 0x00ff00);
    s.CreateBrushIndirect(3, Emf::BS_HATCHED, 0xff0000, 2);
    s.SelectObject(1);
    s.SelectObject(3);
    s.Rectangle(0, 0, 30, 20);
    s.Ellipse(10, 10, 70, 50);
    const TPoint stern[] = {{40, 0}, {50, 55}, {0, 20}, {75, 20}, {25, 55}};
    s.Polygon(stern);
    s.SelectObject(2);
    s.Polyline(stern);
    s.RestoreDC(-1);
    s.SelectObject(Emf::STOCK | Emf::NULL_PEN);
    s.SelectObject(Emf::STOCK | Emf::GRAY_BRUSH);
    s.Polygon16(stern);
    s.Polyline16(stern);
    const int32_t anzahlen[] = {3, 2};
    s.PolyPolygon16(stern, anzahlen);
    s.DeleteObject(1);
    s.DeleteObject(2);
    s.DeleteObject(3);
    Schreiben("emf", "alle_datensaetze.emf", s.Bytes());

    // Paths with curves, a world transform, a clip, a font with text and an embedded picture.
    auto f32 = [](float v) {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        return w;
    };
    TEmfSchreiber p(40, 30);
    const uint32_t welt[] = {f32(0.9f), f32(0.3f), f32(-0.3f), f32(0.9f), f32(4), f32(2)};
    p.Datensatz(Emf::EMR_SETWORLDTRANSFORM, welt);
    const uint32_t klipp[] = {2, 2, 38, 28};
    p.Datensatz(Emf::EMR_INTERSECTCLIPRECT, klipp);
    p.ExtCreatePen(1, Emf::PS_GEOMETRIC | Emf::PS_DASH | Emf::PS_ENDCAP_FLAT | Emf::PS_JOIN_MITER, 3,
                   0x0000ff);
    p.SelectObject(1);
    p.CreateBrushIndirect(3, Emf::BS_HATCHED, 0x00ff00, Emf::HS_DIAGCROSS);
    p.SelectObject(3);
    p.Datensatz(Emf::EMR_BEGINPATH, {});
    const uint32_t anfang[] = {5, 25};
    p.Datensatz(Emf::EMR_MOVETOEX, anfang);
    const uint32_t kurve[] = {0, 0, 40, 30, 3, 10, 0, 30, 0, 35, 25};
    p.Datensatz(Emf::EMR_POLYBEZIERTO, kurve);
    p.Datensatz(Emf::EMR_CLOSEFIGURE, {});
    p.Datensatz(Emf::EMR_ENDPATH, {});
    const uint32_t grenzen[] = {0, 0, 40, 30};
    p.Datensatz(Emf::EMR_STROKEANDFILLPATH, grenzen);
    const uint32_t bogen[] = {5, 5, 35, 25, 35, 15, 5, 15};
    p.Datensatz(Emf::EMR_PIE, bogen);
    // A font (LOGFONTW: height, width, escapement, orientation, weight, the byte fields, the face).
    std::vector<uint32_t> schrift = {2, uint32_t(-12), 0, 300, 0, 700, 0x00000001, 0};
    const char16_t name[] = u"Arial";
    for (int i = 0; i < 16; ++i)
        schrift.push_back(uint32_t(i * 2 < 5 ? name[i * 2] : 0) |
                          uint32_t(i * 2 + 1 < 5 ? name[i * 2 + 1] : 0) << 16);
    p.Datensatz(Emf::EMR_EXTCREATEFONTINDIRECTW, schrift);
    p.SelectObject(2);
    // EXTTEXTOUTW: bounds, mode, scales, reference, 2 characters at 76, options, rectangle, advances at 80.
    const uint32_t text[] = {0, 0,  40, 30, 1, f32(1), f32(1), 6,  20,
                             2, 76, 0,  0,  0, 40,     30,     80, uint32_t(u'A') | uint32_t(u'b') << 16,
                             9, 9};
    p.Datensatz(Emf::EMR_EXTTEXTOUTW, text);
    // STRETCHDIBITS of a 2 x 2 picture of 24 bits: header at 80, bits at 120.
    const uint32_t bild[] = {
        0,  0,  40, 30, 20, 2,          0, 0,  2, 2, 80, 40, 120,        16,         0,          Emf::SRCCOPY,
        16, 12, 40, 2,  2,  0x00180001, 0, 16, 0, 0, 0,  0,  0x00FF0000, 0x0000FF00, 0xFF00FFFF, 0x0000FF00};
    p.Datensatz(Emf::EMR_STRETCHDIBITS, bild);
    Schreiben("emf", "pfade_text_bild.emf", p.Bytes());

    // The metafiles of drawing programs among the test fixtures, enhanced and Windows ones.
    const fs::path vorlagen =
        fs::path(__FILE__).parent_path().parent_path() / "tests" / "platform" / "metafiles";
    if (fs::is_directory(vorlagen))
        for (const auto& e : fs::directory_iterator(vorlagen)) {
            const std::string endung = e.path().extension().string();
            if (e.is_regular_file() && (endung == ".emf" || endung == ".wmf"))
                fs::copy_file(e.path(), Ordner("emf") / e.path().filename(),
                              fs::copy_options::overwrite_existing);
        }
}

// --- point files ----------------------------------------------------------------------------------

void Punktdateien() {
    // A lake's ring and a river crossing the date line, as the data builder writes them.
    PunktDateiSchreiben((Ordner("punktzeile") / "See1.ASC").string(),
                        {{8.5, 47.25}, {8.75, 47.5}, {9.0, 47.3}, {8.5, 47.25}});
    PunktDateiSchreiben((Ordner("punktzeile") / "Fluss7.ASC").string(),
                        {{179.5, -65.0}, {-179.75, -64.5}, {-178.0, 0.0}, {-177.123456, 12.5}});
    // The same file after an editor on Windows, with a blank line.
    std::vector<uint8_t> text = DateiLesen((Ordner("punktzeile") / "See1.ASC").string());
    std::string windows;
    for (uint8_t c : text)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, char(c));
    windows += "\r\n";
    Schreiben("punktzeile", "See1_Windows.ASC", std::vector<uint8_t>(windows.begin(), windows.end()));
    // The layers' point-file reader starts from the same files.
    for (const auto& eintrag : fs::directory_iterator(Ordner("punktzeile")))
        fs::copy_file(eintrag.path(), Ordner("punktdatei") / eintrag.path().filename(),
                      fs::copy_options::overwrite_existing);
}

#ifdef ORBI_FUZZ_GLATT
// --- smooth bitmaps and symbol lists -------------------------------------------------------------

void GlatteSymbole() {
    TMetafile kreis;
    kreis.LoadFromBytes(StandardSymbol(1), "Red Circle, black border.EMF");
    TSmoothBitmap symbol;
    symbol.GetStretchedMetaFile(kreis, 9, 7, 1);
    Schreiben("smoothbitmap", "kreis.smb", symbol.SaveToBytes());
    symbol.GetStretchedMetaFile(kreis, 1, 1, 0);
    Schreiben("smoothbitmap", "punkt.smb", symbol.SaveToBytes());
}

void SymbolListen() {
    // Symbols as a user lists them: each field separator, both decimal marks, widths in pixels and in
    // degrees, quoted names.
    struct TSymbol {
        double Lon, Lat, Breite;
        const char* Name;
    };
    const TSymbol symbole[] = {{13.4, -52.52, 16, "Symbols\\Burg.EMF"},
                               {-0.1275, -51.5072, -0.5, "'London Eye.EMF'"},
                               {151.2, 33.87, 0, "\"Oper Sydney.EMF\""}};
    const char* const trenner[] = {" ", ";", "\t"};
    std::string text;
    for (int i = 0; i < 3; ++i) {
        const TSymbol& s = symbole[i];
        std::string zahlen = FloatToStrFixed(s.Lon, 4) + trenner[i] + FloatToStrFixed(s.Lat, 4) + trenner[i] +
                             FloatToStrFixed(s.Breite, 2) + trenner[i];
        if (i == 1) std::replace(zahlen.begin(), zahlen.end(), '.', ',');
        text += zahlen + s.Name + (i == 2 ? "\r" : "\r\n");
    }
    Schreiben("symbolliste", "Import.txt", std::vector<uint8_t>(text.begin(), text.end()));
}
#endif

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        Wurzel = argv[1];
        fs::remove_all(Wurzel);
        Einstellungen();
        Archive();
        Ini();
        Bilder();
        Symbole();
        Punktdateien();
#ifdef ORBI_FUZZ_GLATT
        GlatteSymbole();
        SymbolListen();
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
