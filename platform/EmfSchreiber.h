#pragma once
// A small writer of Enhanced Metafiles with the records the player knows: for test pictures and for
// the program's default town symbols.
#include "platform/Canvas.h"
#include "platform/EmfFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TEmfSchreiber {
public:
    // A picture of breite by hoehe pixels (logical units of MM_TEXT): the frame is its size on a
    // reference device of 10 pixels per millimetre, so that the player reports exactly this size.
    TEmfSchreiber(int32_t breite, int32_t hoehe);

    void SetMapMode(uint32_t modus);
    void SetWindowExtEx(int32_t cx, int32_t cy);
    void SetWindowOrgEx(int32_t x, int32_t y);
    void SetViewportExtEx(int32_t cx, int32_t cy);
    void SetViewportOrgEx(int32_t x, int32_t y);
    void SaveDC();
    void RestoreDC(int32_t relativ);
    void SetPolyFillMode(uint32_t modus);
    void SetBkMode(uint32_t modus);
    // Objects are numbered by the caller from 1; the header's table size follows the highest number.
    void CreatePen(uint32_t index, uint32_t stil, int32_t breite, int32_t farbe);
    void ExtCreatePen(uint32_t index, uint32_t stil, uint32_t breite, int32_t farbe,
                      uint32_t pinselStil = Emf::BS_SOLID);
    void CreateBrushIndirect(uint32_t index, uint32_t stil, int32_t farbe, uint32_t schraffur = 0);
    // An object number, or Emf::STOCK | a stock object.
    void SelectObject(uint32_t index);
    void DeleteObject(uint32_t index);
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Polygon(std::span<const TPoint> punkte);
    void Polyline(std::span<const TPoint> punkte);
    // The 16-bit forms; every coordinate must fit into 16 bits (ERangeError).
    void Polygon16(std::span<const TPoint> punkte);
    void Polyline16(std::span<const TPoint> punkte);
    void PolyPolygon16(std::span<const TPoint> punkte, std::span<const int32_t> anzahlen);
    // Any record, made of 32-bit words after its type and size.
    void Datensatz(uint32_t typ, std::span<const uint32_t> woerter);

    // The whole file: header, the records so far, EOF.
    std::vector<uint8_t> Bytes() const;
    // Writes the file through a temporary beside it (EInOutError on failure).
    void SaveToFile(const std::string& pfad) const;

private:
    void Woerter(std::vector<uint32_t>& w, std::span<const TPoint> punkte, bool kurz);
    void Poly(uint32_t typ, std::span<const TPoint> punkte, bool kurz);
    void Index(uint32_t index);

    int32_t breite_, hoehe_;
    std::vector<uint8_t> inhalt_;
    uint32_t datensaetze_ = 0;
    uint32_t handles_ = 1;
};

// The four default town symbols, 100 by 100 pixels on an empty ground: a red square and a red circle,
// each with and without a black border a tenth of the symbol wide.
constexpr const char* StandardSymbolNamen[4] = {"Red Quad, black border.EMF", "Red Circle, black border.EMF",
                                                "Red Quad.EMF", "Red Circle.EMF"};
// The metafile of default symbol i (0..3, in the order of StandardSymbolNamen).
std::vector<uint8_t> StandardSymbol(int i);
// Writes the four files into the folder (created when missing).
void StandardSymboleSchreiben(const std::string& ordner);
