#pragma once
// The Winkel tables, computed once per test program from the forward projection (as the data builder
// writes them).
#include "model/ProjektionTabellen.h"

inline void ProjektionsTabellenBereit() {
    static const bool fertig = [] {
        WinkelTabelleBerechnen(WinkelTabelle);
        WGTabelleBerechnen(WGTabelle);
        return true;
    }();
    (void)fertig;
}
