#pragma once
// The shorelines of GSHHG through the GMT command-line tool: the land/lake mask of the 30" and 2'
// grids and the outlines of lakes, river-lakes and lake islands. GMT runs as a child process with a fixed
// argument list (no shell) in a private temporary folder; its results are kept in a cache folder so that a
// second run of the builder does not call it again.
#include "tools/Raster.h"

#include <functional>
#include <string>
#include <vector>

// Levels of the mask, as GSHHG counts them.
enum TMaskenStufe : uint8_t { msOzean = 0, msLand = 1, msSee = 2, msSeeInsel = 3, msTeich = 4 };

struct TPunkt {
    double Lon; // degrees east
    double Lat; // degrees north (geographic; the point files turn it into the program's axis)
};
using TLinie = std::vector<TPunkt>;

// Runs `gmt` with the arguments in folder `ordner`, its standard output into `ausgabe` (or discarded
// when empty). Raises Exception with GMT's error output when it cannot be started or fails.
void GmtAusfuehren(const std::vector<std::string>& argumente, const std::string& ordner,
                   const std::string& ausgabe);

// The 30" mask of TMaskenStufe values from the full-resolution shorelines: 43200 × 21600 cells, row 0
// at the North Pole, column 0 at 180° W, in rows of 600 cells, one per row of tiles.
constexpr int GrBreite = 43200;
constexpr int GrHoehe = 21600;
constexpr int GrKachelZeilen = 600;

// Makes grdlandmask compute the parts of the 30" mask that the cache folder does not hold yet (a row
// of tiles in two halves each), several GMT processes at a time; fortschritt(done, all) after each.
void FeinmaskeVorbereiten(const std::string& cacheOrdner, const std::function<void(int, int)>& fortschritt);
// Whether the cache folder holds every part of the 30" mask.
bool FeinmaskeVorhanden(const std::string& cacheOrdner);
// The 30" mask of tile row `zeile` (1..36): 43200 × 600 cells, row 0 at the row's northern edge.
TGitter<uint8_t> FeinmaskeZeile(const std::string& cacheOrdner, int zeile);

// The level of a 2' cell from its 4 × 4 cells of 30" (four rows, from column x0): ocean when most of
// them are ocean (at half and half, when the four around the centre are), otherwise the most frequent
// of the other levels.
uint8_t KlStufeAusFein(const uint8_t* zeilen[4], int x0);
// The 2' mask (10800 × 5400, row 0 at the North Pole, column 0 at 180° W) from the 30" mask; with
// `mitLand`, also where a 2' cell holds any land or lake of 30".
TGitter<uint8_t> LandmaskeHolen(const std::string& cacheOrdner, TGitter<uint8_t>* mitLand = nullptr);

enum TUmrissArt { uaSeen, uaFlussSeen, uaSeeInseln };
// The outline pieces of one kind as `gmt coast -M` dumps them (cut at the edges of GSHHG's bins).
std::vector<TLinie> UmrissStueckeHolen(const std::string& cacheOrdner, TUmrissArt art);

// Parses GMT's multi-segment text: segments begin at lines starting with '>', points are "lon lat".
std::vector<TLinie> MehrfachSegmenteLesen(const std::string& text);

// Joins pieces end to start into closed rings: pieces that are closed already stay as they are; an
// open piece is continued by the piece that starts where it ends (exactly, or failing that the nearest
// start within `toleranz` degrees), until it returns to its own start or nothing continues it. Rings
// are returned without the repeated closing point.
std::vector<TLinie> RingeVerbinden(std::vector<TLinie> stuecke, double toleranz = 0.25);
