#pragma once
// The program's own data-file code (loaders, the terrain-cache rebuild, tile names) works below the
// global data folder DataPfad. The builder points it at the folder it is filling for the length of a
// step and puts the old value back afterwards.
#include "model/Zustand.h"
#include "platform/Datei.h"

#include <string>

class TDatenordnerSetzen {
public:
    explicit TDatenordnerSetzen(const std::string& data) : alt_(DataPfad) {
        DataPfad = IncludeTrailingPathDelimiter(data);
    }
    ~TDatenordnerSetzen() { DataPfad = alt_; }
    TDatenordnerSetzen(const TDatenordnerSetzen&) = delete;
    TDatenordnerSetzen& operator=(const TDatenordnerSetzen&) = delete;

private:
    std::string alt_;
};
