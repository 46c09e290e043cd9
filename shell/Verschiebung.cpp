#include "shell/Verschiebung.h"

#include "model/Einstellungen.h"
#include "model/Hilfen.h"
#include "platform/Arith.h"
#include "shell/Haupt2.h"
#include "shell/Kartenansicht.h"
#include "smooth/RGBZeichnen.h"

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>
#include <string>

namespace {

// The limits of the relative extent that the outer buttons respect.
constexpr double GrenzeLat = 89.9999999999;
constexpr double GrenzeLon = 179.9999999999;

struct TKnopfOrt {
    int32_t Kante = -1;
    int32_t Richtung = 0;
    int32_t Schritt = 0;
};

TKnopfOrt KnopfFinden(const QToolButton* Sender) {
    const auto& k = HauptFenster->VerschiebungsButtons;
    for (int32_t e = 0; e < 4; ++e)
        for (int32_t r = 0; r < 2; ++r)
            for (int32_t s = 0; s < 3; ++s)
                if (k[e][r][s] == Sender) return {e, r, s};
    return {};
}

// Whether the projection's extent is one of geographic latitudes (not an azimuthal frame).
bool BreitenRahmen(TProjektionsArt p) {
    return p <= paKegel;
}

} // namespace

int32_t VerschiebungsSchritt(int32_t Schritt) {
    switch (Schritt) {
    case 1:
        return 5;
    case 2:
        return 20;
    default:
        return 1;
    }
}

int32_t PfeilRichtung(int32_t Kante, int32_t Richtung) {
    return Richtung == 0 ? Kante : OppositeEdge(uint8_t(Kante));
}

void PfeilZeichnen(TCanvas& Canvas, int32_t Richtung, int32_t X, int32_t Y, int32_t Groesse,
                   const TFarbanteile& Farbe) {
    const int32_t h = Groesse / 2;
    for (int32_t k = 0; k <= 2 * h; ++k) {
        switch (Richtung) {
        case 0: {
            const int32_t y = Y - h - 1 + k;
            DrawLineRGB(Canvas, X - k, y, X + k, y, Farbe);
            break;
        }
        case 1: {
            const int32_t y = Y + h - 1 - k;
            DrawLineRGB(Canvas, X - k, y, X + k, y, Farbe);
            break;
        }
        case 2: {
            const int32_t x = X + h - 1 - k;
            DrawLineRGB(Canvas, x, Y - k, x, Y + k, Farbe);
            break;
        }
        default: {
            const int32_t x = X - h - 1 + k;
            DrawLineRGB(Canvas, x, Y - k, x, Y + k, Farbe);
            break;
        }
        }
    }
}

void VerschiebungsButtonErzeugen(QToolButton*& Button) {
    THauptFenster& h = *HauptFenster;
    Button = new QToolButton(h.HauptPGImageBuffer);
    Button->hide();
    Button->setAutoRaise(false);
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setMouseTracking(true);
    Button->installEventFilter(&h);
    QToolButton* b = Button;
    QObject::connect(Button, &QToolButton::clicked, &h,
                     [b] { Ereignis([b] { HauptFenster->VerschiebungsButtonsGedrueckt(b); }); });
}

void VerschiebungsButtonsErzeugen() {
    auto& k = HauptFenster->VerschiebungsButtons;
    for (int32_t e = 0; e < 4; ++e)
        for (int32_t r = 0; r < 2; ++r)
            for (int32_t s = 0; s < 3; ++s) {
                QToolButton*& b = k[e][r][s];
                VerschiebungsButtonErzeugen(b);
                if (e <= 1)
                    b->setFixedSize(22, 14);
                else
                    b->setFixedSize(14, 22);
                b->setToolTip(QString::fromStdString("Move map edge " +
                                                     std::to_string(VerschiebungsSchritt(s)) + " by Pixels"));
                // The glyph's background stays transparent; only the arrow is drawn.
                QImage glyphe(b->width() - 4, b->height() - 4, QImage::Format_ARGB32);
                glyphe.fill(Qt::transparent);
                TCanvas c(&glyphe);
                PfeilZeichnen(c, PfeilRichtung(e, r), glyphe.width() / 2, glyphe.height() / 2, 2 * s + 4,
                              TFarbanteile{0, 0, 0});
                b->setIcon(QIcon(QPixmap::fromImage(glyphe)));
                b->setIconSize(glyphe.size());
            }
}

void VerschiebungsButtonsAnordnen() {
    THauptFenster& h = *HauptFenster;
    const TPixelGraphic& karte = h.HauptPGImage->Picture();
    const int32_t W = karte.Width();
    const int32_t H = karte.Height();
    const int32_t W2 = W / 2;
    const int32_t H2 = H / 2;
    const int32_t offX = HorzScrollNoetig() ? -h.HauptPGImage->HorzScrollPos() : RandAbstandX();
    const int32_t offY = VertScrollNoetig() ? -h.HauptPGImage->VertScrollPos() : RandAbstandY();
    const int32_t d = 2 * h.VerschiebungsButtons[0][0][0]->height() + 20;
    const int32_t insetX = RandAbstandX() > 0 ? std::min(d, RandAbstandX()) : 0;
    const int32_t insetY = RandAbstandY() > 0 ? std::min(d, RandAbstandY()) : 0;
    for (int32_t e = 0; e < 4; ++e)
        for (int32_t r = 0; r < 2; ++r)
            for (int32_t s = 0; s < 3; ++s) {
                QToolButton* b = h.VerschiebungsButtons[e][r][s];
                const int32_t bw = b->width();
                const int32_t bh = b->height();
                int32_t left = 0;
                int32_t top = 0;
                switch (e) {
                case 0:
                    top = 10;
                    left = W2;
                    break;
                case 1:
                    top = H - 10 - bh;
                    left = W2;
                    break;
                case 2:
                    top = H2;
                    left = W - 10 - bw;
                    break;
                default:
                    top = H2;
                    left = 10;
                    break;
                }
                if (e <= 1)
                    left = (s - 1) * bw + left - bw / 2;
                else
                    top = (s - 1) * bh + top - bh / 2;
                switch (e) {
                case 0:
                    top += r * bh;
                    break;
                case 1:
                    top -= r * bh;
                    break;
                case 2:
                    left -= r * bw;
                    break;
                default:
                    left += r * bw;
                    break;
                }
                left += offX;
                top += offY;
                switch (e) {
                case 0:
                    top -= insetY;
                    break;
                case 1:
                    top += insetY;
                    break;
                case 2:
                    left += insetX;
                    break;
                default:
                    left -= insetX;
                    break;
                }
                b->move(left, top);
            }
}

void VerschiebungsButtonsZeigen() {
    THauptFenster& h = *HauptFenster;
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    const TGeoRechteck& a = e.Ausschnitt;
    const bool an = h.Verschiebungsschalter->isChecked();
    const bool breiten = BreitenRahmen(e.Projektion);
    const double spanne = a.LonMax - a.LonMin;
    const bool laengenGesperrt = (spanne > 269.9999999999 && e.Projektion == paTimes) ||
                                 (spanne > 179.9999999999 && (e.Projektion == paAzimutalFlaechentreu ||
                                                              e.Projektion == paAzimutalOrthographisch));
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t r = 0; r < 2; ++r)
            for (int32_t s = 0; s < 3; ++s) {
                bool sichtbar;
                if (r == 1) {
                    sichtbar = k <= 1 ? e.Hoehe > 50 : e.Breite > 50;
                } else {
                    switch (k) {
                    case 0:
                        sichtbar =
                            a.LatMin > -GrenzeLat && !(breiten && a.LatMin + e.ZentrumLat < -GrenzeLat);
                        break;
                    case 1:
                        sichtbar = a.LatMax < GrenzeLat && !(breiten && a.LatMax + e.ZentrumLat > GrenzeLat);
                        break;
                    case 2:
                        sichtbar = a.LonMax < GrenzeLon && !laengenGesperrt;
                        break;
                    default:
                        sichtbar = a.LonMin > -GrenzeLon && !laengenGesperrt;
                        break;
                    }
                }
                h.VerschiebungsButtons[k][r][s]->setVisible(an && sichtbar);
            }
}

void VerschiebungsButtonsVerbergen() {
    for (auto& kante : HauptFenster->VerschiebungsButtons)
        for (auto& richtung : kante)
            for (QToolButton* b : richtung)
                if (b) b->hide();
}

void KartenrandVerschieben(QToolButton* Sender) {
    const TKnopfOrt ort = KnopfFinden(Sender);
    if (ort.Kante < 0) return;
    TKartenEinstellungen E = AktuelleEinstellungen;
    TGeoRechteck& a = E.Ausschnitt;
    int32_t n = BoolToSign(ort.Richtung != 0) * VerschiebungsSchritt(ort.Schritt);
    // The picture never grows beyond the largest side a map may have.
    int32_t& seite = ort.Kante <= 1 ? E.Hoehe : E.Breite;
    if (n > 0 && int64_t(seite) + n > MaxBildSeite) n = std::max(0, MaxBildSeite - seite);
    if (n == 0) return;
    switch (ort.Kante) {
    case 0:
        a.LatMin = a.LatMin - n / double(E.Hoehe) * (a.LatMax - a.LatMin);
        E.Hoehe += n;
        break;
    case 1:
        a.LatMax = a.LatMax + n / double(E.Hoehe) * (a.LatMax - a.LatMin);
        E.Hoehe += n;
        break;
    case 2:
        a.LonMax = a.LonMax + n / double(E.Breite) * (a.LonMax - a.LonMin);
        E.Breite += n;
        break;
    default:
        a.LonMin = a.LonMin - n / double(E.Breite) * (a.LonMax - a.LonMin);
        E.Breite += n;
        break;
    }
    // The latitudes of a geographic extent stop at the true poles, which lie off the relative frame's
    // +-90 when the centre is not on the equator.
    const bool breiten = BreitenRahmen(E.Projektion);
    const double nord = breiten ? std::max(-90.0, -90.0 - E.ZentrumLat) : -90.0;
    const double sued = breiten ? std::min(90.0, 90.0 - E.ZentrumLat) : 90.0;
    if (a.LatMin < nord) {
        E.Hoehe -= int32_t(Round((nord - a.LatMin) * E.Hoehe / (a.LatMax - a.LatMin)));
        a.LatMin = nord;
    }
    if (a.LatMax > sued) {
        E.Hoehe -= int32_t(Round(E.Hoehe * (a.LatMax - sued) / (a.LatMax - a.LatMin)));
        a.LatMax = sued;
    }
    if (a.LonMin < -180) {
        E.Breite -= int32_t(Round((-180 - a.LonMin) * E.Breite / (a.LonMax - a.LonMin)));
        a.LonMin = -180;
    }
    if (a.LonMax > 180) {
        E.Breite -= int32_t(Round(E.Breite * (a.LonMax - 180) / (a.LonMax - a.LonMin)));
        a.LonMax = 180;
    }
    AktuelleEinstellungen = E;
}
