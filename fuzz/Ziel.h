#pragma once
// What every fuzz target shares. A target feeds one input to a reader of outside input, exactly as the
// program calls it, and checks what the reader promises: it either accepts the input with a result
// that keeps its rules, or refuses it with its own failure and leaves its target as it was. A broken
// promise raises EZielVerletzt; the fuzz driver then stops on the uncaught exception, and the replay
// test of the regression cases reports it as a failure. Any failure other than the reader's own
// refusal escapes as well: it is a finding too.
//
// The headers are plain C++ so that the normal build's replay tests (tests/*/FuzzRegressionTest.cpp)
// run every kept input through the very same checks.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace fuzz {

class EZielVerletzt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

inline void Sicherstellen(bool bedingung, const std::string& was) {
    if (!bedingung) throw EZielVerletzt(was);
}

} // namespace fuzz
