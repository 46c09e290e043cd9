#pragma once
// Extents, pixels and grid geometry: the mapping between the projected frame and picture pixels, the
// centres of extents, the overlap of boxes across the date line and the poles, the tile and terrain
// grid cells, the pixel size measures, the parser of one point-file line, whether a position lies on
// the map, and the map sizes that fit a window. Stateless; the functions without a settings argument
// read AktuelleEinstellungen and serve the main window.
#include "model/Einstellungen.h"

#include <cstdint>
#include <string>

// Extents and pixels. A picture of W x H pixels spans the extent linearly: the north-western corner
// lies at (0, 0), the south-eastern at (W, H); pixel column i covers [i, i + 1).
void GeoToPixel(double& x, double& y, int32_t W, int32_t H, const TGeoRechteck& X);
template <typename TBild>
void GeoToPixel(double& x, double& y, const TBild& bild, const TGeoRechteck& X) {
    GeoToPixel(x, y, bild.Width(), bild.Height(), X);
}
void ExtentCentre(double& cx, double& cy, const TGeoRechteck& a);
double ExtentCentreLon(const TGeoRechteck& a);
double ExtentCentreLat(const TGeoRechteck& a);
// Whether box P, moved by (dLon, dLat) and then wrapped and split at the date line and the poles,
// meets box Q. The layers pass the drawn map area (relative to the map centre) as P, an object's
// absolute bounding box as Q and the map centre as the shift.
bool ExtentsOverlap(TGeoRechteck P, const TGeoRechteck& Q, double dLon, double dLat);
// Limits each edge to the earth by one one-sided test.
void ClampExtent(TGeoRechteck& a);
// The pixels whose area the sub-extent S of the shown extent X covers, in a W x H picture (rounded
// halves to even; far-away edges saturate at the int32 range).
void ExtentToPixelRect(const TGeoRechteck& S, const TGeoRechteck& X, int32_t W, int32_t H, TPixelRechteck& r);
template <typename TBild>
void ExtentToPixelRect(const TGeoRechteck& S, const TGeoRechteck& X, const TBild& bild, TPixelRechteck& r) {
    ExtentToPixelRect(S, X, bild.Width(), bild.Height(), r);
}
// Whether the inverse (lon, lat) of a position, just computed by UnprojectPoint with the record on this
// thread, lies on the map: always for the equal-area azimuthal map, within the globe's disk for the
// orthographic one, within +-180 / +-90 for the others.
bool PointInMap(const TKartenEinstellungen& e, double lon, double lat);

// Measures.
// Pixels per degree of a record's map on each axis, of AktuelleEinstellungen without one.
double PixelsPerDegreeX(const TKartenEinstellungen& e = AktuelleEinstellungen);
double PixelsPerDegreeY(const TKartenEinstellungen& e = AktuelleEinstellungen);
// The longitude (latitude) of a pixel column (row) of the whole map picture, W (H) pixels wide (high);
// the last column maps to LonMax.
double PixelToLon(int32_t spalte, int32_t W);
double PixelToLat(int32_t zeile, int32_t H);
double LonSpanFraction();
double LatSpanFraction();
double GlobalCellWidth();  // 2/15 degree, a cell of the global terrain grid
double GlobalCellHeight(); // 2/15 degree
// How wide the soft edge of the map's outline is, in degrees: 1.2 * sqrt(pixel width * pixel height).
double PixelSizeDeg(const TKartenEinstellungen& e, int32_t W, int32_t H);
template <typename TBild>
double PixelSizeDeg(const TKartenEinstellungen& e, const TBild& bild) {
    return PixelSizeDeg(e, bild.Width(), bild.Height());
}
// How many picture pixels one cell of the global terrain grid covers, the larger of the two axes, cut
// to hundredths.
double PixelsPerGridCell(const TKartenEinstellungen& e);
// Distance in degrees on a flat approximation: the longitude difference is scaled by cos of the two
// points' mean absolute latitude.
double DistanceDeg(double lon1, double lat1, double lon2, double lat2);

// Tiles (36 x 36 of 10 by 5 degrees, column 1 at 180 W, row 1 at the North Pole) and grid cells.
double TileWestLon(int32_t c);
double TileEastLon(int32_t c);
double TileNorthLat(int32_t r);
double TileSouthLat(int32_t r);
void TileExtent(int32_t c, int32_t r, TGeoRechteck& a);
// The two columns and two rows whose cell centres enclose a point in cell (ix, jy) at the fractional
// offsets fx, fy (in cells, -1 to 1, a negative offset lying in the previous cell); fx and fy come
// back as the weights of the second column and row, in (0, 1].
void GridNeighbours(int32_t& i0, int32_t& i1, int32_t& j0, int32_t& j1, int32_t ix, int32_t jy, double& fx,
                    double& fy);

// One line of a point file: longitude ";" latitude, decimal numbers (the shared StrToFloat). Characters
// ahead of each number that start no number are skipped; a trailing carriage return and blanks are
// ignored. A part that is not a number raises EConvertError.
void ParseLonLat(const std::string& zeile, double& lon, double& lat);

// The map size that keeps the aspect of the current extent in degrees and fits the main view
// (AnsichtBreite x AnsichtHoehe), respectively the map-type preview (VorschauBreite x VorschauHoehe).
int32_t KartenbreiteEinpassen();
int32_t KartenhoeheEinpassen();
int32_t VorschaubreiteEinpassen();
int32_t VorschauhoeheEinpassen();
// The same for an area of Wa x Ha pixels.
int32_t KartenbreiteEinpassen(int32_t Wa, int32_t Ha);
int32_t KartenhoeheEinpassen(int32_t Wa, int32_t Ha);
