#pragma once
// The 5-minute world grid of heights and depths in metres (ETOPO5, netCDF), sampled bilinearly.
#include "tools/Raster.h"

#include <string>

struct TEtopo {
    TGitter<float> Werte; // column 0 at Lon0, row 0 at Lat0 (the file's own order)
    double Lon0 = 0, DLon = 0, Lat0 = 0, DLat = 0;

    // Height in metres at a geographic position (latitude north-positive), bilinear between the four
    // grid nodes around it; longitudes wrap, latitudes are held at the poles.
    double Hoehe(double lon, double lat) const;
    // The value of the grid node nearest to the position.
    double Naechster(double lon, double lat) const;
};

// Seams of the source data (such as the rows near 81° S): in a row up to latitude `breiteBis` where at
// least `anteil` of the
// nodes stand out of both neighbour rows in the same direction by more than `schwelle` metres, those
// nodes become the mean of their neighbours; repeated while rows change (at most three times).
// Returns the number of rows mended.
int ZeilenNaehteGlaetten(TEtopo& e, double schwelle = 100.0, double anteil = 0.05, double breiteBis = 90.0);

// Reads the variable `variable` of a netCDF file whose two dimensions are latitude and longitude with
// coordinate variables of the same names. Raises EUngueltigeDatei with the library's text on failure.
TEtopo EtopoLesen(const std::string& pfad, const std::string& variable = "ROSE");
