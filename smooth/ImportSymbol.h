#pragma once
// Imported symbols: the lines of a symbol list and the object that holds one symbol while the
// imported-symbols layer measures, loads and draws it.
//
// A symbol-list line holds four fields: longitude (degrees, east positive), latitude (degrees, growing
// southward: north of the equator is negative), width (zero or positive: pixels; negative: degrees of
// longitude, which the layer turns into pixels) and the metafile's name. The three numbers each end
// at the first separator (blank, ";" or TAB) after their start, and exactly one separator is taken, so
// that two in a row end an empty field (0) and shift the fields after it. A number has a decimal comma
// or point (the same on every machine); where no separator follows, the field is 0 and the text stays
// for the next field. The name is the rest of the line, blanks included, without one leading and one
// trailing quote (double or single).
#include "model/Einstellungen.h"
#include "smooth/SmoothBitmap.h"
#include "smooth/Symbole.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

bool IstTrennzeichen(char Zeichen);
// The number before the first separator; the line becomes the text after it. Without a separator 0
// and the line unchanged. False (the line already advanced) when the text before the separator is
// not empty and no number: "nan", "inf" and hexadecimal are not numbers.
bool ZahlLesen(std::string& Zeile, double& Wert);
void AnfuehrungszeichenEntfernen(std::string& Text);
// Splits one line (its line end removed; a trailing carriage return is dropped here). False when a
// number field holds something that is not a number: the layer skips such a line.
bool ImportZeileLesen(const std::string& Zeile, double& Lon, double& Lat, double& Width, std::string& Datei);
// The lines of a symbol-list file (ended by LF, CR LF or CR), each without its line end. EInOutError
// when the file cannot be read (also when it is no regular file), EUngueltigeDatei when it is larger
// than MaxSymbolListeGroesse.
constexpr int64_t MaxSymbolListeGroesse = 64 * 1024 * 1024;
std::vector<std::string> SymbolListeLesen(const std::string& Datei);

class TImportSymbol {
public:
    double Lon = 0;
    double Lat = 0;
    int32_t Width = 0;
    int32_t Height = 0; // 0 until known
    bool Loaded = false;
    // The rendered symbol; the layer frees it after drawing.
    std::unique_ptr<TSmoothBitmap> SmoothBitmap;

    // Loads the metafile to learn its size and stores the position and the width; the height follows
    // from the metafile's proportions. The metafile's failures (EInOutError, EUngueltigeDatei);
    // ERangeError for a size beyond the bounds of a symbol (SymbolGroesseErlaubt).
    void GetData(int32_t Width, const std::string& Datei, double Lon, double Lat);
    // Renders the symbol at the map quality when the file exists (Loaded), else Loaded is false. The
    // failures of SymbolLaden.
    void Load(const std::string& Datei, TQualitaet Qualitaet);
    // Places a loaded symbol (SymbolZeichnen with repeat, the yellow dot of previews).
    void ImportZeichnen(TPixelGraphic& Bild, const TGeoRechteck& Ausschnitt, double A, double B, double C,
                        double D, TProjektionsArt Art, double ZentrumLat, double ZentrumLon,
                        const TGeoRechteck& Box, TSymbolPlaetze& Plaetze, bool Pixelmodus);
};
