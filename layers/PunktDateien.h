#pragma once
// The point files of the lakes, rivers and borders and the drawers of one lake or river. A point file
// is text, one point per line: the longitude, ";", the latitude (degrees, the latitude growing
// southward), nothing else. The drawers read an object's file, turn every point into a picture pixel
// through the map projection, keep the visible ones in PunktPuffer and draw the object through the
// water layer; an object whose points reach beyond the date line is drawn a second time shifted by
// 360 degrees.
//
// The files are outside input: a hand-edited file must never stop a map. A line that holds no point
// (not two numbers, a value far outside the earth's degrees, an overlong line, an empty line) is
// passed over and the object goes on with its next line; points beyond the buffer's capacity are left
// out. Lines end with LF, CR LF or CR.
//
// Everything here runs on the computation thread, except the sequential river-file reading of the
// river-correction window (FlussDateiOeffnen ...), which runs on the main thread.
#include "model/Einstellungen.h"
#include "model/Feld.h"
#include "platform/Datei.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TPixelGraphic;

// A point of the buffer: picture pixel coordinates, x in Lon and y in Lat, unrounded.
struct TGeoPunkt {
    double Lon;
    double Lat;
};

// The visible points of the one object being drawn, filled from index 0 in file order.
constexpr int32_t PunktPufferGroesse = 100001;
extern TFeld<TGeoPunkt, 0, PunktPufferGroesse - 1> PunktPuffer;
extern int32_t PunktAnzahl;

// The river-editing mode of the map-type editor: random object colours, object numbers written at the
// objects' first points, lake outlines only below high quality.
extern std::atomic<bool> FlussEditModus;

// A line longer than this holds no point.
constexpr std::size_t MaxPunktZeilenLaenge = 256;
// Longitudes and latitudes beyond these are no degrees of the earth (a line of a point file may go
// on past the date line, so longitudes get two turns of room).
constexpr double MaxPunktLon = 720.0;
constexpr double MaxPunktLat = 180.0;

// One line of a point file (its line end removed): false when it holds no point.
bool PunktZeileLesen(std::string_view Zeile, double& Lon, double& Lat);

// The points of a point file in order, line by line, read in pieces (a file of any size costs a fixed
// amount of memory). The lines that hold no point are counted and passed over.
class TPunktLeser {
public:
    // Opens the file for reading; EInOutError when it cannot be opened.
    explicit TPunktLeser(const std::string& Pfad);
    // The points of a text held in memory.
    static std::unique_ptr<TPunktLeser> AusText(std::string Text);
    ~TPunktLeser();
    TPunktLeser(const TPunktLeser&) = delete;
    TPunktLeser& operator=(const TPunktLeser&) = delete;

    // The next point; false at the end of the file.
    bool Lesen(double& Lon, double& Lat);
    // No point follows.
    bool Ende();
    int64_t VerworfeneZeilen() const { return verworfen_; }
    void Schliessen();

private:
    TPunktLeser() = default;
    bool ZeichenHolen(char& c);
    bool VorausLesen();

    std::unique_ptr<TDateiStrom> datei_;
    std::string text_;
    std::vector<char> puffer_;
    std::size_t pos_ = 0, laenge_ = 0;
    bool dateiEnde_ = false;
    bool crZuletzt_ = false;
    bool vorausGueltig_ = false;
    bool vorausVorhanden_ = false;
    double vorausLon_ = 0, vorausLat_ = 0;
    int64_t verworfen_ = 0;
    std::string zeile_;
};

// The point files: lakes and islands below "Vec\See\" in the deep sub-folders, rivers below
// "Vec\Fluss\", borders below "Vec\Grenzen\".
std::string SeeDateiPfad(int32_t Nummer);
std::string FlussDateiPfad(int32_t Nummer);
std::string GrenzDateiPfad(int32_t Nummer);

// Whether a lake (size value Wert) or a river (length Wert) is large enough to be drawn on a map whose
// drawn area is Bezug, at a density. A river of a series (Serie 1..1000) is tested by the length of
// that series; a series number outside the table tests the river's own length.
bool SeeGroesseTest(const TGeoRechteck& Bezug, bool Vorschau, TDichteStufe Dichte, double Wert);
bool FlussGroesseTest(const TGeoRechteck& Bezug, bool Vorschau, TDichteStufe Dichte, double Wert,
                      int32_t Serie);

// The projection frame of the layers: the map extent (relative to the centre) as the frame of the
// pixels, its centre and spans, the projection and the map centre.
struct TKartenRahmen {
    TGeoRechteck Rahmen;
    double MitteLon, MitteLat, SpanneLon, SpanneLat;
    TProjektionsArt Projektion;
    double ZentrumLat, ZentrumLon;
};

// Projects the relative point (x, y) into the frame; false when it is not visible: its projection is
// not finite, or it lies on the far side of the orthographic globe.
bool PunktProjizieren(const TKartenRahmen& Karte, double& x, double& y);

// What the reading of one file needs besides the frame.
struct TLeseArgumente {
    bool Pruefen;        // look for points beyond the date line (True), else shift by Verschiebung
    double Verschiebung; // the longitude shift of the repeat drawing
};

// The outcome of reading one file: whether it existed, and the repeat it asks for.
struct TLeseErgebnis {
    bool Vorhanden = false;
    bool Datumsgrenze = false;
    double Wiederholung = 0;
};

// The arguments of the repeat of a reading whose points reached beyond the date line: the file is read
// again with every point shifted by the full turn, and drawn in the colour of the first reading, so
// that a random colour stays the same.
template <typename A>
A WiederholungsArgumente(const A& a, const TLeseErgebnis& e, const TFarbanteile& c) {
    A w = a;
    w.Pruefen = false;
    w.Verschiebung = e.Wiederholung;
    w.Farbe = c;
    return w;
}

// Reads the point file into PunktPuffer (PunktAnzahl): relative longitude with Grundverschiebung,
// the date-line test or the repeat shift, the projection, the far side of the globe left out, the
// picture pixels of the frame. Points whose projection is not finite are not visible. A missing file
// gives Vorhanden False and no points.
TLeseErgebnis PunktDateiLesen(const std::string& Pfad, const TKartenRahmen& Karte,
                              const TLeseArgumente& Lesen, double Grundverschiebung, int32_t BildBreite,
                              int32_t BildHoehe);

// The arguments of the drawers of one lake or river. The lake drawer reads HatInseln and Eltern, the
// river drawer NummerZeigen, Flaeche and Halbiert; both read the rest.
struct TGewaesserArgumente {
    TKartenRahmen Karte;
    bool Glatt;
    bool Vorschau;
    bool Festfarbe;      // keep Farbe in the river-editing mode
    TDichteStufe Dichte; // of the islands' size test
    TFarbanteile Farbe;
    bool Pruefen;        // look for points beyond the date line (True), else shift by Verschiebung
    double Verschiebung; // the longitude shift of the repeat drawing
    TGeoRechteck Objektbereich;
    TQualitaet Qualitaet;
    uint8_t Breitenklasse;
    bool Zunahme;
    double StartLaenge, EigenLaenge, SpannenSumme;
    int32_t PixelSumme;
    bool HatInseln;
    int32_t Eltern;
    bool NummerZeigen;
    bool Flaeche;
    bool Halbiert;
};

// The longitude shift of the second drawing of an object in The Times: +360 when its box centre lies
// between 150 and 180 degrees west of the map centre, -360 between 150 and 180 degrees east (bounds
// excluded), else 0 (no second drawing). Other projections: 0.
double TimesVerschiebung(TProjektionsArt Projektion, const TGeoRechteck& Objektbereich, double ZentrumLon);

// Lake (or island) Nummer and its islands; again on the far side of the date line when it reaches across.
void SeeZeichnen(int32_t Nummer, TPixelGraphic& Bild, const TGeoRechteck& Bezug,
                 const TGewaesserArgumente& a);
// River Nummer, a line or an area with its islands cut out; again on the far side of the date line when
// it reaches across.
void FlussZeichnen(int32_t Nummer, TPixelGraphic& Bild, const TGeoRechteck& Bezug,
                   const TGewaesserArgumente& a);

// The colour of an object in the river-editing mode: each channel 0..254 from the program's own
// generator (the same sequence in every run).
TFarbanteile EditFarbe();

// The object number in decimal digits at the first visible point, in colour c with a clear brush;
// nothing without visible points.
void NummerSchreiben(TPixelGraphic& Bild, int32_t Nummer, const TFarbanteile& c);
// The same for a line, which may start off the earth in the projections with an outline: there it
// gets no number.
void LinienNummerSchreiben(TPixelGraphic& Bild, int32_t Nummer, const TFarbanteile& c,
                           TProjektionsArt Projektion);

// The river file of the correction window, read point by point. FlussDateiOeffnen raises EInOutError
// when the file cannot be opened; FlussPunktLesen gives the next point (lines without one are passed
// over) and raises EConvertError when none follows.
void FlussDateiOeffnen(int32_t Nummer);
void FlussPunktLesen(double& Lon, double& Lat);
bool FlussDateiEnde();
void FlussDateiSchliessen();
