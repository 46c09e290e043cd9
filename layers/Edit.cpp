#include "layers/Edit.h"

#include "layers/PunktDateien.h"
#include "model/Hilfen.h"
#include "model/Zustand.h"
#include "platform/Arith.h"
#include "platform/Zahlen.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>
#include <cmath>
#include <cstdlib>

uint8_t EditModus = 0;
std::string EditKopf;
int32_t EditFlussNr = 0;
std::unique_ptr<TDateiStrom> KorrekturDatei;
TFeld<TEditPunkt, 1, EditPunktPlaetze> EditPunkte;
int32_t EditPunktAnzahl = 0;
TFeld<TEditPunkt, 1, EditPunktPlaetze> EditPuffer;
int32_t EditPufferAnzahl = 0;
TEditForm* EditForm = nullptr;

const char* const VerlaengernDatei = "Fluss\\Korrekturen\\Verlaengern.TXT";
const char* const NeuDatei = "Fluss\\DownLoad\\Fluss11.DAT";
const char* const AbschneidenDatei = "Fluss\\Korrekturen\\Abschneiden.TXT";
const char* const SerieDatei = "Fluss\\Korrekturen\\Serie.TXT";

namespace {

// Opens a correction file to append to; it must exist.
std::unique_ptr<TDateiStrom> Anhaengen(const char* name) {
    auto datei = std::make_unique<TDateiStrom>(UtilityPfad + name, TDateiStrom::fmOpenWrite);
    datei->Seek(datei->Size());
    return datei;
}

void ZeileSchreiben(TDateiStrom& datei, const std::string& zeile) {
    const std::string z = zeile + "\n";
    datei.WriteBuffer(z.data(), z.size());
}

void KorrekturDateiSchliessen() {
    if (KorrekturDatei) KorrekturDatei->Close();
    KorrekturDatei.reset();
}

void KorrekturDateiOeffnen(const char* name) {
    // A mode chosen a second time starts over with its file.
    KorrekturDateiSchliessen();
    KorrekturDatei = Anhaengen(name);
}

void PufferAnhaengen(const TEditPunkt& p) {
    if (EditPufferAnzahl < EditPunktPlaetze) EditPuffer[++EditPufferAnzahl] = p;
}

} // namespace

void PunkteVerdichten() {
    EditPufferAnzahl = 0;
    if (EditPunktAnzahl < 1) return;
    PufferAnhaengen(EditPunkte[1]);
    for (int32_t k = 2; k <= EditPunktAnzahl && EditPufferAnzahl < EditPunktPlaetze; ++k) {
        const TEditPunkt p = EditPunkte[k - 1], q = EditPunkte[k];
        const double d = std::sqrt(Square(p.Lon - q.Lon) + Square(p.Lat - q.Lat));
        const double sd = d * (200.0 / 3.0);
        // More points than the list holds are never inserted.
        const int64_t s = sd < EditPunktPlaetze ? Round(sd) : EditPunktPlaetze;
        for (int64_t j = 1; j <= s - 1 && EditPufferAnzahl < EditPunktPlaetze; ++j) {
            const double t = double(j) / double(s);
            PufferAnhaengen(TEditPunkt{p.Lon + t * (q.Lon - p.Lon), p.Lat + t * (q.Lat - p.Lat)});
        }
        PufferAnhaengen(q);
    }
    for (int32_t i = 1; i <= EditPufferAnzahl; ++i)
        EditPunkte[i] = EditPuffer[i];
    EditPunktAnzahl = EditPufferAnzahl;
}

void PunkteGlaetten() {
    for (int32_t runde = 1; runde <= 50; ++runde) {
        for (int32_t i = 1; i <= EditPunktAnzahl; ++i)
            EditPuffer[i] = EditPunkte[i];
        for (int32_t i = 2; i < EditPunktAnzahl; ++i) {
            const TEditPunkt& a = EditPuffer[i - 1];
            const TEditPunkt& p = EditPuffer[i];
            const TEditPunkt& b = EditPuffer[i + 1];
            const double mLon = (a.Lon + b.Lon) / 2, mLat = (a.Lat + b.Lat) / 2;
            EditPunkte[i] = TEditPunkt{p.Lon + 0.1 * (mLon - p.Lon), p.Lat + 0.1 * (mLat - p.Lat)};
        }
    }
}

std::string AllgemeinerZahlText(double x) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    if (x == 0) return "0";
    // 15 significant digits in exponent form, then the shortest form of those digits.
    char puffer[64];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::scientific, 14);
    std::string s(puffer, r.ptr);
    const std::size_t e = s.find('e');
    const int32_t exponent = std::atoi(s.c_str() + e + 1);
    const bool negativ = s[0] == '-';
    std::string ziffern;
    for (std::size_t i = negativ ? 1 : 0; i < e; ++i)
        if (s[i] != '.') ziffern += s[i];
    while (ziffern.size() > 1 && ziffern.back() == '0')
        ziffern.pop_back();
    std::string text = negativ ? "-" : "";
    if (x != 0 && (exponent < -5 || exponent >= 15)) {
        text += ziffern.substr(0, 1);
        if (ziffern.size() > 1) {
            text += '.';
            text += ziffern.substr(1);
        }
        text += 'E';
        text += IntToStr(exponent);
        return text;
    }
    if (exponent < 0) {
        text += "0.";
        text.append(std::size_t(-exponent - 1), '0');
        text += ziffern;
    } else if (std::size_t(exponent) + 1 >= ziffern.size()) {
        text += ziffern;
        text.append(std::size_t(exponent) + 1 - ziffern.size(), '0');
    } else {
        text += ziffern.substr(0, std::size_t(exponent) + 1);
        text += '.';
        text += ziffern.substr(std::size_t(exponent) + 1);
    }
    return text;
}

TEditForm::TEditForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Editieren");
    setFixedSize(359, 155);
    QFont schrift("MS Sans Serif");
    schrift.setPixelSize(11);
    setFont(schrift);

    Label1 = new QLabel("Fluss-Nr.:", this);
    Label1->setGeometry(8, 8, 44, 13);
    FlussNrLabel = new QLabel("FlussNrLabel", this);
    FlussNrLabel->setGeometry(56, 8, 61, 13);
    VerlaengernButton = new QPushButton("Verlängern", this);
    VerlaengernButton->setGeometry(8, 32, 73, 25);
    AbschneidenButton = new QPushButton("Abschneiden", this);
    AbschneidenButton->setGeometry(96, 32, 73, 25);
    Button2 = new QPushButton("OK", this);
    Button2->setGeometry(272, 32, 75, 25);
    NeuButton = new QPushButton("Neu", this);
    NeuButton->setGeometry(8, 64, 73, 25);
    SerieButton = new QPushButton("Serie", this);
    SerieButton->setGeometry(96, 64, 75, 25);
    Button1 = new QPushButton("Abbrechen", this);
    Button1->setGeometry(272, 64, 75, 25);
    AnzeigeEdit = new QLineEdit("AnzeigeEdit", this);
    AnzeigeEdit->setGeometry(8, 96, 337, 21);

    setTabOrder(VerlaengernButton, NeuButton);
    setTabOrder(NeuButton, AnzeigeEdit);
    setTabOrder(AnzeigeEdit, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, AbschneidenButton);
    setTabOrder(AbschneidenButton, SerieButton);

    connect(VerlaengernButton, &QPushButton::clicked, this, [this] { VerlaengernButtonClick(); });
    connect(AbschneidenButton, &QPushButton::clicked, this, [this] { AbschneidenButtonClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(NeuButton, &QPushButton::clicked, this, [this] { NeuButtonClick(); });
    connect(SerieButton, &QPushButton::clicked, this, [this] { SerieButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TEditForm::VerlaengernButtonClick() {
    EditModus = 1;
    KorrekturDateiOeffnen(VerlaengernDatei);
    EditKopf = IntToStr(EditFlussNr);
    EditKopf.insert(EditKopf.begin(), '#');
    double lon = 0, lat = 0;
    FlussDateiOeffnen(EditFlussNr);
    try {
        while (!FlussDateiEnde())
            FlussPunktLesen(lon, lat);
    } catch (...) {
        FlussDateiSchliessen();
        throw;
    }
    FlussDateiSchliessen();
    EditPunktAnzahl = 1;
    EditPunkte[1] = TEditPunkt{lon, lat};
    AnzeigeEdit->setText(QString::fromStdString(AllgemeinerZahlText(lon) + " " + AllgemeinerZahlText(lat)));
}

void TEditForm::NeuButtonClick() {
    EditModus = 2;
    KorrekturDateiOeffnen(NeuDatei);
    EditKopf = "# -b";
    AnzeigeEdit->clear();
    EditPunktAnzahl = 0;
}

void TEditForm::AbschneidenButtonClick() {
    EditModus = 3;
    KorrekturDateiOeffnen(AbschneidenDatei);
    EditKopf.clear();
    AnzeigeEdit->clear();
    EditPunktAnzahl = 1;
}

void TEditForm::SerieButtonClick() {
    EditModus = 4;
    EditKopf.clear();
    AnzeigeEdit->clear();
}

void TEditForm::Button2Click() {
    switch (EditModus) {
    case 1:
    case 2:
        if (KorrekturDatei) {
            PunkteVerdichten();
            PunkteGlaetten();
            ZeileSchreiben(*KorrekturDatei, EditKopf);
            for (int32_t i = 1; i <= EditPunktAnzahl; ++i) {
                const TEditPunkt& p = EditPunkte[i];
                ZeileSchreiben(*KorrekturDatei,
                               EditModus == 1
                                   ? AllgemeinerZahlText(p.Lon) + ";" + AllgemeinerZahlText(p.Lat)
                                   : AllgemeinerZahlText(p.Lon) + "\t" + AllgemeinerZahlText(-p.Lat));
            }
        }
        KorrekturDateiSchliessen();
        break;
    case 3:
        if (KorrekturDatei) {
            ZeileSchreiben(*KorrekturDatei, EditKopf);
            if (EditPunktAnzahl >= 1) {
                const TEditPunkt& p = EditPunkte[EditPunktAnzahl];
                ZeileSchreiben(*KorrekturDatei,
                               AllgemeinerZahlText(p.Lon) + ";" + AllgemeinerZahlText(p.Lat));
            }
        }
        KorrekturDateiSchliessen();
        break;
    case 4: {
        auto datei = Anhaengen(SerieDatei);
        ZeileSchreiben(*datei, EditKopf);
        datei->Close();
        break;
    }
    default:
        break;
    }
    close();
}

void TEditForm::Button1Click() {
    if (EditModus >= 1 && EditModus <= 3) KorrekturDateiSchliessen();
    close();
}
