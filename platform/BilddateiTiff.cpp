// TIFF through libtiff: written as 8-bit RGB, little-endian, Deflate-compressed with the horizontal
// predictor, in strips of about 256 KB of pixel data that are compressed on all cores, 96 dpi. A picture
// whose pixel data come near the 4 GiB that a classic TIFF file can address is written as BigTIFF. Read in
// every form that libtiff's RGBA interface handles, a band of strips or tiles at a time.
//
// libtiff reports failures through return values and the error handler given with the open options
// (one per file, no process-wide state); its input and output run through the procedures below,
// which turn our exceptions into failure returns and keep them to be raised afterwards.
#include "platform/BilddateiIntern.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <tiffio.h>

namespace bilddatei {

namespace {

constexpr int64_t StreifenBytes = 256 * 1024;
// A single allocation of libtiff above this fails: a guard against files whose strips claim more.
constexpr tmsize_t MaxEinzelSpeicher = tmsize_t(512) * 1024 * 1024;
// The raster of one band of the reader (4 bytes a pixel).
constexpr int64_t BandBytes = 64 * 1024 * 1024;

struct TTiffKontext {
    TDateiStrom* datei = nullptr;
    TBildQuelle* quelle = nullptr;
    std::exception_ptr ausnahme;
    char text[512] = {};
};

int FehlerFn(TIFF*, void* daten, const char* modul, const char* format, va_list args) {
    auto* k = static_cast<TTiffKontext*>(daten);
    if (k->text[0] == 0) { // the first failure says the most
        int n = std::snprintf(k->text, sizeof k->text, "%s: ", modul ? modul : "TIFF");
        if (n < 0 || n >= static_cast<int>(sizeof k->text)) n = 0;
        std::vsnprintf(k->text + n, sizeof k->text - static_cast<std::size_t>(n), format, args);
    }
    return 1;
}

int WarnungFn(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// --- procedures over a file being written ---

tmsize_t DateiLesen(thandle_t h, void* ziel, tmsize_t n) {
    auto* k = static_cast<TTiffKontext*>(h);
    try {
        return static_cast<tmsize_t>(k->datei->Read(ziel, static_cast<std::size_t>(n)));
    } catch (...) {
        k->ausnahme = std::current_exception();
        return -1;
    }
}

tmsize_t DateiSchreiben(thandle_t h, void* daten, tmsize_t n) {
    auto* k = static_cast<TTiffKontext*>(h);
    try {
        k->datei->WriteBuffer(daten, static_cast<std::size_t>(n));
        return n;
    } catch (...) {
        if (!k->ausnahme) k->ausnahme = std::current_exception();
        return 0;
    }
}

toff_t DateiSuchen(thandle_t h, toff_t versatz, int woher) {
    auto* k = static_cast<TTiffKontext*>(h);
    try {
        int64_t ziel = static_cast<int64_t>(versatz);
        if (woher == SEEK_CUR) ziel += k->datei->Position();
        if (woher == SEEK_END) ziel += k->datei->Size();
        if (ziel < 0) return static_cast<toff_t>(-1);
        k->datei->Seek(ziel);
        return static_cast<toff_t>(ziel);
    } catch (...) {
        if (!k->ausnahme) k->ausnahme = std::current_exception();
        return static_cast<toff_t>(-1);
    }
}

toff_t DateiGroesse(thandle_t h) {
    auto* k = static_cast<TTiffKontext*>(h);
    try {
        return static_cast<toff_t>(k->datei->Size());
    } catch (...) {
        if (!k->ausnahme) k->ausnahme = std::current_exception();
        return 0;
    }
}

// --- procedures over a picture source ---

tmsize_t QuelleLesen(thandle_t h, void* ziel, tmsize_t n) {
    auto* k = static_cast<TTiffKontext*>(h);
    if (n < 0) return -1;
    std::exception_ptr fehler;
    const std::size_t r = k->quelle->LesenGesichert(ziel, static_cast<std::size_t>(n), fehler);
    if (r == SIZE_MAX) {
        if (!k->ausnahme) k->ausnahme = fehler;
        return -1;
    }
    return static_cast<tmsize_t>(r);
}

tmsize_t QuelleSchreiben(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t QuelleSuchen(thandle_t h, toff_t versatz, int woher) {
    auto* k = static_cast<TTiffKontext*>(h);
    try {
        int64_t ziel = static_cast<int64_t>(versatz);
        if (woher == SEEK_CUR) ziel += k->quelle->Position();
        if (woher == SEEK_END) ziel += k->quelle->Groesse();
        // Positions beyond the end belong to a damaged file: refused here, reported by libtiff.
        if (ziel < 0 || ziel > k->quelle->Groesse()) return static_cast<toff_t>(-1);
        k->quelle->Setzen(ziel);
        return static_cast<toff_t>(ziel);
    } catch (...) {
        if (!k->ausnahme) k->ausnahme = std::current_exception();
        return static_cast<toff_t>(-1);
    }
}

toff_t QuelleGroesse(thandle_t h) {
    return static_cast<toff_t>(static_cast<TTiffKontext*>(h)->quelle->Groesse());
}

int Schliessen(thandle_t) {
    return 0; // the caller closes the file
}

int Abbilden(thandle_t, void**, toff_t*) {
    return 0;
}

void AbbildLoesen(thandle_t, void*, toff_t) {}

struct TOptionen {
    TIFFOpenOptions* o;
    explicit TOptionen(TTiffKontext& k) : o(TIFFOpenOptionsAlloc()) {
        if (!o) throw ESpeicherMangel("Nicht genug Arbeitsspeicher für eine TIFF-Datei");
        TIFFOpenOptionsSetMaxSingleMemAlloc(o, MaxEinzelSpeicher);
        TIFFOpenOptionsSetErrorHandlerExtR(o, FehlerFn, &k);
        TIFFOpenOptionsSetWarningHandlerExtR(o, WarnungFn, &k);
    }
    ~TOptionen() { TIFFOpenOptionsFree(o); }
    TOptionen(const TOptionen&) = delete;
    TOptionen& operator=(const TOptionen&) = delete;
};

struct TTiffHandle {
    TIFF* t;
    ~TTiffHandle() {
        if (t) TIFFClose(t);
    }
};

} // namespace

void TiffSchreiben(const TPixelGraphic& bild, TDateiStrom& datei) {
    const int breite = bild.Width(), hoehe = bild.Height();
    const int64_t zeile = 3 * static_cast<int64_t>(breite);
    const int64_t daten = zeile * hoehe;
    // Deflate may grow incompressible data slightly; with the directory and the strip tables the
    // file must stay below 4 GiB to be a classic TIFF.
    const bool gross = daten + daten / 256 + (int64_t(64) << 20) > 0xffffffffLL;
    TTiffKontext k;
    k.datei = &datei;
    TOptionen optionen(k);
    TTiffHandle tif{TIFFClientOpenExt(datei.Name().c_str(), gross ? "w8l" : "wl", &k, DateiLesen,
                                      DateiSchreiben, DateiSuchen, Schliessen, DateiGroesse, Abbilden,
                                      AbbildLoesen, optionen.o)};
    auto fehlgeschlagen = [&]() {
        if (k.ausnahme) std::rethrow_exception(k.ausnahme);
        throw EInOutError(std::string("TIFF-Fehler: ") + (k.text[0] ? k.text : "unbekannt"), datei.Name());
    };
    if (!tif.t) fehlgeschlagen();
    const int64_t zeilenJeStreifen = std::clamp<int64_t>(StreifenBytes / zeile, 1, hoehe);
    bool gut = TIFFSetField(tif.t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(breite)) &&
               TIFFSetField(tif.t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(hoehe)) &&
               TIFFSetField(tif.t, TIFFTAG_BITSPERSAMPLE, 8) &&
               TIFFSetField(tif.t, TIFFTAG_SAMPLESPERPIXEL, 3) &&
               TIFFSetField(tif.t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
               TIFFSetField(tif.t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
               TIFFSetField(tif.t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
               TIFFSetField(tif.t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) &&
               TIFFSetField(tif.t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
               TIFFSetField(tif.t, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(zeilenJeStreifen)) &&
               TIFFSetField(tif.t, TIFFTAG_XRESOLUTION, static_cast<double>(BildDpi)) &&
               TIFFSetField(tif.t, TIFFTAG_YRESOLUTION, static_cast<double>(BildDpi)) &&
               TIFFSetField(tif.t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (!gut) fehlgeschlagen();
    // libtiff compresses on one core. The strips are made here instead, each on its own: the
    // samples in red, green, blue order with the horizontal predictor applied, then a zlib stream,
    // which is what the Deflate codec and its predictor would have written. libtiff only stores them.
    const int64_t streifen = (hoehe + zeilenJeStreifen - 1) / zeilenJeStreifen;
    StueckeVerteilen(
        streifen,
        [&](int64_t s, TStueck& stueck, TArbeit& arbeit) {
            const int y0 = static_cast<int>(s * zeilenJeStreifen);
            const int y1 = static_cast<int>(std::min<int64_t>(hoehe, (s + 1) * zeilenJeStreifen));
            arbeit.Roh.resize(static_cast<std::size_t>(zeile * (y1 - y0)));
            uint8_t* z = arbeit.Roh.data();
            for (int y = y0; y < y1; ++y) {
                const uint8_t* p = bild.ScanLine(y);
                uint8_t vorher[3] = {0, 0, 0};
                for (int x = 0; x < breite; ++x, p += 3, z += 3) {
                    const uint8_t rgb[3] = {p[2], p[1], p[0]};
                    for (int c = 0; c < 3; ++c) {
                        z[c] = static_cast<uint8_t>(rgb[c] - vorher[c]);
                        vorher[c] = rgb[c];
                    }
                }
            }
            ZlibKomprimieren(arbeit, stueck.Daten);
        },
        [&](int64_t s, const TStueck& stueck) {
            if (TIFFWriteRawStrip(tif.t, static_cast<uint32_t>(s), const_cast<uint8_t*>(stueck.Daten.data()),
                                  static_cast<tmsize_t>(stueck.Daten.size())) < 0)
                fehlgeschlagen();
        });
    if (!TIFFFlush(tif.t)) fehlgeschlagen();
    TIFFClose(tif.t);
    tif.t = nullptr;
    if (k.ausnahme) fehlgeschlagen();
}

void TiffLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel) {
    TTiffKontext k;
    k.quelle = &q;
    TOptionen optionen(k);
    TTiffHandle tif{TIFFClientOpenExt(q.Name().c_str(), "rm", &k, QuelleLesen, QuelleSchreiben, QuelleSuchen,
                                      Schliessen, QuelleGroesse, Abbilden, AbbildLoesen, optionen.o)};
    auto ungueltig = [&](const char* grund) {
        if (k.ausnahme) std::rethrow_exception(k.ausnahme);
        q.Ungueltig(std::string("Keine gültige TIFF-Datei: ") + (k.text[0] ? k.text : grund));
    };
    if (!tif.t) ungueltig("Der Kopf ist unlesbar.");
    uint32_t breite = 0, hoehe = 0;
    if (!TIFFGetField(tif.t, TIFFTAG_IMAGEWIDTH, &breite) ||
        !TIFFGetField(tif.t, TIFFTAG_IMAGELENGTH, &hoehe))
        ungueltig("Die Bildgröße fehlt.");
    LeseGroessePruefen(q, breite, hoehe, maxPixel);
    char meldung[1024] = {};
    if (!TIFFRGBAImageOK(tif.t, meldung)) ungueltig(meldung);

    // The band follows the file's own strips or tiles, so that each is decoded once.
    uint32_t band = 0;
    if (TIFFIsTiled(tif.t))
        TIFFGetField(tif.t, TIFFTAG_TILELENGTH, &band);
    else
        TIFFGetFieldDefaulted(tif.t, TIFFTAG_ROWSPERSTRIP, &band);
    const int64_t bandZeilen = std::clamp<int64_t>(
        band, 1, std::max<int64_t>(1, std::min<int64_t>(hoehe, BandBytes / (4 * int64_t(breite)))));

    bild.SetSize(static_cast<int>(breite), static_cast<int>(hoehe));
    std::vector<uint32_t> raster(static_cast<std::size_t>(bandZeilen) * breite);
    TIFFRGBAImage img;
    if (!TIFFRGBAImageBegin(&img, tif.t, 1, meldung)) ungueltig(meldung);
    struct TEnde {
        TIFFRGBAImage& i;
        ~TEnde() { TIFFRGBAImageEnd(&i); }
    } ende{img};
    if (img.width != breite || img.height != hoehe) ungueltig("Widersprüchliche Bildgröße.");
    img.req_orientation = ORIENTATION_TOPLEFT;
    for (int64_t y0 = 0; y0 < hoehe; y0 += bandZeilen) {
        const int64_t n = std::min<int64_t>(bandZeilen, hoehe - y0);
        img.row_offset = static_cast<int>(y0);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), breite, static_cast<uint32_t>(n)) || k.ausnahme)
            ungueltig("Die Bilddaten sind unlesbar.");
        for (int64_t r = 0; r < n; ++r) {
            uint8_t* z = bild.ScanLine(static_cast<int>(y0 + r));
            const uint32_t* s = raster.data() + r * breite;
            for (uint32_t x = 0; x < breite; ++x, z += 3) {
                z[0] = static_cast<uint8_t>(TIFFGetB(s[x]));
                z[1] = static_cast<uint8_t>(TIFFGetG(s[x]));
                z[2] = static_cast<uint8_t>(TIFFGetR(s[x]));
            }
        }
    }
}

} // namespace bilddatei
