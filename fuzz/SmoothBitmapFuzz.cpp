#include "fuzz/SmoothBitmapZiel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::SmoothBitmapZiel(daten, n);
    return 0;
}
