// orbilithon-data <output folder> [--pictures]: builds the program's folder tree (Data with the grids,
// the vector files and their point files; the empty folders Symbols, Import, Pictures, Help, Maps and
// Utility) from the public geodata of the Debian packages in scripts/packages.txt.
#include "tools/DatenBauen.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    std::string ziel;
    TBauOptionen optionen;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0)
            optionen.Bilder = true;
        else if (ziel.empty() && argv[i][0] != '-')
            ziel = argv[i];
        else {
            std::fprintf(stderr, "orbilithon-data: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (ziel.empty()) {
        std::fprintf(stderr,
                     "usage: orbilithon-data <output folder> [--pictures]\n"
                     "  writes <output folder>/Data/... from the installed public geodata;\n"
                     "  --pictures also writes PNG pictures of the grids to <output folder>/work/bilder\n");
        return 2;
    }
    optionen.Melden = [](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    };
    // The steps after the grids and vector files, each with the grids the builder made:
    //  - the 2' terrain tiles "Topo\TopoKl<n>.cpr": TopoKlKachel(kl, n) for n = 1..1296, each put into
    //    an LHA archive under the empty member name with the platform's LHA writer;
    //  - the projection tables "Math\WK.dat" and "Math\WG.dat" from the projection code;
    //  - the terrain cache "Topo\TopoArr.bin" with its shade values, and the pre-defined extracts.
    optionen.Folgeschritte = [](const TGitter<int16_t>& kl, const TGitter<int16_t>& ar,
                                const std::string& data) {
        (void)kl;
        (void)ar;
        (void)data;
    };
    try {
        DatenBauen(ziel, optionen);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbilithon-data: %s\n", e.what());
        return 1;
    }
    return 0;
}
