#pragma once
// The five vector index files below "Vec\" and their point files.
//
// Size values, and how the density tests pick objects by them (a lake is drawn when
// DichteFaktor · S · 0.08 < Groesse, a river or series when DichteFaktor · L · 2 < its length, S and L
// the summed spans of the map in degrees; DichteFaktor runs from 0.1 for "very low" to 0.01 for
// "very high"):
// - rivers: `Laenge` is the true length along great circles in degrees of arc; a series' size
//   (`EigenLaenge`, with `StartLaenge` 0 for a stem that starts at its source) is its stem's length.
//   On a world map this draws stems longer than 7° (about 800 km) at "very high", longer than 22° at
//   "medium"; on a map of Europe stems from 1.2° and 3.6°.
// - lakes and islands: `Groesse` and an island's `Inselgroesse` are the side of the square of equal
//   area, in degrees of arc (sqrt(km²) / 111.2). On a world map "very high" draws lakes wider than
//   0.43° (about 2300 km²), "medium" from 1.3° (the twenty largest), "very low" only the Caspian; on a
//   map of Europe "very high" draws lakes from about 30 km².
// - river areas (the river-lakes of the shorelines) are river records with `Flaeche` set; their
//   `Laenge` is the diagonal of their box in degrees of arc.
// Object numbers avoid those the drawing code treats specially (rivers 2123 and 2241, lakes 8704,
// 9941, 11680 and 12250); empty records have `Nummer` -1.
#include "tools/Raster.h"

#include <functional>
#include <string>
#include <vector>

struct TVektorQuellen {
    std::string NaturalEarth; // folder of the 10 m shapefiles
    std::string GmtCache;     // cache folder of the GMT outlines
};

// Writes Vec\Fluss.DAT, See.DAT, Serie.DAT, City.DAT, Grenzen.DAT and the point files below `data`.
// `kl` is the 2' height-code grid (for the heights at river ends and whether an end lies at the sea).
void VektorenBauen(const TVektorQuellen& q, const TGitter<int16_t>& kl, const std::string& data,
                   const std::function<void(const std::string&)>& melden);

// A populated place of Natural Earth with what tells namesakes apart.
struct TOrtEintrag {
    std::string Name;
    int Einwohner;       // pop_max
    double EinwohnerMin; // pop_min
    double Andere;       // pop_other
    double Lon, Lat;
    std::string LandScan; // ls_name, the name the population figures were matched under
    bool GeoNames;        // the place has a GeoNames id
};
// Degrees within which two places of the same name are one town.
constexpr double OrtGleicherName = 0.3;
// The towns to keep, the most populous first: places of one name are told apart by where they lie, so
// that Hyderabad in Pakistan and Birmingham in Alabama stay beside their namesakes. Two of one name
// close together are one town; and a place without a GeoNames entry that carries the LandScan name and
// a population figure of a namesake that has one is Natural Earth's copy of it and is left out.
std::vector<TOrtEintrag> OrteAuswaehlen(std::vector<TOrtEintrag> orte);

// The next object number after `n` that the drawing code does not treat specially.
int NaechsteRiverNummer(int n);
int NaechsteSeeNummer(int n);
