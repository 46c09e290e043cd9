#include "shell/Kartenansicht.h"

#include "dialogs/Kartentyp.h"
#include "model/Ausschnitt.h"
#include "model/Texte.h"
#include "platform/Arith.h"
#include "platform/Thread.h"
#include "shell/Haupt2.h"
#include "shell/Verschiebung.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

THauptFensterZugang HauptFensterZugang;

namespace {

THauptFenster& H() {
    return *HauptFenster;
}

TOwnPGImage& Ansicht() {
    return *HauptFenster->HauptPGImage;
}

int32_t BalkenBreite() {
    return Ansicht().ScrollBarBreite();
}

std::string GroessenText(int64_t breite, int64_t hoehe) {
    return std::to_string(breite) + " x " + std::to_string(hoehe);
}

// A cancelled main map is winding down (AuslaufZeigen).
bool auslauf = false;

// The save, print and copy commands need a map picture; before the first one exists they are off,
// and while a cancelled map winds down, since the settings are not yet those of the picture shown.
void KartenBefehleFreigeben() {
    const bool bild = !Ansicht().Picture().Empty() && !auslauf;
    THauptFenster& h = H();
    for (QAction* a : {h.Speichern1, h.Speichernals1, h.InZwischenablage1, h.Drucken1})
        a->setEnabled(bild);
    h.SpeichernButton->setEnabled(bild);
    h.DruckenButton->setEnabled(bild);
}

bool sanduhr = false;

} // namespace

TOwnPGImage::TOwnPGImage(QWidget* parent) : TPGImage(parent) {}

void TOwnPGImage::WMHScroll() {
    TPGImage::WMHScroll();
    VerschiebungsButtonsAnordnen();
    AusschnittNachfuehren();
}

void TOwnPGImage::WMVScroll() {
    TPGImage::WMVScroll();
    VerschiebungsButtonsAnordnen();
    AusschnittNachfuehren();
}

int32_t THauptFensterZugang::AnsichtWidth() const {
    return HauptFenster && HauptFenster->HauptPGImage ? Ansicht().width() : 0;
}

int32_t THauptFensterZugang::AnsichtHeight() const {
    return HauptFenster && HauptFenster->HauptPGImage ? Ansicht().height() : 0;
}

int32_t THauptFensterZugang::AnsichtClientWidth() const {
    return AnsichtBreite() - (::VertScrollNoetig() ? BalkenBreite() : 0);
}

int32_t THauptFensterZugang::AnsichtClientHeight() const {
    return AnsichtHoehe() - (::HorzScrollNoetig() ? BalkenBreite() : 0);
}

bool THauptFensterZugang::HorzScrollNoetig() const {
    return ::HorzScrollNoetig();
}

bool THauptFensterZugang::VertScrollNoetig() const {
    return ::VertScrollNoetig();
}

int32_t THauptFensterZugang::HorzScrollRange() const {
    return Ansicht().HorzScrollRange();
}

int32_t THauptFensterZugang::VertScrollRange() const {
    return Ansicht().VertScrollRange();
}

int32_t THauptFensterZugang::HorzScrollPos() const {
    return Ansicht().HorzScrollPos();
}

int32_t THauptFensterZugang::VertScrollPos() const {
    return Ansicht().VertScrollPos();
}

void THauptFensterZugang::HorzScrollPosSetzen(int32_t position) {
    Ansicht().SetHorzScrollPos(position);
}

void THauptFensterZugang::VertScrollPosSetzen(int32_t position) {
    Ansicht().SetVertScrollPos(position);
}

int32_t THauptFensterZugang::VorschauWidth() const {
    return VorschauBildBreite;
}

int32_t THauptFensterZugang::VorschauHeight() const {
    return VorschauBildHoehe;
}

void THauptFensterZugang::RueckgaengigButtonZeigen() {
    H().RueckgaengigButton->show();
}

void THauptFensterZugang::SanduhrCursor(bool an) {
    if (an == sanduhr || !qApp) return;
    sanduhr = an;
    if (an)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void THauptFensterZugang::HauptfensterNeuZeichnen() {
    if (HauptFenster) HauptFenster->update();
}

void THauptFensterZugang::NachrichtenVerarbeiten() {
    ProcessMessages();
}

bool THauptFensterZugang::HauptfensterNormal() const {
    const THauptFenster& h = H();
    return !h.isMaximized() && !h.isMinimized() && !h.isFullScreen();
}

TFensterRahmen THauptFensterZugang::HauptfensterRahmen() const {
    const THauptFenster& h = H();
    return {h.x(), h.y(), h.width(), h.height()};
}

int32_t THauptFensterZugang::BildschirmWidth() const {
    const QScreen* s =
        HauptFenster && HauptFenster->screen() ? HauptFenster->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int32_t THauptFensterZugang::BildschirmHeight() const {
    const QScreen* s =
        HauptFenster && HauptFenster->screen() ? HauptFenster->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

bool StatusleisteAn() {
    return H().Statusleiste->isChecked();
}

bool ArbeitsleisteAn() {
    return H().Arbeitsleiste->isChecked();
}

void FensterAnordnen() {
    StatusleisteAnordnen();
    WerkzeugleisteZeigen();
    THauptFenster& h = H();
    h.HauptMenueBevel->resize(h.ClientWidth(), h.HauptMenueBevel->height());
    AnsichtAnordnen();
    StatusleisteNeuAnordnen();
}

void StatusleisteAnordnen() {
    THauptFenster& h = H();
    h.ProgressBar->setVisible(StatusleisteAn());
    const int32_t d = h.ClientWidth() / 3;
    h.ProgressBar->setGeometry(h.ClientWidth() - d, h.ClientHeight() - h.ProgressBar->height(), d,
                               h.StatusPanel->height());
    h.StatusPanel->setGeometry(0, h.ProgressBar->y(), h.ProgressBar->x() - 2, h.ProgressBar->height());
}

void StatusleisteNeuAnordnen() {
    StatusleisteAnordnen();
}

void WerkzeugleisteZeigen() {
    THauptFenster& h = H();
    const bool an = ArbeitsleisteAn();
    for (QWidget* w : std::initializer_list<QWidget*>{h.NeueKarteButton, h.LadenButton, h.SpeichernButton,
                                                      h.PixelBox, h.QualitaetBox, h.ZoomInButton,
                                                      h.ZoomOutButton, h.TypButton, h.HauptMenueBevel,
                                                      h.ArbeitsleisteBevelLinks, h.ArbeitsleisteBevelRechts})
        w->setVisible(an);
    h.PixelBox->move(h.PixelBox->x(),
                     h.NeueKarteButton->y() + h.NeueKarteButton->height() / 2 - h.PixelBox->height() / 2);
    h.QualitaetBox->move(h.QualitaetBox->x(), h.PixelBox->y());
}

void AnsichtAnordnen() {
    THauptFenster& h = H();
    ScrollAnteileMerken();
    const int32_t oben =
        ArbeitsleisteAn() ? h.ArbeitsleisteBevelLinks->y() + h.ArbeitsleisteBevelLinks->height() : 0;
    const int32_t hoehe = StatusleisteAn() ? h.StatusPanel->y() - oben - 2 : h.ClientHeight() - oben;
    h.HauptPGImage->setGeometry(0, oben, h.ClientWidth(), std::max(0, hoehe));
    h.HauptPGImage->Anordnen();
    h.HauptPGImageBuffer->setGeometry(AnsichtRand + h.HauptPGImage->x(), AnsichtRand + h.HauptPGImage->y(),
                                      std::max(0, SichtbareBreite()), std::max(0, SichtbareHoehe()));
    ScrollPositionSetzen();
}

bool HorzScrollNoetig() {
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    if (AnsichtHoehe() < e.Hoehe) return AnsichtBreite() - BalkenBreite() < e.Breite;
    return AnsichtBreite() < e.Breite;
}

bool VertScrollNoetig() {
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    if (AnsichtBreite() < e.Breite) return AnsichtHoehe() - BalkenBreite() < e.Hoehe;
    return AnsichtHoehe() < e.Hoehe;
}

int32_t RandAbstandX() {
    return (SichtbareBreite() - AktuelleEinstellungen.Breite) / 2;
}

int32_t RandAbstandY() {
    return (SichtbareHoehe() - AktuelleEinstellungen.Hoehe) / 2;
}

void AusschnittKopieren(const TKartenEinstellungen& Einstellungen) {
    THauptFenster& h = H();
    TOwnPGImage& ansicht = Ansicht();
    auto P = std::make_unique<TPixelGraphic>();
    h.HauptPGImageBuffer->setGeometry(AnsichtRand + ansicht.x(), AnsichtRand + ansicht.y(),
                                      std::max(0, SichtbareBreite()), std::max(0, SichtbareHoehe()));
    const int32_t w = std::min(h.HauptPGImageBuffer->width(), Einstellungen.Breite);
    const int32_t hh = std::min(h.HauptPGImageBuffer->height(), Einstellungen.Hoehe);
    const int32_t sx = ansicht.HorzScrollPos();
    const int32_t sy = ansicht.VertScrollPos();
    if (w > 0 && hh > 0) {
        P->SetSize(w, hh);
        P->Fill(0);
        // The rectangle of the map's size at the scroll position; the copy clips it to P.
        P->Canvas().CopyRect(Rect(0, 0, Einstellungen.Breite, Einstellungen.Hoehe),
                             ansicht.Picture().Canvas(),
                             Rect(sx, sy, sx + Einstellungen.Breite, sy + Einstellungen.Hoehe));
    }
    h.HauptPGImageBuffer->PictureAdopt(std::move(P));
    ansicht.LetzteHorzPosition = sx;
    ansicht.LetzteVertPosition = sy;
}

void AusschnittNachfuehren() {
    THauptFenster& h = H();
    TOwnPGImage& ansicht = Ansicht();
    const int32_t sx = ansicht.HorzScrollPos();
    const int32_t sy = ansicht.VertScrollPos();
    const int32_t dx = sx - ansicht.LetzteHorzPosition;
    const int32_t dy = sy - ansicht.LetzteVertPosition;
    if (dx == 0 && dy == 0) return;
    TPixelGraphic& puffer = h.HauptPGImageBuffer->Picture();
    TCanvas& ziel = puffer.Canvas();
    const TCanvas& karte = ansicht.Picture().Canvas();
    const int32_t W = puffer.Width();
    const int32_t H = puffer.Height();
    auto ganz = [&] { BitBlt(ziel, 0, 0, W, H, karte, sx, sy); };
    if (W <= 0 || H <= 0) {
        // Nothing to update in place.
    } else if (std::abs(dx) / double(W) < 0.25 || std::abs(dy) / double(H) < 0.25) {
        ganz();
    } else {
        const int32_t A = W - std::abs(dx);
        const int32_t B = H - std::abs(dy);
        if (A > 0 && B > 0) {
            BitBlt(ziel, std::max(dx, 0) - dx, std::max(dy, 0) - dy, A, B, ziel, std::max(dx, 0),
                   std::max(dy, 0));
            const int32_t x = dx > 0 ? A : 0;
            const int32_t y1 = std::max(dy, 0) - dy;
            BitBlt(ziel, x, y1, std::abs(dx), B, karte, sx + x, sy + y1);
            const int32_t y2 = dy > 0 ? H - dy : 0;
            BitBlt(ziel, 0, y2, W, std::abs(dy), karte, sx, sy + y2);
        } else {
            ganz();
        }
    }
    ansicht.LetzteHorzPosition = sx;
    ansicht.LetzteVertPosition = sy;
    h.HauptPGImageBuffer->PictureChanged();
}

void KartenpufferZeigen() {
    THauptFenster& h = H();
    h.HauptPGImageBuffer->show();
    h.HauptPGImageBuffer->raise();
}

void PixelBoxFuellen() {
    THauptFenster& h = H();
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    QComboBox& box = *h.PixelBox;
    const QSignalBlocker sperre(box);
    box.clear();
    box.addItem(QString::fromStdString(GroessenText(e.Breite, e.Hoehe)));
    const int32_t bx = KartenbreiteEinpassen();
    const int32_t by = KartenhoeheEinpassen();
    if (bx != e.Breite || by != e.Hoehe) box.addItem(QString::fromStdString(GroessenText(bx, by)));
    const double fx = (e.Ausschnitt.LonMax - e.Ausschnitt.LonMin) / 360;
    const double fy = (e.Ausschnitt.LatMax - e.Ausschnitt.LatMin) / 180;
    double F = 21600 * 0.0078125;
    for (int i = 0; i < 8; ++i) {
        if (fx * F * 2 > 10 && fy * F > 10)
            box.addItem(QString::fromStdString(GroessenText(Round(fx * F * 2), Round(fy * F))));
        F = F * 2;
    }
    box.setMaxVisibleItems(std::max(1, box.count()));
    box.setCurrentIndex(0);
}

void KnoepfeAktualisieren() {
    THauptFenster& h = H();
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    h.EinpassenButton->setVisible(KartenbreiteEinpassen() != e.Breite || KartenhoeheEinpassen() != e.Hoehe);
    const TGeoRechteck& a = e.Ausschnitt;
    const bool welt = a.LonMin == -180.0 && a.LonMax == 180.0 && a.LatMin == -90.0 && a.LatMax == 90.0 &&
                      e.Projektion == paPlateCarree && e.ZentrumLon == 0.0 && e.ZentrumLat == 0.0;
    h.Weltkartebutton->setVisible(!welt);
    KartenBefehleFreigeben();
}

void AuslaufZeigen(bool an) {
    auslauf = an;
    QProgressBar& balken = *H().ProgressBar;
    balken.setFormat(an ? QStringLiteral("Cancelling...") : QStringLiteral("%p%"));
    balken.setTextVisible(an);
    KartenBefehleFreigeben();
}

void QualitaetBoxFuellen() {
    AktuelleEinstellungen.Qualitaet = quNiedrig;
    QComboBox& box = *H().QualitaetBox;
    const QSignalBlocker sperre(box);
    box.clear();
    for (const char* name : QualitaetNamen)
        box.addItem(QString::fromLatin1(name));
    box.setCurrentIndex(0);
}

void QualitaetBoxSetzen() {
    QComboBox& box = *H().QualitaetBox;
    const QSignalBlocker sperre(box);
    const int32_t q = AktuelleEinstellungen.Qualitaet;
    box.setCurrentIndex(q < box.count() ? q : -1);
}

TQualitaet QualitaetAusBox() {
    return QualitaetAusIndex(H().QualitaetBox->currentIndex());
}

TQualitaet QualitaetAusIndex(int32_t Index) {
    switch (Index) {
    case 1:
        return quMittel;
    case 2:
        return quHoch;
    default:
        return quNiedrig;
    }
}

void THauptFenster::FormResize() {
    FensterpositionMerken();
    if (!KarteAngezeigt) {
        if (AnordnungBereit) FensterAnordnen();
        return;
    }
    FensterAnordnen();
    AusschnittKopieren(AktuelleEinstellungen);
    PixelBoxFuellen();
    KnoepfeAktualisieren();
    VerschiebungsButtonsAnordnen();
}
