#include "layers/GradNetz.h"

#include "compute/Berechnung.h"
#include "compute/Puffer.h"
#include "layers/Ebenen.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/Projektion.h"
#include "model/Texte.h"
#include "platform/Arith.h"
#include "platform/PixelGraphic.h"
#include "smooth/RGBZeichnen.h"
#include "smooth/SmoothText.h"
#include "smooth/Ueberabtastung.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <vector>

TFeld<TStrichPunkt, 1, StrichPlaetze> StrichPunkte;
int32_t StrichAnzahl = 0;
TStrichPunkt StrichLetzter{-1, -1};

namespace {

bool Keiner(const TStrichPunkt& p) {
    return p.X == -1 && p.Y == -1;
}

// The samples of one line that lie in the picture and on the visible side of the globe, in drawing
// order: the unrounded pixel and its truncation.
struct TProbe {
    double px, py;
    int32_t X, Y;
};

// The samples of the lines of one run, computed once and looked up band by band (the lines are the
// same in every band). Kept only while a run of the layer lasts.
struct TLinienSpeicher {
    int32_t BandHoehe = 0;
    std::map<std::pair<int, uint64_t>, std::vector<TProbe>> Linien; // sorted by band, in order within
};
TLinienSpeicher* LinienSpeicher = nullptr;

// Far more samples than any line of a map needs (about one per pixel along its length); a line of a
// damaged extent is not sampled more finely than this.
int64_t MaxProben(int32_t W, int32_t H) {
    return 16 * (int64_t(W) + H) + 1000;
}

std::vector<TProbe> ProbenBerechnen(const TGradNetzRahmen& r, bool meridian, double wert, int32_t W,
                                    int32_t H) {
    const TGeoRechteck& A = r.Karte.Rahmen;
    const TGeoRechteck& D = r.Bereich;
    double lonMin = D.LonMin, lonMax = D.LonMax;
    if (!meridian && r.Karte.Projektion == paTimes) {
        lonMin = lonMin - 40;
        lonMax = lonMax + 40;
    }
    const double latMin = D.LatMin, latMax = D.LatMax;
    double nd = W * (meridian ? D.LonMax - D.LonMin : lonMax - lonMin) / (A.LonMax - A.LonMin) +
                H * (latMax - latMin) / (A.LatMax - A.LatMin);
    if (!std::isfinite(nd)) nd = 0;
    int64_t n = Round(std::clamp<double>(nd, -1.0, double(MaxProben(W, H))));
    if (!meridian && r.Karte.Projektion == paAzimutalOrthographisch) n = Round(double(n) * 1.5);
    std::vector<TProbe> proben;
    for (int64_t i = 0; n >= 1 && i <= n; ++i) {
        double lon, lat;
        if (meridian) {
            lon = wert;
            lat = double(i) / double(n) * (latMax - latMin) + latMin;
        } else {
            lon = double(i) / double(n) * (lonMax - lonMin) + lonMin;
            lat = wert;
        }
        double x = lon, y = lat;
        if (!PunktProjizieren(r.Karte, x, y)) continue;
        GeoToPixel(x, y, W, H, A);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        const int32_t X = SatTrunc(x), Y = SatTrunc(y);
        if (0 <= X && X <= W && 0 <= Y && Y <= H) proben.push_back(TProbe{x, y, X, Y});
    }
    return proben;
}

// The samples of a line in the band y0..y1, in drawing order.
void ProbenImBand(const TGradNetzRahmen& r, bool meridian, double wert, int32_t W, int32_t H,
                  std::vector<TProbe>& aus) {
    aus.clear();
    if (!LinienSpeicher || LinienSpeicher->BandHoehe != r.y1 - r.y0 + 1 || LinienSpeicher->BandHoehe <= 0 ||
        r.y0 % LinienSpeicher->BandHoehe != 0) {
        for (const TProbe& p : ProbenBerechnen(r, meridian, wert, W, H))
            if (r.y0 <= p.Y && p.Y <= r.y1) aus.push_back(p);
        return;
    }
    const int32_t bh = LinienSpeicher->BandHoehe;
    auto schluessel = std::make_pair(meridian ? 0 : 1, std::bit_cast<uint64_t>(wert));
    auto it = LinienSpeicher->Linien.find(schluessel);
    if (it == LinienSpeicher->Linien.end()) {
        std::vector<TProbe> proben = ProbenBerechnen(r, meridian, wert, W, H);
        std::stable_sort(proben.begin(), proben.end(),
                         [bh](const TProbe& a, const TProbe& b) { return a.Y / bh < b.Y / bh; });
        it = LinienSpeicher->Linien.emplace(schluessel, std::move(proben)).first;
    }
    const int32_t band = r.y0 / bh;
    auto von = std::lower_bound(it->second.begin(), it->second.end(), band,
                                [bh](const TProbe& p, int32_t b) { return p.Y / bh < b; });
    for (; von != it->second.end() && von->Y / bh == band; ++von)
        aus.push_back(*von);
}

void LinieZeichnen(TPixelGraphic& Bild, const TGradNetzRahmen& r, bool meridian, double wert, bool Glatt,
                   int32_t& ax, int32_t& ay) {
    const int32_t W = Bild.Width(), H = Bild.Height();
    StrichBeginnen();
    static thread_local std::vector<TProbe> proben;
    ProbenImBand(r, meridian, wert, W, H, proben);
    ax = 0;
    ay = 0;
    const int32_t farbe = RGBToColor(r.Farbe);
    for (const TProbe& p : proben) {
        ax = p.X;
        ay = p.Y;
        if (Glatt) {
            StrichPunkt(Bild, r.Farbe, p.px, p.py);
            StrichPruefen(Bild, r.Farbe);
        } else if (p.X < W && p.Y < H) {
            Bild.SetPixel(p.X, p.Y, farbe);
        }
    }
    if (Glatt) StrichBeenden(Bild, r.Farbe);
}

void LabelVorbereiten(TCanvas& cv, const TGradNetzRahmen& r) {
    cv.Font = r.Schrift;
    cv.Brush.Style = bsClear;
}

} // namespace

TFont LabelSchrift(uint32_t Handle) {
    TFont f;
    if (const TFont* s = SchriftHolen(Handle)) f = *s;
    if (f.Height > MaxLabelSchriftPixel) f.SetHeight(MaxLabelSchriftPixel);
    if (f.Height < -MaxLabelSchriftPixel) f.SetHeight(-MaxLabelSchriftPixel);
    const int32_t maxPunkte = MaxLabelSchriftPixel * 72 / BildschirmPPI;
    if (f.Height == 0 && (f.Size > maxPunkte || f.Size < -maxPunkte))
        f.SetSize(f.Size > 0 ? maxPunkte : -maxPunkte);
    return f;
}

double GradNetzSchritt(TDichteStufe Dichte, const TGeoRechteck& Bereich) {
    const double L = MaxD(Bereich.LonMax - Bereich.LonMin, Bereich.LatMax - Bereich.LatMin);
    double n = 2;
    if (L >= 0.3) n = 3;
    if (L >= 1) n = 4;
    if (L >= 3) n = 5;
    if (L >= 10) n = 6;
    if (L >= 30) n = 7;
    if (L >= 100) n = 8;
    if (L >= 150) n = 10;
    if (L >= 200) n = 15;
    switch (Dichte) {
    case 0:
        n = n * 1 / 3;
        break;
    case 1:
        n = n * 4 / 7;
        break;
    case 3:
        n = n * 1.75;
        break;
    case 4:
        n = n * 3;
        break;
    default:
        break;
    }
    const double s = L / n;
    TGradMinSek dms{0, 0, 0};
    if (s >= 1) {
        dms.Grad = 40;
        for (int32_t c : {30, 15, 10, 5, 3, 2, 1})
            if (c > s) dms.Grad = c;
    } else if (s > 1.0 / 60) {
        dms.Minuten = 30;
        for (int32_t c : {15, 10, 5, 2, 1})
            if (c / 60.0 > s) dms.Minuten = c;
    } else {
        dms.Sekunden = 30;
        for (int32_t c : {15, 10, 5, 2, 1})
            if (c / 3600.0 > s) dms.Sekunden = c;
    }
    double schritt = DMSToDeg(dms);
    if (schritt < 1.0 / 3600) schritt = 1.0 / 3600;
    return schritt;
}

void StrichBeginnen() {
    StrichAnzahl = 0;
    StrichLetzter = TStrichPunkt{-1, -1};
}

void StrichLeeren() {
    StrichAnzahl = 0;
}

void StrichPunkt(TPixelGraphic& Bild, const TFarbanteile& Farbe, double X, double Y) {
    TStrichPunkt vorher{X, Y};
    if (StrichAnzahl > 0)
        vorher = StrichPunkte[StrichAnzahl];
    else if (!Keiner(StrichLetzter))
        vorher = StrichLetzter;
    if (SafeSqrt(Square(X - vorher.X) + Square(Y - vorher.Y)) > 5) {
        StrichZeichnen(Bild, Farbe);
        StrichLeeren();
    }
    if (StrichAnzahl >= StrichPlaetze) { // StrichPruefen keeps the queue below this
        StrichZeichnen(Bild, Farbe);
        StrichLeeren();
    }
    StrichPunkte[++StrichAnzahl] = TStrichPunkt{X, Y};
}

void StrichPruefen(TPixelGraphic& Bild, const TFarbanteile& Farbe) {
    if (StrichAnzahl >= StrichPlaetze) {
        StrichZeichnen(Bild, Farbe);
        StrichLeeren();
    }
}

void StrichBeenden(TPixelGraphic& Bild, const TFarbanteile& Farbe) {
    StrichZeichnen(Bild, Farbe);
    StrichBeginnen();
}

void StrichZeichnen(TPixelGraphic& Bild, const TFarbanteile& Farbe) {
    double minX, maxX, minY, maxY;
    int32_t anzahl;
    auto dazu = [&](const TStrichPunkt& p) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
        ++anzahl;
    };
    auto rahmen = [&](bool mitLetztem) {
        minX = minY = 1e10;
        maxX = maxY = -1e10;
        anzahl = 0;
        if (mitLetztem && !Keiner(StrichLetzter)) dazu(StrichLetzter);
        for (int32_t i = 1; i <= StrichAnzahl; ++i)
            dazu(StrichPunkte[i]);
        return maxX - minX < 300 && maxY - minY < 300;
    };
    // A jump too long to be joined is left out: the queue is drawn on its own and the line goes on
    // from it. (A last point kept across the jump would make every later box too large as well.)
    bool klein = rahmen(true);
    if (!klein && !Keiner(StrichLetzter)) {
        StrichLetzter = TStrichPunkt{-1, -1};
        klein = rahmen(false);
    }
    if (!klein || anzahl < 2) return;
    const int32_t w = RoundInt(maxX - minX + 2), h = RoundInt(maxY - minY + 2);
    const int32_t x0 = RoundInt(minX - 1), y0 = RoundInt(minY - 1);
    TPixelGraphic teil(w, h);
    teil.Fill(0);
    TPixelGraphic fein(w * 8, h * 8);
    TeilbildHolen(Bild, teil, x0, y0);
    EnlargeBitmap(teil, fein, w, h, 8);
    for (int32_t i = 1; i <= StrichAnzahl; ++i) {
        const TStrichPunkt& p = StrichPunkte[i];
        if (!Keiner(StrichLetzter))
            DrawWideLineRGB(fein.Canvas(), TruncInt((StrichLetzter.X - x0) * 8),
                            TruncInt((StrichLetzter.Y - y0) * 8), TruncInt((p.X - x0) * 8),
                            TruncInt((p.Y - y0) * 8), Farbe, 8);
        StrichLetzter = p;
    }
    ReduceBitmap(fein, teil, w, h, 8);
    TeilbildEinsetzen(teil, Bild, x0, y0);
}

namespace {
// A label standing on the height y, beginning at x or, Rechts, ending there.
void LabelSchreiben(TCanvas& cv, const TGradNetzRahmen& r, int32_t x, int32_t y, const std::string& text,
                    bool Rechts) {
    LabelVorbereiten(cv, r);
    if (r.TextGlatt)
        SmoothTextOut(cv, x, y - SmoothTextHeight(cv, text), text, Rechts ? 1 : 0);
    else
        cv.TextOut(Rechts ? x - cv.TextWidth(text) : x, y - cv.TextHeight(text), text);
}
} // namespace

void MeridianZeichnen(TPixelGraphic& Bild, const TGradNetzRahmen& r, double Lambda, bool Glatt,
                      double LabelLambda, bool LetztesBand) {
    if (r.Karte.Projektion == paPlateCarree) Glatt = false;
    int32_t ax, ay;
    LinieZeichnen(Bild, r, true, Lambda, Glatt, ax, ay);
    if (!(r.TextSichtbar && LetztesBand)) return;
    double v = LabelLambda;
    if (v < -180) v = v + 360;
    if (v > 180) v = v - 360;
    LabelSchreiben(Bild.Canvas(), r, ax + 2, ay, LonLabel(v, KartenPixelProGradX()), false);
}

void BreitenkreisZeichnen(TPixelGraphic& Bild, const TGradNetzRahmen& r, double Phi, bool Glatt,
                          double LabelPhi) {
    if (r.Karte.Projektion == paPlateCarree || r.Karte.Projektion == paTimes) Glatt = false;
    int32_t ax, ay;
    LinieZeichnen(Bild, r, false, Phi, Glatt, ax, ay);
    if (!r.TextSichtbar) return;
    double v = LabelPhi;
    if (v < -90) v = v + 180;
    if (v > 90) v = v - 180;
    LabelSchreiben(Bild.Canvas(), r, ax - 2, ay, LatLabel(v, KartenPixelProGradY()), true);
}

void GradNetzZeichnen(const TEbenenKontext& k) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    const std::string Text = "(Grid)";
    FortschrittMelden(k.Thread, Text, 0);
    const TGeoRechteck D = GezeichneterBereich;
    const int32_t W = k.Bild.Width(), H = k.Bild.Height();
    // Nothing was drawn (a map without terrain): there is no extent for a graticule.
    if (!(D.LonMin <= D.LonMax && D.LatMin <= D.LatMax) || W <= 0 || H <= 0) return;
    const double schritt = GradNetzSchritt(e.GradNetzDichte, D);

    // The lines in reach of the drawn extent, by the additions of the step as they run.
    const double m = 1440 / NonZero(double(int64_t(e.Breite) + e.Hoehe));
    std::vector<double> meridiane, parallelen;
    for (double l = -180; l <= 180; l = l + schritt)
        if (l + m >= D.LonMin && l - m <= D.LonMax) meridiane.push_back(l);
    for (double p = -90; p <= 90; p = p + schritt)
        if (D.LatMin <= p - e.ZentrumLat && p - e.ZentrumLat <= D.LatMax) parallelen.push_back(p);

    TGradNetzRahmen r{};
    r.Bereich = D;
    r.Karte = KartenRahmen(k);
    r.Farbe = e.GradNetzFarbe;
    r.TextSichtbar = e.GradTextSichtbar;
    r.TextGlatt = e.GradTextGlatt;
    r.Schrift = LabelSchrift(e.GradTextSchrift);
    const bool glatt = e.GradNetzGlatt && e.Qualitaet == quHoch;
    const bool alleMeridiane =
        !(e.Projektion == paAzimutalFlaechentreu || e.Projektion == paAzimutalOrthographisch);

    const int32_t h = RoundInt(1000000.0 / W);
    TLinienSpeicher speicher;
    speicher.BandHoehe = h + 1;
    LinienSpeicher = &speicher;
    struct TAufraeumen {
        ~TAufraeumen() { LinienSpeicher = nullptr; }
    } aufraeumen;

    r.y0 = 0;
    r.y1 = r.y0 + h;
    while (r.y0 <= H) {
        const double b = double(r.y0) / H;
        double f = double(h) / H;
        if (b + f > 1) f = 1 - b;
        bool datumsgrenze = false;
        const bool letztes = r.y1 >= H;
        for (double l : meridiane) {
            FortschrittMelden(k.Thread, Text, ((l + 180) / 360 * 0.5 * f + b) * 100);
            const double abstand = std::fabs(std::fabs(l) - 180);
            if (abstand > 1e-10 || alleMeridiane || !datumsgrenze) {
                MeridianZeichnen(k.Bild, r, l, glatt, l, letztes);
                if (e.Projektion == paTimes && 120 < std::fabs(l) && std::fabs(l) < 179.999999) {
                    const double l2 = l + SignD(l) * (180 - std::fabs(l)) * 2;
                    MeridianZeichnen(k.Bild, r, l2, glatt, l2, letztes);
                }
                if (abstand < 1e-10) datumsgrenze = true;
            }
            if (k.Thread.Terminated()) return;
        }
        for (double p : parallelen) {
            FortschrittMelden(k.Thread, Text, ((p + 90) / 180 * 0.5 * f + 0.5 * f + b) * 100);
            BreitenkreisZeichnen(k.Bild, r, p - e.ZentrumLat, glatt, p - e.ZentrumLat);
            if (k.Thread.Terminated()) return;
        }
        r.y0 = r.y1 + 1;
        r.y1 = r.y0 + h;
    }
}
