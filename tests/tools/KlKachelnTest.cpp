// The 2' tile archives of the data builder, read back through the program's own expansion, the
// check of built tiles against the 8' grid, and the check of a built tree that the start scripts run
// before they take it as complete: a damaged tile archive makes them build the tree again.
#include "tools/KlKacheln.h"
#include "TestHilfen.h"
#include "geodata/KachelArchiv.h"
#include "geodata/Kacheln.h"
#include "platform/LhaSchreiben.h"
#include "tools/Datenordner.h"
#include "tools/Gelaende.h"
#include "tools/GrKacheln.h"
#include "tools/Pruefen.h"
#include "tools/Relief.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

bool Enthaelt(const std::vector<std::string>& fehler, const std::string& teil) {
    return std::any_of(fehler.begin(), fehler.end(),
                       [&](const std::string& f) { return f.find(teil) != std::string::npos; });
}

// A sea of -100 m with a hill in tile 38 (170 W..160 W, 85 N..80 N) whose heights differ in every
// row and column, and one depression cell in the south-eastern corner of tile 1296.
TGitter<int16_t> Gitter() {
    TGitter<int16_t> kl(KlBreite, KlHoehe, -100);
    for (int y = 150 + 10; y < 150 + 90; ++y)
        for (int x = 300 + 20; x < 300 + 140; ++x)
            kl(x, y) = int16_t(200 + 7 * (x - 300) + 3 * (y - 150));
    kl(KlBreite - 1, KlHoehe - 1) = -15010;
    return kl;
}

void TopoArSchreiben(const TTempOrdner& t, const TGitter<int16_t>& kl) {
    TGitter<int16_t> ar = TopoArAusKl(kl);
    std::vector<uint8_t> roh(ar.Werte.size() * 2);
    std::memcpy(roh.data(), ar.Werte.data(), roh.size());
    t.Schreiben("Topo/TopoAr.bin", roh);
}

TEST(KlKacheln, JedeKachelHatIhrArchiv) {
    TTempOrdner t;
    const TGitter<int16_t> kl = Gitter();
    TopoArSchreiben(t, kl);
    // A damaged archive of an earlier build is written anew.
    t.Schreiben("Topo/TopoKl5.cpr", std::vector<uint8_t>(10, 0));

    EXPECT_EQ(KlKachelnSchreiben(kl, t.Pfad()), 2); // the tiles with land
    {
        // The program's own expansion gives the tile's cells, north-western cell first, open sea
        // included.
        TDatenordnerSetzen ordner(t.Pfad());
        for (int n : {1, 5, 38, 1296}) {
            std::vector<int16_t> zellen(KlKachelZellen);
            KachelMitgliedLesen(TopoArchivName(kaKl, n), zellen.data(), KlKachelBytes);
            EXPECT_EQ(zellen, TopoKlKachel(kl, n)) << n;
        }
    }
    EXPECT_EQ(KlKachelnPruefen(t.Pfad()), std::vector<std::string>{});

    // The same grid gives the same bytes.
    std::vector<uint8_t> vorher = LeseAlles(t.Unter("Topo/TopoKl38.cpr"));
    KlKachelnSchreiben(kl, t.Pfad());
    EXPECT_EQ(LeseAlles(t.Unter("Topo/TopoKl38.cpr")), vorher);
}

TEST(KlKacheln, PruefungFindetFalscheArchive) {
    TTempOrdner t;
    const TGitter<int16_t> kl = Gitter();
    TopoArSchreiben(t, kl);
    KlKachelnSchreiben(kl, t.Pfad());
    const std::string archiv = t.Unter("Topo/TopoKl38.cpr");
    std::vector<int16_t> zellen = TopoKlKachel(kl, 38);
    auto schreiben = [&](const std::vector<int16_t>& z, std::size_t bytes) {
        LhaArchivSchreiben(archiv, reinterpret_cast<const uint8_t*>(z.data()), bytes);
    };

    // Rows from the south: the tile no longer gives its 8' cells.
    std::vector<int16_t> gespiegelt(zellen.size());
    for (int y = 0; y < 150; ++y)
        std::copy_n(&zellen[std::size_t(149 - y) * 300], 300, &gespiegelt[std::size_t(y) * 300]);
    schreiben(gespiegelt, KlKachelBytes);
    EXPECT_TRUE(Enthaelt(KlKachelnPruefen(t.Pfad()), "differ from TopoAr.bin"));

    schreiben(zellen, KlKachelBytes - 2);
    EXPECT_TRUE(Enthaelt(KlKachelnPruefen(t.Pfad()), "member of 89998 bytes"));

    TLhaSchreibOptionen benannt;
    benannt.Name = "TopoKl38";
    LhaArchivSchreiben(archiv, reinterpret_cast<const uint8_t*>(zellen.data()), KlKachelBytes, benannt);
    EXPECT_FALSE(KlKachelnPruefen(t.Pfad()).empty()); // no member under the empty name

    std::filesystem::remove(archiv);
    EXPECT_TRUE(Enthaelt(KlKachelnPruefen(t.Pfad()), "TopoKl38.cpr: missing"));
}

TEST(DatenStufe, PruefungFindetBeschaedigteUndFehlendeArchive) {
    TTempOrdner t;
    auto archiv = [&](const std::string& name, std::size_t bytes, uint8_t wert) {
        std::filesystem::create_directories(std::filesystem::path(t.Unter(name)).parent_path());
        const std::vector<uint8_t> member(bytes, wert);
        LhaArchivSchreiben(t.Unter(name), member.data(), member.size());
    };
    archiv("Topo/TopoKl1.cpr", KlKachelBytes, 0xFF); // open sea: no vegetation tile is due
    archiv("Topo/TopoGr1.cpr", GrKachelBytes, 0);
    archiv("Topo/TopoKl2.cpr", KlKachelBytes - 2, 0); // a short member
    // An archive whose packed data were overwritten: its check sum no longer holds.
    archiv("Topo/TopoGr2.cpr", GrKachelBytes, 7);
    std::vector<uint8_t> roh = LeseAlles(t.Unter("Topo/TopoGr2.cpr"));
    for (std::size_t i = roh.size() / 2; i < roh.size() / 2 + 16; ++i)
        roh[i] ^= 0x5A;
    t.Schreiben("Topo/TopoGr2.cpr", roh);
    const std::vector<std::string> fehler = ArchivePruefen(t.Pfad());
    EXPECT_TRUE(Enthaelt(fehler, "TopoKl2.cpr: member of 89998 bytes")) << ::testing::PrintToString(fehler);
    EXPECT_TRUE(Enthaelt(fehler, "TopoGr2.cpr")) << ::testing::PrintToString(fehler);
    EXPECT_FALSE(Enthaelt(fehler, "TopoKl1.cpr"));
    EXPECT_FALSE(Enthaelt(fehler, "TopoGr1.cpr"));
    EXPECT_TRUE(Enthaelt(fehler, std::to_string(2 * KachelAnzahl - 4) + " tile archives missing"));
}

#ifdef ORBI_QUELLEN

// Runs the start scripts' data step on a build folder whose builder is a script that notes how it was
// called and fails its check when `pruefungScheitert`.
std::string DatenStufe(const TTempOrdner& t, bool pruefungScheitert) {
    const std::string bau = t.Unter("build");
    std::filesystem::create_directories(bau + "/Data/Topo");
    std::filesystem::create_directories(bau + "/work");
    t.Schreiben("build/Data/Topo/TopoAr.bin", std::string("x"));
    t.Schreiben("build/orbilithon-data",
                std::string("#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/aufrufe\"\n") +
                    (pruefungScheitert ? "[ \"$1\" = --check ] && exit 1\n" : "") + "exit 0\n");
    std::filesystem::permissions(bau + "/orbilithon-data", std::filesystem::perms::owner_all);
    // The stamp of this builder: the tree counts as made by it.
    EXPECT_EQ(std::system(
                  ("sha256sum '" + bau + "/orbilithon-data' | cut -d' ' -f1 > '" + bau + "/work/data.stamp'")
                      .c_str()),
              0);
    std::filesystem::remove(bau + "/aufrufe");
    const std::string befehl = "bash -c 'source \"" + std::string(ORBI_QUELLEN) +
                               "/scripts/setup.sh\" && orbi_build_data \"" + bau + "\"' > /dev/null 2>&1";
    EXPECT_EQ(std::system(befehl.c_str()), 0);
    const std::vector<uint8_t> aufrufe = LeseAlles(bau + "/aufrufe");
    return std::string(aufrufe.begin(), aufrufe.end());
}

TEST(DatenStufe, EinBeschaedigterBaumWirdNeuGebaut) {
    TTempOrdner t;
    const std::string bau = t.Unter("build");
    EXPECT_EQ(DatenStufe(t, false), "--check " + bau + "\n");
    EXPECT_EQ(DatenStufe(t, true), "--check " + bau + "\n" + bau + "\n");
}

#endif

} // namespace
