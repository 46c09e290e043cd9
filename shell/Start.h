#pragma once
// Start-up and exit: creating the forms and the map view, loading the data and starting the first
// map, the splash and the about box (one window), help, the window settings file "Orbilith.INI", and
// the exit with its save question.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// The program's arguments after its name (the entry point sets them; tests set their own).
extern std::vector<std::string> Befehlszeile;
// The program's folder, which the data folders lie in; empty: the folder of the running program file.
extern std::string ProgrammOrdner;
// Ends the application's message loop (tests put a recorder in its place).
extern std::function<void()> AnwendungBeenden;

// The forms after the main window, in the program's order, each living until the program ends.
void FormulareErzeugen();

// Creates the main window's map view HauptPGImage.
void KartenansichtErzeugen();
// The start-up sequence. Data files that cannot be read end it before the first map, once the window
// is complete: the failure passes on to the caller.
void ProgrammStarten();
// The failure that cut the start-up short (a data file that cannot be read), empty while none is
// known. StartVollstaendig is False after such a start, and then tells the user why no map can be
// computed; the map commands ask it before anything else.
extern std::string StartFehler;
void StartFehlerMerken(std::exception_ptr Fehler);
bool StartVollstaendig();
// Its loading of the data files (StartDatenLaden of the store), called through this pointer so that
// tests without a data folder put their own in its place.
extern void (*DatenLadenAufruf)();

void HilfedateiSetzen();
// Shows the help topic of a context number; the contents and index.
void Hilfe(int32_t Kontext);
void HilfeInhalt();

void ProgrammInfoAnlegen();
// AlsInfo: the modal about box; otherwise the splash.
void ProgrammInfoZeigen(bool AlsInfo);
void ProgrammInfoFreigeben();
void StartbildZeigen();
void StartbildSchliessen();

// The window settings file: "Orbilith.INI" in the user's configuration folder ($XDG_CONFIG_HOME or
// ~/.config, below "Orbilithon"), since the program's own folder need not be writable.
std::string FensterEinstellungsDatei();
// Reads the main window's bounds (checked against the screens: bounds that would put the window off
// every screen, or larger than the screen, give the defaults) and whether it is maximised, then
// creates the edge-move buttons.
void FensterEinstellungenLesen();
// Writes whether the window is maximised and its last normal bounds (only bounds that were seen in
// this run: none are written as zeros), then ends the application.
void FensterEinstellungenSchreiben();
// True when the program may end: the map is unchanged, or the save question let it go.
bool BeendenAbfragen();
// The program's end once the user has let it go: writes the window settings and ends the application
// (True). A computation still running is cancelled instead and the end comes once its hand-over has
// run, the window answering meanwhile (False; the window is then closed as well).
bool ProgrammBeenden();
// Such an end waits for a computation to wind down.
bool ProgrammEndeWartet();
// Before the program ends: a running computation is cancelled and waited for (its queued calls are
// handled meanwhile), so that nothing of it outlives the windows.
void BerechnungBeenden();
