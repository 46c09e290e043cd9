#pragma once
// The geodata store reports stages of its work through the computation's progress routine, which
// lives above it. The computation installs that routine here once; until then reports go nowhere.
#include <cstdint>
#include <string>

// A stage text (Windows-1252) and a percentage; -1 changes only the stage text.
using TFortschrittMelder = void (*)(const std::string& Text, int32_t Prozent);

// The computation sets this to its FortschrittMeldenGlobal. Never null.
extern TFortschrittMelder GeodatenFortschritt;
