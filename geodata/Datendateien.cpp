#include "geodata/Datendateien.h"

#include "geodata/GitterSchattierung.h"
#include "geodata/KachelCache.h"
#include "model/ProjektionTabellen.h"
#include "model/Zustand.h"
#include "platform/Datei.h"

#include <bit>
#include <clocale>

static_assert(std::endian::native == std::endian::little, "the data files are little-endian images");

TTopoFeld TopoFeld;
TVegFeld VegFeld;
TFeld<TFlussEintrag, 1, FlussAnzahl> FlussDaten;
TFeld<TSeeEintrag, 1, SeeAnzahl> SeeDaten;
TFeld<TSerieEintrag, 1, SerieAnzahl> SerieDaten;
TFeld<TStadtEintrag, 1, StadtAnzahl> StadtDaten;
TFeld<TGrenzEintrag, 1, GrenzAnzahl> GrenzDaten;
bool VegFeldGeladen = false;

namespace {

static_assert(sizeof(TTopoFeld) == TopoArrGroesse && sizeof(TVegFeld) == VegArrGroesse);
static_assert(sizeof(FlussDaten) == FlussDatGroesse && sizeof(SeeDaten) == SeeDatGroesse &&
              sizeof(SerieDaten) == SerieDatGroesse && sizeof(StadtDaten) == CityDatGroesse &&
              sizeof(GrenzDaten) == GrenzenDatGroesse);

const char* const TopoArrName = "Topo\\TopoArr.bin";
// The rebuilt cache is written under this spelling; the file layer finds an existing file of the same
// name in any letter case, so it replaces the file that TopoFeldLaden reads.
const char* const TopoArrSchreibName = "Topo\\TopoArr.BIN";
const char* const TopoArName = "Topo\\TopoAr.bin";

// One array file: read its required size in one piece; a longer file is accepted, a shorter one fails.
void FeldLesen(TDateiStrom& datei, void* ziel, std::size_t groesse) {
    datei.ReadBuffer(ziel, groesse);
    datei.Close();
}

void FeldDateiLaden(const std::string& name, void* ziel, std::size_t groesse) {
    TDateiStrom datei(DataPfad + name, TDateiStrom::fmOpenRead);
    FeldLesen(datei, ziel, groesse);
}

} // namespace

void TopoFeldLaden() {
    // A missing or unopenable cache is a failure of its own: nothing is rebuilt.
    {
        TDateiStrom datei(DataPfad + TopoArrName, TDateiStrom::fmOpenRead);
        try {
            FeldLesen(datei, &TopoFeld, sizeof(TopoFeld));
            return;
        } catch (const EInOutError&) {
            // The cache is short or unreadable: rebuild it from its source.
        }
    }
    TopoArLesen();
    GitterSchattieren();
    try {
        TopoFeldSpeichern();
    } catch (const EInOutError&) {
        // The grid is complete and shaded; without a cache file the next start rebuilds it again.
    }
}

void TopoArLesen() {
    TDateiStrom datei(DataPfad + TopoArName, TDateiStrom::fmOpenRead);
    int16_t zeile[TopoSpalten];
    for (int32_t r = 1; r <= TopoZeilen; ++r) {
        datei.ReadBuffer(zeile, sizeof(zeile));
        TTopoZelle* ziel = TopoFeld.Zeile(r);
        for (int32_t c = 0; c < TopoSpalten; ++c)
            ziel[c].Hoehe = zeile[c];
    }
    datei.Close();
}

void TopoFeldSpeichern() {
    DateiSchreibenSicher(DataPfad + TopoArrSchreibName, &TopoFeld, sizeof(TopoFeld));
}

void WKDatLaden() {
    FeldDateiLaden("Math\\WK.dat", &WinkelTabelle, sizeof(WinkelTabelle));
}

void WGDatLaden() {
    FeldDateiLaden("Math\\WG.dat", &WGTabelle, sizeof(WGTabelle));
}

void FlussDatLaden() {
    // Number texts of the data files (the point files) use the decimal point whatever the user's
    // regional settings say.
    std::setlocale(LC_NUMERIC, "C");
    FeldDateiLaden("Vec\\Fluss.DAT", &FlussDaten, sizeof(FlussDaten));
}

void SeeDatLaden() {
    FeldDateiLaden("Vec\\See.DAT", &SeeDaten, sizeof(SeeDaten));
}

void SerieDatLaden() {
    FeldDateiLaden("Vec\\Serie.DAT", &SerieDaten, sizeof(SerieDaten));
}

void CityDatLaden() {
    FeldDateiLaden("Vec\\City.DAT", &StadtDaten, sizeof(StadtDaten));
}

void GrenzenDatLaden() {
    FeldDateiLaden("Vec\\Grenzen.DAT", &GrenzDaten, sizeof(GrenzDaten));
}

void VegFeldLaden() {
    const char* const name = "Veg\\VegArr.BIN";
    // Only a missing grid is passed over: a folder or a FIFO of that name fails as it is read.
    if (!PfadVorhanden(DataPfad + name)) return;
    FeldDateiLaden(name, &VegFeld, sizeof(VegFeld));
}

void SpalteUmbrechen(int32_t& Spalte) {
    if (Spalte < 1) Spalte += TopoSpalten;
    if (Spalte > TopoSpalten) Spalte -= TopoSpalten;
    // Columns more than one turn away (never passed by the samplers) are brought in all the way.
    if (Spalte < 1 || Spalte > TopoSpalten) {
        Spalte = (Spalte - 1) % TopoSpalten;
        if (Spalte < 0) Spalte += TopoSpalten;
        Spalte += 1;
    }
}

void ZeileBegrenzen(int32_t& Zeile) {
    if (Zeile < 1) Zeile = 1;
    if (Zeile > TopoZeilen) Zeile = TopoZeilen;
}

void StartDatenLaden() {
    KachelCacheLeeren();
    TopoFeldLaden();
    WKDatLaden();
    WGDatLaden();
    FlussDatLaden();
    SeeDatLaden();
    SerieDatLaden();
    CityDatLaden();
    GrenzenDatLaden();
}
