// orbilithon-data <output folder> [--pictures]: builds the program's folder tree (Data with the grids,
// the tiles, the projection tables, the terrain cache, the vector files with their point files and
// the pre-defined extracts; Symbols with the default town symbols; the empty folders Import, Pictures,
// Help, Maps and Utility) from the public geodata of the Debian packages in scripts/packages.txt.
// orbilithon-data --check <output folder>: whether a built tree's files have their sizes and every
// tile archive is there and expands; the start scripts build the tree again when it is not so.
#include "tools/DatenBauen.h"
#include "tools/Pruefen.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    std::string ziel;
    TBauOptionen optionen;
    bool pruefen = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0)
            optionen.Bilder = true;
        else if (std::strcmp(argv[i], "--check") == 0)
            pruefen = true;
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
                     "  --pictures also writes PNG pictures of the grids to <output folder>/work/bilder\n"
                     "       orbilithon-data --check <output folder>\n"
                     "  exits with 1 when a file of <output folder>/Data is missing, of a wrong size or a\n"
                     "  damaged tile archive\n");
        return 2;
    }
    try {
        if (pruefen) {
            const std::string data = ziel + "/Data";
            std::vector<std::string> fehler = DateiGroessenPruefen(data);
            if (fehler.empty()) fehler = ArchivePruefen(data);
            for (const std::string& f : fehler)
                std::fprintf(stderr, "orbilithon-data: %s\n", f.c_str());
            return fehler.empty() ? 0 : 1;
        }
        optionen.Melden = [](const std::string& text) {
            std::fprintf(stderr, "%s\n", text.c_str());
            std::fflush(stderr);
        };
        DatenBauen(ziel, optionen);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbilithon-data: %s\n", e.what());
        return 1;
    }
    return 0;
}
