#pragma once
// New-map defaults and re-centring. The extent of the current settings is stored relative to the map
// centre (ZentrumLon, ZentrumLat), and the centre moves only in whole tiles, 10 degrees of longitude
// and 5 of latitude, so that a tile of the relative frame is always a true tile. Every move of the centre
// shifts the extent back by the same amount: the true area stays.
#include <cstdint>

// Moves the centre of AktuelleEinstellungen near the middle of its extent; before every computation
// and after the right-click centre move.
void KarteZentrieren();
// The latitude part of the re-centring for the projections that are not azimuthal: keeps the extent
// within the poles, then steps the centre by 5 degrees until it lies within 5 degrees of the relative
// extent centre.
void BreiteZentrieren();
// Centre 0/0, scroll fractions 0.5, Plate carree, quality "low"; with MitTyp also the predefined map
// type 2, which becomes the map-type dialog's selection. Extent and size are left to the caller.
void NeueKarteGrundwerte(bool MitTyp);
// Creates the three font objects of the current settings (graticule labels, large and small towns)
// with the defaults of a new font; once at start-up, before the new-map defaults.
void SchriftenErzeugen();
// The world extent, then the previous and the undo copy := the current settings; once at the end of
// the start-up defaults.
void WeltAusschnittSetzen();

// The map-type presets live with the map-type dialog; it hooks its preset selector (TypVorgabeSetzen)
// and its remembered selection (KartentypMerken) in here. Unset, the new-map defaults leave the map
// type as it is.
extern void (*TypVorgabeSetzenHaken)(int32_t Typ);
extern void (*KartentypMerkenHaken)(int32_t Typ);
