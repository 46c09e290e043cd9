#include "tools/Etopo.h"

#include "platform/Fehler.h"

#include <cmath>
#include <netcdf.h>

namespace {

void Pruefen(int status, const std::string& pfad) {
    if (status != NC_NOERR) throw EUngueltigeDatei(std::string("netCDF: ") + nc_strerror(status), pfad);
}

// The coordinate values of dimension `dim` (its coordinate variable of the same name).
std::vector<double> Achse(int nc, int dim, const std::string& pfad) {
    char name[NC_MAX_NAME + 1];
    size_t laenge = 0;
    Pruefen(nc_inq_dim(nc, dim, name, &laenge), pfad);
    int var = 0;
    Pruefen(nc_inq_varid(nc, name, &var), pfad);
    std::vector<double> werte(laenge);
    Pruefen(nc_get_var_double(nc, var, werte.data()), pfad);
    return werte;
}

} // namespace

TEtopo EtopoLesen(const std::string& pfad, const std::string& variable) {
    int nc = 0;
    Pruefen(nc_open(pfad.c_str(), NC_NOWRITE, &nc), pfad);
    struct TZu {
        int id;
        ~TZu() { nc_close(id); }
    } zu{nc};
    int var = 0;
    Pruefen(nc_inq_varid(nc, variable.c_str(), &var), pfad);
    int ndim = 0;
    Pruefen(nc_inq_varndims(nc, var, &ndim), pfad);
    if (ndim != 2) throw EUngueltigeDatei("netCDF: " + variable + " ist kein zweidimensionales Gitter", pfad);
    int dims[2];
    Pruefen(nc_inq_vardimid(nc, var, dims), pfad);
    std::vector<double> lat = Achse(nc, dims[0], pfad);
    std::vector<double> lon = Achse(nc, dims[1], pfad);
    if (lat.size() < 2 || lon.size() < 2) throw EUngueltigeDatei("netCDF: Gitter zu klein", pfad);

    TEtopo e;
    e.Werte = TGitter<float>(int(lon.size()), int(lat.size()));
    Pruefen(nc_get_var_float(nc, var, e.Werte.Werte.data()), pfad);
    e.Lon0 = lon.front();
    e.DLon = (lon.back() - lon.front()) / double(lon.size() - 1);
    e.Lat0 = lat.front();
    e.DLat = (lat.back() - lat.front()) / double(lat.size() - 1);
    for (float& w : e.Werte.Werte)
        if (!std::isfinite(w)) w = 0.0f;
    return e;
}

double TEtopo::Hoehe(double lon, double lat) const {
    double fx = (lon - Lon0) / DLon;
    double fy = (lat - Lat0) / DLat;
    const int b = Werte.Breite, h = Werte.Hoehe;
    double x0 = std::floor(fx), y0 = std::floor(fy);
    double u = fx - x0, v = fy - y0;
    auto spalte = [b](long x) {
        long m = x % b;
        return int(m < 0 ? m + b : m);
    };
    auto zeile = [h](long y) { return int(y < 0 ? 0 : y >= h ? h - 1 : y); };
    int xa = spalte(long(x0)), xb = spalte(long(x0) + 1);
    int ya = zeile(long(y0)), yb = zeile(long(y0) + 1);
    return Werte(xa, ya) * (1 - u) * (1 - v) + Werte(xb, ya) * u * (1 - v) + Werte(xa, yb) * (1 - u) * v +
           Werte(xb, yb) * u * v;
}

double TEtopo::Naechster(double lon, double lat) const {
    long x = std::lround((lon - Lon0) / DLon) % Werte.Breite;
    if (x < 0) x += Werte.Breite;
    long y = std::lround((lat - Lat0) / DLat);
    y = y < 0 ? 0 : y >= Werte.Hoehe ? Werte.Hoehe - 1 : y;
    return Werte(int(x), int(y));
}

int ZeilenNaehteGlaetten(TEtopo& e, double schwelle, double anteil, double breiteBis) {
    int ersetzt = 0;
    const int b = e.Werte.Breite;
    for (int runde = 0; runde < 3; ++runde) {
        bool geaendert = false;
        for (int y = 1; y + 1 < e.Werte.Hoehe; ++y) {
            if (e.Lat0 + y * e.DLat > breiteBis) continue;
            std::vector<int> spitzen;
            for (int x = 0; x < b; ++x) {
                double v = e.Werte(x, y), o = e.Werte(x, y - 1), u = e.Werte(x, y + 1);
                if ((v - o > schwelle && v - u > schwelle) || (o - v > schwelle && u - v > schwelle))
                    spitzen.push_back(x);
            }
            if (spitzen.size() < anteil * b) continue;
            for (int x : spitzen)
                e.Werte(x, y) = 0.5f * (e.Werte(x, y - 1) + e.Werte(x, y + 1));
            ++ersetzt;
            geaendert = true;
        }
        if (!geaendert) break;
    }
    return ersetzt;
}
