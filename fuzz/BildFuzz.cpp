// One target per picture format: ORBI_BILDFORMAT names the format (bfBMP, bfJPG, ...).
#include "fuzz/BildZiel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t n) {
    fuzz::BildZiel(ORBI_BILDFORMAT, daten, n);
    return 0;
}
