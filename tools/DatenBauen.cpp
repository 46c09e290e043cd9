#include "tools/DatenBauen.h"

#include "geodata/Datensaetze.h"
#include "geodata/Kacheln.h"
#include "platform/Datei.h"
#include "platform/EmfSchreiber.h"
#include "platform/Fehler.h"
#include "tools/Ausschnitte.h"
#include "tools/BildDateien.h"
#include "tools/Etopo.h"
#include "tools/Gelaende.h"
#include "tools/Gmt.h"
#include "tools/GrKacheln.h"
#include "tools/KlKacheln.h"
#include "tools/Relief.h"
#include "tools/Tabellen.h"
#include "tools/VegKacheln.h"
#include "tools/Vegetation.h"
#include "tools/Vektoren.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A picture of height codes: the sea in blues by depth, land from green over brown to white, land
// below sea level purple.
TGitter<TRGB> HoehenBild(const TGitter<int16_t>& codes) {
    TGitter<TRGB> bild(codes.Breite, codes.Hoehe);
    for (std::size_t i = 0; i < codes.Werte.size(); ++i) {
        int c = codes.Werte[i];
        TRGB f;
        if (c < -15000) {
            int t = std::min(255, (-15000 - c) / 2);
            f = {uint8_t(160 - t / 4), uint8_t(40), uint8_t(200 - t / 4)};
        } else if (c < 0) {
            double t = std::min(1.0, -c / 8000.0);
            f = {uint8_t(170 - 160 * t), uint8_t(210 - 180 * t), uint8_t(255 - 140 * t)};
        } else if (c < 1500) {
            double t = c / 1500.0;
            f = {uint8_t(60 + 150 * t), uint8_t(140 + 50 * t), uint8_t(60)};
        } else if (c < 4500) {
            double t = (c - 1500) / 3000.0;
            f = {uint8_t(210 - 80 * t), uint8_t(190 - 110 * t), uint8_t(60 + 10 * t)};
        } else {
            double t = std::min(1.0, (c - 4500) / 4000.0);
            f = {uint8_t(130 + 125 * t), uint8_t(80 + 175 * t), uint8_t(70 + 185 * t)};
        }
        bild.Werte[i] = f;
    }
    return bild;
}

// A part of the 2' grid at full resolution.
TGitter<TRGB> KlAusschnitt(const TGitter<int16_t>& kl, double lon0, double lon1, double lat0, double lat1) {
    int x0 = int((lon0 + 180) * 30), x1 = int((lon1 + 180) * 30), y0 = int((90 - lat1) * 30),
        y1 = int((90 - lat0) * 30);
    TGitter<int16_t> teil(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            teil(x - x0, y - y0) = kl(x, y);
    return HoehenBild(teil);
}

void Schreiben(const std::string& pfad, const void* daten, std::size_t n) {
    fs::create_directories(fs::path(pfad).parent_path());
    DateiSchreibenSicher(pfad, daten, n);
}

} // namespace

void StandardFolgeschritte(const TZwischenstand& z, const TMelden& melden) {
    melden("2' terrain tiles");
    int n = KlKachelnSchreiben(z.Kl, z.Data);
    melden("2' terrain tiles: " + std::to_string(KachelAnzahl) + " archives, " + std::to_string(n) +
           " of them with land");
    melden("30\" terrain tiles");
    n = GrKachelnSchreiben(z.KlRoh, z.Kl, z.Maske, z.GmtCache, z.Data, [&](int zeile) {
        if (zeile % 6 == 0) melden("30\" terrain tiles: " + std::to_string(zeile) + " of 36 rows of tiles");
    });
    melden("30\" terrain tiles: " + std::to_string(KachelAnzahl) + " archives, " + std::to_string(n) +
           " of them with land");
    melden("2' vegetation tiles");
    n = VegKlKachelnSchreiben(z.Ar, z.Veg, z.Maske, z.MitLand, z.Data);
    melden("2' vegetation tiles: " + std::to_string(n) + " archives of the tiles with land");
    melden("Projection tables");
    ProjektionsTabellenSchreiben(z.Data);
    melden("Terrain cache with its shade values");
    TerrainCacheSchreiben(z.Data);
    melden("Pre-defined extracts");
    int a = AusschnitteSchreiben(z.Data);
    melden("Pre-defined extracts: " + std::to_string(a) + " files");
}

void DatenBauen(const std::string& ziel, const TBauOptionen& optionen) {
    const auto start = std::chrono::steady_clock::now();
    auto melden = [&](const std::string& text) {
        if (!optionen.Melden) return;
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char zeit[32];
        std::snprintf(zeit, sizeof zeit, "[%6.1f s] ", s);
        optionen.Melden(zeit + text);
    };
    std::vector<std::string> fehlt = FehlendeQuellen(optionen.Quellen);
    if (!fehlt.empty()) {
        std::string text = "Missing geodata sources (install the packages of scripts/packages.txt):";
        for (auto& f : fehlt)
            text += "\n  " + f;
        throw Exception(text);
    }
    const std::string data = ziel + "/Data";
    const std::string work = ziel + "/work";
    const std::string cache = work + "/gmt";
    const std::string bilder = work + "/bilder";
    for (const char* ordner : {"Data", "Symbols", "Import", "Pictures", "Help", "Maps", "Utility"})
        fs::create_directories(ziel + "/" + ordner);
    StandardSymboleSchreiben(ziel + "/Symbols");
    if (optionen.Bilder) fs::create_directories(bilder);

    // The shorelines at 30", the slowest step: GMT in parts of the globe, several at a time.
    TZwischenstand z;
    z.Data = data;
    z.GmtCache = cache;
    melden("30\" land mask (GMT grdlandmask, full shorelines, cached)");
    FeinmaskeVorbereiten(cache, [&](int fertig, int alle) {
        if (fertig % 12 == 0 || fertig == alle)
            melden("30\" land mask: " + std::to_string(fertig) + " of " + std::to_string(alle) + " parts");
    });
    melden("2' land mask from the 30\" mask");
    z.Maske = LandmaskeHolen(cache, &z.MitLand);

    // Terrain.
    melden("Reading the 5' heights");
    TEtopo etopo = EtopoLesen(optionen.Quellen.Etopo);
    int naehte = ZeilenNaehteGlaetten(etopo);
    naehte += ZeilenNaehteGlaetten(etopo, 25.0, 0.05, -75.0); // the seam of the Antarctic interior
    if (naehte) melden("5' grid: " + std::to_string(naehte) + " seam rows smoothed");
    melden("5' grid: " + std::to_string(GrubenFuellen(etopo, z.Maske)) + " small hollows filled");
    melden("Reading the 2' relief and taking its detail");
    TGitter<uint8_t> relief = ReliefLesen(optionen.Quellen.Relief);
    TGitter<float> detail = ReliefDetail(relief);
    melden("2' height codes");
    z.KlRoh = KlGitterBauen(etopo, relief, detail, z.Maske);
    detail = {};
    relief = {};
    z.Kl = z.KlRoh;
    KuesteSetzen(z.Kl);
    z.Ar = TopoArAusKl(z.Kl);
    const TGitter<int16_t>& kl = z.Kl;
    const TGitter<int16_t>& ar = z.Ar;
    Schreiben(data + "/Topo/TopoAr.bin", ar.Werte.data(), ar.Werte.size() * sizeof(int16_t));
    if (optionen.Bilder) {
        PngSchreiben(bilder + "/TopoAr.png", HoehenBild(ar));
        PngSchreiben(bilder + "/Kl-Himalaya.png", KlAusschnitt(kl, 78, 98, 24, 36));
        PngSchreiben(bilder + "/Kl-Levante.png", KlAusschnitt(kl, 30, 40, 27, 35));
        PngSchreiben(bilder + "/Kl-Alpen.png", KlAusschnitt(kl, 4, 18, 43, 49));
        PngSchreiben(bilder + "/Kl-Antarktis.png", KlAusschnitt(kl, -60, 0, -84, -76));
        melden("Pictures of the heights written");
    }

    // Vegetation and satellite colours.
    melden("Vegetation and satellite colours");
    z.Veg = VegetationBauen(optionen.Quellen.BlueMarble, ar);
    const TGitter<TVegZelle>& veg = z.Veg;
    Schreiben(data + "/Veg/VegArr.BIN", veg.Werte.data(), veg.Werte.size() * sizeof(TVegZelle));
    if (optionen.Bilder) {
        TGitter<TRGB> v(veg.Breite, veg.Hoehe), s(veg.Breite, veg.Hoehe);
        for (std::size_t i = 0; i < veg.Werte.size(); ++i) {
            v.Werte[i] = {veg.Werte[i].Vegetation.R, veg.Werte[i].Vegetation.G, veg.Werte[i].Vegetation.B};
            s.Werte[i] = {veg.Werte[i].Satellit.R, veg.Werte[i].Satellit.G, veg.Werte[i].Satellit.B};
        }
        PngSchreiben(bilder + "/Vegetation.png", v);
        PngSchreiben(bilder + "/Satellit.png", s);
    }

    // Vector index files and their point files.
    melden("Lakes, rivers, borders and towns");
    TVektorQuellen vq;
    vq.NaturalEarth = optionen.Quellen.NaturalEarth;
    vq.GmtCache = cache;
    VektorenBauen(vq, kl, data, [&](const std::string& t) { melden(t); });

    if (optionen.Folgeschritte) optionen.Folgeschritte(z, melden);
    melden("Done");
}
