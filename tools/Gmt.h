#pragma once
// The shorelines of GSHHG through the GMT command-line tool: the land/lake mask of the 2' grid and the
// outlines of lakes, river-lakes and lake islands. GMT runs as a child process with a fixed argument
// list (no shell) in a private temporary folder; its results are kept in a cache folder so that a
// second run of the builder does not call it again.
#include "tools/Raster.h"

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

// The 2' mask (10800 × 5400, row 0 at the North Pole, column 0 at 180° W) of TMaskenStufe values,
// computed by grdlandmask from the high-resolution shorelines, or read from the cache.
TGitter<uint8_t> LandmaskeHolen(const std::string& cacheOrdner);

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
