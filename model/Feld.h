#pragma once
// Arrays with the index range of the record layouts (bands 1..10, town classes 1..4, ...); an index
// outside the range raises the range-check failure instead of reading next to the array.
#include "platform/Fehler.h"

#include <cstddef>

template <typename T, int Von, int Bis>
struct TFeld {
    static_assert(Bis >= Von);
    static constexpr int Erster = Von;
    static constexpr int Letzter = Bis;
    static constexpr std::size_t Anzahl = Bis - Von + 1;
    T Elemente[Anzahl];

    T& operator[](int i) {
        if (i < Von || i > Bis) throw ERangeError();
        return Elemente[i - Von];
    }
    const T& operator[](int i) const {
        if (i < Von || i > Bis) throw ERangeError();
        return Elemente[i - Von];
    }
    T* begin() { return Elemente; }
    T* end() { return Elemente + Anzahl; }
    const T* begin() const { return Elemente; }
    const T* end() const { return Elemente + Anzahl; }
};
