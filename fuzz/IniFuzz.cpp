#include "fuzz/IniZiel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::IniZiel(daten, n);
    return 0;
}
