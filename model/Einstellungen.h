#pragma once
// The map settings record: one record describes a map completely, and its bytes, written whole, are
// the map settings file and every pre-defined extract file. The in-memory struct has the file's
// layout exactly (4848 bytes, little-endian, fields aligned to their size but at most 4).
#include "model/Feld.h"
#include "model/Gepackt.h"
#include "platform/ShortString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// A byte in a file: 0 False, 1 True; any other value reads as True.
using Boolean = uint8_t;
// A run-time object reference: a 32-bit handle into a registry that lives for the run (0 = none).
using TReferenz = uint32_t;

enum TQualitaet : uint8_t { quNiedrig, quMittel, quHoch };
enum TProjektionsArt : uint8_t {
    paPlateCarree,
    paWinkel,
    paTimes,
    paKegel,
    paAzimutalFlaechentreu,
    paAzimutalOrthographisch
};
enum TLandFaerbung : uint8_t { lfRelief, lfVegetation, lfSatellit, lfEinfarbig };
enum TWasserFaerbung : uint8_t { wfTiefe, wfSatellit, wfEinfarbig };
enum TSchattierungsStufe : uint8_t { ssKeine, ssSehrNiedrig, ssNiedrig, ssMittel, ssHoch, ssSehrHoch };
enum TDichteStufe : uint8_t { dsSehrNiedrig, dsNiedrig, dsMittel, dsHoch, dsSehrHoch };

#pragma pack(push, 4)

struct TFarbanteile {
    int32_t R;
    int32_t G;
    int32_t B;
};

// A colour as three bytes, red first (the two colours of a vegetation cell).
struct TFarbBytes {
    uint8_t R;
    uint8_t G;
    uint8_t B;
};

// Pixel columns and rows in the order of TGeoRechteck.
struct TPixelRechteck {
    int32_t XMin;
    int32_t XMax;
    int32_t YMin;
    int32_t YMax;
};

struct TGeoRechteck {
    TDouble LonMin;
    TDouble LonMax;
    TDouble LatMin; // northern edge: latitudes grow southward, -90 is the North Pole
    TDouble LatMax;
};

struct THoehenStufe {
    Boolean Aktiv;
    uint8_t Pad1[3];
    TDouble Von;
    TDouble Bis;
    TFarbanteile Farbe;
};

using THoehenStufen = TFeld<THoehenStufe, 1, 10>;

struct TSchriftDaten {
    TShortString<50> Name;
    uint8_t Pad1;
    int32_t Height;
    int32_t Size;
    uint8_t Style; // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    uint8_t Pad2[3];
    int32_t Color;
};

struct TStadtSymbol {
    Boolean Sichtbar;
    Boolean Geladen;
    uint8_t Pad1[2];
    int32_t Groesse;
    TReferenz Bitmap;
    TShortString<255> Datei;
};

struct TKartenEinstellungen {
    int32_t Breite;
    int32_t Hoehe;
    TGeoRechteck Ausschnitt;
    TQualitaet Qualitaet;
    uint8_t Pad1[3];
    TDouble ZentrumLon;
    TDouble ZentrumLat;
    TDouble ScrollAnteilX;
    TDouble ScrollAnteilY;
    TLandFaerbung LandQuelle;
    uint8_t Pad2[3];
    TFarbanteile LandFarbe;
    THoehenStufen LandStufen;
    uint8_t LandReserve[600];
    TSchattierungsStufe LandSchattierung;
    uint8_t Pad3[3];
    int32_t LandHelligkeit;
    TWasserFaerbung WasserQuelle;
    uint8_t Pad4[3];
    TFarbanteile WasserFarbe;
    THoehenStufen WasserStufen;
    TSchattierungsStufe WasserSchattierung;
    uint8_t Pad5[3];
    int32_t WasserHelligkeit;
    TProjektionsArt Projektion;
    uint8_t Pad6[3];
    Boolean GradNetzSichtbar;
    Boolean GradNetzGlatt;
    uint8_t Pad7[2];
    TFarbanteile GradNetzFarbe;
    TDichteStufe GradNetzDichte;
    uint8_t Pad8[3];
    Boolean GradTextSichtbar;
    Boolean GradTextGlatt;
    uint8_t Pad9[2];
    TFarbanteile GradTextFarbe;
    TReferenz GradTextSchrift;
    TSchriftDaten GradTextSchriftDaten;
    Boolean SeenSichtbar;
    Boolean SeenGlatt;
    uint8_t Pad10[2];
    TFarbanteile SeenFarbe;
    TDichteStufe SeenDichte;
    uint8_t Pad11[3];
    Boolean FlussSichtbar;
    Boolean FlussGlatt;
    Boolean FlussZunahme;
    uint8_t Pad12;
    TFarbanteile FlussFarbe;
    TDichteStufe FlussDichte;
    TDichteStufe FlussBreite;
    uint8_t Pad13[2];
    TFeld<TStadtSymbol, 1, 4> StadtSymbole;
    Boolean StadtTextSichtbar;
    Boolean StadtTextGlatt;
    Boolean StadtTextHauptstadt;
    uint8_t Pad14;
    TFarbanteile StadtTextFarbe;
    TReferenz StadtSchriftGross;
    TReferenz StadtSchriftKlein;
    TSchriftDaten StadtSchriftGrossDaten;
    TSchriftDaten StadtSchriftKleinDaten;
    Boolean GrenzenSichtbar;
    Boolean GrenzenGlatt;
    uint8_t Pad15[2];
    TFarbanteile GrenzenFarbe;
    int32_t GrenzenBreite;
    Boolean ImportSichtbar;
    TFeld<TShortString<255>, 1, 8> ImportDateien;
    uint8_t Pad16[3];
    TFarbanteile HGFarbe;
    TShortString<8> BildEndung;
    uint8_t Pad17[3];
    int32_t BildFormat;
};

#pragma pack(pop)

constexpr std::size_t EinstellungsGroesse = 4848;

static_assert(std::is_trivially_copyable_v<TKartenEinstellungen>);
static_assert(sizeof(TFarbanteile) == 12 && offsetof(TFarbanteile, G) == 4 && offsetof(TFarbanteile, B) == 8);
static_assert(sizeof(TFarbBytes) == 3 && sizeof(TPixelRechteck) == 16);
static_assert(sizeof(TGeoRechteck) == 32 && offsetof(TGeoRechteck, LonMax) == 8 &&
              offsetof(TGeoRechteck, LatMin) == 16 && offsetof(TGeoRechteck, LatMax) == 24);
static_assert(sizeof(THoehenStufe) == 32 && offsetof(THoehenStufe, Aktiv) == 0 &&
              offsetof(THoehenStufe, Von) == 4 && offsetof(THoehenStufe, Bis) == 12 &&
              offsetof(THoehenStufe, Farbe) == 20);
static_assert(sizeof(THoehenStufen) == 320);
static_assert(sizeof(TSchriftDaten) == 68 && offsetof(TSchriftDaten, Name) == 0 &&
              offsetof(TSchriftDaten, Height) == 52 && offsetof(TSchriftDaten, Size) == 56 &&
              offsetof(TSchriftDaten, Style) == 60 && offsetof(TSchriftDaten, Color) == 64);
static_assert(sizeof(TStadtSymbol) == 268 && offsetof(TStadtSymbol, Sichtbar) == 0 &&
              offsetof(TStadtSymbol, Geladen) == 1 && offsetof(TStadtSymbol, Groesse) == 4 &&
              offsetof(TStadtSymbol, Bitmap) == 8 && offsetof(TStadtSymbol, Datei) == 12);
static_assert(sizeof(TKartenEinstellungen) == EinstellungsGroesse);

#define ORBI_OFFSET(feld, wert) static_assert(offsetof(TKartenEinstellungen, feld) == (wert), #feld)
ORBI_OFFSET(Breite, 0x000);
ORBI_OFFSET(Hoehe, 0x004);
ORBI_OFFSET(Ausschnitt, 0x008);
ORBI_OFFSET(Qualitaet, 0x028);
ORBI_OFFSET(ZentrumLon, 0x02c);
ORBI_OFFSET(ZentrumLat, 0x034);
ORBI_OFFSET(ScrollAnteilX, 0x03c);
ORBI_OFFSET(ScrollAnteilY, 0x044);
ORBI_OFFSET(LandQuelle, 0x04c);
ORBI_OFFSET(LandFarbe, 0x050);
ORBI_OFFSET(LandStufen, 0x05c);
ORBI_OFFSET(LandReserve, 0x19c);
ORBI_OFFSET(LandSchattierung, 0x3f4);
ORBI_OFFSET(LandHelligkeit, 0x3f8);
ORBI_OFFSET(WasserQuelle, 0x3fc);
ORBI_OFFSET(WasserFarbe, 0x400);
ORBI_OFFSET(WasserStufen, 0x40c);
ORBI_OFFSET(WasserSchattierung, 0x54c);
ORBI_OFFSET(WasserHelligkeit, 0x550);
ORBI_OFFSET(Projektion, 0x554);
ORBI_OFFSET(GradNetzSichtbar, 0x558);
ORBI_OFFSET(GradNetzGlatt, 0x559);
ORBI_OFFSET(GradNetzFarbe, 0x55c);
ORBI_OFFSET(GradNetzDichte, 0x568);
ORBI_OFFSET(GradTextSichtbar, 0x56c);
ORBI_OFFSET(GradTextGlatt, 0x56d);
ORBI_OFFSET(GradTextFarbe, 0x570);
ORBI_OFFSET(GradTextSchrift, 0x57c);
ORBI_OFFSET(GradTextSchriftDaten, 0x580);
ORBI_OFFSET(SeenSichtbar, 0x5c4);
ORBI_OFFSET(SeenGlatt, 0x5c5);
ORBI_OFFSET(SeenFarbe, 0x5c8);
ORBI_OFFSET(SeenDichte, 0x5d4);
ORBI_OFFSET(FlussSichtbar, 0x5d8);
ORBI_OFFSET(FlussGlatt, 0x5d9);
ORBI_OFFSET(FlussZunahme, 0x5da);
ORBI_OFFSET(FlussFarbe, 0x5dc);
ORBI_OFFSET(FlussDichte, 0x5e8);
ORBI_OFFSET(FlussBreite, 0x5e9);
ORBI_OFFSET(StadtSymbole, 0x5ec);
ORBI_OFFSET(StadtTextSichtbar, 0xa1c);
ORBI_OFFSET(StadtTextGlatt, 0xa1d);
ORBI_OFFSET(StadtTextHauptstadt, 0xa1e);
ORBI_OFFSET(StadtTextFarbe, 0xa20);
ORBI_OFFSET(StadtSchriftGross, 0xa2c);
ORBI_OFFSET(StadtSchriftKlein, 0xa30);
ORBI_OFFSET(StadtSchriftGrossDaten, 0xa34);
ORBI_OFFSET(StadtSchriftKleinDaten, 0xa78);
ORBI_OFFSET(GrenzenSichtbar, 0xabc);
ORBI_OFFSET(GrenzenGlatt, 0xabd);
ORBI_OFFSET(GrenzenFarbe, 0xac0);
ORBI_OFFSET(GrenzenBreite, 0xacc);
ORBI_OFFSET(ImportSichtbar, 0xad0);
ORBI_OFFSET(ImportDateien, 0xad1);
ORBI_OFFSET(HGFarbe, 0x12d4);
ORBI_OFFSET(BildEndung, 0x12e0);
ORBI_OFFSET(BildFormat, 0x12ec);
#undef ORBI_OFFSET

// The four program-wide copies (zero at start).
extern TKartenEinstellungen AktuelleEinstellungen;     // the current map
extern TKartenEinstellungen VorherigeEinstellungen;    // before the last change; restored on cancel
extern TKartenEinstellungen RueckgaengigEinstellungen; // the undo state
extern TKartenEinstellungen ArbeitsEinstellungen;      // the computation's working copy

// Encodes a record into its file form: the bytes as they are, with the reference slots and the
// padding written as 0.
void EinstellungenKodieren(const TKartenEinstellungen& e, uint8_t (&ziel)[EinstellungsGroesse]);

// Decodes the file form of a record. At least 4848 bytes are needed (a longer file is read from its
// start). The record is refused whole (EUngueltigeDatei naming the file and the field, `ziel`
// untouched) when a double is not finite, a longitude of the extent or the centre lies beyond
// ±1000000 degrees or a latitude beyond ±180, a span of the extent is zero or negative, or a picture
// side is negative or above 50000.
// String length bytes are clamped to their fields; `Geladen` and the references are cleared.
// Enumerations are kept as they are: each user of a field copes with any value.
void EinstellungenDekodieren(const uint8_t* daten, std::size_t laenge, TKartenEinstellungen& ziel,
                             const std::string& dateiName = {});

// Reads a settings or extract file whole into `ziel`; a short file raises EInOutError, an invalid
// record EUngueltigeDatei, both naming the file as this system has it; in both cases `ziel` stays as
// it was.
void EinstellungsDateiLesen(const std::string& pfad, TKartenEinstellungen& ziel);
// Writes a record as a settings file (through a temporary file and a rename).
void EinstellungsDateiSchreiben(const std::string& pfad, const TKartenEinstellungen& e);

constexpr int32_t MaxBildSeite = 50000;
