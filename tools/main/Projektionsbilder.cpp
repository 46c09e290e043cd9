// orbilithon-projektionen [folder]: pictures of the six projections to look at by eye, one PNG each
// (default folder: orbi-projektionen in the temporary folder). Each shows a graticule every 15 degrees
// drawn through ProjectPoint over the pixel coverage of UnprojectPixel: white on the earth, grey off
// it, the anti-aliased edge between. The Winkel tables are computed as the data builder computes them.
#include "model/Ausschnitt.h"
#include "model/Projektion.h"
#include "model/ProjektionTabellen.h"
#include "model/ProjektionUmriss.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {

struct TBildKarte {
    const char* name;
    TProjektionsArt art;
    TGeoRechteck a;
    double zLat;
};

bool Zeichnen(const TBildKarte& k, const QString& ordner) {
    const TGeoRechteck& a = k.a;
    const double A = ExtentCentreLon(a), B = ExtentCentreLat(a), C = a.LonMax - a.LonMin,
                 D = a.LatMax - a.LatMin;
    const int W = 720, H = int(std::lround(W * D / C));
    ArbeitsEinstellungen.Projektion = k.art;
    ArbeitsEinstellungen.Ausschnitt = a;
    ArbeitsEinstellungen.ZentrumLat = k.zLat;
    TKartenEinstellungen e = ArbeitsEinstellungen;
    e.Breite = W;
    e.Hoehe = H;
    const double F = PixelSizeDeg(e, W, H);

    QImage bild(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double lon = a.LonMin + C * (x + 0.5) / W, lat = a.LatMin + D * (y + 0.5) / H, w = 1.0;
            if (k.art != paPlateCarree) UnprojectPixel(lon, lat, w, A, B, C, D, F, true, k.zLat);
            int g = int(std::lround(150 + 105 * w));
            bild.setPixel(x, y, qRgb(g, g, g));
        }

    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    auto linie = [&](double lon0, double lat0, double lon1, double lat1, QColor farbe) {
        QPointF vorher;
        bool hatVorher = false;
        for (int i = 0; i <= 720; ++i) {
            double t = i / 720.0;
            double lon = lon0 + (lon1 - lon0) * t, lat = lat0 + (lat1 - lat0) * t - k.zLat;
            double x = lon, y = lat;
            ProjectPoint(x, y, k.art, A, B, C, D, k.zLat);
            // The orthographic globe shows the far hemisphere on the same disk: drop such points.
            double u = x, v = y;
            UnprojectPoint(u, v, k.art, A, B, C, D, k.zLat);
            bool sichtbar = std::fabs(u - lon) < 0.01 && std::fabs(v - lat) < 0.01;
            if (k.art == paTimes && std::fabs(y) > 90) sichtbar = false;
            GeoToPixel(x, y, W, H, a);
            QPointF q(x, y);
            if (sichtbar && hatVorher && std::hypot(q.x() - vorher.x(), q.y() - vorher.y()) < 40) {
                p.setPen(QPen(farbe, 1.0));
                p.drawLine(vorher, q);
            }
            vorher = q;
            hatVorher = sichtbar;
        }
    };
    for (int lon = -180; lon <= 180; lon += 15)
        linie(lon, -90, lon, 90, lon == 0 ? Qt::red : Qt::blue);
    for (int lat = -75; lat <= 75; lat += 15)
        linie(-180, lat, 180, lat, lat == 0 ? Qt::red : Qt::blue);
    p.end();
    const QString datei = ordner + "/" + k.name + ".png";
    if (!bild.save(datei)) {
        std::fprintf(stderr, "orbilithon-projektionen: cannot write %s\n", qPrintable(datei));
        return false;
    }
    std::printf("%s\n", qPrintable(datei));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: orbilithon-projektionen [folder]\n");
        return 2;
    }
    const QString ordner =
        argc == 2 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/orbi-projektionen";
    if (!QDir().mkpath(ordner)) {
        std::fprintf(stderr, "orbilithon-projektionen: cannot make the folder %s\n", qPrintable(ordner));
        return 1;
    }
    WinkelTabelleBerechnen(WinkelTabelle);
    WGTabelleBerechnen(WGTabelle);
    const TBildKarte karten[] = {
        {"0-plate-carree", paPlateCarree, {-180, 180, -90, 90}, 0},
        {"1-winkel", paWinkel, {-180, 180, -94.5, 94.5}, 0},
        {"2-times", paTimes, {-135, 135, -90, 90}, 0},
        {"3-kegel-europa", paKegel, {-40, 60, -25, 25}, -50},
        {"3-kegel-aequator", paKegel, {-60, 60, -30, 30}, 0},
        {"4-flaechentreu-europa", paAzimutalFlaechentreu, {-50, 50, -40, 40}, -50},
        {"4-flaechentreu-erde", paAzimutalFlaechentreu, {-180, 180, -180, 180}, -45},
        {"5-orthographisch", paAzimutalOrthographisch, {-90, 90, -90, 90}, -40},
    };
    bool gut = true;
    for (const TBildKarte& k : karten)
        gut = Zeichnen(k, ordner) && gut;
    return gut ? 0 : 1;
}
