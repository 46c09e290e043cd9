#include "shell/Befehle.h"

#include "compute/Berechnung.h"
#include "dialogs/Dialoge.h"
#include "model/Ausschnitt.h"
#include "model/Kartenmitte.h"
#include "model/Projektion.h"
#include "model/Texte.h"
#include "model/Zustand.h"
#include "platform/Ansi.h"
#include "platform/Meldungen.h"
#include "platform/Zwischenablage.h"
#include "shell/Drucken.h"
#include "shell/Haupt2.h"
#include "shell/Kartenansicht.h"
#include "shell/Kartendateien.h"
#include "shell/Lauftext.h"
#include "shell/Legende.h"
#include "shell/Start.h"
#include "shell/Verschiebung.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {

// What a cancelled main map brings back besides the settings: the map's name and files, whether it
// counted as changed, and the undo copy (which undo swapped before computing).
struct TKartenKennung {
    std::string Name;
    std::string Ordner;
    std::string Endung;
    int32_t FormatIndex = 1;
    bool Geaendert = false;
    bool NameBestaetigt = false;
    TKartenEinstellungen Rueckgaengig{};
};
TKartenKennung kennung;

void Berechnen() {
    KarteBerechnen(HauptFenster->HauptPGImage, true);
}

// The layout after a bar was switched on or off. The view changes its size and its scroll positions
// with it, so the picture view takes a fresh copy of what is visible now.
void LeistenAnordnen() {
    FensterAnordnen();
    if (KarteAngezeigt) AusschnittKopieren(AktuelleEinstellungen);
    VerschiebungsButtonsAnordnen();
    PixelBoxFuellen();
}

// A menu item's tick, switched by its command.
void Umschalten(QAction* a) {
    a->setChecked(!a->isChecked());
}

} // namespace

void KartenKennungMerken() {
    kennung.Name = KartenName;
    kennung.Ordner = MapsPfad;
    kennung.Endung = AktuelleBildEndung;
    kennung.FormatIndex = BildFormatIndex;
    kennung.Geaendert = KarteGeaendert;
    kennung.NameBestaetigt = KartenNameBestaetigt;
    kennung.Rueckgaengig = RueckgaengigEinstellungen;
}

void KartenKennungWiederherstellen() {
    KartenName = kennung.Name;
    MapsPfad = kennung.Ordner;
    AktuelleBildEndung = kennung.Endung;
    BildFormatIndex = kennung.FormatIndex;
    KarteGeaendert = kennung.Geaendert;
    KartenNameBestaetigt = kennung.NameBestaetigt;
    RueckgaengigEinstellungen = kennung.Rueckgaengig;
}

bool BerechnungBereit() {
    if (!StartVollstaendig()) return false;
    if (!BerechnungLaeuft) {
        VorherigeEinstellungen = AktuelleEinstellungen;
        KartenKennungMerken();
    }
    ScrollAnteileMerken();
    return !BerechnungLaeuft;
}

void KartenZoomen(TGeoRechteck& Ausschnitt, double Faktor) {
    TGeoRechteck& a = Ausschnitt;
    if ((1 + Faktor) * (a.LonMax - a.LonMin) > 360) Faktor = 360 / (a.LonMax - a.LonMin) - 1;
    if ((1 + Faktor) * (a.LatMax - a.LatMin) > 180) Faktor = 180 / (a.LatMax - a.LatMin) - 1;
    const double dx = (a.LonMax - a.LonMin) * Faktor * 0.5;
    a.LonMin = a.LonMin - dx;
    a.LonMax = a.LonMax + dx;
    const double dy = (a.LatMax - a.LatMin) * Faktor * 0.5;
    a.LatMin = a.LatMin - dy;
    a.LatMax = a.LatMax + dy;
    ClampExtent(a);
}

void KartenzentrumVerschieben(TGeoRechteck& Ausschnitt, double AnteilX, double AnteilY) {
    TGeoRechteck& a = Ausschnitt;
    const TKartenEinstellungen& e = AktuelleEinstellungen;
    const double spanX = a.LonMax - a.LonMin;
    const double spanY = a.LatMax - a.LatMin;
    double cx, cy;
    ExtentCentre(cx, cy, a);
    double x = cx + AnteilX * spanX;
    double y = cy + AnteilY * spanY;
    UnprojectPoint(x, y, e.Projektion, cx, cy, spanX, spanY, e.ZentrumLat);
    if (e.Projektion == paAzimutalFlaechentreu || e.Projektion == paAzimutalOrthographisch) {
        // A target within about two pixels of a pole keeps the longitude: at the pole it means nothing.
        if (std::fabs(90 - std::fabs(y + e.ZentrumLat)) < 2 * (spanX + spanY) / double(e.Breite + e.Hoehe))
            x = cx;
    }
    a.LonMin = a.LonMin + (x - cx);
    a.LonMax = a.LonMax + (x - cx);
    a.LatMin = a.LatMin + (y - cy);
    a.LatMax = a.LatMax + (y - cy);
    KarteZentrieren();
    double sx = 0;
    if (a.LonMax > 180) sx = a.LonMax - 180;
    if (a.LonMin < -180) sx = a.LonMin + 180;
    double sy = 0;
    if (a.LatMax > 90) sy = a.LatMax - 90;
    if (a.LatMin < -90) sy = a.LatMin + 90;
    a.LonMin = a.LonMin - sx;
    a.LonMax = a.LonMax - sx;
    a.LatMin = a.LatMin - sy;
    a.LatMax = a.LatMax - sy;
    ClampExtent(a);
}

void AuswahlUebernehmen() {
    THauptFenster& h = *HauptFenster;
    TKartenEinstellungen& e = AktuelleEinstellungen;
    const QRect s = h.HauptPGImageBuffer->Selection();
    const double x0 = s.left() + HorzScrollPosition();
    const double y0 = s.top() + VertScrollPosition();
    // The last column and row map to the far borders. A map of a single column or row (a settings
    // file may hold one) has the whole span in that pixel: its divisor is 1, not 0.
    const double W = std::max(2, h.HauptPGImage->Picture().Width());
    const double H = std::max(2, h.HauptPGImage->Picture().Height());
    const TGeoRechteck alt = e.Ausschnitt;
    const double spanX = alt.LonMax - alt.LonMin;
    const double spanY = alt.LatMax - alt.LatMin;
    double c0x, c0y;
    ExtentCentre(c0x, c0y, alt);
    TGeoRechteck& a = e.Ausschnitt;
    a.LonMin = x0 / (W - 1) * spanX + alt.LonMin;
    a.LonMax = (x0 + s.width()) / (W - 1) * spanX + alt.LonMin;
    a.LatMin = y0 / (H - 1) * spanY + alt.LatMin;
    a.LatMax = (y0 + s.height()) / (H - 1) * spanY + alt.LatMin;
    double c1x, c1y;
    ExtentCentre(c1x, c1y, a);
    UnprojectPoint(c1x, c1y, e.Projektion, c0x, c0y, spanX, spanY, e.ZentrumLat);
    if (e.Projektion == paTimes) c1x -= InverseWrapShift;
    double c2x, c2y;
    ExtentCentre(c2x, c2y, a);
    a.LonMin = a.LonMin + (c1x - c2x);
    a.LonMax = a.LonMax + (c1x - c2x);
    a.LatMin = a.LatMin + (c1y - c2y);
    a.LatMax = a.LatMax + (c1y - c2y);
    ClampExtent(a);
    e.Breite = KartenbreiteEinpassen();
    e.Hoehe = KartenhoeheEinpassen();
}

void WeltkarteSetzen() {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.Ausschnitt.LonMin = -180;
    e.Ausschnitt.LonMax = 180;
    e.Ausschnitt.LatMin = -90;
    e.Ausschnitt.LatMax = 90;
    e.Breite = KartenbreiteEinpassen();
    e.Hoehe = KartenhoeheEinpassen();
}

void THauptFenster::NeueKarteButtonClick() {
    if (!BerechnungBereit()) return;
    LauftextAnhalten();
    if (KarteGeaendert && !SpeichernAbfragen()) return;
    KartenName = "Map1";
    KartenNameBestaetigt = false;
    NeueKarteGrundwerte(true);
    WeltkarteSetzen();
    Berechnen();
    KarteGeaendert = false;
}

void THauptFenster::LadenButtonClick() {
    if (!BerechnungBereit()) return;
    LauftextAnhalten();
    if (!KarteOeffnen()) return;
    TKartenEinstellungen& e = AktuelleEinstellungen;
    const int32_t bx = KartenbreiteEinpassen();
    const int32_t by = KartenhoeheEinpassen();
    if ((e.Breite > bx || e.Hoehe > by) &&
        MessageBox("The map is larger than the work area. Should the map be adapted?", "Orbilithon", mkJaNein,
                   msFrage) == mrYes) {
        e.Breite = bx;
        e.Hoehe = by;
    }
    Berechnen();
    KarteGeaendert = false;
}

void THauptFenster::Speichern1Click() {
    LauftextAnhalten();
    KarteSichern();
}

void THauptFenster::Speichernals1Click() {
    LauftextAnhalten();
    KarteSpeichernUnter();
}

void THauptFenster::InZwischenablage1Click() {
    LauftextAnhalten();
    // What is handed on is the map whose hand-over has run (as for saving).
    BerechnungAbwarten(false);
    ZwischenablageBildSetzen(HauptPGImage->Picture());
}

void THauptFenster::DruckenButtonClick() {
    LauftextAnhalten();
    BerechnungAbwarten(false);
    KarteDrucken();
}

void THauptFenster::Beenden1Click() {
    LauftextAnhalten();
    if (ProgrammEndeWartet() || !BeendenAbfragen()) return;
    if (ProgrammBeenden()) close();
}

void THauptFenster::ArbeitsleisteClick() {
    Umschalten(Arbeitsleiste);
    LeistenAnordnen();
}

void THauptFenster::StatusleisteClick() {
    Umschalten(Statusleiste);
    LeistenAnordnen();
}

void THauptFenster::VerschiebungsschalterClick() {
    Umschalten(Verschiebungsschalter);
    VerschiebungsButtonsZeigen();
}

void THauptFenster::LegendeSchalterClick() {
    Umschalten(LegendeSchalter);
    if (LegendeFenster) LegendeFenster->Zeigen(LegendeSchalter->isChecked());
}

void THauptFenster::AusschnittButtonClick() {
    // Without the data no extract can be computed: say so before the dialog is shown.
    if (!StartVollstaendig()) return;
    LauftextAnhalten();
    KartenausschnittAusfuehren(); // runs its own ready check and computes
}

void THauptFenster::Kartenausschnitt1Click() {
    AusschnittButtonClick();
}

void THauptFenster::KartenabmessungenClick() {
    if (!BerechnungBereit()) return;
    LauftextAnhalten();
    if (KartenAbmessungenAusfuehren()) Berechnen();
}

void THauptFenster::Kartenprojektion1Click() {
    if (!BerechnungBereit()) return;
    LauftextAnhalten();
    if (KartenprojektionAusfuehren()) Berechnen();
}

void THauptFenster::Kartentyp2Click() {
    if (!BerechnungBereit()) return;
    LauftextAnhalten();
    if (KartentypAusfuehren()) Berechnen();
}

void THauptFenster::KartentypClick() {
    if (!BerechnungBereit()) return;
    LauftextAnhalten();
    if (BenutzerKartentypAusfuehren()) Berechnen();
}

void THauptFenster::Hilfethemen1Click() {
    LauftextAnhalten();
    HilfeInhalt();
}

void THauptFenster::Info1Click() {
    LauftextAnhalten();
    ProgrammInfoZeigen(true);
}

void THauptFenster::ZoomInButtonClick() {
    if (!BerechnungBereit()) return;
    KartenZoomen(AktuelleEinstellungen.Ausschnitt, -0.1);
    Berechnen();
}

void THauptFenster::ZoomOutButtonClick() {
    if (!BerechnungBereit()) return;
    KartenZoomen(AktuelleEinstellungen.Ausschnitt, 0.1);
    Berechnen();
}

void THauptFenster::EinpassenButtonClick() {
    if (!BerechnungBereit()) return;
    AktuelleEinstellungen.Breite = KartenbreiteEinpassen();
    AktuelleEinstellungen.Hoehe = KartenhoeheEinpassen();
    Berechnen();
}

void THauptFenster::WeltkartebuttonClick() {
    if (!BerechnungBereit()) return;
    const TQualitaet q = AktuelleEinstellungen.Qualitaet;
    NeueKarteGrundwerte(false);
    AktuelleEinstellungen.Qualitaet = q;
    WeltkarteSetzen();
    Berechnen();
}

void THauptFenster::RueckgaengigButtonClick() {
    if (!BerechnungBereit()) return;
    std::swap(AktuelleEinstellungen, RueckgaengigEinstellungen);
    Berechnen();
}

void THauptFenster::PixelBoxChange() {
    if (BerechnungBereit()) {
        int32_t breite = 0, hoehe = 0;
        ParseSizeText(Utf8ToAnsi(PixelBox->currentText().toStdString()), breite, hoehe);
        TKartenEinstellungen& e = AktuelleEinstellungen;
        if (breite != e.Breite || hoehe != e.Hoehe) {
            e.Breite = breite;
            e.Hoehe = hoehe;
            Berechnen();
        }
    }
    Edit->setFocus();
}

void THauptFenster::QualitaetBoxChange() {
    if (BerechnungBereit()) {
        const TQualitaet q = QualitaetAusBox();
        if (q != AktuelleEinstellungen.Qualitaet) {
            AktuelleEinstellungen.Qualitaet = q;
            Berechnen();
        }
    }
    Edit->setFocus();
}

void THauptFenster::HauptPGImageSelectionMade(TPGImage* Sender) {
    (void)Sender;
    HauptPGImageBuffer->HideSelection();
    const QRect s = HauptPGImageBuffer->Selection();
    if (BerechnungBereit() && (s.width() > 3 || s.height() > 3)) {
        AuswahlUebernehmen();
        Berechnen();
    }
}

void THauptFenster::HauptPGImageBufferMouseDown(TPGImage* Sender, TMouseButton Button, TShiftState Shift,
                                                int32_t X, int32_t Y) {
    (void)Sender;
    (void)Shift;
    if (Button != mbRight || HauptPGImageBuffer->ActionMode() != amCreateSelection) return;
    if (!BerechnungBereit()) return;
    const int32_t W = HauptPGImage->Picture().Width();
    const int32_t H = HauptPGImage->Picture().Height();
    const double AnteilX = double(HorzScrollPosition() + X - W / 2) / W;
    const double AnteilY = double(VertScrollPosition() + Y - H / 2) / H;
    KartenzentrumVerschieben(AktuelleEinstellungen.Ausschnitt, AnteilX, AnteilY);
    Berechnen();
}

void THauptFenster::VerschiebungsButtonsGedrueckt(QToolButton* Sender) {
    if (!BerechnungBereit()) return;
    KartenrandVerschieben(Sender);
    Berechnen();
}

void THauptFenster::EditKeyDown() {
    Edit->setFocus();
}
