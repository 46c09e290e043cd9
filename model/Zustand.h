#pragma once
// What the program keeps besides the settings records (names, flags, folders, the window's place) and
// the few window chores that shell, dialogs and computation all need: true coordinates from relative
// ones, the view's scroll position as stored in a record, view sizes, the busy cursor, the undo button,
// dialogs placed over the main window.
//
// The windows themselves belong to the shell. The routines here reach them only through
// TFensterZugang, which the shell installs once its main window exists (tests install a fake).
// Everything here runs on the main thread, except LaengeAbsolut and BreiteAbsolut, which only read a
// settings record.
#include "model/Einstellungen.h"

#include <cstdint>
#include <string>

// Program-wide flags and names.
extern bool KarteGeaendert;            // the map changed since it was created, opened or saved
extern bool KarteAngezeigt;            // a computed map is shown in the main window (never reset)
extern bool StartMitDatei;             // the program was started with a map file on its command line
extern std::string KartenName;         // file name of the map without extension ("Map1")
extern std::string AktuelleBildEndung; // extension of the map's picture file, with its dot (".BMP")
extern int32_t BildFormatIndex;        // that format's index in the save dialog's filter list (1)
extern std::string EinstellungsEndung; // extension of the map settings file (".OBL")

// Directory paths. Relative ("\Maps\") until DatenpfadeSetzen runs, absolute with a trailing separator
// afterwards; they keep the program's backslash form, which the file layer maps.
extern std::string ProgrammVerzeichnis; // folder of the program file, without a trailing separator
extern std::string MapsPfad;            // default folder of saved maps; later the last map's folder
extern std::string DataPfad;
extern std::string UtilityPfad;    // river-correction files
extern std::string SymbolsPfad;    // town symbol metafiles
extern std::string ImportPfad;     // symbol lists
extern std::string PicturesPfad;   // the title picture
extern std::string PredefinedPfad; // pre-defined extract files, below the data folder
extern std::string HelpPfad;

// The main window's place and size when it is not maximised, kept for the window settings file.
extern int32_t FensterLinks;
extern int32_t FensterBreite;
extern int32_t FensterOben;
extern int32_t FensterHoehe;

// Border in pixels that the views keep around the map.
constexpr int32_t AnsichtRand = 2;

// Outer bounds of a window.
struct TFensterRahmen {
    int32_t Left;
    int32_t Top;
    int32_t Width;
    int32_t Height;
};

// A dialog that FensterZentrieren places: its size, and a way to move it without resizing.
struct TFormGeometrie {
    virtual ~TFormGeometrie() = default;
    virtual int32_t FormWidth() const = 0;
    virtual int32_t FormHeight() const = 0;
    virtual void FormLinksObenSetzen(int32_t left, int32_t top) = 0;
};

// What the routines here need of the windows: the main window, its map view (HauptPGImage) and the
// map-type dialog's preview image.
// Every measure reads 0 and every action does nothing until the shell installs its windows, so a
// fake overrides only what it needs.
struct TFensterZugang {
    virtual ~TFensterZugang() = default;

    // The main map view: outer size, client size (inside border and scroll bars), whether each scroll
    // bar is needed for the current map size, and the two bars' ranges and positions.
    virtual int32_t AnsichtWidth() const { return 0; }
    virtual int32_t AnsichtHeight() const { return 0; }
    virtual int32_t AnsichtClientWidth() const { return 0; }
    virtual int32_t AnsichtClientHeight() const { return 0; }
    virtual bool HorzScrollNoetig() const { return false; }
    virtual bool VertScrollNoetig() const { return false; }
    virtual int32_t HorzScrollRange() const { return 0; }
    virtual int32_t VertScrollRange() const { return 0; }
    virtual int32_t HorzScrollPos() const { return 0; }
    virtual int32_t VertScrollPos() const { return 0; }
    virtual void HorzScrollPosSetzen(int32_t /*position*/) {}
    virtual void VertScrollPosSetzen(int32_t /*position*/) {}

    // The map-type dialog's preview image: outer size.
    virtual int32_t VorschauWidth() const { return 0; }
    virtual int32_t VorschauHeight() const { return 0; }

    // The main window and the screen.
    virtual void RueckgaengigButtonZeigen() {}
    virtual void SanduhrCursor(bool /*an*/) {} // hourglass for the whole screen, or the default cursor
    virtual void HauptfensterNeuZeichnen() {}
    virtual void NachrichtenVerarbeiten() {}                  // let the application handle waiting messages
    virtual bool HauptfensterNormal() const { return false; } // neither maximised nor minimised
    virtual TFensterRahmen HauptfensterRahmen() const { return {0, 0, 0, 0}; }
    virtual int32_t BildschirmWidth() const { return 0; }
    virtual int32_t BildschirmHeight() const { return 0; }
};

// Installs the windows' access (nullptr: none). Without one, every size and position reads 0, no bar
// is needed, and the actions do nothing.
void FensterZugangSetzen(TFensterZugang* zugang);
TFensterZugang& FensterZugang();

// Makes the paths absolute from the program's folder and switches file opening to read-only. Called
// once, first thing at start-up. The folder is that of the running program file; the second form takes
// it as given (a trailing separator is dropped).
void DatenpfadeSetzen();
void DatenpfadeSetzen(const std::string& programmOrdner);

// Relative longitude and latitude of the current map to true ones: wrapped at +-180 (180 and -180
// themselves are kept), reflected at the poles.
double LaengeAbsolut(double wert);
double BreiteAbsolut(double wert);

// The main view's scroll positions as fractions in AktuelleEinstellungen (0.5 when the map fits), and
// back.
void ScrollAnteileMerken();
void ScrollPositionSetzen();

// Sizes of the views without their borders, the visible map size, and the scroll positions (0 when a
// bar is not needed).
int32_t AnsichtBreite();
int32_t AnsichtHoehe();
int32_t VorschauBreite();
int32_t VorschauHoehe();
int32_t SichtbareBreite();
int32_t SichtbareHoehe();
int32_t HorzScrollPosition();
int32_t VertScrollPosition();

void RueckgaengigZeigen();
void SanduhrAn();
void SanduhrAus();
// Remembers the main window's bounds, unless it is maximised, minimised or as large as the screen.
void FensterpositionMerken();
// Centres the form over the main window; its size stays.
void FensterZentrieren(TFormGeometrie& form);
