#include "model/Zustand.h"

#include "platform/Arith.h"
#include "platform/Datei.h"
#include "platform/Fehler.h"

#include <cmath>
#include <filesystem>
#include <system_error>

bool KarteGeaendert = false;
bool KarteAngezeigt = false;
bool StartMitDatei = false;
std::string KartenName = "Map1";
std::string AktuelleBildEndung = ".BMP";
int32_t BildFormatIndex = 1;
std::string EinstellungsEndung = ".OBL";

namespace {
// The folders below the program's folder, in the form the paths start with.
const char* const MapsOrdner = "\\Maps\\";
const char* const DataOrdner = "\\Data\\";
const char* const UtilityOrdner = "\\Utility\\";
const char* const SymbolsOrdner = "\\Symbols\\";
const char* const ImportOrdner = "\\Import\\";
const char* const PicturesOrdner = "\\Pictures\\";
const char* const PredefinedOrdner = "Predefined\\";
const char* const HelpOrdner = "\\Help\\";
} // namespace

std::string ProgrammVerzeichnis;
std::string MapsPfad = MapsOrdner;
std::string DataPfad = DataOrdner;
std::string UtilityPfad = UtilityOrdner;
std::string SymbolsPfad = SymbolsOrdner;
std::string ImportPfad = ImportOrdner;
std::string PicturesPfad = PicturesOrdner;
std::string PredefinedPfad = PredefinedOrdner;
std::string HelpPfad = HelpOrdner;

int32_t FensterLinks = 0;
int32_t FensterBreite = 0;
int32_t FensterOben = 0;
int32_t FensterHoehe = 0;

namespace {

// Stands in while no windows exist: nothing to measure, nothing to show.
TFensterZugang keinFenster;
TFensterZugang* fensterZugang = nullptr;

bool IstTrenner(char c) {
    return c == '\\' || c == '/';
}

// A stored fraction as the scroll bar can take it: a settings file may hold any eight bytes here, and
// a value that is not finite or lies outside 0..1 would otherwise stop the hand-over of a map.
double Anteil(double a) {
    if (std::isnan(a)) return 0.5;
    if (a < 0.0) return 0.0;
    if (a > 1.0) return 1.0;
    return a;
}

// position / (range - visible size), or 0.5 when the map fits.
double ScrollAnteil(int32_t position, int32_t bereich, int32_t sichtbar) {
    int64_t frei = int64_t(bereich) - sichtbar;
    if (frei < 1) return 0.5;
    return double(position) / double(frei);
}

} // namespace

void FensterZugangSetzen(TFensterZugang* zugang) {
    fensterZugang = zugang;
}

TFensterZugang& FensterZugang() {
    return fensterZugang ? *fensterZugang : keinFenster;
}

void DatenpfadeSetzen() {
    std::error_code ec;
    std::filesystem::path programm = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw EInOutError(ec.message(), "/proc/self/exe", ec.value());
    DatenpfadeSetzen(programm.parent_path().string());
}

void DatenpfadeSetzen(const std::string& programmOrdner) {
    DateienNurLesen(true);
    // Without its trailing separators: the root folder becomes empty, so that its paths start with
    // the one separator of their folder names.
    std::string ordner = programmOrdner;
    while (!ordner.empty() && IstTrenner(ordner.back()))
        ordner.pop_back();
    ProgrammVerzeichnis = ordner;
    MapsPfad = ProgrammVerzeichnis + MapsOrdner;
    DataPfad = ProgrammVerzeichnis + DataOrdner;
    UtilityPfad = ProgrammVerzeichnis + UtilityOrdner;
    SymbolsPfad = ProgrammVerzeichnis + SymbolsOrdner;
    ImportPfad = ProgrammVerzeichnis + ImportOrdner;
    PicturesPfad = ProgrammVerzeichnis + PicturesOrdner;
    HelpPfad = ProgrammVerzeichnis + HelpOrdner;
    PredefinedPfad = DataPfad + PredefinedOrdner;
}

double LaengeAbsolut(double wert) {
    double v = wert + AktuelleEinstellungen.ZentrumLon;
    if (v > 180) v = v - 360;
    if (v < -180) v = v + 360;
    return v;
}

double BreiteAbsolut(double wert) {
    double v = wert + AktuelleEinstellungen.ZentrumLat;
    if (v > 90) v = 180 - v;
    if (v < -90) v = -v - 180;
    return v;
}

void ScrollAnteileMerken() {
    const TFensterZugang& f = FensterZugang();
    AktuelleEinstellungen.ScrollAnteilX =
        ScrollAnteil(f.HorzScrollPos(), f.HorzScrollRange(), SichtbareBreite());
    AktuelleEinstellungen.ScrollAnteilY =
        ScrollAnteil(f.VertScrollPos(), f.VertScrollRange(), SichtbareHoehe());
}

void ScrollPositionSetzen() {
    TFensterZugang& f = FensterZugang();
    if (f.HorzScrollNoetig()) {
        double frei = double(f.HorzScrollRange()) - SichtbareBreite();
        f.HorzScrollPosSetzen(RoundInt(frei * Anteil(AktuelleEinstellungen.ScrollAnteilX)));
    } else {
        f.HorzScrollPosSetzen(0);
    }
    if (f.VertScrollNoetig()) {
        double frei = double(f.VertScrollRange()) - SichtbareHoehe();
        f.VertScrollPosSetzen(RoundInt(frei * Anteil(AktuelleEinstellungen.ScrollAnteilY)));
    } else {
        f.VertScrollPosSetzen(0);
    }
}

int32_t AnsichtBreite() {
    return FensterZugang().AnsichtWidth() - 2 * AnsichtRand;
}

int32_t AnsichtHoehe() {
    return FensterZugang().AnsichtHeight() - 2 * AnsichtRand;
}

int32_t VorschauBreite() {
    return FensterZugang().VorschauWidth() - 2 * AnsichtRand;
}

int32_t VorschauHoehe() {
    return FensterZugang().VorschauHeight() - 2 * AnsichtRand;
}

int32_t SichtbareBreite() {
    const TFensterZugang& f = FensterZugang();
    return f.VertScrollNoetig() ? f.AnsichtClientWidth() : AnsichtBreite();
}

int32_t SichtbareHoehe() {
    const TFensterZugang& f = FensterZugang();
    return f.HorzScrollNoetig() ? f.AnsichtClientHeight() : AnsichtHoehe();
}

int32_t HorzScrollPosition() {
    const TFensterZugang& f = FensterZugang();
    return f.HorzScrollNoetig() ? f.HorzScrollPos() : 0;
}

int32_t VertScrollPosition() {
    const TFensterZugang& f = FensterZugang();
    return f.VertScrollNoetig() ? f.VertScrollPos() : 0;
}

void RueckgaengigZeigen() {
    FensterZugang().RueckgaengigButtonZeigen();
}

void SanduhrAn() {
    TFensterZugang& f = FensterZugang();
    f.SanduhrCursor(true);
    f.HauptfensterNeuZeichnen();
    f.NachrichtenVerarbeiten();
}

void SanduhrAus() {
    FensterZugang().SanduhrCursor(false);
}

void FensterpositionMerken() {
    const TFensterZugang& f = FensterZugang();
    if (!f.HauptfensterNormal()) return;
    TFensterRahmen r = f.HauptfensterRahmen();
    if (r.Width < f.BildschirmWidth() && r.Height < f.BildschirmHeight()) {
        FensterLinks = r.Left;
        FensterBreite = r.Width;
        FensterOben = r.Top;
        FensterHoehe = r.Height;
    }
}

void FensterZentrieren(TFormGeometrie& form) {
    TFensterRahmen haupt = FensterZugang().HauptfensterRahmen();
    int32_t links = haupt.Left + haupt.Width / 2 - form.FormWidth() / 2;
    int32_t oben = haupt.Top + haupt.Height / 2 - form.FormHeight() / 2;
    form.FormLinksObenSetzen(links, oben);
}
