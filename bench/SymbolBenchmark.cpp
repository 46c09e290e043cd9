// symbol-benchmark: one symbol of a heavy metafile (about 2.5 MB of polygons, made with the program's
// own writer) rendered as the imported-symbol layer does, at 40 and at 1000 pixels in high quality,
// beside the cost of playing the metafile once at the supersampled size of each.
//
//   symbol-benchmark [FOLDER]   (the metafile is written there; default the system's temporary folder)
#include "platform/Datei.h"
#include "platform/Emf.h"
#include "platform/EmfSchreiber.h"
#include "platform/PixelGraphic.h"
#include "smooth/SmoothBitmap.h"
#include "smooth/Symbole.h"

#include <QCoreApplication>
#include <QDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {
// Many small blobs of 50 points each, as a detailed map of coasts or areas would have them.
std::vector<uint8_t> SchweresMetafile() {
    constexpr int32_t Seite = 1000;
    TEmfSchreiber s(Seite, Seite);
    std::mt19937 zufall(7);
    std::uniform_real_distribution<double> ort(30, Seite - 30), radius(4, 25);
    s.CreatePen(1, Emf::PS_SOLID, 1, 0x202020);
    s.SelectObject(1);
    std::vector<TPoint> p(50);
    uint32_t pinsel = 2;
    for (int i = 0; s.Bytes().size() < 2'500'000 && i < 100000; ++i) {
        if (i % 64 == 0) {
            s.CreateBrushIndirect(pinsel, Emf::BS_SOLID, int32_t(zufall() & 0xFFFFFF));
            s.SelectObject(pinsel);
            pinsel = pinsel == 2 ? 3 : 2;
        }
        const double cx = ort(zufall), cy = ort(zufall), r = radius(zufall);
        for (std::size_t k = 0; k < p.size(); ++k) {
            const double w = 2 * M_PI * double(k) / double(p.size());
            const double rk = r * (0.7 + 0.3 * std::sin(5 * w + i));
            p[k] = Point(int32_t(std::lround(cx + rk * std::cos(w))),
                         int32_t(std::lround(cy + rk * std::sin(w))));
        }
        s.Polygon16(p);
    }
    return s.Bytes();
}

double Sekunden(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const std::string ordner = argc > 1 ? argv[1] : QDir::tempPath().toStdString();
    const std::string datei = ordner + "/orbi-symbol-benchmark.emf";
    const std::vector<uint8_t> d = SchweresMetafile();
    DateiSchreibenSicher(datei, d.data(), d.size());
    std::printf("heavy metafile: %zu bytes\n", d.size());
    for (int32_t breite : {40, 1000}) {
        auto t = std::chrono::steady_clock::now();
        TSmoothBitmap symbol;
        SymbolLaden(symbol, breite, datei, quHoch);
        const double symbolZeit = Sekunden(t);
        // The same metafile played once into a picture of the supersampled size.
        TMetafile m;
        m.LoadFromFile(datei);
        const int32_t f = SmoothFaktor(SymbolQualitaet(breite, quHoch));
        TPixelGraphic bild(breite * f, symbol.Height * f);
        t = std::chrono::steady_clock::now();
        bild.Canvas().StretchDraw(Rect(0, 0, bild.Width(), bild.Height()), m);
        const double einmal = Sekunden(t);
        std::printf("symbol %4d px (factor %2d): %.3f s; one playback at %d x %d: %.3f s\n", breite, f,
                    symbolZeit, bild.Width(), bild.Height(), einmal);
    }
    std::remove(datei.c_str());
    return 0;
}
