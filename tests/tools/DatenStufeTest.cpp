// The check of a built tree that the start scripts run before they take it as complete, and their data
// step: a damaged tile archive makes them build the tree again.
#include "TestHilfen.h"
#include "geodata/Kacheln.h"
#include "platform/LhaSchreiben.h"
#include "tools/Datenordner.h"
#include "tools/GrKacheln.h"
#include "tools/KlKacheln.h"
#include "tools/Pruefen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

bool Enthaelt(const std::vector<std::string>& fehler, const std::string& teil) {
    return std::any_of(fehler.begin(), fehler.end(),
                       [&](const std::string& f) { return f.find(teil) != std::string::npos; });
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
