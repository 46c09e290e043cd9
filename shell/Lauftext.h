#pragma once
// The status line. Over the map it tells the pointer's longitude and latitude; otherwise, once the
// first map of a run is shown, it types one of two hints a character per 50 ms tick, and the next
// time the other. Pointer moves also turn the picture view's selection on inside the map outline and
// off outside it.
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
