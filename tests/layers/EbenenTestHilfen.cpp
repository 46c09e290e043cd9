#include "EbenenTestHilfen.h"

#include "compute/Puffer.h"
#include "compute/RandMaske.h"
#include "geodata/Datendateien.h"
#include "layers/PunktDateien.h"
#include "layers/WasserEbene.h"
#include "model/Zustand.h"
#include "platform/Bilddatei.h"
#include "platform/Datei.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {
void TabellenLeeren() {
    std::memset(&FlussDaten, 0, sizeof(FlussDaten));
    std::memset(&SeeDaten, 0, sizeof(SeeDaten));
    std::memset(&SerieDaten, 0, sizeof(SerieDaten));
    std::memset(&StadtDaten, 0, sizeof(StadtDaten));
    std::memset(&GrenzDaten, 0, sizeof(GrenzDaten));
    for (auto& r : FlussDaten)
        r.Nummer = -1;
    for (auto& r : SeeDaten)
        r.Nummer = -1;
    for (auto& r : SerieDaten)
        r.Mitglieder[1] = -1;
    for (auto& r : StadtDaten)
        r.Nummer = -1;
    for (auto& r : GrenzDaten)
        r.Nummer = -1;
}

template <typename T, int Von, int Bis>
int32_t FreierSatz(TFeld<T, Von, Bis>& t) {
    for (int32_t i = Von; i <= Bis; ++i)
        if (t[i].Nummer == -1) return i;
    throw std::runtime_error("table full");
}
} // namespace

void TEbenenTest::SetUp() {
    ordner_ = std::make_unique<TTempOrdner>();
    altData_ = DataPfad;
    altSymbols_ = SymbolsPfad;
    altUtility_ = UtilityPfad;
    DataPfad = ordner_->Pfad() + "\\Data\\";
    SymbolsPfad = ordner_->Pfad() + "\\Symbols\\";
    UtilityPfad = ordner_->Pfad() + "\\Utility\\";
    ForceDirectories(ordner_->Unter("Data"));
    TabellenLeeren();
    thread_ = std::make_unique<TBerechnungThread>(true);
    Vorschau = false;
    FlussEditModus = false;
    Karte(40, 20, TGeoRechteck{-180, 180, -90, 90});
}

void TEbenenTest::TearDown() {
    WasserEbeneFreigeben();
    thread_.reset();
    bild_.reset();
    DataPfad = altData_;
    SymbolsPfad = altSymbols_;
    UtilityPfad = altUtility_;
    Vorschau = false;
    FlussEditModus = false;
    TabellenLeeren();
    std::memset(&ArbeitsEinstellungen, 0, sizeof(ArbeitsEinstellungen));
    std::memset(&AktuelleEinstellungen, 0, sizeof(AktuelleEinstellungen));
    ordner_.reset();
}

void TEbenenTest::Karte(int32_t W, int32_t H, const TGeoRechteck& ausschnitt, TProjektionsArt projektion,
                        TQualitaet qualitaet, double zentrumLon, double zentrumLat) {
    TKartenEinstellungen e;
    std::memset(&e, 0, sizeof(e));
    e.Breite = W;
    e.Hoehe = H;
    e.Ausschnitt = ausschnitt;
    e.Projektion = projektion;
    e.Qualitaet = qualitaet;
    e.ZentrumLon = zentrumLon;
    e.ZentrumLat = zentrumLat;
    e.SeenFarbe = TFarbanteile{0, 0, 255};
    e.FlussFarbe = TFarbanteile{0, 128, 255};
    e.GrenzenFarbe = TFarbanteile{255, 0, 0};
    e.GrenzenBreite = 1;
    e.GradNetzFarbe = TFarbanteile{255, 255, 255};
    e.SeenDichte = dsMittel;
    e.FlussDichte = dsMittel;
    e.GradNetzDichte = dsMittel;
    e.FlussBreite = dsMittel;
    e.WasserQuelle = wfEinfarbig;
    e.WasserFarbe = TFarbanteile{0, 0, 128};
    e.LandQuelle = lfEinfarbig;
    e.LandFarbe = TFarbanteile{0, 160, 0};
    for (int32_t k = 1; k <= 4; ++k) {
        e.StadtSymbole[k].Groesse = 8;
        e.StadtSymbole[k].Datei.Setzen(k == 1 || k == 3 ? "Red Quad.EMF" : "Red Circle.EMF");
    }
    ArbeitsEinstellungen = e;
    AktuelleEinstellungen = e;
    GezeichneterBereich = ausschnitt;
    RandMaskeLeeren(H);
    bild_ = std::make_unique<TPixelGraphic>(W, H);
    bild_->Fill(0);
}

TPixelGraphic& TEbenenTest::Bild(int32_t farbe) {
    bild_->Fill(farbe);
    return *bild_;
}

void TEbenenTest::DateiText(const std::string& programmPfad, const std::string& text) {
    const std::filesystem::path p = LinuxPfad(programmPfad);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
}

void TEbenenTest::SeeDatei(int32_t nummer, const TPunkte& punkte) {
    DateiText(SeeDateiPfad(nummer), PunktText(punkte));
}
void TEbenenTest::FlussDatei(int32_t nummer, const TPunkte& punkte) {
    DateiText(FlussDateiPfad(nummer), PunktText(punkte));
}
void TEbenenTest::GrenzDatei(int32_t nummer, const TPunkte& punkte) {
    DateiText(GrenzDateiPfad(nummer), PunktText(punkte));
}

int32_t TEbenenTest::See(int32_t nummer, const TPunkte& punkte, double groesse, int32_t eltern,
                         bool hatInseln, double inselgroesse) {
    SeeDatei(nummer, punkte);
    const int32_t i = FreierSatz(SeeDaten);
    TSeeEintrag& s = SeeDaten[i];
    s.Nummer = nummer;
    s.Eltern = eltern;
    s.Groesse = groesse;
    s.Inselgroesse = inselgroesse;
    s.Bereich = Box(punkte);
    s.HatInseln = hatInseln;
    return i;
}

int32_t TEbenenTest::Fluss(int32_t nummer, const TPunkte& punkte, double laenge, bool flaeche) {
    FlussDatei(nummer, punkte);
    const int32_t i = FreierSatz(FlussDaten);
    TFlussEintrag& f = FlussDaten[i];
    f.Nummer = nummer;
    f.Laenge = laenge;
    f.Bereich = Box(punkte);
    f.Flaeche = flaeche;
    return i;
}

int32_t TEbenenTest::Grenze(int32_t nummer, const TPunkte& punkte) {
    GrenzDatei(nummer, punkte);
    const int32_t i = FreierSatz(GrenzDaten);
    GrenzDaten[i].Nummer = nummer;
    GrenzDaten[i].Bereich = Box(punkte);
    return i;
}

TGeoRechteck Box(const TPunkte& punkte) {
    TGeoRechteck b{1e9, -1e9, 1e9, -1e9};
    for (const auto& [lon, lat] : punkte) {
        b.LonMin = std::min<double>(b.LonMin, lon);
        b.LonMax = std::max<double>(b.LonMax, lon);
        b.LatMin = std::min<double>(b.LatMin, lat);
        b.LatMax = std::max<double>(b.LatMax, lat);
    }
    return b;
}

std::string PunktText(const TPunkte& punkte) {
    std::string t;
    char zeile[80];
    for (const auto& [lon, lat] : punkte) {
        std::snprintf(zeile, sizeof zeile, "%.6f;%.6f\n", lon, lat);
        t += zeile;
    }
    return t;
}

int32_t Farbe(const TPixelGraphic& bild, int x, int y) {
    return bild.Pixel(x, y);
}

int32_t Rgb(int r, int g, int b) {
    return r + g * 256 + b * 65536;
}

int64_t Anzahl(const TPixelGraphic& bild, int32_t farbe) {
    int64_t n = 0;
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x)
            if (bild.Pixel(x, y) == farbe) ++n;
    return n;
}

int64_t AnzahlAnders(const TPixelGraphic& bild, int32_t farbe) {
    return int64_t(bild.Width()) * bild.Height() - Anzahl(bild, farbe);
}

void Ansehen(const TPixelGraphic& bild, const std::string& name) {
    const char* ordner = std::getenv("ORBI_TEST_BILDER");
    if (!ordner) return;
    // Small pictures enlarged pixel for pixel, so that they can be looked at.
    const int f = std::max(1, 400 / std::max(1, bild.Width()));
    TPixelGraphic gross;
    gross.SetImage(bild.Image().scaled(bild.Width() * f, bild.Height() * f));
    BildSpeichern(gross, std::string(ordner) + "/" + name + ".png");
}
