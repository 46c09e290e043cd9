#pragma once
// What the computation control needs of the main window and the preview dialogs, which are built
// above it: the main window fills these in once it exists. Each one left empty does nothing (a
// question answers False), so the computation also runs without any window (tests, the batch
// renderer). All of them are called on the main thread.
#include <cstdint>
#include <functional>
#include <string>

class TPGImage;

struct TFensterHaken {
    // The main window's progress bar, range 0..100.
    std::function<void(int32_t Position)> FortschrittsBalkenSetzen;
    // The application's title (the task bar's text of the minimised program) and the main window's
    // caption.
    std::function<void(const std::string& Titel)> AnwendungsTitelSetzen;
    std::function<void(const std::string& Titel)> FensterTitelSetzen;
    // The hint ticker of the status bar: stop it (emptying its panel) when it runs, and start it.
    std::function<void()> LauftextAnhalten;
    std::function<void()> LauftextStarten;
    // Locks the projection and map-type dialogs (their OK buttons and lists) while a computation runs,
    // once a first map exists, and frees them again.
    std::function<void(bool Frei)> DialogSteuerungFreigeben;
    // A finished preview is copied into the other dialog's preview image.
    std::function<void(TPGImage* Ziel)> VorschauAbgleichen;
    // The main window's refresh after a main map: edge-move buttons, status bar, the visible part of
    // the map, the size and quality boxes and the tool buttons.
    std::function<void()> VerschiebungsButtonsVerbergen;
    std::function<void()> StatusleisteNeuAnordnen;
    std::function<void()> AusschnittKopieren; // of AktuelleEinstellungen
    std::function<void()> KartenpufferZeigen;
    std::function<void()> PixelBoxFuellen;
    std::function<void()> QualitaetBoxSetzen;
    std::function<void()> VerschiebungsButtonsAnordnen;
    std::function<void()> VerschiebungsButtonsZeigen;
    std::function<void()> KnoepfeAktualisieren;
    // A main map was cancelled and winds down until its hand-over; the main window shows that.
    std::function<void()> AbbruchAuslauf;
    // A main map is about to be computed: the main window warns when the picture format of the map's
    // name cannot hold its size, whichever command or dialog started it.
    std::function<void()> HauptkarteBeginnt;
    // The background colour of the picture view in front of the main map (Windows colour value).
    std::function<void(int32_t Farbe)> PufferFarbeSetzen;
};

extern TFensterHaken FensterHaken;

// Calls a hook when it is set.
template <typename F, typename... A>
void HakenRufen(const F& haken, A&&... argumente) {
    if (haken) haken(std::forward<A>(argumente)...);
}
