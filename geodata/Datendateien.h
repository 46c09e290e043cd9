#pragma once
// The global arrays of the data folder: the terrain and vegetation grids and the five vector index
// tables, each the byte image of one file, static, zero at start and never freed; and their loaders.
// Every loader raises EInOutError (the system's text and the file name) on an open, read or write
// failure that it does not handle itself; a data file that is not a regular file (a folder, a FIFO, a
// device) fails as it is opened, without waiting.
#include "geodata/Datensaetze.h"
#include "geodata/Raster.h"
#include "model/Feld.h"

using TTopoFeld = TRaster<TTopoZelle, TopoZeilen, TopoSpalten>;
using TVegFeld = TRaster<TVegZelle, TopoZeilen, TopoSpalten>;

// Row 1 touches the North Pole, column 1 begins at 180 W; a cell is 2/15 degree.
extern TTopoFeld TopoFeld;
extern TVegFeld VegFeld;

extern TFeld<TFlussEintrag, 1, FlussAnzahl> FlussDaten;
extern TFeld<TSeeEintrag, 1, SeeAnzahl> SeeDaten;
extern TFeld<TSerieEintrag, 1, SerieAnzahl> SerieDaten;
extern TFeld<TStadtEintrag, 1, StadtAnzahl> StadtDaten;
extern TFeld<TGrenzEintrag, 1, GrenzAnzahl> GrenzDaten;

// The vegetation grid has been asked for in this run (set by the computation right after it called
// VegFeldLaden, whether the file existed or not, so that it is asked for once).
extern bool VegFeldGeladen;

// Fills TopoFeld from "Topo\TopoArr.bin". A missing file is a failure. A file that cannot be read whole
// is rebuilt: the heights from "Topo\TopoAr.bin", the shade values computed from them, and the result
// written back for the next start; a failure to write it back leaves the complete grid in memory and is
// not a failure of the start-up.
void TopoFeldLaden();
// Fills the heights of TopoFeld from "Topo\TopoAr.bin", row by row; the shade values stay as they are.
void TopoArLesen();
// Writes TopoFeld whole to "Topo\TopoArr.BIN" through a temporary file and a rename.
void TopoFeldSpeichern();
void WKDatLaden();
void WGDatLaden();
// Also sets the decimal separator of number texts to '.' for the rest of the run.
void FlussDatLaden();
void SeeDatLaden();
void SerieDatLaden();
void CityDatLaden();
void GrenzenDatLaden();
// Fills VegFeld from "Veg\VegArr.BIN" when that file exists; does nothing when nothing of that name
// exists.
void VegFeldLaden();
// The start-up's loading of the data folder, in its order: the tile cache emptied, then TopoFeldLaden,
// WKDatLaden, WGDatLaden, FlussDatLaden, SeeDatLaden, SerieDatLaden, CityDatLaden, GrenzenDatLaden. A
// failing loader ends it there.
void StartDatenLaden();

// Grid column wrapped into 1..2700 (the date line), grid row clamped to 1..1350.
void SpalteUmbrechen(int32_t& Spalte);
void ZeileBegrenzen(int32_t& Zeile);
