#include "KartenTestHilfen.h"

#include "compute/Berechnung.h"
#include "compute/Farben.h"
#include "compute/FensterHaken.h"
#include "compute/GelaendeKachel.h"
#include "compute/GelaendePixel.h"
#include "compute/KartenZeichnenInfo.h"
#include "geodata/Datendateien.h"
#include "model/ProjektionTabellen.h"
#include "model/Zustand.h"
#include "platform/Lha.h"
#include "platform/PGImage.h"
#include "platform/Thread.h"
#include "platform/Zahlen.h"

#include <cstring>
#include <utility>

namespace {

template <typename T>
std::vector<uint8_t> Bytes(const std::vector<T>& v) {
    std::vector<uint8_t> b(v.size() * sizeof(T));
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

template <typename T, typename F>
std::vector<uint8_t> Gitter(const F& zelle) {
    std::vector<T> g(std::size_t(TopoZeilen) * TopoSpalten);
    for (int r = 1; r <= TopoZeilen; ++r)
        for (int c = 1; c <= TopoSpalten; ++c)
            g[std::size_t(r - 1) * TopoSpalten + (c - 1)] = zelle(r, c);
    return Bytes(g);
}

} // namespace

TKartenDaten::TKartenDaten(const std::function<TTopoZelle(int, int)>& zelle,
                           const std::function<TVegZelle(int, int)>& veg, bool mitTabellen) {
    ordner_.Schreiben("Data/Topo/TopoArr.bin", Gitter<TTopoZelle>(zelle));
    if (veg) ordner_.Schreiben("Data/Veg/VegArr.BIN", Gitter<TVegZelle>(veg));
    const std::pair<const char*, std::size_t> dateien[] = {
        {"Data/Math/WK.dat", WKDatGroesse},         {"Data/Math/WG.dat", WGDatGroesse},
        {"Data/Vec/Fluss.DAT", FlussDatGroesse},    {"Data/Vec/See.DAT", SeeDatGroesse},
        {"Data/Vec/Serie.DAT", SerieDatGroesse},    {"Data/Vec/City.DAT", CityDatGroesse},
        {"Data/Vec/Grenzen.DAT", GrenzenDatGroesse}};
    for (const auto& [name, groesse] : dateien)
        ordner_.Schreiben(name, std::vector<uint8_t>(groesse, 0));
    if (mitTabellen) {
        // Computed once for the test program.
        static const std::pair<std::vector<uint8_t>, std::vector<uint8_t>> tabellen = [] {
            static TWinkelTabelle wk;
            static TWGTabelle wg;
            WinkelTabelleBerechnen(wk);
            WGTabelleBerechnen(wg);
            const uint8_t* a = reinterpret_cast<const uint8_t*>(&wk);
            const uint8_t* b = reinterpret_cast<const uint8_t*>(&wg);
            return std::make_pair(std::vector<uint8_t>(a, a + sizeof wk),
                                  std::vector<uint8_t>(b, b + sizeof wg));
        }();
        ordner_.Schreiben("Data/Math/WK.dat", tabellen.first);
        ordner_.Schreiben("Data/Math/WG.dat", tabellen.second);
    }

    DatenpfadeSetzen(ordner_.Pfad());
    std::memset(&VegFeld, 0, sizeof(VegFeld));
    VegFeldGeladen = false;
    Compressor.CacheLeeren();
    StartDatenLaden();
}

void TBerechnungsTest::SetUp() {
    KarteAngezeigt = false;
    ErsteKarteBerechnet = false;
    StartMitDatei = false;
    FensterHaken = TFensterHaken{};
    FortschrittSetzen("", 0); // the bar as after a computation
    BerechnungsKerne = 0;
    GelaendePaesse = TGelaendePaesse{&GelaendeProPixel, &GelaendeProKachel};
    EbenenZeichnenTreiber = nullptr;
    Meldungen().clear();
    FortschrittMeldungenZuruecksetzen();
    FortschrittBeobachter = [](const std::string& text, double prozent) {
        Meldungen().push_back(text + " " + FloatToStrFixed(prozent, 3));
    };
    AusnahmeBehandlerSetzen(nullptr);
}

void TBerechnungsTest::TearDown() {
    BerechnungAbwarten(true);
    SetUp();
    FortschrittBeobachter = nullptr;
}

void KarteEinstellen(int32_t W, int32_t H, const TGeoRechteck& ausschnitt, TProjektionsArt projektion,
                     TQualitaet qualitaet) {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    std::memset(&e, 0, sizeof(e));
    e.Breite = W;
    e.Hoehe = H;
    e.Ausschnitt = ausschnitt;
    e.Qualitaet = qualitaet;
    e.Projektion = projektion;
    e.ScrollAnteilX = 0.5;
    e.ScrollAnteilY = 0.5;
    e.LandQuelle = lfRelief;
    e.WasserQuelle = wfTiefe;
    LandStufenVorgabe(e.LandStufen);
    WasserStufenVorgabe(e.WasserStufen);
    e.LandSchattierung = ssMittel;
    e.WasserSchattierung = ssMittel;
    e.LandHelligkeit = 25;
    e.WasserHelligkeit = 25;
    e.LandFarbe = TFarbanteile{0, 255, 0};
    e.WasserFarbe = TFarbanteile{70, 198, 255};
    VorherigeEinstellungen = e;
    RueckgaengigEinstellungen = e;
}

void KarteRechnen(TPGImage& ziel) {
    VorherigeEinstellungen = AktuelleEinstellungen;
    KarteBerechnen(&ziel, true);
    BerechnungAbwarten(false);
    if (BerechnungsFehler) std::rethrow_exception(BerechnungsFehler);
}

int32_t Rgb(int r, int g, int b) {
    return r + g * 256 + b * 65536;
}

std::vector<std::string>& Meldungen() {
    static std::vector<std::string> m;
    return m;
}
