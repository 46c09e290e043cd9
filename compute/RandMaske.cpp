#include "compute/RandMaske.h"

#include "platform/Fehler.h"
#include "platform/PixelGraphic.h"

#include <vector>

namespace {

struct TRandZeile {
    TRandPaar Paare[RandPaareProZeile];
    double LetzteDeckung;
    bool Besucht;
};

const TRandZeile FreieZeile = [] {
    TRandZeile z{};
    for (TRandPaar& p : z.Paare)
        p = TRandPaar{RandFrei, 1.0f};
    z.LetzteDeckung = 0.0;
    z.Besucht = false;
    return z;
}();

// Rows -1..H at [0..H + 1].
std::vector<TRandZeile> RandMaske;

TRandZeile* Zeile(int32_t Y) {
    if (Y < -1 || int64_t(Y) + 1 >= int64_t(RandMaske.size())) return nullptr;
    return &RandMaske[std::size_t(Y + 1)];
}

bool Gekruemmt(TProjektionsArt p) {
    return p == paWinkel || p == paAzimutalOrthographisch;
}

} // namespace

void RandMaskeLeeren(int32_t Hoehe) {
    const std::size_t zeilen = Hoehe < 0 ? 0 : std::size_t(Hoehe) + 2;
    RandMaske.assign(zeilen, FreieZeile);
}

int64_t RandMaskeBedarf(int32_t Hoehe) {
    return (int64_t(Hoehe) + 2) * int64_t(sizeof(TRandZeile));
}

void RandDeckungMerken(int32_t X, int32_t Y, TProjektionsArt Projektion, double Deckung) {
    if (!Gekruemmt(Projektion)) return;
    TRandZeile* z = Zeile(Y);
    if (!z) return;
    if (z->Besucht && Deckung != z->LetzteDeckung) {
        for (TRandPaar& p : z->Paare)
            if (p.X == RandFrei) {
                p = TRandPaar{X, float(Deckung)};
                break;
            }
    }
    z->LetzteDeckung = Deckung;
    z->Besucht = true;
}

float RandDeckung(int32_t X, int32_t Y) {
    const TRandZeile* z = Zeile(Y);
    if (!z) return 0.0f;
    const TRandPaar* p = z->Paare;
    // A row without a change has one coverage throughout: the one its pixels were visited with (a row
    // wholly outside the globe is 0, not 1); a row the passes never visited counts as inside.
    if (p[0].X == RandFrei) return z->Besucht ? float(z->LetzteDeckung) : 1.0f;
    const int32_t erstes = p[0].X;
    // The end of the covered run: the first later change to 0, else the last recorded column.
    int32_t letztes = RandFrei;
    bool gefunden = false;
    for (int i = 1; i < RandPaareProZeile; ++i)
        if (p[i].X != RandFrei && p[i].Deckung == 0.0f) {
            letztes = p[i].X;
            gefunden = true;
            break;
        }
    if (!gefunden)
        for (int i = 1; i < RandPaareProZeile; ++i)
            if (p[i].X > letztes) letztes = p[i].X;
    float ergebnis = erstes <= X && X < letztes ? 1.0f : 0.0f;
    for (int i = 0; i < RandPaareProZeile; ++i)
        if (p[i].X == X) {
            ergebnis = p[i].Deckung;
            break;
        }
    return ergebnis;
}

TRandPaar RandPaar(int32_t Y, int32_t i) {
    if (i < 1 || i > RandPaareProZeile) throw ERangeError();
    const TRandZeile* z = Zeile(Y);
    if (!z) throw ERangeError();
    return z->Paare[i - 1];
}

bool RechteckInKarte(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, const TPixelGraphic& bild,
                     TProjektionsArt Projektion) {
    const bool drin = Left >= 0 && Right <= bild.Width() && Top >= 0 && Bottom <= bild.Height();
    if (!Gekruemmt(Projektion)) return drin;
    if (!drin) return false;
    for (int64_t y = Top; y <= Bottom; ++y)
        for (int64_t x = Left; x <= Right; ++x)
            if (RandDeckung(int32_t(x), int32_t(y)) < 1.0f) return false;
    return true;
}
