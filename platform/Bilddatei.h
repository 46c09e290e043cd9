#pragma once
// Map picture files: a TPixelGraphic written and read in the format its file extension names (BMP, JPG,
// PBM, PGM, PNG, PPM, TGA, TIF), and the format list of the save and open dialogs.
//
// Writing streams the picture row by row (a map may hold 7.5 GB; no second copy is made) into a
// temporary file beside the target that replaces the target only once it is complete, so a failed
// save leaves an existing file as it was. A picture that the chosen format cannot hold is refused
// with a message for the user before anything is written.
//
// Reading serves the open dialog's preview: it accepts the files the writers make and the common
// variants of each format, and refuses every other input (bad headers, sizes out of range, truncated
// data) with EUngueltigeDatei, never reading outside its buffers.
#include "platform/Fehler.h"
#include "platform/PixelGraphic.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TSicheresSchreiben;

// The picture formats in the order of the save dialog's filter list; the value is the 1-based filter
// index that the settings record keeps as `BildFormat`.
enum TBildDateiFormat : int32_t {
    bfUnbekannt = 0,
    bfBMP = 1,
    bfJPG = 2,
    bfPBM = 3,
    bfPGM = 4,
    bfPNG = 5,
    bfPPM = 6,
    bfTGA = 7,
    bfTIF = 8,
};
constexpr int BildFormatAnzahl = 8;

// One entry of the dialogs' filter list: its text and its file pattern.
struct TBildFilter {
    const char* Text;   // "BMP - Bitmap"
    const char* Muster; // "*.bmp"
};
// The save dialog's eight entries (index i-1 for filter index i) ...
extern const TBildFilter BildSpeicherFilter[BildFormatAnzahl];
// ... and the open dialog's ten: the same eight, "All files" and "All picture files".
constexpr int BildOeffnenFilterAnzahl = 10;
extern const TBildFilter BildOeffnenFilter[BildOeffnenFilterAnzahl];
// The open dialog starts on "All picture files".
constexpr int BildOeffnenFilterStart = 10;
// The filter strings in the form Qt's file dialogs take ("BMP - Bitmap (*.bmp)"); patterns are
// separated by blanks, as Qt expects.
std::vector<std::string> BildSpeicherFilterTexte();
std::vector<std::string> BildOeffnenFilterTexte();

// The format an extension names ("bmp" or ".BMP", without regard to case; ".jpeg" and ".tiff" count as
// JPG and TIF); bfUnbekannt for any other.
TBildDateiFormat BildFormatAusEndung(const std::string& endung);
// The format of a file path, by its extension.
TBildDateiFormat BildFormatAusPfad(const std::string& pfad);
// The extension of a filter index 1 to 8, with its dot (".png"); empty for any other index.
std::string BildEndungAusFormat(int32_t formatIndex);
// The save dialog's completion of a typed name: a name whose extension names no picture format gets
// the extension of the chosen filter ("Karte" with filter 5 becomes "Karte.png"); others stay as typed.
std::string BildEndungErgaenzen(const std::string& dateiName, int32_t formatIndex);

// A picture that a format cannot hold, an empty picture, or an extension that names no format; the
// message is meant for the user.
class EBildFormatFehler : public Exception {
public:
    using Exception::Exception;
};

// Whether a picture of this size can be written in the format; raises EBildFormatFehler when not
// (BMP: file at most 4 GiB; JPG: at most 65500 pixels a side; TGA: 65535; PNG: 1,000,000, the limit
// that PNG readers apply; PBM, PGM, PPM and TIF: no limit). Computes only; allocates nothing.
void BildGroessePruefen(TBildDateiFormat format, int64_t breite, int64_t hoehe);

// Saves the whole picture in the format of the path's extension (BildFormatAusPfad). Raises
// EBildFormatFehler before writing when the extension is unknown or the picture does not fit the
// format, EInOutError when the file cannot be written (the old file, if any, is then left intact).
void BildSpeichern(const TPixelGraphic& bild, const std::string& pfad);
// The same in a given format, whatever the extension.
void BildSpeichernAls(const TPixelGraphic& bild, const std::string& pfad, TBildDateiFormat format);
// The same into the temporary of a write that the caller commits, with other files that belong to the
// picture (TSicheresSchreiben::Commit of a set).
void BildSchreiben(const TPixelGraphic& bild, TSicheresSchreiben& ziel, TBildDateiFormat format);

// The largest picture the readers accept: 200 million pixels (600 MB in memory) in all, and at most
// 1,000,000 pixels a side.
constexpr int64_t BildLesenMaxPixel = 200'000'000;
constexpr int64_t BildLesenMaxSeite = 1'000'000;

// Reads a picture in the format of the path's extension into `bild` (24 bits; grey and bilevel
// pictures become grey colours, an alpha channel is dropped). Raises EUngueltigeDatei for a file that
// is not a valid picture of its format or holds more than maxPixel pixels, EBildFormatFehler for an
// unknown extension and EInOutError when the file cannot be read. `bild` changes only on success.
void BildLaden(const std::string& pfad, TPixelGraphic& bild, int64_t maxPixel = BildLesenMaxPixel);
// The same from bytes in memory, in the given format.
void BildAusSpeicherLaden(const uint8_t* daten, std::size_t anzahl, TBildDateiFormat format,
                          TPixelGraphic& bild, int64_t maxPixel = BildLesenMaxPixel);

// The threads that the TIFF and PNG writers compress on; 0: one per core. The files are the same
// for any number.
extern int32_t BildSchreibKerne;

// The grey value that PGM files get and PBM files are dithered from: the integer luma
// (299 R + 587 G + 114 B + 500) div 1000, 0 to 255.
inline int BildGrauwert(int r, int g, int b) {
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}
// PBM pictures are dithered by error diffusion (Floyd and Steinberg's weights, rows from left to
// right): a pixel is black (bit 1) when its grey value plus the error carried to it is below this
// threshold, white (bit 0) otherwise, and what that choice is off by goes on to its neighbours.
constexpr int BildSchwarzSchwelle = 128;
