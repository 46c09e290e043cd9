#pragma once
// The map view and the window layout. The main window keeps the whole computed map (up to 50000 by
// 50000 pixels) in one scrolling view, HauptPGImage, and shows the visible part through a second,
// smaller view laid exactly over its client area, HauptPGImageBuffer: only that copy is painted and
// takes the mouse. Here: the geometry of both views, the copy of the visible part after each scroll,
// where the tool bar, the view and the status line go, the size and quality boxes, and the fit and
// world-map buttons.
#include "model/Einstellungen.h"
#include "model/Zustand.h"
#include "platform/PGImage.h"

#include <cstdint>

// The main map view: the image component's view with two scroll positions of its own (those at the
// last copy into the buffer) and the two scroll handlers that keep the buffer and the edge-move
// buttons in step.
class TOwnPGImage : public TPGImage {
public:
    explicit TOwnPGImage(QWidget* parent);
    int32_t LetzteHorzPosition = 0;
    int32_t LetzteVertPosition = 0;

protected:
    void WMHScroll() override;
    void WMVScroll() override;
};

// What the model's routines need of the main window and its views.
class THauptFensterZugang : public TFensterZugang {
public:
    int32_t AnsichtWidth() const override;
    int32_t AnsichtHeight() const override;
    int32_t AnsichtClientWidth() const override;
    int32_t AnsichtClientHeight() const override;
    bool HorzScrollNoetig() const override;
    bool VertScrollNoetig() const override;
    int32_t HorzScrollRange() const override;
    int32_t VertScrollRange() const override;
    int32_t HorzScrollPos() const override;
    int32_t VertScrollPos() const override;
    void HorzScrollPosSetzen(int32_t position) override;
    void VertScrollPosSetzen(int32_t position) override;
    int32_t VorschauWidth() const override;
    int32_t VorschauHeight() const override;
    void RueckgaengigButtonZeigen() override;
    void SanduhrCursor(bool an) override;
    void HauptfensterNeuZeichnen() override;
    void NachrichtenVerarbeiten() override;
    bool HauptfensterNormal() const override;
    TFensterRahmen HauptfensterRahmen() const override;
    int32_t BildschirmWidth() const override;
    int32_t BildschirmHeight() const override;
};
extern THauptFensterZugang HauptFensterZugang;

// The whole layout: status line, tool bar, menu bevel, view, status line again.
void FensterAnordnen();
// The ticks of "&Status bar" and "&Tool bar".
bool StatusleisteAn();
bool ArbeitsleisteAn();
void StatusleisteAnordnen();
void StatusleisteNeuAnordnen();
void WerkzeugleisteZeigen();
void AnsichtAnordnen();

// Whether the current map needs the main view's horizontal (vertical) scroll bar; a bar in one
// direction takes room from the other.
bool HorzScrollNoetig();
bool VertScrollNoetig();
// The margins of a map smaller than the view, centred in it (negative when the map is larger).
int32_t RandAbstandX();
int32_t RandAbstandY();

// A fresh copy of the visible part into the picture view (always of AktuelleEinstellungen).
void AusschnittKopieren(const TKartenEinstellungen& Einstellungen);
// The copy's update after a scroll of the main view.
void AusschnittNachfuehren();
// The picture view shown in front of every other control (at the first map's hand-over).
void KartenpufferZeigen();

// The size box: the current size, the fitted size, and the sizes at which one map pixel covers 128
// down to 1 cells of the finest terrain tiles.
void PixelBoxFuellen();
// The fit and world-map buttons, shown only where they would change the map; the save, print and
// copy commands, usable once a map picture exists.
void KnoepfeAktualisieren();
// A cancelled main map winds down until its hand-over (on), or has been handed over (off): the
// progress bar says so meanwhile, and the save, print and copy commands are off.
void AuslaufZeigen(bool an);
void QualitaetBoxFuellen();
void QualitaetBoxSetzen();
TQualitaet QualitaetAusBox();
TQualitaet QualitaetAusIndex(int32_t Index);
