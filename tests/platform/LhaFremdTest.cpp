// Archives made and read by another LHA program (jlha of Debian's jlha-utils), when it is installed.
#include "LhaTestDaten.h"
#include "TestHilfen.h"
#include "platform/Lha.h"
#include "platform/LhaSchreiben.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using namespace lhatest;
namespace fs = std::filesystem;

namespace {

std::string JlhaPfad() {
    const char* pfad = std::getenv("PATH");
    std::stringstream s(pfad ? pfad : "/usr/bin:/bin");
    std::string ordner;
    while (std::getline(s, ordner, ':')) {
        std::error_code ec;
        fs::path p = fs::path(ordner) / "jlha";
        if (!ordner.empty() && fs::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

// Runs jlha in `ordner` (a test folder: no characters the shell would interpret).
int Jlha(const std::string& jlha, const std::string& ordner, const std::string& argumente) {
    std::string befehl = "cd '" + ordner + "' && '" + jlha + "' " + argumente + " >/dev/null 2>&1";
    return std::system(befehl.c_str());
}

} // namespace

TEST(LhaFremd, ReadsArchivesMadeByJlha) {
    const std::string jlha = JlhaPfad();
    if (jlha.empty()) GTEST_SKIP() << "jlha (jlha-utils) is not installed";
    TTempOrdner tmp;
    const std::vector<uint8_t> d = Hoehenfeld(300, 150);
    tmp.Schreiben("Kachel.Bin", d);
    struct Fall {
        int Stufe;
        char Verfahren;
    };
    for (const Fall f : {Fall{0, '5'}, Fall{1, '5'}, Fall{2, '5'}, Fall{2, '6'}, Fall{1, '7'}}) {
        SCOPED_TRACE("level " + std::to_string(f.Stufe) + ", -lh" + f.Verfahren + "-");
        const std::string name = "j" + std::to_string(f.Stufe) + f.Verfahren + ".lzh";
        ASSERT_EQ(
            Jlha(jlha, tmp.Pfad(),
                 std::string("c") + std::to_string(f.Stufe) + "o" + f.Verfahren + " " + name + " Kachel.Bin"),
            0);
        std::vector<uint8_t> archiv = LeseAlles(tmp.Unter(name));
        ASSERT_GT(archiv.size(), 22u);
        EXPECT_EQ(archiv[20], f.Stufe);
        EXPECT_EQ(std::string(archiv.begin() + 2, archiv.begin() + 7),
                  std::string("-lh") + f.Verfahren + "-");
        TCompLHA lha;
        std::vector<uint8_t> strom;
        lha.ExpandToStream(tmp.Unter(name), strom, "KACHEL.BIN");
        EXPECT_EQ(strom, d);
        EXPECT_THROW(lha.ExpandToStream(tmp.Unter(name), strom, ""), ELhaFehler);
    }
}

TEST(LhaFremd, JlhaExtractsOurArchives) {
    const std::string jlha = JlhaPfad();
    if (jlha.empty()) GTEST_SKIP() << "jlha (jlha-utils) is not installed";
    const std::vector<uint8_t> kachel = Hoehenfeld(300, 150), zufall = Zufall(20000, 5);
    struct Fall {
        int Stufe;
        TLhaVerfahren Verfahren;
        const std::vector<uint8_t>* Daten;
    };
    for (const Fall f : {Fall{0, TLhaVerfahren::Lh5, &kachel}, Fall{2, TLhaVerfahren::Lh5, &kachel},
                         Fall{2, TLhaVerfahren::Lh5, &zufall}, Fall{2, TLhaVerfahren::Lh0, &zufall}}) {
        SCOPED_TRACE("level " + std::to_string(f.Stufe) + ", method " + std::to_string(int(f.Verfahren)));
        TTempOrdner tmp;
        TLhaSchreibOptionen o;
        o.Name = "Unser.bin";
        o.KopfStufe = f.Stufe;
        o.Verfahren = f.Verfahren;
        LhaArchivSchreiben(tmp.Unter("u.lzh"), f.Daten->data(), f.Daten->size(), o);
        ASSERT_EQ(Jlha(jlha, tmp.Pfad(), "xq u.lzh"), 0);
        ASSERT_TRUE(fs::exists(tmp.Unter("Unser.bin")));
        EXPECT_EQ(LeseAlles(tmp.Unter("Unser.bin")), *f.Daten);
    }
}
