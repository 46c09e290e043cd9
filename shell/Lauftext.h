#pragma once
// The status line: the geographic position under the mouse pointer while it moves over the map, or,
// after the first map of a run, a hint typed into the panel character by character that alternates
// between two texts (one character per tick of the 50 ms clock). The pointer's moves also switch the
// picture view between selecting (over the map outline) and doing nothing (outside it).
#include <array>
#include <cstdint>

inline constexpr std::array<const char*, 2> LauftextTexte{
    "Select map extract: press left mouse button, hold and move.",
    "Move map centre: press right mouse button.",
};
// A complete text stays this many ticks and one more before the other text begins.
constexpr int32_t LauftextStandzeit = 50;

extern bool LauftextUmschalter; // True: text 1, False: text 2
extern int32_t LauftextZaehler; // ticks since the current text was complete

// Whether the ticker runs.
bool LauftextLaeuft();
// Empties the panel and stops the clock when the ticker runs; otherwise nothing.
void LauftextAnhalten();
// Starts the clock (after the first map of a run).
void LauftextStarten();
void LauftextPause();
// After a new map, once its hand-over is done: the panel and the picture view's action mode follow
// the pointer where it stands, as a move of the pointer would make them, for the new map.
void StatuszeileNachfuehren();
