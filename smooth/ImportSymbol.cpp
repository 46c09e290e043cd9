#include "smooth/ImportSymbol.h"

#include "platform/Arith.h"
#include "platform/Datei.h"
#include "platform/Emf.h"
#include "platform/Zahlen.h"

bool IstTrennzeichen(char Zeichen) {
    return Zeichen == ' ' || Zeichen == ';' || Zeichen == '\t';
}

bool ZahlLesen(std::string& Zeile, double& Wert) {
    Wert = 0;
    std::size_t i = 0;
    while (i < Zeile.size() && !IstTrennzeichen(Zeile[i]))
        ++i;
    if (i == Zeile.size()) return true;
    const std::string feld = Zeile.substr(0, i);
    Zeile.erase(0, i + 1);
    if (feld.empty()) return true;
    // Decimal comma or point, whichever the field has.
    return TextZuDouble(feld, Wert);
}

void AnfuehrungszeichenEntfernen(std::string& Text) {
    auto anfuehrung = [](char c) { return c == '"' || c == '\''; };
    if (!Text.empty() && anfuehrung(Text.front())) Text.erase(0, 1);
    if (!Text.empty() && anfuehrung(Text.back())) Text.pop_back();
}

bool ImportZeileLesen(const std::string& Zeile, double& Lon, double& Lat, double& Width, std::string& Datei) {
    std::string rest = Zeile;
    if (!rest.empty() && rest.back() == '\r') rest.pop_back();
    const bool lonGut = ZahlLesen(rest, Lon);
    const bool latGut = ZahlLesen(rest, Lat);
    const bool breiteGut = ZahlLesen(rest, Width);
    AnfuehrungszeichenEntfernen(rest);
    Datei = rest;
    return lonGut && latGut && breiteGut;
}

std::vector<std::string> SymbolListeLesen(const std::string& Datei) {
    const int64_t groesse = DateiGroesse(Datei);
    if (groesse > MaxSymbolListeGroesse)
        throw EUngueltigeDatei("Symbolliste größer als " + std::to_string(MaxSymbolListeGroesse >> 20) +
                                   " MB",
                               LinuxPfad(Datei).string());
    const std::vector<uint8_t> d = DateiLesen(Datei);
    std::vector<std::string> zeilen;
    std::string zeile;
    bool offen = false;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const char c = char(d[i]);
        if (c == '\n' || c == '\r') {
            zeilen.push_back(zeile);
            zeile.clear();
            offen = false;
            if (c == '\r' && i + 1 < d.size() && d[i + 1] == '\n') ++i;
        } else {
            zeile += c;
            offen = true;
        }
    }
    if (offen) zeilen.push_back(zeile);
    return zeilen;
}

void TImportSymbol::GetData(int32_t Width, const std::string& Datei, double Lon, double Lat) {
    TMetafile bild;
    bild.LoadFromFile(Datei);
    // A picture without a width leaves the height as it was; the width is bounded all the same.
    const int64_t h = bild.Width() != 0 ? Round(double(bild.Height()) * Width / bild.Width()) : 0;
    if (!SymbolGroesseErlaubt(Width, h)) throw ERangeError();
    this->Lon = Lon;
    this->Lat = Lat;
    this->Width = Width;
    if (bild.Width() != 0) Height = int32_t(h);
}

void TImportSymbol::Load(const std::string& Datei, TQualitaet Qualitaet) {
    if (!FileExists(Datei)) {
        Loaded = false;
        return;
    }
    SmoothBitmap = std::make_unique<TSmoothBitmap>();
    SymbolLaden(*SmoothBitmap, Width, Datei, Qualitaet);
    Loaded = true;
}

void TImportSymbol::ImportZeichnen(TPixelGraphic& Bild, const TGeoRechteck& Ausschnitt, double A, double B,
                                   double C, double D, TProjektionsArt Art, double ZentrumLat,
                                   double ZentrumLon, const TGeoRechteck& Box, TSymbolPlaetze& Plaetze,
                                   bool Pixelmodus) {
    if (!Loaded || !SmoothBitmap) return;
    const TFarbanteile gelb{255, 255, 0};
    SymbolZeichnen(*SmoothBitmap, Bild, Lon, Lat, Ausschnitt, A, B, C, D, Art, ZentrumLat, ZentrumLon, true,
                   0, Box, Plaetze, Pixelmodus, gelb);
}
