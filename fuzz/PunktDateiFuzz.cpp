#include "fuzz/PunktDateiZiel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::PunktDateiZiel(daten, n);
    return 0;
}
