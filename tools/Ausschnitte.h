#pragma once
// The pre-defined map extracts below "Predefined\" of the data folder: one settings record per file,
// "<category>\<name>.OBL", of which the extract dialog takes the extent, the projection and the
// centre. Every other field holds what a new map holds, so each file is a complete map description.
//
// An extract is a region of the earth and a projection. The record's extent is the projected frame of
// the region: the box, relative to the map centre, around the forward projection (ProjectPoint) of the
// region's outline. For the cone and the azimuthal projections the extent's centre is the
// projection's own centre (the cone's central meridian and standard parallel, the azimuthal tangent
// point); it is placed where the frame around the region comes out centred on it, on the region's
// middle meridian. For Plate carrée, Winkel and The Times the frame is cut at the poles, as the
// program's world maps are. The map centre lies on multiples of 10 and 5 degrees where the program's
// own re-centring keeps it, so that the program shows each extract exactly as its file holds it.
#include "model/Einstellungen.h"

#include <string>
#include <vector>

enum TAusschnittKategorie { akWelt, akKontinent, akLand, akPol, akMeer };
// The folder names below "Predefined\", in the order of the dialog's tree.
inline constexpr const char* AusschnittKategorien[5] = {"World maps", "Continental maps", "National maps",
                                                        "Pole maps", "Marine charts"};

enum TRegionForm {
    rfBox,   // West..Ost, Sued..Nord
    rfKappe, // all points within Radius degrees of arc of (MitteLon, MitteLat)
};

struct TAusschnittVorlage {
    TAusschnittKategorie Kategorie;
    const char* Name; // file name without ".OBL"
    TProjektionsArt Projektion;
    TRegionForm Form;
    // rfBox: longitudes east (Ost may pass 180 for a region across the date line), latitudes north.
    double West, Ost, Sued, Nord;
    // rfKappe (azimuthal projections only): the centre, latitude north, and the radius.
    double MitteLon, MitteLat, Radius;
};

// The table of extracts: world maps in three projections, the continents, a score of countries, both
// poles, and seas.
const std::vector<TAusschnittVorlage>& AusschnittVorlagen();

// The record of one extract. Works in AktuelleEinstellungen (the program's own defaults and
// re-centring act on it), which it leaves holding the result. Raises Exception when the region's
// frame is wider than the projection allows.
TKartenEinstellungen AusschnittEinstellungen(const TAusschnittVorlage& v);

// What is wrong with an extract record for the program: a projection it does not know, a centre off
// the multiples of 10 and 5 degrees, a span that the projection dialog would cut, an extent beyond
// the poles that the program would move, or a re-centring that would move the map. Empty when sound.
// Uses AktuelleEinstellungen as work space.
std::vector<std::string> AusschnittMaengel(const TKartenEinstellungen& e);

// Writes every extract file below the data folder `data` and removes the ".OBL" files of the five
// category folders that the table no longer holds. Returns the number of files written.
int AusschnitteSchreiben(const std::string& data);
