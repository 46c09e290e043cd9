#include "fuzz/EmfZiel.h"

#include <QGuiApplication>
#include <cstdlib>

// Text in a metafile takes its glyph outlines from the font database, which the application object
// brings, as in the program.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication anwendung(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::EmfZiel(daten, n);
    return 0;
}
