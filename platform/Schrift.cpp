#include "platform/Schrift.h"

#include <deque>
#include <memory>
#include <mutex>

namespace {
std::mutex registerSperre;
std::deque<std::unique_ptr<TFont>>& Register() {
    static std::deque<std::unique_ptr<TFont>> r;
    return r;
}

// Windows' MulDiv: a * b / c rounded to the nearest, halves away from zero.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
    int64_t p = a * b;
    int64_t q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<int32_t>(q);
}
} // namespace

void TFont::SetSize(int32_t punkte) {
    Size = punkte;
    Height = -MulDiv(punkte, BildschirmPPI, 72);
}

void TFont::SetHeight(int32_t pixel) {
    Height = pixel;
    Size = -MulDiv(pixel, 72, BildschirmPPI);
}

uint32_t SchriftNeu(const TFont& vorlage) {
    std::lock_guard<std::mutex> l(registerSperre);
    Register().push_back(std::make_unique<TFont>(vorlage));
    return static_cast<uint32_t>(Register().size());
}

TFont* SchriftHolen(uint32_t handle) {
    std::lock_guard<std::mutex> l(registerSperre);
    if (handle == 0 || handle > Register().size()) return nullptr;
    return Register()[handle - 1].get();
}
