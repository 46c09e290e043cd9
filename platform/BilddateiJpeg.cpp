// JPEG through libjpeg: written as baseline JFIF at quality 90, without chroma subsampling (4:4:4,
// so that one-pixel coloured lines of the overlays keep their colour), 96 dpi; read in any form the
// library decodes into blue, green, red.
//
// libjpeg reports a failure through its error manager's error_exit, which must not return. It jumps
// back with longjmp to a setjmp in the functions below. Those functions and everything the jump
// crosses (library frames and the callbacks here) hold only trivially destructible objects, so the
// jump skips no destructor; the C++ objects (the file, the picture) live in the caller. A failure of
// our own in a callback (a write error) is kept as an exception_ptr and raised once the library has
// returned. The state that the jump must preserve lives in structures the caller owns, not in locals
// of the function that calls setjmp.
#include "platform/BilddateiIntern.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <memory>

namespace bilddatei {

namespace {

constexpr std::size_t PufferGroesse = 65536;
// A larger number of progressive scans is no real picture: a guard against input made to keep the
// decoder busy.
constexpr int MaxScans = 1000;

struct TJpegFehler {
    jpeg_error_mgr pub;
    std::jmp_buf sprung;
    char text[JMSG_LENGTH_MAX];
    const char* eigenerText; // a failure of our own, in place of the library's message
};

void FehlerAusgang(j_common_ptr c) {
    auto* f = reinterpret_cast<TJpegFehler*>(c->err);
    (*c->err->format_message)(c, f->text);
    std::longjmp(f->sprung, 1);
}

// Warnings (recoverable corrupt data) are not shown; a truncated file fails in the source manager.
void Meldung(j_common_ptr, int) {}

[[noreturn]] void EigenerFehler(j_common_ptr c, const char* text) {
    auto* f = reinterpret_cast<TJpegFehler*>(c->err);
    f->eigenerText = text;
    std::longjmp(f->sprung, 1);
}

void FehlerEinrichten(TJpegFehler& f) {
    jpeg_std_error(&f.pub);
    f.pub.error_exit = FehlerAusgang;
    f.pub.emit_message = Meldung;
    f.text[0] = 0;
    f.eigenerText = nullptr;
}

// --- writing ---

struct TSchreibKontext {
    jpeg_compress_struct c;
    TJpegFehler fehler;
    jpeg_destination_mgr ziel;
    TAusgabe* aus;
    std::exception_ptr* ausnahme;
    JOCTET puffer[PufferGroesse];
};

TSchreibKontext* Kontext(j_compress_ptr c) {
    return reinterpret_cast<TSchreibKontext*>(reinterpret_cast<char*>(c->dest) -
                                              offsetof(TSchreibKontext, ziel));
}

void ZielAnfang(j_compress_ptr c) {
    TSchreibKontext* k = Kontext(c);
    k->ziel.next_output_byte = k->puffer;
    k->ziel.free_in_buffer = PufferGroesse;
}

boolean ZielVoll(j_compress_ptr c) {
    TSchreibKontext* k = Kontext(c);
    if (!k->aus->SchreibenGesichert(k->puffer, PufferGroesse, *k->ausnahme))
        EigenerFehler(reinterpret_cast<j_common_ptr>(c), "");
    k->ziel.next_output_byte = k->puffer;
    k->ziel.free_in_buffer = PufferGroesse;
    return TRUE;
}

void ZielEnde(j_compress_ptr c) {
    TSchreibKontext* k = Kontext(c);
    const std::size_t n = PufferGroesse - k->ziel.free_in_buffer;
    if (!k->aus->SchreibenGesichert(k->puffer, n, *k->ausnahme) || !k->aus->LeerenGesichert(*k->ausnahme))
        EigenerFehler(reinterpret_cast<j_common_ptr>(c), "");
}

// True on success. Only trivially destructible objects here (see the top of the file).
bool Komprimieren(TSchreibKontext* k, const TPixelGraphic* bild) {
    k->c.err = &k->fehler.pub;
    if (setjmp(k->fehler.sprung)) return false;
    jpeg_create_compress(&k->c);
    k->ziel.init_destination = ZielAnfang;
    k->ziel.empty_output_buffer = ZielVoll;
    k->ziel.term_destination = ZielEnde;
    k->c.dest = &k->ziel;
    k->c.image_width = static_cast<JDIMENSION>(bild->Width());
    k->c.image_height = static_cast<JDIMENSION>(bild->Height());
    k->c.input_components = 3;
    k->c.in_color_space = JCS_EXT_BGR; // the picture's own byte order
    jpeg_set_defaults(&k->c);
    jpeg_set_quality(&k->c, JpegQualitaet, TRUE);
    for (int i = 0; i < k->c.num_components; ++i) {
        k->c.comp_info[i].h_samp_factor = 1;
        k->c.comp_info[i].v_samp_factor = 1;
    }
    // Sequential single-scan output without optimised tables: the library then keeps only a band of
    // rows, never the whole picture.
    k->c.optimize_coding = FALSE;
    k->c.write_JFIF_header = TRUE;
    k->c.density_unit = 1; // dots per inch
    k->c.X_density = BildDpi;
    k->c.Y_density = BildDpi;
    jpeg_start_compress(&k->c, TRUE);
    for (int y = 0; y < bild->Height(); ++y) {
        JSAMPROW zeile = const_cast<JSAMPROW>(bild->ScanLine(y));
        jpeg_write_scanlines(&k->c, &zeile, 1);
    }
    jpeg_finish_compress(&k->c);
    return true;
}

// --- reading ---

struct TLeseKontext {
    jpeg_decompress_struct d;
    TJpegFehler fehler;
    jpeg_source_mgr quelleMgr;
    jpeg_progress_mgr fortschritt;
    TBildQuelle* quelle;
    std::exception_ptr* ausnahme;
    JOCTET puffer[PufferGroesse];
};

TLeseKontext* Kontext(j_decompress_ptr d) {
    return reinterpret_cast<TLeseKontext*>(reinterpret_cast<char*>(d->src) -
                                           offsetof(TLeseKontext, quelleMgr));
}

void QuelleAnfang(j_decompress_ptr) {}

boolean QuelleFuellen(j_decompress_ptr d) {
    TLeseKontext* k = Kontext(d);
    const std::size_t n = k->quelle->LesenGesichert(k->puffer, PufferGroesse, *k->ausnahme);
    if (n == SIZE_MAX) EigenerFehler(reinterpret_cast<j_common_ptr>(d), "");
    // A truncated file is refused rather than shown with a grey remainder.
    if (n == 0) EigenerFehler(reinterpret_cast<j_common_ptr>(d), "Die Datei endet zu früh.");
    k->quelleMgr.next_input_byte = k->puffer;
    k->quelleMgr.bytes_in_buffer = n;
    return TRUE;
}

void QuelleUeberspringen(j_decompress_ptr d, long anzahl) {
    TLeseKontext* k = Kontext(d);
    if (anzahl <= 0) return;
    std::size_t n = static_cast<std::size_t>(anzahl);
    while (n > k->quelleMgr.bytes_in_buffer) {
        n -= k->quelleMgr.bytes_in_buffer;
        QuelleFuellen(d);
    }
    k->quelleMgr.next_input_byte += n;
    k->quelleMgr.bytes_in_buffer -= n;
}

void QuelleEnde(j_decompress_ptr) {}

void Fortschritt(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > MaxScans) EigenerFehler(c, "Zu viele Abschnitte in der JPEG-Datei.");
}

// Reads the header; only trivially destructible objects here.
bool KopfLesen(TLeseKontext* k) {
    k->d.err = &k->fehler.pub;
    if (setjmp(k->fehler.sprung)) return false;
    jpeg_create_decompress(&k->d);
    k->quelleMgr.init_source = QuelleAnfang;
    k->quelleMgr.fill_input_buffer = QuelleFuellen;
    k->quelleMgr.skip_input_data = QuelleUeberspringen;
    k->quelleMgr.resync_to_restart = jpeg_resync_to_restart;
    k->quelleMgr.term_source = QuelleEnde;
    k->quelleMgr.next_input_byte = nullptr;
    k->quelleMgr.bytes_in_buffer = 0;
    k->d.src = &k->quelleMgr;
    k->fortschritt.progress_monitor = Fortschritt;
    k->d.progress = &k->fortschritt;
    // Memory beyond this (large progressive pictures) fails instead of being taken.
    k->d.mem->max_memory_to_use = 1024L * 1024 * 1024;
    jpeg_read_header(&k->d, TRUE);
    k->d.out_color_space = JCS_EXT_BGR;
    return true;
}

// Decodes into the picture, which the caller has sized to the header's dimensions.
bool Dekodieren(TLeseKontext* k, TPixelGraphic* bild) {
    if (setjmp(k->fehler.sprung)) return false;
    jpeg_start_decompress(&k->d);
    if (k->d.output_width != static_cast<JDIMENSION>(bild->Width()) ||
        k->d.output_height != static_cast<JDIMENSION>(bild->Height()) || k->d.output_components != 3)
        EigenerFehler(reinterpret_cast<j_common_ptr>(&k->d), "Unerwartete Ausgabe des JPEG-Dekoders.");
    while (k->d.output_scanline < k->d.output_height) {
        JSAMPROW zeile = bild->ScanLine(static_cast<int>(k->d.output_scanline));
        jpeg_read_scanlines(&k->d, &zeile, 1);
    }
    jpeg_finish_decompress(&k->d);
    return true;
}

std::string FehlerText(const TJpegFehler& f) {
    return f.eigenerText ? std::string(f.eigenerText) : std::string(f.text);
}

} // namespace

void JpegSchreiben(const TPixelGraphic& bild, TDateiStrom& datei) {
    TAusgabe aus(datei);
    std::exception_ptr ausnahme;
    auto k = std::make_unique<TSchreibKontext>();
    FehlerEinrichten(k->fehler);
    k->aus = &aus;
    k->ausnahme = &ausnahme;
    const bool gut = Komprimieren(k.get(), &bild);
    jpeg_destroy_compress(&k->c);
    if (ausnahme) std::rethrow_exception(ausnahme);
    if (!gut) throw EInOutError("JPEG-Fehler: " + FehlerText(k->fehler), datei.Name());
}

void JpegLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel) {
    std::exception_ptr ausnahme;
    auto k = std::make_unique<TLeseKontext>();
    FehlerEinrichten(k->fehler);
    k->quelle = &q;
    k->ausnahme = &ausnahme;
    struct TAufraeumen {
        jpeg_decompress_struct* d;
        ~TAufraeumen() { jpeg_destroy_decompress(d); }
    } aufraeumen{&k->d};
    auto pruefen = [&](bool gut) {
        if (ausnahme) std::rethrow_exception(ausnahme);
        if (!gut) q.Ungueltig("Keine gültige JPEG-Datei: " + FehlerText(k->fehler));
    };
    pruefen(KopfLesen(k.get()));
    LeseGroessePruefen(q, k->d.image_width, k->d.image_height, maxPixel);
    bild.SetSize(static_cast<int>(k->d.image_width), static_cast<int>(k->d.image_height));
    pruefen(Dekodieren(k.get(), &bild));
}

} // namespace bilddatei
