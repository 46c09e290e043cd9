#pragma once
// Where the public geodata lies once its Debian packages are installed (scripts/packages.txt).
#include <string>
#include <vector>

struct TQuellen {
    std::string Etopo = "/usr/share/ferret-vis/data/etopo5.cdf";     // ferret-datasets
    std::string Relief = "/usr/share/marble/data/maps/earth/srtm/3"; // marble-qt-data
    std::string BlueMarble = "/usr/share/marble/data/maps/earth/bluemarble/bluemarble.jpg";
    std::string NaturalEarth = "/usr/share/magics/10m";               // libmagics++-data
    std::string Gshhg = "/usr/share/gmt-gshhg/binned_GSHHS_h.nc";     // gmt-gshhg-high
    std::string GshhgVoll = "/usr/share/gmt-gshhg/binned_GSHHS_f.nc"; // gmt-gshhg-full
};

// The Natural Earth layers the builder reads.
inline const char* const NeFluesse = "ne_10m_rivers_lake_centerlines";
inline const char* const NeGrenzen = "ne_10m_admin_0_boundary_lines_land";
inline const char* const NeOrte = "ne_10m_populated_places_simple";

// The sources that are missing, each as "what (package): path"; empty when all are there.
std::vector<std::string> FehlendeQuellen(const TQuellen& q);
