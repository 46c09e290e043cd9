// PNG through libpng (zlib): written as 8-bit RGB, not interlaced, with libpng's default compression
// and filters and a pHYs chunk of 96 dpi; read in every colour type and depth, turned into 8-bit
// blue, green, red (palette expanded, grey copied into the three colours, 16-bit samples scaled, alpha
// dropped, no gamma correction).
//
// libpng reports a failure by calling the error function, which must not return: it jumps back with
// png_longjmp to the setjmp in the functions below. As with JPEG, these functions and all frames the
// jump crosses hold only trivially destructible objects; the file and the picture live in the caller,
// and a failure of our own in a callback is kept as an exception_ptr and raised after the library
// has returned.
#include "platform/BilddateiIntern.h"

#include <cstring>
#include <png.h>

namespace bilddatei {

namespace {

struct TPngKontext {
    png_structp png = nullptr;
    png_infop info = nullptr;
    TAusgabe* aus = nullptr;
    TBildQuelle* quelle = nullptr;
    std::exception_ptr* ausnahme = nullptr;
    int durchgaenge = 1;
    char text[256] = {};
};

TPngKontext* Kontext(png_structp png) {
    return static_cast<TPngKontext*>(png_get_error_ptr(png));
}

void Fehler(png_structp png, png_const_charp meldung) {
    TPngKontext* k = Kontext(png);
    std::strncpy(k->text, meldung ? meldung : "", sizeof k->text - 1);
    png_longjmp(png, 1);
}

void Warnung(png_structp, png_const_charp) {}

void SchreibFn(png_structp png, png_bytep daten, std::size_t n) {
    TPngKontext* k = Kontext(png);
    if (!k->aus->SchreibenGesichert(daten, n, *k->ausnahme)) png_error(png, "");
}

void LeerenFn(png_structp) {}

void LeseFn(png_structp png, png_bytep daten, std::size_t n) {
    TPngKontext* k = Kontext(png);
    const std::size_t gelesen = k->quelle->LesenGesichert(daten, n, *k->ausnahme);
    if (gelesen == SIZE_MAX) png_error(png, "");
    if (gelesen != n) png_error(png, "Die Datei endet zu früh.");
}

// Only trivially destructible objects here (see the top of the file).
bool Kodieren(TPngKontext* k, const TPixelGraphic* bild) {
    if (setjmp(png_jmpbuf(k->png))) return false;
    png_set_write_fn(k->png, k, SchreibFn, LeerenFn);
    png_set_IHDR(k->png, k->info, static_cast<png_uint_32>(bild->Width()),
                 static_cast<png_uint_32>(bild->Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(k->png, k->info, BildPunkteJeMeter, BildPunkteJeMeter, PNG_RESOLUTION_METER);
    png_write_info(k->png, k->info);
    png_set_bgr(k->png); // the rows are in the picture's own order blue, green, red
    for (int y = 0; y < bild->Height(); ++y)
        png_write_row(k->png, bild->ScanLine(y));
    png_write_end(k->png, k->info);
    return true;
}

bool KopfLesen(TPngKontext* k) {
    if (setjmp(png_jmpbuf(k->png))) return false;
    png_set_read_fn(k->png, k, LeseFn);
    png_set_user_limits(k->png, BildLesenMaxSeite, BildLesenMaxSeite);
    png_read_info(k->png, k->info);
    const int farbart = png_get_color_type(k->png, k->info);
    const int tiefe = png_get_bit_depth(k->png, k->info);
    if (farbart == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(k->png);
    if ((farbart & PNG_COLOR_MASK_COLOR) == 0) {
        if (tiefe < 8) png_set_expand_gray_1_2_4_to_8(k->png);
        png_set_gray_to_rgb(k->png);
    }
    if (tiefe == 16) png_set_scale_16(k->png);
    png_set_strip_alpha(k->png);
    png_set_bgr(k->png);
    k->durchgaenge = png_set_interlace_handling(k->png);
    png_read_update_info(k->png, k->info);
    if (png_get_channels(k->png, k->info) != 3 || png_get_bit_depth(k->png, k->info) != 8 ||
        png_get_rowbytes(k->png, k->info) !=
            3 * static_cast<std::size_t>(png_get_image_width(k->png, k->info)))
        png_error(k->png, "Nicht unterstützte Farbart.");
    return true;
}

// Decodes into the picture, which the caller has sized to the header's dimensions.
bool Dekodieren(TPngKontext* k, TPixelGraphic* bild) {
    if (setjmp(png_jmpbuf(k->png))) return false;
    for (int d = 0; d < k->durchgaenge; ++d)
        for (int y = 0; y < bild->Height(); ++y)
            png_read_row(k->png, bild->ScanLine(y), nullptr);
    png_read_end(k->png, nullptr);
    return true;
}

} // namespace

void PngSchreiben(const TPixelGraphic& bild, TDateiStrom& datei) {
    TAusgabe aus(datei);
    std::exception_ptr ausnahme;
    TPngKontext k;
    k.aus = &aus;
    k.ausnahme = &ausnahme;
    k.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &k, Fehler, Warnung);
    if (k.png) k.info = png_create_info_struct(k.png);
    struct TAufraeumen {
        TPngKontext& k;
        ~TAufraeumen() { png_destroy_write_struct(&k.png, &k.info); }
    } aufraeumen{k};
    if (!k.info) throw ESpeicherMangel("Nicht genug Arbeitsspeicher zum Schreiben der PNG-Datei");
    const bool gut = Kodieren(&k, &bild);
    if (ausnahme) std::rethrow_exception(ausnahme);
    if (!gut) throw EInOutError(std::string("PNG-Fehler: ") + k.text, datei.Name());
    aus.Leeren();
}

void PngLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel) {
    std::exception_ptr ausnahme;
    TPngKontext k;
    k.quelle = &q;
    k.ausnahme = &ausnahme;
    k.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &k, Fehler, Warnung);
    if (k.png) k.info = png_create_info_struct(k.png);
    struct TAufraeumen {
        TPngKontext& k;
        ~TAufraeumen() { png_destroy_read_struct(&k.png, &k.info, nullptr); }
    } aufraeumen{k};
    if (!k.info) throw ESpeicherMangel("Nicht genug Arbeitsspeicher zum Lesen der PNG-Datei");
    auto pruefen = [&](bool gut) {
        if (ausnahme) std::rethrow_exception(ausnahme);
        if (!gut) q.Ungueltig(std::string("Keine gültige PNG-Datei: ") + k.text);
    };
    pruefen(KopfLesen(&k));
    LeseGroessePruefen(q, png_get_image_width(k.png, k.info), png_get_image_height(k.png, k.info), maxPixel);
    bild.SetSize(static_cast<int>(png_get_image_width(k.png, k.info)),
                 static_cast<int>(png_get_image_height(k.png, k.info)));
    pruefen(Dekodieren(&k, &bild));
}

} // namespace bilddatei
