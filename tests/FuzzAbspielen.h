#pragma once
// Replaying inputs through a fuzz target's own checks in the normal test build: the kept findings of
// fuzz/regressions/<target>/ first, then inputs the test gives.
#include "fuzz/Regressionen.h"

#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using TFuzzZiel = std::function<void(const uint8_t*, std::size_t)>;

inline void Abspielen(const TFuzzZiel& ziel, const std::string& name, const std::vector<uint8_t>& daten) {
    try {
        ziel(daten.data(), daten.size());
    } catch (const std::exception& e) {
        ADD_FAILURE() << name << " (" << daten.size() << " bytes): " << e.what();
    }
}

inline void AllesAbspielen(const std::string& zielName, const TFuzzZiel& ziel,
                           const std::vector<std::vector<uint8_t>>& eingaben) {
    for (const fuzz::TRegressionsFall& f : fuzz::RegressionsFaelle(zielName))
        Abspielen(ziel, zielName + "/" + f.Name, f.Daten);
    for (std::size_t i = 0; i < eingaben.size(); ++i)
        Abspielen(ziel, zielName + " input " + std::to_string(i), eingaben[i]);
}
