#include "dialogs/KartentypVorgaben.h"

#include "compute/Farben.h"
#include "compute/FensterHaken.h"
#include "dialogs/DialogBasis.h"
#include "model/Einstellungen.h"
#include "model/Hilfen.h"
#include "model/Kartenmitte.h"
#include "model/Zustand.h"
#include "platform/Ansi.h"
#include "platform/SchriftQt.h"

#include <string>

int32_t GewaehlterKartentyp = 0;
std::function<void(const std::string& Datei)> SymbolNameZuLangMelden;

namespace {

const char* const StadtSymbolDateien[4] = {"Red Quad, black border.EMF", "Red Circle, black border.EMF",
                                           "Red Quad.EMF", "Red Circle.EMF"};

void Farbe(TFarbanteile& f, int32_t farbwert) {
    ColorToRGB(farbwert, f);
}

// The record's font becomes the default font. The object it referred to stays as it is: the backup
// of a dialog and the undo copy may refer to it and bring it back. One already at the defaults is
// kept, so that presets applied again and again make no new objects.
void SchriftZuruecksetzen(TReferenz& schrift) {
    const TFont* f = SchriftHolen(schrift);
    if (!f) return;
    TFont grund = *f;
    SchriftGrundwert(grund);
    if (!GleicheSchrift(grund, *f) || grund.Color != f->Color) schrift = SchriftNeu(grund);
}

// The symbols folder whose names were too long for the record, told once.
std::string gemeldeterSymbolOrdner;

void SymbolNameSetzen(TShortString<255>& Feld, const std::string& Datei) {
    if (AnsiPasst(Datei, Feld.MaxLaenge)) {
        Feld.Setzen(Utf8ToAnsi(Datei));
    } else if (SymbolNameZuLangMelden && SymbolsPfad != gemeldeterSymbolOrdner) {
        gemeldeterSymbolOrdner = SymbolsPfad;
        SymbolNameZuLangMelden(Datei);
    }
}

struct TVorgabe {
    TLandFaerbung LandQuelle;
    TFarbanteile LandFarbe;
    TSchattierungsStufe LandSchattierung;
    TWasserFaerbung WasserQuelle;
    TFarbanteile WasserFarbe; // also the lakes' and rivers' colour
    TSchattierungsStufe WasserSchattierung;
    bool SeenSichtbar;
    bool FlussSichtbar;
};

void VorgabeSetzen(const TVorgabe& v) {
    KartentypGrundwerte();
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.LandQuelle = v.LandQuelle;
    LandStufenVorgabe(e.LandStufen);
    e.LandFarbe = v.LandFarbe;
    e.LandSchattierung = v.LandSchattierung;
    e.WasserQuelle = v.WasserQuelle;
    WasserStufenVorgabe(e.WasserStufen);
    e.WasserFarbe = v.WasserFarbe;
    e.WasserSchattierung = v.WasserSchattierung;
    e.SeenSichtbar = v.SeenSichtbar;
    e.SeenGlatt = true;
    e.SeenDichte = dsMittel;
    e.SeenFarbe = v.WasserFarbe;
    e.FlussSichtbar = v.FlussSichtbar;
    e.FlussGlatt = true;
    e.FlussDichte = dsMittel;
    e.FlussBreite = dsMittel;
    e.FlussFarbe = v.WasserFarbe;
}

} // namespace

void SchriftGrundwert(TFont& Schrift) {
    Schrift.Name = "Arial";
    Schrift.SetSize(8);
    Schrift.Color = 0;
    Schrift.Style = 0;
}

void SchriftSichern(TReferenz Font, TSchriftDaten& Daten) {
    const TFont* gefunden = SchriftHolen(Font);
    SchriftDatenSetzen(gefunden ? *gefunden : TFont(), Daten);
}

void SchriftDatenSetzen(const TFont& f, TSchriftDaten& Daten) {
    Daten.Name.Setzen(f.Name);
    Daten.Height = f.Height;
    Daten.Size = f.Size;
    Daten.Color = f.Color;
    Daten.Style = f.Style;
}

void SchriftErzeugen(TReferenz& Font, const TSchriftDaten& Daten) {
    TFont f;
    f.Name = Daten.Name.Text();
    // A record without a pixel height (0 or less) is rebuilt from its point size.
    if (Daten.Height >= 1)
        f.SetHeight(Daten.Height);
    else
        f.SetSize(Daten.Size);
    f.Color = Daten.Color;
    f.Style = Daten.Style;
    Font = SchriftNeu(f);
}

void SchriftenSichern(TKartenEinstellungen& e) {
    SchriftSichern(e.GradTextSchrift, e.GradTextSchriftDaten);
    SchriftSichern(e.StadtSchriftGross, e.StadtSchriftGrossDaten);
    SchriftSichern(e.StadtSchriftKlein, e.StadtSchriftKleinDaten);
}

void SchriftenErzeugen(TKartenEinstellungen& e) {
    SchriftErzeugen(e.GradTextSchrift, e.GradTextSchriftDaten);
    SchriftErzeugen(e.StadtSchriftGross, e.StadtSchriftGrossDaten);
    SchriftErzeugen(e.StadtSchriftKlein, e.StadtSchriftKleinDaten);
}

void KartentypGrundwerte() {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.LandHelligkeit = 25;
    e.WasserHelligkeit = 25;
    e.GradNetzSichtbar = false;
    e.GradNetzGlatt = true;
    e.GradNetzDichte = dsMittel;
    Farbe(e.GradNetzFarbe, 0);
    e.GradTextSichtbar = false;
    e.GradTextGlatt = true;
    Farbe(e.GradTextFarbe, 0);
    e.GrenzenSichtbar = false;
    e.GrenzenGlatt = true;
    e.GrenzenBreite = 1;
    Farbe(e.GrenzenFarbe, 255);
    e.ImportSichtbar = false;
    for (auto& datei : e.ImportDateien)
        datei.Setzen("");
    for (int i = 1; i <= 4; ++i)
        e.StadtSymbole[i].Sichtbar = false;
    const int32_t groessen[4] = {6, 6, 4, 4};
    for (int i = 1; i <= 4; ++i)
        e.StadtSymbole[i].Groesse = groessen[i - 1];
    for (int i = 1; i <= 4; ++i)
        e.StadtSymbole[i].Geladen = false;
    // The record keeps its names in the Windows code page, as the towns layer reads them; the
    // symbols folder is a path of this system. A name too long for the record keeps the old one.
    for (int i = 1; i <= 4; ++i)
        SymbolNameSetzen(e.StadtSymbole[i].Datei, SymbolsPfad + StadtSymbolDateien[i - 1]);
    e.StadtTextSichtbar = false;
    e.StadtTextGlatt = true;
    e.StadtTextHauptstadt = false;
    Farbe(e.StadtTextFarbe, 0);
    e.FlussZunahme = true;
    SchriftZuruecksetzen(e.GradTextSchrift);
    SchriftZuruecksetzen(e.StadtSchriftGross);
    SchriftZuruecksetzen(e.StadtSchriftKlein);
    Farbe(e.HGFarbe, 0);
    HakenRufen(FensterHaken.PufferFarbeSetzen, RGBToColor(e.HGFarbe));
}

void Kartentyp1Setzen() {
    VorgabeSetzen({lfRelief, {0, 255, 0}, ssMittel, wfTiefe, {70, 198, 255}, ssMittel, true, true});
}

void Kartentyp2Setzen() {
    VorgabeSetzen({lfEinfarbig, {0, 128, 0}, ssMittel, wfEinfarbig, {0, 0, 128}, ssMittel, false, false});
}

void Kartentyp3Setzen() {
    VorgabeSetzen({lfSatellit, {0, 128, 0}, ssKeine, wfSatellit, {0, 0, 128}, ssKeine, false, false});
}

void Kartentyp4Setzen() {
    VorgabeSetzen({lfEinfarbig, {0, 128, 0}, ssKeine, wfEinfarbig, {0, 0, 128}, ssKeine, false, false});
}

void Kartentyp5Setzen() {
    VorgabeSetzen({lfEinfarbig, {0, 255, 0}, ssKeine, wfEinfarbig, {0, 0, 255}, ssKeine, true, false});
    TKartenEinstellungen& e = AktuelleEinstellungen;
    e.GrenzenSichtbar = true;
    e.StadtSymbole[1].Sichtbar = true;
    e.StadtTextSichtbar = true;
}

void Kartentyp6Setzen() {
    VorgabeSetzen({lfVegetation, {0, 128, 0}, ssMittel, wfEinfarbig, {0, 0, 128}, ssKeine, true, true});
}

void TypVorgabeSetzen(int32_t Typ) {
    switch (Typ) {
    case 1:
        Kartentyp1Setzen();
        break;
    case 2:
        Kartentyp2Setzen();
        break;
    case 3:
        Kartentyp3Setzen();
        break;
    case 4:
        Kartentyp4Setzen();
        break;
    case 5:
        Kartentyp5Setzen();
        break;
    case 6:
        Kartentyp6Setzen();
        break;
    default:
        break;
    }
}

void KartentypMerken(int32_t Typ) {
    GewaehlterKartentyp = Typ;
}

void KartentypVorgabenAnmelden() {
    TypVorgabeSetzenHaken = &TypVorgabeSetzen;
    KartentypMerkenHaken = &KartentypMerken;
}
