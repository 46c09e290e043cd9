#include "compute/Farben.h"

#include "compute/Puffer.h"
#include "geodata/Hoehencode.h"
#include "model/Hilfen.h"
#include "platform/Arith.h"
#include "platform/PixelGraphic.h"

#include <algorithm>
#include <cmath>

namespace {

inline int32_t Kanal(int64_t v) {
    return v < 0 ? 0 : v > 255 ? 255 : int32_t(v);
}

int32_t Farbwert(int32_t r, int32_t g, int32_t b) {
    return r + g * 256 + b * 65536;
}

double Mitte(const THoehenStufe& s) {
    return (double(s.Von) + double(s.Bis)) / 2.0;
}

// The band colour of a height h in a table; tiefe: a sea table, whose heights grow downward.
int32_t StufenFarbe(const THoehenStufen& s, double h, bool tiefe) {
    auto aktiv = [&](int i) { return i <= 10 && s[i].Aktiv != 0; };
    if (!aktiv(2)) {
        // One band: nothing to interpolate toward.
        TFarbanteile f = s[1].Farbe;
        ClampRGB(f);
        return RGBToColor(f);
    }
    auto weiter = [&](int i) { return tiefe ? h <= double(s[i].Bis) : h >= double(s[i].Bis); };
    int i = 1;
    while (i < 10 && weiter(i) && aktiv(i + 1))
        i = i + 1;
    int j;
    const bool untereHaelfte = tiefe ? h > Mitte(s[i]) : h < Mitte(s[i]);
    if (untereHaelfte) {
        if (i == 1) {
            i = 2;
            j = 1;
        } else {
            j = i - 1;
        }
    } else if (aktiv(i + 1)) {
        j = i + 1;
    } else {
        j = i;
        i = i - 1;
    }
    const double mi = Mitte(s[i]), mj = Mitte(s[j]);
    const double t = mi == mj ? 1.0 : (h - mi) / (mj - mi);
    TFarbanteile r;
    InterpolateRGB(s[i].Farbe, s[j].Farbe, t, r);
    return RGBToColor(r);
}

// The quotients v / m of two channels (v <= m <= 255) as doubles, the same values the division
// gives, so that shading a pixel needs no division.
struct TKanalQuotienten {
    double q[256][256];
    TKanalQuotienten() {
        for (int m = 1; m < 256; ++m)
            for (int v = 0; v <= m; ++v)
                q[m][v] = double(v) / m;
    }
};
const TKanalQuotienten KanalQuotienten;

// FarbeSchattieren, inline for the passes. The colours of a map are RGB values (0..0xFFFFFF), whose
// channels are their bytes.
inline int32_t Schattiert(int32_t farbe, int32_t delta) {
    TFarbanteile c;
    if (farbe >= 0 && farbe <= 0xFFFFFF)
        c = TFarbanteile{farbe & 0xFF, (farbe >> 8) & 0xFF, farbe >> 16};
    else
        ColorToRGB(farbe, c);
    const int32_t m = std::max(c.R, std::max(c.G, c.B));
    if (m > 0) {
        const int64_t ueber = std::max<int64_t>(int64_t(m) + delta - 255, 0);
        auto kanal = [&](int32_t v) {
            const double q = m <= 255 && v >= 0 ? KanalQuotienten.q[m][v] : double(v) / m;
            return Kanal(v + Round(q * delta) + ueber);
        };
        return Farbwert(kanal(c.R), kanal(c.G), kanal(c.B));
    }
    const int32_t v = Kanal(delta);
    return Farbwert(v, v, v);
}

// The land colour L(h) and the sea colour S(h) by their sources.
bool LandAusZelle(TLandFaerbung q) {
    return q == lfVegetation || q == lfSatellit;
}
bool SeeAusZelle(TWasserFaerbung q) {
    return q == wfSatellit;
}

int32_t LandFarbe(int16_t h, const TVegZelle& z) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    if (e.LandQuelle == lfRelief) return LandHoehenFarbe(h);
    if (LandAusZelle(e.LandQuelle)) return LandFarbeAusVeg(z, e.LandQuelle);
    TFarbanteile f = e.LandFarbe;
    ClampRGB(f);
    return RGBToColor(f);
}

int32_t SeeFarbe(int16_t h, const TVegZelle& z) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    if (e.WasserQuelle == wfTiefe) return WasserTiefenFarbe(h);
    if (SeeAusZelle(e.WasserQuelle)) return WasserFarbeAusVeg(z);
    TFarbanteile f = e.WasserFarbe;
    ClampRGB(f);
    return RGBToColor(f);
}

// The coast blend: the land fraction t of the code weights the land colour at height 0.
int32_t KuestenFarbe(int16_t code, int32_t land0, int32_t see0) {
    const double t = ((double(code) - 15000.0) * 0.0002 + 1.0) * 0.5;
    TFarbanteile l, s, r;
    ColorToRGB(land0, l);
    ColorToRGB(see0, s);
    MixRGB(l, s, t, r);
    return RGBToColor(r);
}

// Land: the square of the strength; sea: its plain value.
int32_t LandDelta(int32_t schatten, double k) {
    return int32_t(Round(double(schatten) / 3.0 * k * k / 3.0));
}
int32_t SeeDelta(int32_t schatten, double k) {
    return int32_t(Round(double(schatten) / 3.0 * k));
}

int32_t Globus(int32_t W, int32_t H, int32_t x, int32_t y, double w, int32_t farbe) {
    if (w <= 0.0) return farbe;
    const double d = std::sqrt(Square(x - W / 4.0) + Square(y - H / 4.0));
    const double faktor = 1.4 - 1.5 * d / (double(W) + double(H));
    return ScaleColor(farbe, faktor);
}

// w >= 1 keeps the colour, w <= 0 gives the background, otherwise the two are mixed.
int32_t MitHintergrund(int32_t farbe, const TFarbanteile& hg, double w) {
    if (w >= 1.0) return farbe;
    if (w <= 0.0) return RGBToColor(hg);
    return MixColor(farbe, hg, w);
}

TFarbanteile Hintergrund() {
    TFarbanteile hg = ArbeitsEinstellungen.HGFarbe;
    ClampRGB(hg);
    return hg;
}

TSchattierungsWurzeln WurzelnDerKarte() {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    const TGeoRechteck& a = e.Ausschnitt;
    return SchattierungsWurzeln((a.LonMax - a.LonMin) / e.Breite, (a.LatMax - a.LatMin) / e.Hoehe);
}

int16_t PufferSchattierung(int32_t x, int32_t y, const TSchattierungsWurzeln& w) {
    THoehenBlock N;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            N[dx][dy] = HoehenPufferLesen(x + dx, y + dy);
    return Schattierungswert(N, w);
}

void Stufe(THoehenStufen& s, int i, double von, double bis, int32_t r, int32_t g, int32_t b) {
    s[i].Aktiv = 1;
    s[i].Von = von;
    s[i].Bis = bis;
    s[i].Farbe = TFarbanteile{r, g, b};
}

} // namespace

bool LandSchattierungAktiv() {
    return ArbeitsEinstellungen.LandSchattierung != ssKeine;
}

bool WasserSchattierungAktiv() {
    return ArbeitsEinstellungen.WasserSchattierung != ssKeine;
}

bool SchattierungAktiv() {
    return LandSchattierungAktiv() || WasserSchattierungAktiv();
}

int32_t AktiveStufen(const THoehenStufen& s) {
    int32_t n = 0;
    for (const THoehenStufe& st : s)
        if (st.Aktiv) ++n;
    return n;
}

void LandStufenVorgabe(THoehenStufen& s) {
    for (THoehenStufe& st : s)
        st.Aktiv = 0;
    Stufe(s, 1, -1000, 0, 0, 192, 0);
    Stufe(s, 2, 0, 250, 0, 255, 0);
    Stufe(s, 3, 250, 500, 192, 255, 192);
    Stufe(s, 4, 500, 1000, 255, 224, 192);
    Stufe(s, 5, 1000, 2000, 192, 160, 128);
    Stufe(s, 6, 2000, 5000, 160, 96, 64);
}

void WasserStufenVorgabe(THoehenStufen& s) {
    for (THoehenStufe& st : s)
        st.Aktiv = 0;
    Stufe(s, 1, 0, -200, 64, 192, 255);
    Stufe(s, 2, -200, -1000, 32, 160, 255);
    Stufe(s, 3, -1000, -5000, 0, 0, 255);
    Stufe(s, 4, -5000, -10000, 196, 128, 255);
}

int32_t LandHoehenFarbe(int16_t h) {
    return StufenFarbe(ArbeitsEinstellungen.LandStufen, HoeheAusCode(h), false);
}

int32_t WasserTiefenFarbe(int16_t d) {
    return StufenFarbe(ArbeitsEinstellungen.WasserStufen, d, true);
}

int32_t RGBAufhellen(int64_t delta, const TFarbBytes& f) {
    return Farbwert(Kanal(f.R + delta), Kanal(f.G + delta), Kanal(f.B + delta));
}

int32_t LandFarbeAusVeg(const TVegZelle& z, TLandFaerbung quelle) {
    const TFarbBytes& f = quelle == lfVegetation ? z.Vegetation : z.Satellit;
    return RGBAufhellen(int64_t(ArbeitsEinstellungen.LandHelligkeit) - 25, f);
}

int32_t WasserFarbeAusVeg(const TVegZelle& z) {
    return RGBAufhellen(int64_t(ArbeitsEinstellungen.WasserHelligkeit) - 25, z.Satellit);
}

TFarbanteile FarbeAufhellen() {
    TFarbanteile f;
    ColorToRGB(RGBAufhellen(int64_t(ArbeitsEinstellungen.WasserHelligkeit) - 25, TFarbBytes{17, 17, 87}), f);
    return f;
}

int32_t FarbeSchattieren(int32_t farbe, int32_t delta) {
    return Schattiert(farbe, delta);
}

int32_t HoehenFarbe(int16_t h, const TVegZelle& z) {
    if (IstKuestenwert(h)) return KuestenFarbe(h, LandFarbe(0, z), SeeFarbe(0, z));
    if (IstLandwert(h)) return LandFarbe(h, z);
    return SeeFarbe(h, z);
}

int32_t GlobusHelligkeit(const TPixelGraphic& bild, int32_t x, int32_t y, double w, int32_t farbe) {
    return Globus(bild.Width(), bild.Height(), x, y, w, farbe);
}

int32_t PixelFarbe(int16_t h, int16_t schatten, const TVegZelle& z, double w, const TPixelGraphic& bild,
                   int32_t x, int32_t y) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    int32_t c = HoehenFarbe(h, z);
    if (IstLandwert(h)) {
        if (LandSchattierungAktiv()) c = FarbeSchattieren(c, LandDelta(schatten, e.LandSchattierung));
    } else if (WasserSchattierungAktiv()) {
        c = FarbeSchattieren(c, SeeDelta(schatten, e.WasserSchattierung));
    }
    if (e.Projektion != paPlateCarree) {
        if (e.Projektion == paAzimutalOrthographisch && e.Qualitaet == quHoch)
            c = GlobusHelligkeit(bild, x, y, w, c);
        c = MitHintergrund(c, Hintergrund(), w);
    }
    return c;
}

int16_t Schattieren(int32_t x, int32_t y) {
    return PufferSchattierung(x, y, WurzelnDerKarte());
}

// ---------------------------------------------------------------------------------------------------

TFarbKontext::TFarbKontext(int32_t W, int32_t H) : W_(W), H_(H) {
    const TKartenEinstellungen& e = ArbeitsEinstellungen;
    landQuelle_ = e.LandQuelle;
    landAusZelle_ = LandAusZelle(e.LandQuelle);
    seeAusZelle_ = SeeAusZelle(e.WasserQuelle);
    landSchatten_ = LandSchattierungAktiv();
    seeSchatten_ = WasserSchattierungAktiv();
    landStaerke_ = e.LandSchattierung;
    seeStaerke_ = e.WasserSchattierung;
    projiziert_ = e.Projektion != paPlateCarree;
    globus_ = e.Projektion == paAzimutalOrthographisch && e.Qualitaet == quHoch;
    hintergrund_ = Hintergrund();
    hintergrundFarbe_ = RGBToColor(hintergrund_);
    wurzeln_ = WurzelnDerKarte();

    const TVegZelle keineZelle{};
    land0_ = landAusZelle_ ? 0 : LandFarbe(0, keineZelle);
    see0_ = seeAusZelle_ ? 0 : SeeFarbe(0, keineZelle);
    tabelle_.resize(65536);
    for (int32_t i = 0; i < 65536; ++i) {
        const int16_t h = int16_t(i - 32768);
        int32_t& f = tabelle_[i];
        if (IstKuestenwert(h))
            f = landAusZelle_ || seeAusZelle_ ? 0 : KuestenFarbe(h, land0_, see0_);
        else if (IstLandwert(h))
            f = landAusZelle_ ? 0 : LandFarbe(h, keineZelle);
        else
            f = seeAusZelle_ ? 0 : SeeFarbe(h, keineZelle);
    }
    for (int32_t s = -128; s <= 128; ++s) {
        landDelta_[s + 128] = LandDelta(s, landStaerke_);
        seeDelta_[s + 128] = SeeDelta(s, seeStaerke_);
    }
}

int32_t TFarbKontext::HoehenFarbe(int16_t h, const TVegZelle& z) const {
    if (IstKuestenwert(h)) {
        if (!landAusZelle_ && !seeAusZelle_) return tabelle_[h + 32768];
        const int32_t l = landAusZelle_ ? LandFarbeAusVeg(z, landQuelle_) : land0_;
        const int32_t s = seeAusZelle_ ? WasserFarbeAusVeg(z) : see0_;
        return KuestenFarbe(h, l, s);
    }
    if (IstLandwert(h)) return landAusZelle_ ? LandFarbeAusVeg(z, landQuelle_) : tabelle_[h + 32768];
    return seeAusZelle_ ? WasserFarbeAusVeg(z) : tabelle_[h + 32768];
}

int32_t TFarbKontext::PixelFarbe(int16_t h, int16_t schatten, const TVegZelle& z, double w, int32_t x,
                                 int32_t y) const {
    int32_t c = HoehenFarbe(h, z);
    const bool tabelliert = schatten >= -128 && schatten <= 128;
    if (IstLandwert(h)) {
        if (landSchatten_)
            c = FarbeSchattieren(c,
                                 tabelliert ? landDelta_[schatten + 128] : LandDelta(schatten, landStaerke_));
    } else if (seeSchatten_) {
        c = Schattiert(c, tabelliert ? seeDelta_[schatten + 128] : SeeDelta(schatten, seeStaerke_));
    }
    if (projiziert_) {
        if (globus_) c = Globus(W_, H_, x, y, w, c);
        if (w < 1.0) c = w <= 0.0 ? hintergrundFarbe_ : MixColor(c, hintergrund_, w);
    }
    return c;
}

int16_t TFarbKontext::Schattieren(int32_t x, int32_t y) const {
    return PufferSchattierung(x, y, wurzeln_);
}
