#include "fuzz/EinstellungenZiel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::EinstellungenZiel(daten, n);
    return 0;
}
