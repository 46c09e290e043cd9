#include "fuzz/PunktZeileZiel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::PunktZeileZiel(daten, n);
    return 0;
}
