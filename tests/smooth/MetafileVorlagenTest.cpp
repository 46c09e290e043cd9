// Metafiles as drawing programs write them (tests/platform/metafiles, made as its README says), drawn
// as symbols are drawn and compared with reference pictures of other converters.
#include "platform/Emf.h"
#include "smooth/SmoothBitmap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// The pixels of a picture that count as drawn: a coverage of at least half.
std::vector<uint8_t> Maske(const QImage& bild) {
    std::vector<uint8_t> m(std::size_t(bild.width()) * std::size_t(bild.height()));
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            m[std::size_t(y) * bild.width() + x] = qGray(bild.pixel(x, y)) >= 128;
    return m;
}

// The mask widened by r pixels in every direction (a square neighbourhood).
std::vector<uint8_t> Geweitet(const std::vector<uint8_t>& m, int w, int h, int r) {
    std::vector<uint8_t> e(m.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool an = false;
            for (int dy = -r; dy <= r && !an; ++dy)
                for (int dx = -r; dx <= r && !an; ++dx) {
                    const int u = x + dx, v = y + dy;
                    an = u >= 0 && v >= 0 && u < w && v < h && m[std::size_t(v) * w + u];
                }
            e[std::size_t(y) * w + x] = an;
        }
    return e;
}
} // namespace

// Metafiles as drawing programs write them (tests/platform/metafiles/README.md), each against a
// reference picture of another converter: drawn as a symbol at the reference's size, at least 90 % of
// the reference's pixels lie within 2 pixels of ours, and at most 10 % of ours lie farther from it.
TEST(MetafileVorlagen, DrawLikeTheirReference) {
    struct TFall {
        const char* Datei;
        const char* Art;
    };
    const TFall faelle[] = {
        {"inkscape-kreis.emf", "Inkscape EMF: filled and stroked path of Béziers"},
        {"inkscape-stern.emf", "Inkscape EMF: polygon path with mitred outline"},
        {"inkscape-text.emf", "Inkscape EMF: rounded rectangle and text"},
        {"inkscape-kurve.emf", "Inkscape EMF: open curve with round caps, dashed line"},
        {"inkscape-kreis.wmf", "Inkscape WMF, placeable"},
        {"inkscape-stern.wmf", "Inkscape WMF, placeable"},
        {"inkscape-text.wmf", "Inkscape WMF, placeable"},
        {"inkscape-kurve.wmf", "Inkscape WMF, placeable"},
        {"inkscape-stern-ohnekopf.wmf", "plain WMF"},
        {"lo-formen.emf", "LibreOffice EMF: native shapes and text"},
        {"lo-formen.wmf", "LibreOffice WMF: native shapes and text"},
        {"lo-svg-kreis.emf", "LibreOffice EMF: imported SVG"},
        {"lo-svg-stern.emf", "LibreOffice EMF: imported SVG"},
        {"lo-svg-text.emf", "LibreOffice EMF: imported SVG with text"},
        {"lo-svg-kurve.emf", "LibreOffice EMF: imported SVG curve"},
        {"lo-svg-kreis.wmf", "LibreOffice WMF: imported SVG"},
        {"lo-svg-stern.wmf", "LibreOffice WMF: imported SVG"},
        {"lo-svg-text.wmf", "LibreOffice WMF: imported SVG with text"},
        {"lo-svg-text-ohnekopf.wmf", "plain WMF"},
        {"libemf-formen.emf", "libEMF: polygon, ellipse, arc-to path, world transform, arc"},
        {"libemf-linien.emf", "libEMF: move-to and line-to, poly-Bézier, poly-polygon, text"},
        {"fig2dev-formen.emf", "fig2dev: circle, polygon, spline, text"},
        {"fig2dev-bogen.emf", "fig2dev: pie, dashed box, pattern-filled ellipse"},
    };
    const std::filesystem::path ordner =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "platform" / "metafiles";
    int gut = 0;
    for (const TFall& f : faelle) {
        const std::string datei = (ordner / f.Datei).string();
        const QImage referenz(QString::fromStdString(datei + ".ref.png"));
        ASSERT_FALSE(referenz.isNull()) << f.Datei;
        const int w = referenz.width(), h = referenz.height();
        TMetafile m;
        ASSERT_NO_THROW(m.LoadFromFile(datei)) << f.Datei;
        TSmoothBitmap s;
        s.GetStretchedMetaFile(m, w, h, 2);
        QImage unser(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t a = s.MaskBMP->Rows[std::size_t(y)][3 * x];
                unser.setPixel(x, y, qRgb(a, a, a));
            }
        const std::vector<uint8_t> r = Maske(referenz), u = Maske(unser);
        const std::vector<uint8_t> rWeit = Geweitet(r, w, h, 2), uWeit = Geweitet(u, w, h, 2);
        int64_t nr = 0, getroffen = 0, nu = 0, daneben = 0;
        for (std::size_t i = 0; i < r.size(); ++i) {
            nr += r[i];
            getroffen += r[i] && uWeit[i];
            nu += u[i];
            daneben += u[i] && !rWeit[i];
        }
        const double deckung = nr ? double(getroffen) / nr : 0, aussen = nu ? double(daneben) / nu : 1;
        const bool erkennbar = deckung >= 0.9 && aussen <= 0.1;
        gut += erkennbar;
        EXPECT_TRUE(erkennbar) << f.Datei << " (" << f.Art << "): " << deckung * 100
                               << " % of the reference, " << aussen * 100 << " % outside it";
    }
    EXPECT_GE(gut * 10, int(std::size(faelle)) * 9);
}
