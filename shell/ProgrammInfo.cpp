#include "shell/ProgrammInfo.h"

#include "geodata/Datendateien.h"
#include "model/Hilfen.h"
#include "platform/Bilddatei.h"
#include "platform/Datei.h"
#include "platform/SchriftQt.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <cmath>

TProgrammInfoFenster* ProgrammInfoFenster = nullptr;

namespace {

constexpr int BildBreite = 400;
constexpr int BildHoehe = 200;

// Whether the terrain grid holds data: a loaded grid has sea cells, an empty one only zeros.
bool GitterGeladen() {
    for (int zeile = 10; zeile <= TopoZeilen; zeile += 97)
        for (int spalte = 1; spalte <= TopoSpalten; spalte += 89)
            if (TopoFeld(zeile, spalte).Hoehe < 0) return true;
    return false;
}

QRgb ZellFarbe(const TTopoZelle& z) {
    const int code = z.Hoehe;
    double r, g, b;
    if (code >= 0 || code < -15000) {
        const double h = code >= 10000 ? 0 : (code < -15000 ? 0 : code);
        const double t = std::min(1.0, h / 3500.0);
        r = 60 + 120 * t;
        g = 140 - 40 * t;
        b = 60 + 10 * t;
    } else {
        const double t = std::min(1.0, -code / 6000.0);
        r = 30 - 20 * t;
        g = 90 - 60 * t;
        b = 180 - 70 * t;
    }
    const double licht = 1.0 + z.Schattierung / 300.0;
    auto k = [&](double v) { return int(std::clamp(v * licht, 0.0, 255.0)); };
    return qRgb(k(r), k(g), k(b));
}

// An orthographic globe of radius R centred at (mx, my), seen from 20 degrees north over 10 degrees
// east: the terrain grid's colours when it is loaded, else an ocean with a graticule.
void GlobusZeichnen(QImage& bild, int mx, int my, int R) {
    const bool daten = GitterGeladen();
    const double phi0 = 20.0, lam0 = 10.0;
    for (int y = -R; y <= R; ++y)
        for (int x = -R; x <= R; ++x) {
            const double rho = std::sqrt(double(x) * x + double(y) * y);
            if (rho > R) continue;
            const double c = std::asin(std::min(1.0, rho / R));
            const double sc = std::sin(c), cc = std::cos(c);
            const double sp0 = SinDeg(phi0), cp0 = CosDeg(phi0);
            const double yy = -y; // screen rows grow downward
            const double phi = rho == 0 ? phi0 : RadToDeg(std::asin(cc * sp0 + yy * sc * cp0 / rho));
            const double lam = lam0 + RadToDeg(std::atan2(x * sc, rho * cp0 * cc - yy * sp0 * sc));
            QRgb farbe;
            if (daten) {
                double l = std::fmod(lam + 540.0, 360.0) - 180.0;
                int zeile = std::clamp(int((90.0 - phi) * 7.5) + 1, 1, TopoZeilen);
                int spalte = std::clamp(int((l + 180.0) * 7.5) + 1, 1, TopoSpalten);
                farbe = ZellFarbe(TopoFeld(zeile, spalte));
            } else {
                const double t = rho / R;
                farbe = qRgb(int(40 - 20 * t), int(110 - 50 * t), int(200 - 60 * t));
                const double gl = std::fmod(std::fabs(lam) + 1e-9, 30.0);
                const double gb = std::fmod(std::fabs(phi) + 1e-9, 30.0);
                if (gl < 0.8 || gl > 29.2 || gb < 0.8 || gb > 29.2) farbe = qRgb(120, 170, 230);
            }
            // Light from the upper left.
            const double licht = std::clamp(
                1.05 - 0.45 * ((x + R * 0.4) * (x + R * 0.4) + (y + R * 0.4) * (y + R * 0.4)) / (2.2 * R * R),
                0.45, 1.1);
            bild.setPixel(mx + x, my + y,
                          qRgb(std::min(255, int(qRed(farbe) * licht)),
                               std::min(255, int(qGreen(farbe) * licht)),
                               std::min(255, int(qBlue(farbe) * licht))));
        }
}

} // namespace

QImage Titelbild() {
    const std::string datei = PicturesPfad + "Orbilithon.png";
    if (FileExists(datei)) {
        try {
            TPixelGraphic b;
            BildLaden(datei, b);
            return b.Image().scaled(BildBreite, BildHoehe, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        } catch (const std::exception&) {
            // Drawn instead.
        }
    }
    QImage bild(BildBreite, BildHoehe, QImage::Format_RGB32);
    {
        QPainter maler(&bild);
        QLinearGradient himmel(0, 0, 0, BildHoehe);
        himmel.setColorAt(0, QColor(8, 12, 40));
        himmel.setColorAt(1, QColor(20, 34, 80));
        maler.fillRect(bild.rect(), himmel);
        maler.setPen(QColor(255, 255, 255, 150));
        for (int i = 0; i < 60; ++i) // a few stars, always the same
            maler.drawPoint((i * 97 + 13) % BildBreite, (i * 53 + 7) % BildHoehe);
    }
    GlobusZeichnen(bild, 105, 100, 86);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setRenderHint(QPainter::TextAntialiasing);
    QFont gross(SchriftFamilie("Arial"));
    gross.setPixelSize(34);
    gross.setBold(true);
    maler.setFont(gross);
    maler.setPen(QColor(235, 240, 255));
    maler.drawText(QRect(200, 50, 195, 50), Qt::AlignCenter, "Orbilithon");
    QFont klein(SchriftFamilie("Arial"));
    klein.setPixelSize(13);
    maler.setFont(klein);
    maler.setPen(QColor(170, 190, 230));
    maler.drawText(QRect(200, 100, 195, 22), Qt::AlignCenter, "Maps of the whole earth");
    maler.drawText(QRect(200, 124, 195, 22), Qt::AlignCenter, "Version 1.0");
    return bild;
}

TProgrammInfoFenster::TProgrammInfoFenster(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Info about Orbilithon");
    setFont(QFont(SchriftFamilie("Arial")));
    setFixedSize(418, 256);
    Panel = new QFrame(this);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel->setLineWidth(1);
    Panel->setGeometry(7, 10, 404, 204);
    Image = new QLabel(Panel);
    Image->setGeometry(2, 2, 400, 200);
    Image->setAlignment(Qt::AlignCenter);
    TitelbildAktualisieren();
    OKButton = new QPushButton("&OK", this);
    OKButton->setGeometry(171, 224, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TProgrammInfoFenster::TitelbildAktualisieren() {
    Image->setPixmap(QPixmap::fromImage(Titelbild()));
    if (isVisible()) repaint();
}
