#include "smooth/Ueberabtastung.h"

#include "platform/Arith.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Round(w(i, j) * b) for every tent weight and byte value: the weighting of the 8 x 8 reduction looked
// up instead of multiplied and rounded per sample.
struct TTentProdukte {
    int32_t P[8][8][256];
};

const TTentProdukte& TentProdukte() {
    static const TTentProdukte p = [] {
        TTentProdukte t{};
        const TTentTable& w = TentWeights();
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                for (int b = 0; b < 256; ++b)
                    t.P[i][j][b] = int32_t(Round(w.W[i][j] * b));
        return t;
    }();
    return p;
}

// The picture must hold the columns 0..breite-1 and rows 0..hoehe-1.
void GroessePruefen(const TPixelGraphic& bild, int64_t breite, int64_t hoehe) {
    if (breite < 0 || hoehe < 0 || breite > bild.Width() || hoehe > bild.Height()) throw ERangeError();
}
} // namespace

const TTentTable& TentWeights() {
    static const TTentTable t = [] {
        TTentTable w{};
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 8; ++j)
                w.W[i - 1][j - 1] = (8 - std::abs(i - 4.5) - std::abs(j - 4.5)) / 4;
        return w;
    }();
    return t;
}

double SampleWeight(int32_t f, int32_t i, int32_t j) {
    if (f == 8) {
        if (i < 1 || i > 8 || j < 1 || j > 8) throw ERangeError();
        return TentWeights().W[i - 1][j - 1];
    }
    return 1.0;
}

void TeilbildHolen(TPixelGraphic& Quelle, TPixelGraphic& Teil, int32_t X, int32_t Y) {
    const int32_t w = Teil.Width(), h = Teil.Height();
    Teil.Canvas().CopyRect(Rect(0, 0, w, h), Quelle.Canvas(), Rect(X, Y, AddChecked(X, w), AddChecked(Y, h)));
}

void TeilbildEinsetzen(TPixelGraphic& Teil, TPixelGraphic& Ziel, int32_t X, int32_t Y) {
    const int32_t w = Teil.Width(), h = Teil.Height();
    Ziel.Canvas().CopyRect(Rect(X, Y, AddChecked(X, w), AddChecked(Y, h)), Teil.Canvas(), Rect(0, 0, w, h));
}

void EnlargeBitmap(const TPixelGraphic& Quelle, TPixelGraphic& Ziel, int32_t W, int32_t H, int32_t f) {
    if (f < 1) throw ERangeError();
    GroessePruefen(Quelle, W, H);
    GroessePruefen(Ziel, MulChecked(W, f), MulChecked(H, f));
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* q = Quelle.ScanLine(y);
        for (int32_t sy = 0; sy < f; ++sy) {
            uint8_t* z = Ziel.ScanLine(y * f + sy);
            for (int64_t x = 0; x < W; ++x) {
                const uint8_t* p = q + 3 * x;
                uint8_t* block = z + 3 * x * f;
                for (int32_t sx = 0; sx < f; ++sx, block += 3)
                    std::memcpy(block, p, 3);
            }
        }
    }
}

void ReduceBitmap(const TPixelGraphic& Quelle, TPixelGraphic& Ziel, int32_t W, int32_t H, int32_t f) {
    if (f < 1) throw ERangeError();
    GroessePruefen(Ziel, W, H);
    GroessePruefen(Quelle, MulChecked(W, f), MulChecked(H, f));
    const int64_t teiler = MulChecked<int64_t>(f, f);
    const TTentProdukte* zelt = f == 8 ? &TentProdukte() : nullptr;
    std::vector<int64_t> summen(std::size_t(W) * 3);
    for (int32_t y = 0; y < H; ++y) {
        std::fill(summen.begin(), summen.end(), 0);
        for (int32_t sy = 0; sy < f; ++sy) {
            const uint8_t* q = Quelle.ScanLine(y * f + sy);
            for (int64_t x = 0; x < W; ++x) {
                const uint8_t* block = q + 3 * x * f;
                int64_t* s = &summen[std::size_t(3 * x)];
                for (int32_t sx = 0; sx < f; ++sx, block += 3)
                    for (int k = 0; k < 3; ++k)
                        s[k] += zelt ? zelt->P[sx][sy][block[k]] : block[k];
            }
        }
        uint8_t* z = Ziel.ScanLine(y);
        for (std::size_t i = 0; i < summen.size(); ++i) {
            const int64_t v = summen[i] / teiler;
            if (v < 0 || v > 255) throw ERangeError();
            z[i] = static_cast<uint8_t>(v);
        }
    }
}
