#include "shell/Kartendateien.h"

#include "compute/Berechnung.h"
#include "compute/KartenZeichnenInfo.h"
#include "dialogs/KartentypVorgaben.h"
#include "model/Ausschnitt.h"
#include "model/Hilfen.h"
#include "model/Zustand.h"
#include "platform/Bilddatei.h"
#include "platform/Datei.h"
#include "platform/Meldungen.h"
#include "shell/Haupt2.h"
#include "shell/Kartenansicht.h"

#include <string>

bool KartenNameBestaetigt = false;

namespace {

constexpr const char* Produkt = "Orbilithon";

// The open dialog keeps its filter from one use to the next; it starts on "All picture files".
int32_t OeffnenFilterIndex = BildOeffnenFilterStart;

std::string SettingsPfad(const std::string& ordner, const std::string& name) {
    return ordner + name + EinstellungsEndung;
}

bool Ersetzen(const std::string& name) {
    return MessageDlg("Should the existing file " + name + " be replaced ?", mtWarning, mkJaNein) == mrYes;
}

// Writes the picture and the settings file under a name, both through temporaries that replace the
// old pair together once both are complete: a failure at any point leaves the old pair. The current
// settings take the stored font records, picture extension and format index only when the pair has
// been written.
void PaarSchreiben(const std::string& ordner, const std::string& name, const std::string& endung,
                   int32_t formatIndex) {
    TKartenEinstellungen e = AktuelleEinstellungen;
    SchriftenSichern(e);
    e.BildEndung.Setzen(endung);
    e.BildFormat = formatIndex;

    const std::string bildPfad = ordner + name + endung;
    const TBildDateiFormat format = BildFormatAusPfad(bildPfad);
    if (format == bfUnbekannt)
        throw EBildFormatFehler("Die Endung \"" + endung + "\" nennt kein Bildformat (" + bildPfad + ").");
    const TPixelGraphic& bild = HauptFenster->HauptPGImage->Picture();
    TSicheresSchreiben bildDatei(bildPfad);
    TSicheresSchreiben settingsDatei(SettingsPfad(ordner, name));
    BildSchreiben(bild, bildDatei, format);
    uint8_t satz[EinstellungsGroesse];
    EinstellungenKodieren(e, satz);
    settingsDatei.Schreiben(satz, EinstellungsGroesse);
    TSicheresSchreiben::Commit({&bildDatei, &settingsDatei});

    AktuelleEinstellungen.GradTextSchriftDaten = e.GradTextSchriftDaten;
    AktuelleEinstellungen.StadtSchriftGrossDaten = e.StadtSchriftGrossDaten;
    AktuelleEinstellungen.StadtSchriftKleinDaten = e.StadtSchriftKleinDaten;
    AktuelleEinstellungen.BildEndung = e.BildEndung;
    AktuelleEinstellungen.BildFormat = e.BildFormat;
    KarteGeaendert = false;
}

// A record read from a file, made usable: new font objects from its font records, the work-area fit
// for a size of 0.
void GelesenUebernehmen(const TKartenEinstellungen& gelesen) {
    AktuelleEinstellungen = gelesen;
    TKartenEinstellungen& e = AktuelleEinstellungen;
    for (auto& s : e.StadtSymbole) {
        s.Geladen = false;
        s.Bitmap = 0;
    }
    SchriftenErzeugen(e);
    if (e.Breite == 0) e.Breite = KartenbreiteEinpassen();
    if (e.Hoehe == 0) e.Hoehe = KartenhoeheEinpassen();
}

void FehltMelden(const std::string& name) {
    MessageDlg("Configuration file " + name + EinstellungsEndung + " not available. Map cannot be loaded!",
               mtInformation, mkOK);
}

} // namespace

std::string BildDateiPfad() {
    return MapsPfad + KartenName + AktuelleBildEndung;
}

std::string EinstellungsDateiPfad() {
    return SettingsPfad(MapsPfad, KartenName);
}

bool SpeichernAbfragen() {
    switch (MessageBox("Do you wish to save the current map ?", Produkt, mkJaNeinAbbrechen, msFrage)) {
    case mrYes:
        return KarteSpeichernUnter();
    case mrCancel:
        return false;
    default:
        return true;
    }
}

void BildFormatVorBerechnungPruefen() {
    static std::string gemeldet;
    const TBildDateiFormat format = BildFormatAusEndung(AktuelleBildEndung);
    if (format == bfUnbekannt) return; // the save names the extension
    try {
        BildGroessePruefen(format, AktuelleEinstellungen.Breite, AktuelleEinstellungen.Hoehe);
        gemeldet.clear();
    } catch (const EBildFormatFehler& e) {
        if (gemeldet == e.what()) return;
        gemeldet = e.what();
        MessageDlg(e.what(), mtWarning, mkOK);
    }
}

void KarteSpeichern() {
    PaarSchreiben(MapsPfad, KartenName, AktuelleBildEndung, BildFormatIndex);
}

bool KarteSichern() {
    // A cancelled map that still winds down has the settings of the map given up, not those of the
    // picture shown: its hand-over brings them back first.
    BerechnungAbwarten(false);
    if (!KartenNameBestaetigt && (FileExists(BildDateiPfad()) || FileExists(EinstellungsDateiPfad())) &&
        !Ersetzen(KartenName))
        return false;
    KarteSpeichern();
    KartenNameBestaetigt = true;
    return true;
}

bool KarteSpeichernUnter() {
    BerechnungAbwarten(false); // as for KarteSichern
    TDateiDialog dialog;
    dialog.Speichern = true;
    dialog.Titel = "Save map";
    dialog.FileName = LinuxPfad(MapsPfad + KartenName).string();
    dialog.Filter = BildSpeicherFilterTexte();
    dialog.FilterIndex = BildFormatIndex;
    if (!dialog.Execute()) return false;

    const std::string& F = dialog.FileName;
    const std::string endung = ExtractFileExt(F);
    const std::string name = ChangeFileExt(ExtractFileName(F), "");
    const std::string ordner = ExtractFilePath(F);
    // The new name counts only once it is confirmed: a refused replace leaves the old one in force.
    if ((FileExists(F) || FileExists(SettingsPfad(ordner, name))) && !Ersetzen(name)) return false;
    PaarSchreiben(ordner, name, endung, dialog.FilterIndex);
    KartenName = name;
    AktuelleBildEndung = endung;
    BildFormatIndex = dialog.FilterIndex;
    MapsPfad = ordner;
    KartenNameBestaetigt = true;
    TitelSetzen();
    return true;
}

bool KarteOeffnen() {
    if (KarteGeaendert && !SpeichernAbfragen()) return false;
    TDateiDialog dialog;
    dialog.Titel = "Open map";
    dialog.FileName = LinuxPfad(BildDateiPfad()).string();
    dialog.Filter = BildOeffnenFilterTexte();
    dialog.FilterIndex = OeffnenFilterIndex;
    const bool gewaehlt = dialog.Execute();
    OeffnenFilterIndex = dialog.FilterIndex;
    if (!gewaehlt) return false;

    const std::string& P = dialog.FileName;
    const std::string name = ChangeFileExt(ExtractFileName(P), "");
    const std::string endung = ExtractFileExt(P);
    const std::string ordner = ExtractFilePath(P);
    const std::string settings = SettingsPfad(ordner, name);
    if (!FileExists(settings)) {
        FehltMelden(name);
        return false;
    }
    // A short or invalid file is refused whole here, before anything of the current map changes.
    TKartenEinstellungen gelesen{};
    EinstellungsDateiLesen(settings, gelesen);
    GelesenUebernehmen(gelesen);
    KartenName = name;
    AktuelleBildEndung = endung;
    MapsPfad = ordner;
    KartenNameBestaetigt = true;
    TitelSetzen();
    HauptFenster->HauptPGImageBuffer->SetColor(RGBToColor(AktuelleEinstellungen.HGFarbe));
    return true;
}

bool KarteLaden(const std::string& Pfad) {
    // A bare name counts from the current folder, so that the map's folder is never empty.
    const std::string voll = ExpandFileName(Pfad);
    KartenName = ChangeFileExt(ExtractFileName(voll), "");
    MapsPfad = ExtractFilePath(voll);
    KartenNameBestaetigt = false;
    TitelSetzen();
    const std::string settings = EinstellungsDateiPfad();
    if (!FileExists(settings)) {
        FehltMelden(KartenName);
        return false;
    }
    TKartenEinstellungen gelesen{};
    EinstellungsDateiLesen(settings, gelesen);
    GelesenUebernehmen(gelesen);
    AktuelleBildEndung = AktuelleEinstellungen.BildEndung.Text();
    BildFormatIndex = AktuelleEinstellungen.BildFormat;
    KartenNameBestaetigt = true;
    return true;
}
