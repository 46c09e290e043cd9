#include "shell/Lauftext.h"

#include "model/Ausschnitt.h"
#include "model/Projektion.h"
#include "model/Texte.h"
#include "model/Zustand.h"
#include "platform/Ansi.h"
#include "shell/Haupt2.h"
#include "shell/Kartenansicht.h"

#include <QLabel>
#include <QTimer>
#include <string>

bool LauftextUmschalter = true;
int32_t LauftextZaehler = 0;

namespace {

void PanelSetzen(const std::string& ansi) {
    HauptFenster->StatusPanel->setText(QString::fromStdString(AnsiToUtf8(ansi)));
}

std::string PanelText() {
    return Utf8ToAnsi(HauptFenster->StatusPanel->text().toStdString());
}

} // namespace

bool LauftextLaeuft() {
    return HauptFenster->SuperTimer.Enabled();
}

void LauftextAnhalten() {
    if (!LauftextLaeuft()) return;
    PanelSetzen("");
    HauptFenster->SuperTimer.SetEnabled(false);
}

void LauftextStarten() {
    HauptFenster->SuperTimer.SetEnabled(true);
}

void LauftextPause() {
    ++LauftextZaehler;
    if (LauftextZaehler > LauftextStandzeit) {
        LauftextUmschalter = !LauftextUmschalter;
        PanelSetzen("");
        LauftextZaehler = 0;
    }
}

void StatuszeileNachfuehren() {
    TPGImage* puffer = HauptFenster->HauptPGImageBuffer;
    QTimer::singleShot(0, puffer, [puffer] { puffer->ZeigerMelden(); });
}

void THauptFenster::SuperTimerTimer() {
    const std::string text = LauftextTexte[LauftextUmschalter ? 0 : 1];
    const std::string panel = PanelText();
    if (panel.size() < text.size())
        PanelSetzen(panel + text[panel.size()]);
    else
        LauftextPause();
}

void THauptFenster::HauptPGImagePicBoxOnMouseMove(TPGImage* Sender, TShiftState Shift, int32_t X, int32_t Y) {
    (void)Sender;
    (void)Shift;
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    const TPixelGraphic& karte = HauptPGImage->Picture();
    double y = PixelToLat(VertScrollPosition() + Y, karte.Height());
    double x = PixelToLon(HorzScrollPosition() + X, karte.Width());
    double cx, cy;
    ExtentCentre(cx, cy, e.Ausschnitt);
    UnprojectPoint(x, y, e.Projektion, cx, cy, e.Ausschnitt.LonMax - e.Ausschnitt.LonMin,
                   e.Ausschnitt.LatMax - e.Ausschnitt.LatMin, e.ZentrumLat);
    const bool zeigen = !LauftextLaeuft() && KarteAngezeigt;
    if (PointInMap(e, x, y)) {
        if (zeigen) PanelSetzen(LatText(y, PixelsPerDegreeY()) + "   " + LonText(x, PixelsPerDegreeX()));
        if (HauptPGImageBuffer->ActionMode() == amNone) HauptPGImageBuffer->SetActionMode(amCreateSelection);
    } else {
        if (zeigen) PanelSetzen("");
        if (HauptPGImageBuffer->ActionMode() != amNone) HauptPGImageBuffer->SetActionMode(amNone);
    }
}

void THauptFenster::FormMouseMove() {
    if (!LauftextLaeuft() && KarteAngezeigt) PanelSetzen("");
}
