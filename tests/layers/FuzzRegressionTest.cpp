// Replays the kept fuzz findings of the point-file reader (fuzz/regressions/punktdatei/) through the
// fuzz target's own checks, and a few hand-edited files.
#include "FuzzAbspielen.h"
#include "fuzz/PunktDateiZiel.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

} // namespace

TEST(FuzzRegression, PointFiles) {
    AllesAbspielen("punktdatei", fuzz::PunktDateiZiel,
                   {{},
                    Bytes("8.50000;-47.25000\n-179.75000;64.50000\n"),
                    Bytes("8.5;47.25\r\n\r\n;\n1e999;0\nnan;inf\n.5;-.25 \r\n--1;2\r\r\r"),
                    Bytes(std::string(300, '9') + ";1\n1;2"),
                    Bytes(std::string(5, '\0') + "\n1;1")});
}
