#pragma once
// Plain rectangular grids of the data builder (row 0 first, each row from column 0) and the helper
// that spreads the rows of a grid over the machine's cores.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

template <typename T>
struct TGitter {
    int Breite = 0;
    int Hoehe = 0;
    std::vector<T> Werte;

    TGitter() = default;
    TGitter(int breite, int hoehe, T start = T{})
        : Breite(breite), Hoehe(hoehe), Werte(std::size_t(breite) * std::size_t(hoehe), start) {}
    T& operator()(int x, int y) { return Werte[std::size_t(y) * std::size_t(Breite) + std::size_t(x)]; }
    const T& operator()(int x, int y) const {
        return Werte[std::size_t(y) * std::size_t(Breite) + std::size_t(x)];
    }
    bool Leer() const { return Werte.empty(); }
};

// Calls fn(xx, yy) for each of the eight cells around (x, y) of a grid of breite × hoehe cells: rows
// end at the grid's edges; columns wrap around the globe when `umbrechen`, otherwise they end too.
template <typename F>
void NachbarnBesuchen(int breite, int hoehe, int x, int y, bool umbrechen, F fn) {
    for (int j = -1; j <= 1; ++j) {
        const int yy = y + j;
        if (yy < 0 || yy >= hoehe) continue;
        for (int i = -1; i <= 1; ++i) {
            int xx = x + i;
            if ((i == 0 && j == 0) || ((xx < 0 || xx >= breite) && !umbrechen)) continue;
            fn((xx + breite) % breite, yy);
        }
    }
}

// Runs fn(von, bis) over [0, anzahl) split into contiguous blocks, one thread per block; every block
// writes only its own rows, so no locks are needed. An exception of a block is passed on.
void ParallelZeilen(int anzahl, const std::function<void(int von, int bis)>& fn);

// Runs fn(i) for every i of [von, bis) on all cores, each core taking the next index when it is done
// with its last, for items whose cost differs much (tiles of open sea against tiles of land). fn runs
// on several threads at once; an exception is passed on.
void ParallelJe(int von, int bis, const std::function<void(int i)>& fn);
