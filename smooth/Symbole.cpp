#include "smooth/Symbole.h"

#include "compute/RandMaske.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/Projektion.h"
#include "platform/Arith.h"
#include "platform/Emf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
int32_t Saettigen(int64_t v) {
    return int32_t(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

struct TPlatzierung {
    const TSmoothBitmap& Symbol;
    TPixelGraphic& Bild;
    double Lon, Lat;
    const TGeoRechteck& Ausschnitt;
    double A, B, C, D;
    TProjektionsArt Art;
    double E, ZentrumLon;
    TSymbolPlaetze& Plaetze;
    bool Pixelmodus;
    int32_t Punktfarbe;
    bool Gesetzt[5] = {false, false, false, false, false}; // entries whose rectangle this call set

    void An(double verschiebung, int32_t n, bool wiederholen, double versatz) {
        double lon = Lon - ZentrumLon + verschiebung;
        const double lat = Lat - E;
        double zweite = 0;
        if (wiederholen) {
            if (lon < -180)
                zweite = 360;
            else if (lon > 180)
                zweite = -360;
        } else {
            lon = lon + versatz;
        }
        double x = lon, y = lat;
        ProjectPoint(x, y, Art, A, B, C, D, E);
        bool sichtbar = true;
        if (Art == paAzimutalOrthographisch) {
            // Back and forth: a point on the far side of the globe comes back elsewhere.
            double u = x, v = y;
            UnprojectPoint(u, v, Art, A, B, C, D, E);
            sichtbar = std::abs(u - lon) <= 0.1 && std::abs(v - lat) <= 0.1;
        }
        GeoToPixel(x, y, Bild, Ausschnitt);
        if (sichtbar) Zeichnen(n, x, y);
        if (wiederholen && zweite != 0) An(verschiebung, n + 1, false, zweite);
    }

    void Zeichnen(int32_t n, double x, double y) {
        TSymbolPlatz& p = Plaetze[n];
        const int32_t w = Symbol.Width, h = Symbol.Height;
        p.Left = SatRound(x - w * 0.5);
        p.Right = Saettigen(int64_t(p.Left) + w);
        p.Top = SatRound(y - h * 0.5);
        p.Bottom = Saettigen(int64_t(p.Top) + h);
        Gesetzt[n] = true;
        for (int32_t m = 1; m < n; ++m) {
            const TSymbolPlatz& q = Plaetze[m];
            if (Gesetzt[m] && q.Left == p.Left && q.Top == p.Top && q.Right == p.Right &&
                q.Bottom == p.Bottom)
                return;
        }
        if (!RechteckInKarte(p.Left, p.Top, p.Right, p.Bottom, Bild, Art)) return;
        if (Pixelmodus) {
            const int32_t px = SatRound(x), py = SatRound(y);
            if (px >= 0 && px < Bild.Width() && py >= 0 && py < Bild.Height())
                Bild.SetPixel(px, py, Punktfarbe);
        } else {
            Symbol.Draw(Bild.Canvas(), p.Left, p.Top);
        }
        p.Gezeichnet = true;
    }
};
} // namespace

uint8_t SymbolQualitaet(int32_t Width, TQualitaet Qualitaet) {
    if (Qualitaet != quHoch) return 0;
    if (Width >= 100) return 1;
    if (Width >= 30) return 2;
    if (Width >= 15) return 3;
    return 4;
}

void SymbolLaden(TSmoothBitmap& Bitmap, int32_t Width, const std::string& Datei, TQualitaet Qualitaet) {
    TMetafile bild;
    bild.LoadFromFile(Datei);
    if (bild.Width() == 0) throw EZeroDivide();
    const int64_t hoehe = Round(double(bild.Height()) * Width / bild.Width());
    if (!SymbolGroesseErlaubt(Width, hoehe)) throw ERangeError();
    Bitmap.GetStretchedMetaFile(bild, Width, int32_t(hoehe), SymbolQualitaet(Width, Qualitaet));
}

bool SymbolPasst(int32_t Width, int32_t Height, const TPixelGraphic& Bild) {
    return SymbolGroesseErlaubt(Width, Height) && Width <= Bild.Width() && Height <= Bild.Height();
}

void SymbolZeichnen(const TSmoothBitmap& Symbol, TPixelGraphic& Bild, double Lon, double Lat,
                    const TGeoRechteck& Ausschnitt, double A, double B, double C, double D,
                    TProjektionsArt Art, double E, double ZentrumLon, bool Wiederholen, double Versatz,
                    const TGeoRechteck& Box, TSymbolPlaetze& Plaetze, bool Pixelmodus,
                    const TFarbanteile& Punktfarbe) {
    TPlatzierung p{Symbol, Bild,       Lon,     Lat,        Ausschnitt,
                   A,      B,          C,       D,          Art,
                   E,      ZentrumLon, Plaetze, Pixelmodus, RGBToColor(Punktfarbe)};
    p.An(0, 1, Wiederholen, Versatz);
    if (Art == paTimes) {
        const double d = (double(Box.LonMax) - Box.LonMin) * 0.5 + Box.LonMin - ZentrumLon;
        double verschiebung = 0;
        if (d > -180 && d < -150)
            verschiebung = 360;
        else if (d > 150 && d < 180)
            verschiebung = -360;
        if (verschiebung != 0) p.An(verschiebung, 3, Wiederholen, Versatz);
    }
}
