#include "fuzz/LhaZiel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::LhaZiel(daten, n);
    return 0;
}
