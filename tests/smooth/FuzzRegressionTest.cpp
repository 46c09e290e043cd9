// Replays the kept fuzz findings of the smooth-drawing readers (fuzz/regressions/<target>/) through
// the fuzz targets' own checks, and a few written files, so that the checks stay in step with the
// readers.
#include "FuzzAbspielen.h"
#include "fuzz/SmoothBitmapZiel.h"
#include "fuzz/SymbolListeZiel.h"
#include "platform/EmfSchreiber.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

} // namespace

TEST(FuzzRegression, SmoothBitmapFiles) {
    TMetafile quadrat;
    quadrat.LoadFromBytes(StandardSymbol(0));
    TSmoothBitmap symbol;
    symbol.GetStretchedMetaFile(quadrat, 5, 4, 1);
    const std::vector<uint8_t> datei = symbol.SaveToBytes();
    std::vector<uint8_t> laenger = datei;
    laenger.push_back(7);
    const std::vector<uint8_t> kurz(datei.begin(),
                                    datei.begin() + static_cast<std::ptrdiff_t>(datei.size() / 2));
    AllesAbspielen("smoothbitmap", fuzz::SmoothBitmapZiel,
                   {{}, datei, laenger, kurz, {0, 0, 0, 0, 0, 0, 0, 0}, {255, 255, 255, 255, 1, 0, 0, 0}});
}

TEST(FuzzRegression, SymbolLists) {
    AllesAbspielen("symbolliste", fuzz::SymbolListeZiel,
                   {{},
                    Bytes("13.4 -52.52 16 Symbols\\Burg.EMF\r\n-0,5;51,5;-0,5;'Eye.EMF'\r"),
                    Bytes("\n\r\r\n  ;;\t\"\nnan inf 0x1 a\n1e999 1 1 x\n1 2")});
}
