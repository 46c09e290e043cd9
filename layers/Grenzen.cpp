#include "layers/Grenzen.h"

#include "compute/RandMaske.h"
#include "layers/WasserEbene.h"
#include "platform/Arith.h"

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
    if (FlussEditModus && a.Qualitaet != quHoch && n > 0) {
        const TProjektionsArt p = a.Karte.Projektion;
        const bool aufDerKarte = (p != paWinkel && p != paAzimutalOrthographisch) ||
                                 RandDeckung(SatTrunc(PunktPuffer[0].Lon), SatTrunc(PunktPuffer[0].Lat)) > 0;
        if (aufDerKarte) NummerSchreiben(Bild, Nummer, c);
    }
    const int32_t breite = std::clamp(a.Linienbreite, MinGrenzenBreite, MaxGrenzenBreite);
    LinienObjektZeichnen(Bild, c, n, a.Karte.Projektion, a.Qualitaet, a.Glatt, 2, false, 0, 0, 0, false, 0,
                         a.Vorschau, breite, false);
    if (a.Pruefen && e.Datumsgrenze) {
        TGrenzArgumente w = a;
        w.Pruefen = false;
        w.Verschiebung = e.Wiederholung;
        w.Farbe = c;
        GrenzDateiZeichnen(Nummer, Pfad, Bild, w, Grundverschiebung);
    }
}
