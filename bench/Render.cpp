// orbilithon-render: computes one map from a settings file without a window and writes its picture.
// The harness of the benchmarks and the end-to-end tests, beside the program and on its folder tree.
//
//   orbilithon-render [options] SETTINGS.OBL OUT.ext
//       reads the settings record (any file name), loads the data folder as the program's start-up
//       does, runs the computation thread and its hand-over, and writes the picture in the format of
//       OUT's extension (BMP, JPG, PBM, PGM, PNG, PPM, TGA, TIF). A width or height of 0 becomes the
//       fitted size of a fixed work area of 1000 x 700 pixels, as the main view would give it.
//   orbilithon-render [options] --new-world W H TYPE PROJ [QUALITY] OUT.OBL
//       writes the settings of a new world map of W x H pixels, map type TYPE (1..6), projection
//       PROJ (0..5; the projection dialog's rules cut the extent of the world map to what the
//       projection shows, the width with it) and quality QUALITY (0..2, default 0).
//   options: --root DIR   the program folder whose Data, Symbols, ... are used (default: this
//                         program's folder)
//            --threads N  rows of the terrain passes split over N threads, and the picture
//                         compressed on N threads (default: one per core)
//
// Prints the computation's time and that of its terrain pass, the tiles it expanded, the time to write
// the picture and the process's peak memory, and the peak while the picture was written; exits with 1
// and a message on any failure, 2 on wrong arguments.
#include "compute/Berechnung.h"
#include "compute/GelaendePixel.h"
#include "dialogs/KartentypVorgaben.h"
#include "geodata/Datendateien.h"
#include "geodata/KachelCache.h"
#include "layers/Ebenen.h"
#include "layers/ImportSymbole.h"
#include "model/Ausschnitt.h"
#include "model/Einstellungen.h"
#include "model/Kartenmitte.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Bilddatei.h"
#include "platform/Datei.h"
#include "platform/PGImage.h"
#include "platform/Schrift.h"
#include "platform/Thread.h"
#include "platform/Zahlen.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The work area the sizes 0 of a settings file are fitted to (the main view of a desktop window).
constexpr int32_t ArbeitsflaecheBreite = 1000;
constexpr int32_t ArbeitsflaecheHoehe = 700;

struct TFehlerEnde {
    std::string Text;
};

[[noreturn]] void Fehler(const std::string& text) {
    throw TFehlerEnde{text};
}

int32_t Zahl(const std::string& text, const char* was) {
    int32_t wert;
    if (!TryStrToInt(text, wert)) Fehler(std::string(was) + " is not a number: " + text);
    return wert;
}

// The highest resident memory of the process so far (VmHWM), in bytes.
int64_t Spitzenspeicher() {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == "VmHWM:") {
            int64_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
        std::string rest;
        std::getline(status, rest);
    }
    return -1;
}

// Starts the peak above anew from the memory resident now (Linux: "5" into clear_refs), so that the
// peak of a later step can be told apart from the computation's.
void SpitzeZuruecksetzen() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string MB(int64_t bytes) {
    return FloatToStrFixed(double(bytes) / (1024.0 * 1024.0), 1) + " MB";
}


// The projection dialog's rules on OK, for a world map in another projection.
void ProjektionsRegeln(TKartenEinstellungen& e) {
    if (e.Projektion != paAzimutalFlaechentreu && e.Projektion != paAzimutalOrthographisch &&
        (e.ZentrumLat + e.Ausschnitt.LatMin < -90 || e.ZentrumLat + e.Ausschnitt.LatMax > 90))
        BreiteZentrieren();
    auto schneiden = [&](double grenze) {
        const double spanne = e.Ausschnitt.LonMax - e.Ausschnitt.LonMin;
        if (spanne <= grenze) return;
        const double d = (spanne - grenze) * 0.5;
        e.Breite = RoundInt(double(MulChecked<int32_t>(e.Breite, int32_t(grenze))) / spanne);
        e.Ausschnitt.LonMin += d;
        e.Ausschnitt.LonMax -= d;
    };
    if (e.Projektion == paTimes) schneiden(270);
    if (e.Projektion == paKegel || e.Projektion == paAzimutalFlaechentreu ||
        e.Projektion == paAzimutalOrthographisch)
        schneiden(180);
    if (e.Projektion == paKegel && e.Ausschnitt.LatMax - e.Ausschnitt.LatMin >= 180)
        e.Ausschnitt.LatMax -= 0.000001;
}

int NeueWeltkarte(const std::vector<std::string>& a) {
    if (a.size() != 5 && a.size() != 6) return -1;
    const int32_t W = Zahl(a[0], "W"), H = Zahl(a[1], "H"), typ = Zahl(a[2], "TYPE"),
                  proj = Zahl(a[3], "PROJ");
    const int32_t qualitaet = a.size() == 6 ? Zahl(a[4], "QUALITY") : 0;
    if (W < 0 || W > MaxBildSeite || H < 0 || H > MaxBildSeite) Fehler("W and H must lie within 0..50000");
    if (typ < 1 || typ > 6) Fehler("TYPE must be a map type 1..6");
    if (proj < 0 || proj > 5) Fehler("PROJ must be a projection 0..5");
    if (qualitaet < 0 || qualitaet > 2) Fehler("QUALITY must be 0 (low), 1 (medium) or 2 (high)");

    TKartenEinstellungen& e = AktuelleEinstellungen;
    SchriftenErzeugen();
    NeueKarteGrundwerte(true);
    TypVorgabeSetzen(typ);
    e.Ausschnitt = TGeoRechteck{-180.0, 180.0, -90.0, 90.0};
    e.Breite = W;
    e.Hoehe = H;
    e.Qualitaet = TQualitaet(qualitaet);
    e.Projektion = TProjektionsArt(proj);
    ProjektionsRegeln(e);
    e.BildEndung.Setzen(".BMP");
    e.BildFormat = 1;
    SchriftenSichern(e);
    EinstellungsDateiSchreiben(a.back(), e);
    std::printf("%s: world map %d x %d, map type %d, projection %d, quality %d\n", a.back().c_str(), e.Breite,
                e.Hoehe, typ, proj, qualitaet);
    return 0;
}

int Rendern(const std::string& einstellungen, const std::string& ausgabe) {
    if (BildFormatAusPfad(ausgabe) == bfUnbekannt)
        Fehler("OUT must end in a picture format's extension: " + ausgabe);
    // The record first: a file that is none is refused before the data are loaded.
    TKartenEinstellungen datei;
    EinstellungsDateiLesen(einstellungen, datei);
    TKartenEinstellungen& e = AktuelleEinstellungen;
    StartDatenLaden();
    SchriftenErzeugen();
    NeueKarteGrundwerte(true);
    e = datei;
    SchriftenErzeugen(e);
    if (e.Breite == 0) e.Breite = KartenbreiteEinpassen(ArbeitsflaecheBreite, ArbeitsflaecheHoehe);
    if (e.Hoehe == 0) e.Hoehe = KartenhoeheEinpassen(ArbeitsflaecheBreite, ArbeitsflaecheHoehe);
    // A picture the format cannot hold is refused now, not after the computation.
    BildGroessePruefen(BildFormatAusPfad(ausgabe), e.Breite, e.Hoehe);
    VorherigeEinstellungen = e;
    RueckgaengigEinstellungen = e;

    TPGImage ziel;
    const auto start = std::chrono::steady_clock::now();
    KarteBerechnen(&ziel, true);
    BerechnungAbwarten(false);
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (BerechnungsFehler) std::rethrow_exception(BerechnungsFehler);
    if (ziel.Picture().Empty()) Fehler("the computation gave no picture");

    const int64_t spitzeRechnen = Spitzenspeicher();
    SpitzeZuruecksetzen();
    const auto schreibStart = std::chrono::steady_clock::now();
    BildSpeichern(ziel.Picture(), ausgabe);
    const double schreiben =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - schreibStart).count();
    const int64_t spitzeSchreiben = Spitzenspeicher();
    const TKartenEinstellungen& k = AktuelleEinstellungen;
    std::printf("%s: %d x %d pixels, projection %d, quality %d\n", ausgabe.c_str(), k.Breite, k.Hoehe,
                int(k.Projektion), int(k.Qualitaet));
    std::printf("computation: %s s\n", FloatToStrFixed(sekunden, 3).c_str());
    std::printf("terrain pass: %s s\n", FloatToStrFixed(GelaendeSekunden, 3).c_str());
    const TKachelStatistik kacheln = KachelStatistik();
    std::printf("tiles: %llu expanded, %llu of them again, %s held at most\n",
                static_cast<unsigned long long>(kacheln.Ladungen),
                static_cast<unsigned long long>(kacheln.Wiederholungen), MB(int64_t(kacheln.Spitze)).c_str());
    std::printf("writing: %s s\n", FloatToStrFixed(schreiben, 3).c_str());
    std::printf("peak memory: %s\n", MB(std::max(spitzeRechnen, spitzeSchreiben)).c_str());
    std::printf("peak memory while writing: %s\n", MB(spitzeSchreiben).c_str());
    return 0;
}

void Gebrauch() {
    std::fprintf(stderr,
                 "usage: orbilithon-render [--root DIR] [--threads N] SETTINGS.OBL OUT.ext\n"
                 "       orbilithon-render [--root DIR] --new-world W H TYPE PROJ [QUALITY] OUT.OBL\n");
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // A failure of the computation is reported by the hand-over; the message is printed below.
    AusnahmeBehandlerSetzen([](std::exception_ptr) {});
    // Stopped while it writes (Ctrl+C, kill), it leaves no half-written temporary behind.
    TempDateienBeiSignalEntfernen();

    std::string wurzel;
    bool neueWelt = false;
    std::vector<std::string> argumente;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if ((a == "--root" || a == "--threads") && i + 1 < argc) {
                if (a == "--root")
                    wurzel = argv[++i];
                else
                    BerechnungsKerne = BildSchreibKerne = Zahl(argv[++i], "N");
            } else if (a == "--new-world") {
                neueWelt = true;
            } else if (!a.empty() && a[0] == '-' && a.size() > 1 && !(a[1] >= '0' && a[1] <= '9')) {
                Gebrauch();
                return 2;
            } else {
                argumente.push_back(a);
            }
        }
        if (wurzel.empty())
            DatenpfadeSetzen();
        else
            DatenpfadeSetzen(ExpandFileName(wurzel));
        KartentypVorgabenAnmelden();
        // The overlays as the program draws them; a missing symbol list is told on the error output,
        // as there is no window for its message.
        EbenenEinrichten();
        ImportMeldung = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
        int ergebnis = -1;
        if (neueWelt)
            ergebnis = NeueWeltkarte(argumente);
        else if (argumente.size() == 2)
            ergebnis = Rendern(argumente[0], argumente[1]);
        if (ergebnis < 0) {
            Gebrauch();
            return 2;
        }
        return ergebnis;
    } catch (const TFehlerEnde& f) {
        std::fprintf(stderr, "orbilithon-render: %s\n", f.Text.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbilithon-render: %s\n", e.what());
    }
    return 1;
}
