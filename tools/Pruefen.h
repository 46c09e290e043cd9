#pragma once
// Checks of a built data folder: the sizes of the fixed-size files, the ranges of the height codes,
// land and sea at known places, and that every index record's point file exists, reads and lies in
// the record's box.
#include <string>
#include <vector>

// The faults found below `data` (the Data folder); empty when the folder is sound.
std::vector<std::string> DatenPruefen(const std::string& data);
