#include "layers/Grenzen.h"

#include "layers/WasserEbene.h"

#include <algorithm>

void GrenzeZeichnen(int32_t Nummer, const std::string& Pfad, TPixelGraphic& Bild, const TGrenzArgumente& a) {
    GrenzDateiZeichnen(Nummer, Pfad, Bild, a, 0);
    const double V = TimesVerschiebung(a.Karte.Projektion, a.Objektbereich, a.Karte.ZentrumLon);
    if (V != 0) GrenzDateiZeichnen(Nummer, Pfad, Bild, a, V);
}

void GrenzDateiZeichnen(int32_t Nummer, const std::string& Pfad, TPixelGraphic& Bild,
                        const TGrenzArgumente& a, double Grundverschiebung) {
    const TFarbanteile c = (FlussEditModus && a.Pruefen) ? EditFarbe() : a.Farbe;
    const TLeseErgebnis e = PunktDateiLesen(Pfad, a.Karte, TLeseArgumente{a.Pruefen, a.Verschiebung},
                                            Grundverschiebung, Bild.Width(), Bild.Height());
    if (!e.Vorhanden) return;
    const int32_t n = PunktAnzahl;
    if (FlussEditModus && a.Qualitaet != quHoch) LinienNummerSchreiben(Bild, Nummer, c, a.Karte.Projektion);
    LinienObjektZeichnen(Bild, c, n,
                         {.Projektion = a.Karte.Projektion,
                          .Qualitaet = a.Qualitaet,
                          .Glatt = a.Glatt,
                          .Vorschau = a.Vorschau,
                          .Breitenklasse = 2,
                          .Pixelbreite = std::clamp(a.Linienbreite, MinGrenzenBreite, MaxGrenzenBreite)});
    if (a.Pruefen && e.Datumsgrenze)
        GrenzDateiZeichnen(Nummer, Pfad, Bild, WiederholungsArgumente(a, e, c), Grundverschiebung);
}
