#include "geodata/Datendateien.h"
#include "GeodatenTestHilfen.h"
#include "geodata/GitterSchattierung.h"
#include "model/ProjektionTabellen.h"
#include "platform/Datei.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A height pattern with land, sea and depressions, different in every row and column.
int16_t QuellHoehe(int r, int c) {
    int v = (r * 37 + c * 11) % 6000 - 2000;
    if ((r + c) % 17 == 0) v = -15100 - (c % 50);
    return static_cast<int16_t>(v);
}

std::vector<uint8_t> TopoArInhalt() {
    std::vector<uint8_t> d(TopoArGroesse);
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c) {
            int16_t v = QuellHoehe(r, c);
            std::memcpy(&d[(std::size_t(r - 1) * TopoSpalten + (c - 1)) * 2], &v, 2);
        }
    return d;
}

std::vector<uint8_t> Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

// The files of a folder whose names equal `name` without regard to case.
std::vector<std::string> DateienNamens(const std::string& ordner, const std::string& name) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(ordner)) {
        std::string n = e.path().filename().string();
        if (n.find(".tmp") != std::string::npos || SameText(n, name)) r.push_back(n);
    }
    return r;
}

TEST(Datendateien, CompleteCacheIsReadDirectlyAndLongerFilesAreAccepted) {
    TDatenOrdner d;
    std::vector<uint8_t> cache(TopoArrGroesse + 100, 0xEE);
    for (std::size_t i = 0; i < TopoArrGroesse; ++i)
        cache[i] = uint8_t(i * 7 + i / 5400);
    d.Schreiben("Topo/TopoArr.bin", cache);
    TopoFeldLaden();
    EXPECT_EQ(std::memcmp(&TopoFeld, cache.data(), TopoArrGroesse), 0);
    // The cell layout: row 1 first, height then shade.
    int16_t h, s;
    std::memcpy(&h, &cache[(std::size_t(1) * TopoSpalten + 4) * 4], 2);
    std::memcpy(&s, &cache[(std::size_t(1) * TopoSpalten + 4) * 4 + 2], 2);
    EXPECT_EQ(TopoFeld(2, 5).Hoehe, h);
    EXPECT_EQ(TopoFeld(2, 5).Schattierung, s);
    EXPECT_EQ(fs::file_size(d.Linux("Topo/TopoArr.bin")), TopoArrGroesse + 100); // not rewritten
}

TEST(Datendateien, ShortCacheIsRebuiltShadedAndReadDirectlyNextTime) {
    for (std::size_t kurz : {std::size_t(0), TopoArrGroesse - 1}) {
        TDatenOrdner d;
        d.Schreiben("Topo/TopoArr.bin", std::vector<uint8_t>(kurz, 0x55));
        d.Schreiben("Topo/TopoAr.bin", TopoArInhalt());
        TopoFeldLaden();
        for (int r : {1, 2, 700, 1350})
            for (int c : {1, 2, 1000, 2700})
                EXPECT_EQ(TopoFeld(r, c).Hoehe, QuellHoehe(r, c)) << r << " " << c;
        std::vector<uint8_t> erster = Bytes(&TopoFeld, sizeof(TopoFeld));

        // The shade values are those of the shading routine over the source heights.
        GitterSchattieren();
        EXPECT_EQ(std::memcmp(&TopoFeld, erster.data(), erster.size()), 0);
        int16_t nichtNull = 0;
        for (int c = 1; c <= 50; ++c)
            if (TopoFeld(3, c).Schattierung != 0) ++nichtNull;
        EXPECT_GT(nichtNull, 10);

        // The cache now holds the grid whole under its own name, and the next start reads it without
        // the source.
        EXPECT_EQ(DateienNamens(d.Linux("Topo"), "TopoArr.bin"), std::vector<std::string>{"TopoArr.bin"});
        EXPECT_EQ(fs::file_size(d.Linux("Topo/TopoArr.bin")), TopoArrGroesse);
        fs::remove(d.Linux("Topo/TopoAr.bin"));
        std::memset(&TopoFeld, 0, sizeof(TopoFeld));
        TopoFeldLaden();
        EXPECT_EQ(std::memcmp(&TopoFeld, erster.data(), erster.size()), 0);
    }
}

TEST(Datendateien, NamesInOtherLetterCasesAreTheSameFiles) {
    TDatenOrdner d;
    // The rebuilt cache is written as "TopoArr.BIN" and read as "TopoArr.bin": one file, whatever
    // letter case it has on disk.
    d.Schreiben("TOPO/topoarr.BIN", {1, 2, 3});
    d.Schreiben("TOPO/TOPOAR.bin", TopoArInhalt());
    TopoFeldLaden();
    EXPECT_EQ(DateienNamens(d.Linux("TOPO"), "TopoArr.bin"), std::vector<std::string>{"topoarr.BIN"});
    EXPECT_EQ(fs::file_size(d.Linux("TOPO/topoarr.BIN")), TopoArrGroesse);
    EXPECT_EQ(TopoFeld(5, 6).Hoehe, QuellHoehe(5, 6));

    d.Schreiben("MATH/wk.DAT", std::vector<uint8_t>(WKDatGroesse, 0));
    d.Schreiben("MATH/wg.Dat", std::vector<uint8_t>(WGDatGroesse, 0));
    d.Schreiben("vec/FLUSS.dat", std::vector<uint8_t>(FlussDatGroesse, 0));
    d.Schreiben("veg/vegarr.bin", std::vector<uint8_t>(VegArrGroesse, 9));
    EXPECT_NO_THROW(WKDatLaden());
    EXPECT_NO_THROW(WGDatLaden());
    EXPECT_NO_THROW(FlussDatLaden());
    VegFeldLaden();
    EXPECT_EQ(VegFeld(1350, 2700).Satellit.B, 9);
}

TEST(Datendateien, MissingCacheFailsAlthoughItsSourceIsThere) {
    TDatenOrdner d;
    d.Schreiben("Topo/TopoAr.bin", TopoArInhalt());
    EXPECT_THROW(TopoFeldLaden(), EInOutError);
    EXPECT_EQ(TopoFeld(5, 6).Hoehe, 0);
    EXPECT_FALSE(FileExists(d.Programmpfad("Topo\\TopoArr.bin")));
}

TEST(Datendateien, ShortSourceFailsTheRebuildAndWritesNothing) {
    TDatenOrdner d;
    d.Schreiben("Topo/TopoArr.bin", std::vector<uint8_t>(10, 0x55));
    std::vector<uint8_t> quelle = TopoArInhalt();
    quelle.resize(TopoArGroesse - 1);
    d.Schreiben("Topo/TopoAr.bin", quelle);
    EXPECT_THROW(TopoFeldLaden(), EInOutError);
    EXPECT_EQ(fs::file_size(d.Linux("Topo/TopoArr.bin")), 10u);
    // The rows read before the failure are there, without shade values.
    EXPECT_EQ(TopoFeld(1349, 7).Hoehe, QuellHoehe(1349, 7));
    EXPECT_EQ(TopoFeld(1349, 7).Schattierung, 0);
}

TEST(Datendateien, FailedWriteOfTheRebuiltCacheKeepsTheCompleteGrid) {
    TDatenOrdner d;
    d.Schreiben("Topo/TopoArr.bin", std::vector<uint8_t>(10, 0x55));
    d.Schreiben("Topo/TopoAr.bin", TopoArInhalt());
    {
        TDateigrenze grenze(1 << 20);
        EXPECT_THROW(TopoFeldSpeichern(), EInOutError);
        EXPECT_NO_THROW(TopoFeldLaden());
    }
    EXPECT_EQ(TopoFeld(1350, 2700).Hoehe, QuellHoehe(1350, 2700));
    std::vector<uint8_t> geladen = Bytes(&TopoFeld, sizeof(TopoFeld));
    GitterSchattieren();
    EXPECT_EQ(std::memcmp(&TopoFeld, geladen.data(), geladen.size()), 0);
    // The old file is untouched and no temporary is left beside it.
    EXPECT_EQ(DateienNamens(d.Linux("Topo"), "TopoArr.bin"), std::vector<std::string>{"TopoArr.bin"});
    EXPECT_EQ(fs::file_size(d.Linux("Topo/TopoArr.bin")), 10u);
}

template <typename T>
std::vector<uint8_t> Datei(const std::vector<T>& eintraege, std::size_t groesse) {
    std::vector<uint8_t> d(groesse, 0);
    std::memcpy(d.data(), eintraege.data(), std::min(groesse, eintraege.size() * sizeof(T)));
    return d;
}

TEST(Datendateien, IndexTablesLoadInOrderAndAShortFileStopsTheStartUp) {
    TDatenOrdner d;
    std::vector<TFlussEintrag> fluss(FlussAnzahl);
    std::memset(fluss.data(), 0, fluss.size() * sizeof(TFlussEintrag));
    fluss[0].Nummer = 17;
    fluss[0].Laenge = 123.5;
    fluss[0].Bereich = {-10, 20, -60, -40};
    fluss[0].Flaeche = 1;
    fluss[1].Nummer = -1; // empty, other fields set all the same
    fluss[1].Laenge = 9;
    fluss[FlussAnzahl - 1].Nummer = 9999;
    std::vector<uint8_t> flussDatei = Datei(fluss, FlussDatGroesse);
    flussDatei.resize(FlussDatGroesse + 33, 0xAB); // extra bytes are ignored

    std::vector<TSerieEintrag> serie(1);
    std::memset(serie.data(), 0, sizeof(TSerieEintrag));
    serie[0].Mitglieder[1] = -1;
    serie[0].Mitglieder[50] = 4;
    serie[0].GroessenSerie = 3;

    std::vector<TStadtEintrag> stadt(2);
    std::memset(stadt.data(), 0, 2 * sizeof(TStadtEintrag));
    stadt[1].Nummer = 2;
    stadt[1].Einwohner = 1000000;
    stadt[1].Laenge = 13.4;
    stadt[1].Breite = -52.5;
    stadt[1].Name = "Berlin";
    stadt[0].Nummer = -1;

    std::vector<TWinkelEintrag> wk(std::size_t(WinkelTabelleI) * WinkelTabelleJ, TWinkelEintrag{0, 0});
    wk[std::size_t(720) * 361 + 360] = {180.5f, 90.25f};
    std::vector<double> wg(WGDatGroesse / 8, 0.0);
    wg[0] = -1.5;                     // Links[-900]
    wg[1801 + 1801 + 3601 - 1] = 2.5; // Oben[1800]

    d.Schreiben("Math/WK.dat", Datei(wk, WKDatGroesse));
    d.Schreiben("Math/WG.dat", Datei(wg, WGDatGroesse));
    d.Schreiben("Vec/Fluss.DAT", flussDatei);
    d.Schreiben("Vec/See.DAT", std::vector<uint8_t>(SeeDatGroesse, 0));
    d.Schreiben("Vec/Serie.DAT", Datei(serie, SerieDatGroesse));
    d.Schreiben("Vec/City.DAT", Datei(stadt, CityDatGroesse));
    d.Schreiben("Vec/Grenzen.DAT", std::vector<uint8_t>(GrenzenDatGroesse - 1, 0));

    // The start-up order; the last loader meets a file one byte short.
    WKDatLaden();
    WGDatLaden();
    FlussDatLaden();
    SeeDatLaden();
    SerieDatLaden();
    CityDatLaden();
    EXPECT_THROW(GrenzenDatLaden(), EInOutError);

    EXPECT_EQ(WinkelTabelle[720][360].Lon, 180.5f);
    EXPECT_EQ(WinkelTabelle[720][360].Lat, 90.25f);
    EXPECT_EQ(WGTabelle.Links[-900], -1.5);
    EXPECT_EQ(WGTabelle.Oben[1800], 2.5);
    EXPECT_EQ(FlussDaten[1].Nummer, 17);
    EXPECT_EQ(FlussDaten[1].Laenge, 123.5);
    EXPECT_EQ(FlussDaten[1].Bereich.LatMin, -60);
    EXPECT_EQ(FlussDaten[1].Flaeche, 1);
    EXPECT_EQ(FlussDaten[2].Nummer, -1);
    EXPECT_EQ(FlussDaten[2].Laenge, 9);
    EXPECT_EQ(FlussDaten[FlussAnzahl].Nummer, 9999);
    EXPECT_EQ(SerieDaten[1].Mitglieder[1], -1);
    EXPECT_EQ(SerieDaten[1].Mitglieder[50], 4);
    EXPECT_EQ(SerieDaten[1].GroessenSerie, 3);
    EXPECT_EQ(StadtDaten[1].Nummer, -1);
    EXPECT_EQ(StadtDaten[2].Name.Text(), "Berlin");
    EXPECT_EQ(StadtDaten[2].Breite, -52.5);
    EXPECT_EQ(StadtDaten[2].Einwohner, 1000000);

    // Number texts use the decimal point from now on.
    EXPECT_EQ(std::strtod("12.5", nullptr), 12.5);
}

TEST(Datendateien, VegetationGridIsOptional) {
    TDatenOrdner d;
    EXPECT_NO_THROW(VegFeldLaden());
    EXPECT_EQ(VegFeld(1, 1).Vegetation.G, 0);

    std::vector<uint8_t> veg(VegArrGroesse);
    for (std::size_t i = 0; i < veg.size(); ++i)
        veg[i] = uint8_t(i % 251);
    d.Schreiben("Veg/VegArr.BIN", veg);
    VegFeldLaden();
    EXPECT_EQ(std::memcmp(&VegFeld, veg.data(), veg.size()), 0);
    const std::size_t i = (std::size_t(9) * TopoSpalten + 19) * 6; // row 10, column 20
    EXPECT_EQ(VegFeld(10, 20).Vegetation.R, veg[i]);
    EXPECT_EQ(VegFeld(10, 20).Satellit.B, veg[i + 5]);

    veg.resize(VegArrGroesse - 6);
    d.Schreiben("Veg/VegArr.BIN", veg);
    EXPECT_THROW(VegFeldLaden(), EInOutError);
}

TEST(Datendateien, DataFilesThatAreNoRegularFilesFailWithoutWaiting) {
    struct Fall {
        const char* datei;
        void (*laden)();
    } faelle[] = {{"Topo/TopoArr.bin", TopoFeldLaden},
                  {"Math/WK.dat", WKDatLaden},
                  {"Vec/City.DAT", CityDatLaden},
                  {"Veg/VegArr.BIN", VegFeldLaden}};
    for (const Fall& f : faelle) {
        for (int art = 0; art < 3; ++art) {
            TDatenOrdner d;
            d.Schreiben("Topo/TopoAr.bin", TopoArInhalt()); // the cache's source is there
            const std::string pfad = d.Linux(f.datei);
            fs::create_directories(fs::path(pfad).parent_path());
            const std::string fifo = d.Linux("Topo/warten");
            mkfifo(fifo.c_str(), 0600);
            if (art == 0) mkfifo(pfad.c_str(), 0600);
            if (art == 1) fs::create_symlink("/dev/zero", pfad);
            if (art == 2) fs::create_directories(pfad);
            bool gewartet = false;
            const std::exception_ptr fehler = OhneWarten(art == 0 ? pfad : fifo, f.laden, gewartet);
            EXPECT_FALSE(gewartet) << f.datei << " " << art;
            try {
                if (fehler) std::rethrow_exception(fehler);
                ADD_FAILURE() << f.datei << " " << art << " was read";
            } catch (const EInOutError& e) {
                // The usual read error, with the path as this system has it.
                EXPECT_EQ(e.DateiName(), pfad) << art;
                EXPECT_EQ(std::string(e.what()).find('\\'), std::string::npos) << e.what();
            }
        }
    }
}

TEST(Datendateien, ColumnWrapAndRowClamp) {
    struct Fall {
        int32_t ein, spalte, zeile;
    };
    const Fall faelle[] = {{1, 1, 1},
                           {0, 2700, 1},
                           {-1, 2699, 1},
                           {2700, 2700, 1350},
                           {2701, 1, 1350},
                           {5400, 2700, 1350},
                           {-2699, 1, 1},
                           {-2700, 2700, 1},
                           {8101, 1, 1350},
                           {-5401, 2699, 1},
                           {1350, 1350, 1350},
                           {1351, 1351, 1350},
                           {INT32_MIN, 1852, 1},    // -2^31 = 1852 - 795365 * 2700
                           {INT32_MAX, 847, 1350}}; // 2^31 - 1 = 847 + 795364 * 2700
    for (const Fall& f : faelle) {
        int32_t s = f.ein, z = f.ein;
        SpalteUmbrechen(s);
        ZeileBegrenzen(z);
        EXPECT_EQ(s, f.spalte) << f.ein;
        EXPECT_EQ(z, f.zeile) << f.ein;
    }
}

THoehenBlock Block(std::initializer_list<std::initializer_list<int16_t>> zeilen) {
    // Rows from north (dy = -1) to south, each from west (dx = -1) to east.
    THoehenBlock N;
    int dy = -1;
    for (auto z : zeilen) {
        int dx = -1;
        for (int16_t v : z)
            N[dx++][dy] = v;
        ++dy;
    }
    return N;
}

TEST(GitterSchattierung, Schattierungswert) {
    const double g = 2.0 / 15.0;
    struct Fall {
        THoehenBlock N;
        double P1, P2;
        int16_t wert;
    };
    const Fall faelle[] = {
        {Block({{0, 0, 0}, {0, 500, 0}, {0, 0, 0}}), g, g, 0},
        {Block({{0, 0, 2000}, {0, 0, 2000}, {0, 0, 2000}}), g, g, 75}, // rising to the east
        {Block({{2000, 0, 0}, {2000, 0, 0}, {2000, 0, 0}}), g, g, -75},
        {Block({{0, 0, 0}, {0, 0, 0}, {2000, 2000, 2000}}), g, g, 75}, // rising to the south
        {Block({{0, 0, 2000}, {0, 0, 0}, {0, 0, 0}}), g, g, 0},        // corners: both terms
        {Block({{0, 0, 0}, {0, 0, 0}, {0, 0, 2000}}), g, g, 50},
        {Block({{2000, 0, 0}, {0, 0, 0}, {0, 0, 0}}), g, g, -50},
        {Block({{0, 0, 9999}, {0, 0, 9999}, {0, 0, 9999}}), g, g, 128}, // cut to 128
        {Block({{9999, 0, 0}, {9999, 0, 0}, {9999, 0, 0}}), g, g, -128},
        {Block({{0, 0, 15000}, {0, 0, 15000}, {0, 0, 15000}}), g, g, 0},   // coast codes count as 0
        {Block({{0, 0, -15100}, {0, 0, -15100}, {0, 0, 0}}), g, g, -1},    // depressions by height
        {Block({{0, 0, -1000}, {0, 0, -1000}, {0, 0, -1000}}), g, g, -38}, // sea depths as they are
        // x by the fourth root of 7.5 P1, y by the square root of 7.5 P2.
        {Block({{0, 0, 1000}, {0, 0, 1000}, {0, 0, 1000}}), 16 * g, 16 * g, 19},
        {Block({{0, 0, 0}, {0, 0, 0}, {1000, 1000, 1000}}), 16 * g, 16 * g, 9},
    };
    for (std::size_t i = 0; i < std::size(faelle); ++i)
        EXPECT_EQ(Schattierungswert(faelle[i].N, faelle[i].P1, faelle[i].P2), faelle[i].wert) << i;
}

TEST(GitterSchattierung, GridWrapsAtTheDateLineAndClampsAtThePoles) {
    TDatenOrdner d;
    TopoFeld(10, 1).Hoehe = 2000;
    TopoFeld(1, 5).Hoehe = 2000;
    GitterSchattieren();
    EXPECT_EQ(TopoFeld(10, 2700).Schattierung, 25); // its eastern neighbour over the date line
    EXPECT_EQ(TopoFeld(9, 2700).Schattierung, 50);
    EXPECT_EQ(TopoFeld(10, 2).Schattierung, -25);
    EXPECT_EQ(TopoFeld(9, 1).Schattierung, 25);
    EXPECT_EQ(TopoFeld(10, 1).Schattierung, 0);
    EXPECT_EQ(TopoFeld(1, 5).Schattierung, -25); // row 0 is row 1 again
    EXPECT_EQ(TopoFeld(2, 5).Schattierung, -25);
    EXPECT_EQ(TopoFeld(100, 100).Schattierung, 0);
}

} // namespace
