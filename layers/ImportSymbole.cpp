#include "layers/ImportSymbole.h"

#include "compute/Berechnung.h"
#include "layers/Ebenen.h"
#include "model/Ausschnitt.h"
#include "platform/Ansi.h"
#include "platform/Arith.h"
#include "platform/Datei.h"
#include "platform/PixelGraphic.h"
#include "platform/Thread.h"

#include <QMessageBox>
#include <QString>

std::function<void(const std::string& Text)> ImportMeldung = ImportMeldungZeigen;

void ImportMeldungZeigen(const std::string& Text) {
    Synchronize([&] { QMessageBox::information(nullptr, "Information", QString::fromStdString(Text)); });
}

namespace {

// A name of a list: UTF-8 where it is valid UTF-8, else Windows-1252 (lists written on the systems
// the program came from).
std::string ListenText(const std::string& s) {
    const QByteArray b = QByteArray::fromStdString(s);
    const QString u = QString::fromUtf8(b);
    if (u.toUtf8() == b) return s;
    return AnsiToUtf8(s);
}

struct TImportLauf {
    const TEbenenKontext& k;
    int64_t n = 0;
    int64_t i = 0;
    TSymbolPlaetze plaetze{};

    bool zuGrossGemeldet = false;

    // The first symbol that cannot be drawn is reported once.
    void ZuGrossMelden(const std::string& text) {
        if (zuGrossGemeldet || !ImportMeldung) return;
        zuGrossGemeldet = true;
        ImportMeldung(text);
    }

    // Whether the symbol can be drawn on this map.
    bool Passt(const TImportSymbol& s, const std::string& datei, bool melden) {
        if (SymbolPasst(s.Width, s.Height, k.Bild)) return true;
        if (melden)
            ZuGrossMelden("Symbol " + datei + " cannot be drawn: " + std::to_string(s.Width) + " x " +
                          std::to_string(s.Height) + " pixels do not fit on the map.");
        return false;
    }

    void Zaehlen(int32_t w, const std::string& datei, double lon, double lat) {
        TImportSymbol s;
        if (!FileExists(datei)) return;
        try {
            s.GetData(w, datei, lon, lat);
        } catch (const ERangeError&) {
            // Its height is beyond every bound, and no real figure for it is known.
            ZuGrossMelden("Symbol " + datei + " cannot be drawn.");
            return;
        }
        if (Passt(s, datei, true) && ImportImBild(ImportBereich(s))) ++n;
    }

    void Zeichnen(int32_t w, const std::string& datei, double lon, double lat) {
        TImportSymbol s;
        if (!FileExists(datei)) return;
        s.GetData(w, datei, lon, lat);
        if (!Passt(s, datei, false)) return;
        const TGeoRechteck box = ImportBereich(s);
        if (!ImportImBild(box)) return;
        const TKartenEinstellungen& e = ArbeitsEinstellungen;
        s.Load(datei, e.Qualitaet);
        s.ImportZeichnen(k.Bild, e.Ausschnitt, k.MitteLon, k.MitteLat, k.SpanneLon, k.SpanneLat, e.Projektion,
                         e.ZentrumLat, e.ZentrumLon, box, plaetze, Vorschau);
        s.SmoothBitmap.reset();
        ++i;
    }

    // One run over the lists. A cancel is seen after every symbol: one list may hold many heavy
    // metafiles, and the user must not wait for all of them.
    void Listen(bool zeichnen) {
        const TKartenEinstellungen& e = ArbeitsEinstellungen;
        for (int32_t slot = 1; slot <= 8; ++slot) {
            const std::string gespeichert = e.ImportDateien[slot].Text();
            if (gespeichert.empty()) continue;
            const std::string liste = AnsiToUtf8(gespeichert);
            if (!PfadVorhanden(liste)) {
                if (!zeichnen && ImportMeldung) ImportMeldung("File " + liste + " not found.");
                continue;
            }
            // A list that cannot be read (a folder, a FIFO, a file too large to be a list) is told
            // once, like a missing one.
            std::vector<std::string> zeilen;
            try {
                zeilen = SymbolListeLesen(liste);
            } catch (const Exception& fehler) {
                if (!zeichnen && ImportMeldung)
                    ImportMeldung("File " + liste + " cannot be read as a symbol list.\n" + fehler.what());
                continue;
            }
            for (const std::string& zeile : zeilen) {
                try {
                    double lon, lat, breite;
                    std::string name;
                    if (ImportZeileLesen(zeile, lon, lat, breite, name)) {
                        if (breite < 0) breite = -breite * KartenPixelProGradX();
                        const int32_t w = RoundInt(breite);
                        const std::string datei = ImportSymbolDatei(ListenText(name), liste);
                        if (zeichnen)
                            Zeichnen(w, datei, lon, lat);
                        else
                            Zaehlen(w, datei, lon, lat);
                    }
                } catch (const Exception&) {
                    // The line is passed over.
                }
                if (zeichnen)
                    FortschrittMelden(k.Thread, "(Symbols)", n > 0 ? double(i) / double(n) * 100 : 0.0);
                if (k.Thread.Terminated()) return;
            }
            if (k.Thread.Terminated()) return;
        }
    }
};

} // namespace

TGeoRechteck ImportBereich(const TImportSymbol& Symbol) {
    const double rx = GanzeGrad(Symbol.Width / KartenPixelProGradX());
    const double ry = GanzeGrad(Symbol.Height / KartenPixelProGradY());
    return TGeoRechteck{Symbol.Lon - rx, Symbol.Lon + rx, Symbol.Lat - ry, Symbol.Lat + ry};
}

bool ImportImBild(const TGeoRechteck& Bereich) {
    return ImBild(Bereich);
}

std::string ImportSymbolDatei(const std::string& Name, const std::string& Liste) {
    std::size_t a = 0;
    while (a < Name.size() && static_cast<unsigned char>(Name[a]) <= ' ')
        ++a;
    const std::string name = Name.substr(a);
    if (FileExists(name)) return name;
    const std::size_t t = Liste.find_last_of("\\/:");
    if (t != std::string::npos) {
        const std::string imOrdner = Liste.substr(0, t + 1) + name;
        if (FileExists(imOrdner)) return imOrdner;
    }
    return name;
}

void ImportSymboleZeichnen(const TEbenenKontext& k) {
    FortschrittMelden(k.Thread, "(Symbols)", 0);
    TImportLauf lauf{k};
    lauf.Listen(false);
    if (lauf.n > 0 && !k.Thread.Terminated()) {
        lauf.i = 0;
        lauf.Listen(true);
    }
}
