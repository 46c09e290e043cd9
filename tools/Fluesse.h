#pragma once
// The river network: Natural Earth's river lines joined where they share end points, oriented, and
// grouped into stems for the river series.
//
// Lines are first split where another line ends on one of their inner points (a tributary meeting a
// river), then joined end to end through every point where exactly two lines of the same kind meet.
// Each connected network drains to its outlets: the ends at the sea, or, for a network without such an
// end, its lowest end. Every piece is oriented from source to mouth, so that the width of a river that
// the water layer grows along the points grows downstream. The stems follow, from each outlet upstream,
// always the branch with the longest way to a source (the main stem); every other branch is a stem of
// its own from its source to its confluence.
#include "tools/Gmt.h"

#include <functional>
#include <vector>

struct TFlussLinie {
    TLinie Punkte;
    bool SeeMittellinie = false; // the line runs through a lake
};

struct TFlussStueck {
    TLinie Punkte;     // from source to mouth
    double Laenge = 0; // degrees of arc
    bool SeeMittellinie = false;
};

struct TFlussNetz {
    std::vector<TFlussStueck> Stuecke;
    // Each stem: indices of its pieces from its source to its end, longest stems first.
    std::vector<std::vector<int>> Staemme;
};

// `hoehe`: height in metres near a point; `amMeer`: whether a point lies at the sea.
TFlussNetz FlussNetzBauen(const std::vector<TFlussLinie>& linien,
                          const std::function<double(const TPunkt&)>& hoehe,
                          const std::function<bool(const TPunkt&)>& amMeer);
