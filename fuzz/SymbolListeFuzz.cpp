#include "fuzz/SymbolListeZiel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::SymbolListeZiel(daten, n);
    return 0;
}
