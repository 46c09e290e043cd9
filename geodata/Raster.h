#pragma once
// A two-dimensional array with rows and columns numbered from 1, stored row by row (the byte image of
// the grid and tile files). An index outside the array raises the range-check failure.
#include "platform/Fehler.h"

#include <cstddef>

template <typename T, int ZeilenAnzahl, int SpaltenAnzahl>
struct TRaster {
    static constexpr int Zeilen = ZeilenAnzahl;
    static constexpr int Spalten = SpaltenAnzahl;
    static constexpr std::size_t Anzahl = std::size_t(ZeilenAnzahl) * SpaltenAnzahl;
    T Zellen[ZeilenAnzahl][SpaltenAnzahl];

    T& operator()(int zeile, int spalte) {
        if (zeile < 1 || zeile > Zeilen || spalte < 1 || spalte > Spalten) throw ERangeError();
        return Zellen[zeile - 1][spalte - 1];
    }
    const T& operator()(int zeile, int spalte) const {
        if (zeile < 1 || zeile > Zeilen || spalte < 1 || spalte > Spalten) throw ERangeError();
        return Zellen[zeile - 1][spalte - 1];
    }
    // The cells of one row, columns 1..Spalten at [0..Spalten - 1].
    T* Zeile(int zeile) {
        if (zeile < 1 || zeile > Zeilen) throw ERangeError();
        return Zellen[zeile - 1];
    }
    const T* Zeile(int zeile) const {
        if (zeile < 1 || zeile > Zeilen) throw ERangeError();
        return Zellen[zeile - 1];
    }
};
