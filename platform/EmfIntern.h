#pragma once
// What the enhanced and the Windows metafile share inside the player: the loaded picture and the
// reader and player of Windows metafiles (EmfWmf.cpp).
#include "platform/Emf.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The header of a Windows metafile as the player needs it.
struct TWmfKopf {
    bool Platzierbar = false;
    double RahmenX = 0, RahmenY = 0, RahmenB = 1, RahmenH = 1; // logical units the picture spans
    uint32_t Anfang = 0;                                       // offset of the first record
    uint16_t Objekte = 0;                                      // size of the object table
};

struct TMetafile::TDaten {
    std::vector<uint8_t> Bytes;
    bool Wmf = false;
    TEmfKopf Kopf;
    TWmfKopf WmfKopf;
    int32_t Breite = 0;
    int32_t Hoehe = 0;
};

namespace EmfSpiel {
// Whether the bytes begin like a Windows metafile (placeable or plain).
bool IstWmf(const std::vector<uint8_t>& d);
// Reads and checks a Windows metafile (EUngueltigeDatei) into d (Wmf, WmfKopf, Breite, Hoehe).
void WmfLesen(TMetafile::TDaten& d, const std::string& name);
void WmfAbspielen(TCanvas& canvas, const TRect& ziel, const TMetafile::TDaten& d);
} // namespace EmfSpiel
