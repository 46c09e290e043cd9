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
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fuzz {

class EZielVerletzt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

inline void Sicherstellen(bool bedingung, const std::string& was) {
    if (!bedingung) throw EZielVerletzt(was);
}

// A folder of this process for the files a target writes: below $ORBI_FUZZ_TEMP (which fuzz/run.sh
// sets and empties), else in memory where the system has /dev/shm. It goes when the process ends.
inline const std::string& ZielOrdner() {
    struct TOrdner {
        std::string Pfad;
        TOrdner() {
            const char* basis = std::getenv("ORBI_FUZZ_TEMP");
            if (!basis || !*basis) basis = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
            Pfad = std::string(basis) + "/orbi-fuzz-XXXXXX";
            if (!mkdtemp(Pfad.data())) throw std::runtime_error("no temporary folder for a fuzz target");
        }
        ~TOrdner() {
            std::error_code fehler;
            std::filesystem::remove_all(Pfad, fehler);
        }
    };
    static const TOrdner ordner;
    return ordner.Pfad;
}

} // namespace fuzz
