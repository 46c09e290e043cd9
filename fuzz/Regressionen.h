#pragma once
// The kept regression cases of the fuzz targets: the files in fuzz/regressions/<target>/, for the
// replay tests of the normal build. The folder is found beside this header in the source tree.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzz {

struct TRegressionsFall {
    std::string Name;
    std::vector<uint8_t> Daten;
};

inline std::filesystem::path RegressionsOrdner() {
    return std::filesystem::path(__FILE__).parent_path() / "regressions";
}

inline std::vector<TRegressionsFall> RegressionsFaelle(const std::string& ziel) {
    std::vector<TRegressionsFall> faelle;
    const std::filesystem::path ordner = RegressionsOrdner() / ziel;
    if (!std::filesystem::is_directory(ordner)) return faelle;
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
        if (!eintrag.is_regular_file()) continue;
        std::ifstream f(eintrag.path(), std::ios::binary);
        faelle.push_back(
            {eintrag.path().filename().string(),
             std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>())});
    }
    std::sort(faelle.begin(), faelle.end(),
              [](const TRegressionsFall& a, const TRegressionsFall& b) { return a.Name < b.Name; });
    return faelle;
}

} // namespace fuzz
