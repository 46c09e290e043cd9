#pragma once
// Byte layouts of the data files below the data folder: the global grids, the projection tables and
// the vector index records. Each file is the headerless image of one array (little-endian). The
// projection tables' layouts belong to the projections, which use them, and come from the model.
#include "model/Einstellungen.h"
#include "model/ProjektionTabellen.h"

#include <cstddef>
#include <cstdint>

constexpr int TopoZeilen = 1350;  // rows of the global grids: 8' cells from the North Pole southward
constexpr int TopoSpalten = 2700; // columns: from 180 W eastward

#pragma pack(push, 4)

struct TTopoZelle {
    int16_t Hoehe;        // height code
    int16_t Schattierung; // shade -128..128
};

struct TVegZelle {
    TFarbBytes Vegetation; // vegetation colour
    TFarbBytes Satellit;   // satellite-photo colour
};

struct TFlussEintrag {
    int32_t Nummer; // -1 = empty
    TDouble Laenge;
    TGeoRechteck Bereich;
    Boolean Gezeichnet;
    Boolean Flaeche;
    Boolean Halbiert;
    uint8_t Pad1;
};

struct TSeeEintrag {
    int32_t Nummer; // -1 = empty
    int32_t Eltern; // 0 a lake; > 0 island of that lake; < 0 island of the area river -Eltern
    TDouble Inselgroesse;
    TDouble Groesse;
    TGeoRechteck Bereich;
    Boolean Gezeichnet;
    Boolean HatInseln;
    uint8_t Pad1[2];
};

struct TSerieEintrag {
    TFeld<int32_t, 1, 50> Mitglieder; // > 0 river, < 0 minus a lake, 0 unused; first -1 = empty
    TDouble EigenLaenge;
    TDouble StartLaenge;
    int32_t GroessenSerie;
    TGeoRechteck Bereich;
};

struct TStadtEintrag {
    int32_t Nummer; // -1 = empty
    int32_t Reserve1;
    int32_t Reserve2;
    int32_t Einwohner;
    TGeoRechteck Bereich;
    TDouble Laenge;
    TDouble Breite;
    TShortString<43> Name;
};

struct TGrenzEintrag {
    int32_t Nummer; // -1 = empty
    TGeoRechteck Bereich;
};

#pragma pack(pop)

static_assert(sizeof(TTopoZelle) == 4);
static_assert(sizeof(TVegZelle) == 6 && offsetof(TVegZelle, Satellit) == 3);
static_assert(sizeof(TFlussEintrag) == 48 && offsetof(TFlussEintrag, Laenge) == 4 &&
              offsetof(TFlussEintrag, Bereich) == 12 && offsetof(TFlussEintrag, Gezeichnet) == 44 &&
              offsetof(TFlussEintrag, Flaeche) == 45 && offsetof(TFlussEintrag, Halbiert) == 46);
static_assert(sizeof(TSeeEintrag) == 60 && offsetof(TSeeEintrag, Eltern) == 4 &&
              offsetof(TSeeEintrag, Inselgroesse) == 8 && offsetof(TSeeEintrag, Groesse) == 16 &&
              offsetof(TSeeEintrag, Bereich) == 24 && offsetof(TSeeEintrag, Gezeichnet) == 56 &&
              offsetof(TSeeEintrag, HatInseln) == 57);
static_assert(sizeof(TSerieEintrag) == 252 && offsetof(TSerieEintrag, EigenLaenge) == 200 &&
              offsetof(TSerieEintrag, StartLaenge) == 208 && offsetof(TSerieEintrag, GroessenSerie) == 216 &&
              offsetof(TSerieEintrag, Bereich) == 220);
static_assert(sizeof(TStadtEintrag) == 108 && offsetof(TStadtEintrag, Einwohner) == 12 &&
              offsetof(TStadtEintrag, Bereich) == 16 && offsetof(TStadtEintrag, Laenge) == 48 &&
              offsetof(TStadtEintrag, Breite) == 56 && offsetof(TStadtEintrag, Name) == 64);
static_assert(sizeof(TGrenzEintrag) == 36 && offsetof(TGrenzEintrag, Bereich) == 4);

// Element counts and file sizes.
constexpr int FlussAnzahl = 10000;
constexpr int SeeAnzahl = 20000;
constexpr int SerieAnzahl = 1000;
constexpr int StadtAnzahl = 5000;
constexpr int GrenzAnzahl = 3000;

constexpr std::size_t TopoArrGroesse = std::size_t(TopoZeilen) * TopoSpalten * sizeof(TTopoZelle);
constexpr std::size_t TopoArGroesse = std::size_t(TopoZeilen) * TopoSpalten * sizeof(int16_t);
constexpr std::size_t VegArrGroesse = std::size_t(TopoZeilen) * TopoSpalten * sizeof(TVegZelle);
constexpr std::size_t FlussDatGroesse = FlussAnzahl * sizeof(TFlussEintrag);
constexpr std::size_t SeeDatGroesse = SeeAnzahl * sizeof(TSeeEintrag);
constexpr std::size_t SerieDatGroesse = SerieAnzahl * sizeof(TSerieEintrag);
constexpr std::size_t CityDatGroesse = StadtAnzahl * sizeof(TStadtEintrag);
constexpr std::size_t GrenzenDatGroesse = GrenzAnzahl * sizeof(TGrenzEintrag);

static_assert(TopoArrGroesse == 14580000 && TopoArGroesse == 7290000 && VegArrGroesse == 21870000);
static_assert(FlussDatGroesse == 480000 && SeeDatGroesse == 1200000 && SerieDatGroesse == 252000 &&
              CityDatGroesse == 540000 && GrenzenDatGroesse == 108000);
