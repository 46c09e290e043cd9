#pragma once
// Fixtures of the geodata tests: a generated data folder in a fresh temporary folder, DataPfad pointing
// at it, and the store's global state cleared; tile archives written with the archive writer.
#include "TestHilfen.h"
#include "geodata/Kacheln.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDatenOrdner {
public:
    TDatenOrdner();
    ~TDatenOrdner();
    TDatenOrdner(const TDatenOrdner&) = delete;
    TDatenOrdner& operator=(const TDatenOrdner&) = delete;

    // A path below the data folder as the program builds it ("Topo\TopoArr.bin").
    std::string Programmpfad(const std::string& name) const;
    // Writes a file below the data folder ('/'-separated name).
    void Schreiben(const std::string& name, const std::vector<uint8_t>& inhalt) const;
    std::string Linux(const std::string& name) const { return ordner_.Unter(name); }

    // Tile archives of one member under the empty name.
    void TopoKachel(TKachelAufloesung a, int32_t nummer,
                    const std::function<int16_t(int y, int x)>& zelle) const;
    void VegKachel(TKachelAufloesung a, int32_t nummer,
                   const std::function<TVegZelle(int y, int x)>& zelle) const;
    // An archive whose member holds the given bytes.
    void Archiv(const std::string& name, const std::vector<uint8_t>& member) const;

private:
    TTempOrdner ordner_;
    std::string altDataPfad_;
};

// Clears every array and flag of the geodata store (tiles, cache, grids, map centre 0/0).
void GeodatenZuruecksetzen();
// The map centre of the computation's settings.
void ZentrumSetzen(double lon, double lat);
