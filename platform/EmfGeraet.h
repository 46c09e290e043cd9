#pragma once
// The device context through which the metafile player draws, for enhanced and Windows metafiles
// alike: the state that SAVEDC keeps (pen, brush, font, mapping, world transform, clip region, the
// modes of fills, text and background), the path being recorded, and the drawing operations of GDI
// in logical coordinates. Everything is mapped into pixels of the target picture and drawn aliased
// with the canvas's pixel rules; pens, Béziers, arcs and text become polygons there.
//
// Shapes that GDI draws exactly in integer pixels (polygons, rectangles and ellipses with a solid
// pen of round caps and joins, or a cosmetic one) go through the canvas itself, so that a picture
// drawn at its own size matches the canvas pixel for pixel.
#include "platform/Canvas.h"
#include "platform/CanvasRaster.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace EmfSpiel {

struct TPunktD {
    double X = 0;
    double Y = 0;
};

struct TStift {
    bool Leer = false;
    int32_t Farbe = 0x000000;
    double Breite = 0;          // logical units; 0 a cosmetic pen one pixel wide
    uint32_t Stil = 0;          // PS_SOLID, PS_DASH, ..., PS_USERSTYLE, PS_ALTERNATE
    uint32_t Ende = 0;          // PS_ENDCAP_*
    uint32_t Ecke = 0;          // PS_JOIN_*
    std::vector<double> Muster; // the user style: dash and gap lengths in logical units
};

struct TPinsel {
    bool Leer = false;
    int32_t Farbe = 0xFFFFFF;
    int32_t Schraffur = -1; // HS_* of a hatched brush, -1 solid
};

struct TSchriftDef {
    double Hoehe = 0;   // logical units: negative the em, positive the cell, 0 the default
    double Breite = 0;  // the average character width, 0 the font's own
    int32_t Winkel = 0; // escapement in tenths of a degree, counterclockwise
    int32_t Gewicht = 400;
    bool Kursiv = false;
    bool Unterstrichen = false;
    bool Durchgestrichen = false;
    std::string Name; // UTF-8
};

// A pen of a LOGPEN (CREATEPEN, META_CREATEPENINDIRECT): the style with its end and join bits, the
// width in logical units, the colour.
TStift StiftAus(uint32_t stil, int32_t breite, uint32_t farbe);
// A brush of a LOGBRUSH: its style, colour and hatch.
TPinsel PinselAus(uint32_t stil, uint32_t farbe, uint32_t schraffur);
// The stock brush of a stock object number (without the STOCK bit); false for the other stock objects.
bool StandardPinsel(uint32_t nummer, TPinsel& p);

// A decoded device-independent picture: top row first, colours as 0xRRGGBB.
struct TDib {
    int32_t Breite = 0;
    int32_t Hoehe = 0;
    bool VonUnten = true; // stored bottom row first, as the records' source rows count
    std::vector<uint32_t> Pixel;
};
// Decodes the BITMAPINFO and the bits of a picture record (uncompressed or bit-field pictures of
// 1, 4, 8, 16, 24 and 32 bits); false when the data are incomplete or of another kind.
bool DibLesen(std::span<const uint8_t> info, std::span<const uint8_t> bits, TDib& dib);
// The same for a packed picture, its BITMAPINFO followed by the bits, as Windows metafiles hold it.
bool PackedDibLesen(std::span<const uint8_t> dib, TDib& bild);

// A world transform: x' = M11 x + M21 y + Dx, y' = M12 x + M22 y + Dy.
struct TAffin {
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
    TAffin Dann(const TAffin& b) const; // first this, then b
};

class TGeraet {
public:
    // Device units (the reference device of an enhanced metafile, the picture's frame of a Windows
    // one) from (geraetX, geraetY) with the size geraetB x geraetH land on the target rectangle.
    TGeraet(TCanvas& c, const TRect& ziel, double geraetX, double geraetY, double geraetB, double geraetH);
    ~TGeraet();
    TGeraet(const TGeraet&) = delete;
    TGeraet& operator=(const TGeraet&) = delete;

    // Mapping. The metric and English modes need the reference device's millimetres and pixels.
    void MapMode(uint32_t modus, double mmX, double mmY, double pixelX, double pixelY);
    void FensterAusdehnung(double cx, double cy);
    void FensterUrsprung(double x, double y);
    void AnsichtAusdehnung(double cx, double cy);
    void AnsichtUrsprung(double x, double y);
    void FensterSkalieren(double xNum, double xDen, double yNum, double yDen);
    void AnsichtSkalieren(double xNum, double xDen, double yNum, double yDen);
    void FensterVerschieben(double dx, double dy);
    void Welt(const TAffin& t);
    void WeltAendern(const TAffin& t, uint32_t modus);
    void Speichern();
    void Wiederherstellen(int32_t relativ);

    void Stift(const TStift& s);
    void Pinsel(const TPinsel& p);
    void Schrift(const TSchriftDef& s);
    void FuellModus(uint32_t modus);
    void HintergrundModus(uint32_t modus);
    void HintergrundFarbe(int32_t farbe);
    void TextFarbe(int32_t farbe);
    void TextAusrichtung(uint32_t ausrichtung);
    void GehrungsGrenze(double grenze);
    void BogenRichtung(uint32_t richtung);

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Polygone(std::span<const TPunktD> p, std::span<const uint32_t> anzahlen, bool geschlossen);
    void PolylineTo(std::span<const TPunktD> p);
    void PolyBezier(std::span<const TPunktD> p, bool vonPosition);
    // Points with the types PT_MOVETO, PT_LINETO, PT_BEZIERTO, each possibly with PT_CLOSEFIGURE.
    void PolyDraw(std::span<const TPunktD> p, std::span<const uint8_t> typen);
    void Rechteck(double l, double t, double r, double b);
    void RundesRechteck(double l, double t, double r, double b, double w, double h);
    void Ellipse(double l, double t, double r, double b);
    enum TBogenArt : uint8_t { baBogen, baBogenTo, baSehne, baTorte };
    void Bogen(double l, double t, double r, double b, TPunktD start, TPunktD ende, TBogenArt art);
    // ANGLEARC: a line from the pen position to the arc's start, then the arc (degrees).
    void WinkelBogen(double x, double y, double radius, double start, double spanne);
    void Pixel(double x, double y, int32_t farbe);

    void PfadBeginnen();
    void PfadBeenden();
    void FigurSchliessen();
    void PfadVerwerfen();
    void PfadFuellen();
    void PfadZiehen();
    void PfadZiehenUndFuellen();
    void PfadAlsKlipp(uint32_t modus);

    // Logical rectangles; device rectangles of a region (its rectangles as the record holds them).
    void KlippRechteck(double l, double t, double r, double b, bool ausschliessen);
    void KlippBereich(std::span<const std::array<int32_t, 4>> rechtecke, uint32_t modus, bool keiner);
    void BereichFuellen(std::span<const std::array<int32_t, 4>> rechtecke, const TPinsel& p);

    // Text at (x, y) (or the pen position with TA_UPDATECP), the advances dx in logical units when
    // given; the rectangle is filled with the background colour when opaque.
    void Text(double x, double y, const std::u16string& text, std::span<const double> dx, bool opak,
              const std::array<double, 4>& rechteck);
    // A picture into the logical rectangle (x, y, w, h) from the part (sx, sy, sw, sh) of the picture;
    // the records count sy from the bottom of a picture stored bottom row first.
    void Bild(double x, double y, double w, double h, const TDib& dib, double sx, double sy, double sw,
              double sh);
    // BITBLT without a picture: the rectangle in the brush (PATCOPY), black or white.
    void RechteckMitRop(double x, double y, double w, double h, uint32_t rop);

private:
    struct TZustand;
    struct TFigur {
        std::vector<TPunktD> P; // target pixels
        bool Geschlossen = false;
    };

    const TAffin& Matrix();
    TPunktD Ziel(double x, double y);
    TPunktD Ziel(TPunktD p) { return Ziel(p.X, p.Y); }
    double StiftBreite();
    bool Achsenparallel();
    bool WieCanvas();
    void CanvasVorbereiten();

    // The figures of a shape go into the path while one is recorded, else they are drawn.
    void Form(std::vector<TFigur> figuren, bool fuellen, bool ziehen);
    void Fuellen(const std::vector<TFigur>& figuren, const TPinsel& p);
    void Ziehen(const std::vector<TFigur>& figuren);
    void FigurBeginnen(TPunktD ziel);
    void Anhaengen(TPunktD ziel);
    void BezierAnhaengen(std::vector<TPunktD>& aus, TPunktD a, TPunktD b, TPunktD c, TPunktD d);
    std::vector<TPunktD> EllipsenBogen(double l, double t, double r, double b, double von, double bis);
    double Winkel(double l, double t, double r, double b, TPunktD p);
    double BogenVorzeichen();
    void KlippSetzen(std::shared_ptr<const TKlippBereich> k);
    std::shared_ptr<const TKlippBereich> KlippVon(const TKlippBereich& neu, uint32_t modus);

    TCanvas& c_;
    double kx_ = 1, ky_ = 1, dx_ = 0, dy_ = 0; // device units to target pixels
    std::unique_ptr<TZustand> z_;
    std::vector<TZustand> stapel_;
    TAffin matrix_;
    bool matrixAlt_ = true;
    // The path: its figures in target pixels, the open one last.
    bool imPfad_ = false;
    std::vector<TFigur> pfad_;
    bool figurOffen_ = false;
    const TPen altPen_;
    const TBrush altBrush_;
    const TPolyFillMode altFuell_;
    const TPoint altPos_;
    const std::shared_ptr<const TKlippBereich> altKlipp_;
};

} // namespace EmfSpiel
