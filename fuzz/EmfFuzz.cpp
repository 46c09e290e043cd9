#include "fuzz/EmfZiel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::EmfZiel(daten, n);
    return 0;
}
