// Replays the kept fuzz findings of the platform's readers (fuzz/regressions/<target>/) through the
// fuzz targets' own checks, and a few writer-made inputs, so that the checks stay in step with the
// readers.
#include "FuzzAbspielen.h"
#include "TestHilfen.h"
#include "fuzz/BildZiel.h"
#include "fuzz/EmfZiel.h"
#include "fuzz/IniZiel.h"
#include "fuzz/LhaZiel.h"
#include "platform/LhaSchreiben.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

} // namespace

TEST(FuzzRegression, TheKeptCasesAreFound) {
    EXPECT_TRUE(std::filesystem::is_directory(fuzz::RegressionsOrdner())) << fuzz::RegressionsOrdner();
}

TEST(FuzzRegression, TileArchives) {
    std::vector<uint8_t> kachel(3000);
    for (std::size_t i = 0; i < kachel.size(); ++i)
        kachel[i] = static_cast<uint8_t>(i / 7);
    std::vector<uint8_t> archiv = LhaArchivBauen(kachel.data(), kachel.size());
    std::vector<uint8_t> abgeschnitten(archiv.begin(), archiv.begin() + archiv.size() / 2);
    AllesAbspielen("lha", fuzz::LhaZiel, {{}, {0}, archiv, abgeschnitten});
}

TEST(FuzzRegression, WindowSettingsFile) {
    // Found by the fuzzer: a second UTF-8 mark hid the first section, which appeared once the file
    // was written again, and the position written at exit was not read back.
    const std::vector<uint8_t> zweiMarken = {0xef, 0xbb, 0xbf, 0xef, 0xbb, 0xbf, 0x5b, 0x4d, 0x61, 0x69,
                                             0x6e, 0x57, 0x69, 0x6e, 0x64, 0x6f, 0x77, 0x5d, 0x40, 0x0a,
                                             0x4c, 0x0a, 0x0a, 0x0a, 0x5b, 0x3b, 0x61, 0xa2, 0x5d, 0x0a};
    TTempOrdner ordner;
    TIniFile ini(ordner.Schreiben("Orbilith.INI", "\xEF\xBB\xBF\xEF\xBB\xBF[MainWindow]\nLeft=12\n"));
    EXPECT_EQ(ini.ReadInteger("MainWindow", "Left", 0), 12);
    // Found by the fuzzer: a value before two carriage returns, or before a return and tabs, kept
    // the return, which was gone once the file was written again.
    const std::vector<uint8_t> zweiZeilenenden =
        Bytes("[MainWindow]\nLeft=40\nTop=-8\nWidth=102ow]\r\r\n[Other]\r\nk haand\r\n[Other]\r\n"
              "k han`[\r\n[Oow]ed=0\n");
    const char mitNullText[] = "[MainWindow]\nLe=40\nTop=-8\0\0\xEF\t\t\r\t\t\n\n";
    const std::string mitNull(mitNullText, sizeof mitNullText - 1);
    TIniFile cr(ordner.Schreiben("cr.INI", "[MainWindow]\r\nWidth=640\r\r\nHeight=480\r\t \r\n"));
    EXPECT_EQ(cr.ReadInteger("MainWindow", "Width", 0), 640);
    EXPECT_EQ(cr.ReadInteger("MainWindow", "Height", 0), 480);

    AllesAbspielen(
        "ini", fuzz::IniZiel,
        {{},
         zweiMarken,
         zweiZeilenenden,
         Bytes(mitNull),
         Bytes("[MainWindow]\nLeft=10\nTop=20\nWidth=300\nHeight=200\nMaximized=0\n"),
         Bytes("\xEF\xBB\xBF[ mainwindow ]\r\n; note\r\n  width =  5 \r\n[\n=\n[MainWindow]\nTop=x")});
}

TEST(FuzzRegression, PictureFiles) {
    TTempOrdner ordner;
    TPixelGraphic bild(5, 3);
    bild.Fill(0x0080ff);
    const struct {
        const char* Ziel;
        TBildDateiFormat Format;
        const char* Endung;
    } formate[] = {{"bild_bmp", bfBMP, "bmp"}, {"bild_jpg", bfJPG, "jpg"}, {"bild_pnm", bfPPM, "ppm"},
                   {"bild_png", bfPNG, "png"}, {"bild_tga", bfTGA, "tga"}, {"bild_tif", bfTIF, "tif"}};
    for (const auto& f : formate) {
        const std::string pfad = ordner.Unter(std::string("karte.") + f.Endung);
        BildSpeichernAls(bild, pfad, f.Format);
        std::vector<uint8_t> datei = LeseAlles(pfad);
        std::vector<uint8_t> abgeschnitten(datei.begin(), datei.begin() + datei.size() / 2);
        const TBildDateiFormat format = f.Format;
        AllesAbspielen(f.Ziel, [format](const uint8_t* d, std::size_t n) { fuzz::BildZiel(format, d, n); },
                       {{}, datei, abgeschnitten});
    }
}

TEST(FuzzRegression, MetafileSymbols) {
    std::vector<std::vector<uint8_t>> eingaben = {{}};
    for (int i = 0; i < 4; ++i) {
        const std::vector<uint8_t> symbol = StandardSymbol(i);
        eingaben.push_back(symbol);
        eingaben.emplace_back(symbol.begin(),
                              symbol.begin() + static_cast<std::ptrdiff_t>(symbol.size() / 2));
    }
    AllesAbspielen("emf", fuzz::EmfZiel, eingaben);
}
