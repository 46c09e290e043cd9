#include "tools/BildDateien.h"

#include "platform/Datei.h"
#include "platform/Fehler.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <png.h>

namespace {

struct TJpegFehler {
    jpeg_error_mgr mgr;
    std::jmp_buf sprung;
    char text[JMSG_LENGTH_MAX];
};

void JpegFehlerAusgang(j_common_ptr info) {
    auto* f = reinterpret_cast<TJpegFehler*>(info->err);
    (*info->err->format_message)(info, f->text);
    std::longjmp(f->sprung, 1);
}

struct TDateiZu {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Decodes the file into rows of `kanaele` bytes per pixel.
std::vector<uint8_t> JpegLesen(const std::string& pfad, J_COLOR_SPACE raum, int kanaele, int& breite,
                               int& hoehe) {
    std::unique_ptr<std::FILE, TDateiZu> datei(std::fopen(pfad.c_str(), "rb"));
    if (!datei) throw EInOutError("Datei kann nicht geöffnet werden", pfad);
    jpeg_decompress_struct info;
    TJpegFehler fehler;
    info.err = jpeg_std_error(&fehler.mgr);
    fehler.mgr.error_exit = JpegFehlerAusgang;
    std::vector<uint8_t> daten;
    if (setjmp(fehler.sprung)) {
        jpeg_destroy_decompress(&info);
        throw EUngueltigeDatei(std::string("JPEG: ") + fehler.text, pfad);
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, datei.get());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = raum;
    jpeg_start_decompress(&info);
    breite = int(info.output_width);
    hoehe = int(info.output_height);
    if (info.output_components != kanaele) {
        jpeg_destroy_decompress(&info);
        throw EUngueltigeDatei("JPEG: unerwartete Zahl der Farbkanäle", pfad);
    }
    daten.resize(std::size_t(breite) * std::size_t(hoehe) * std::size_t(kanaele));
    while (info.output_scanline < info.output_height) {
        JSAMPROW zeile = daten.data() + std::size_t(info.output_scanline) * std::size_t(breite) * kanaele;
        jpeg_read_scanlines(&info, &zeile, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return daten;
}

} // namespace

TGitter<uint8_t> JpegGrauLesen(const std::string& pfad) {
    int b = 0, h = 0;
    std::vector<uint8_t> d = JpegLesen(pfad, JCS_GRAYSCALE, 1, b, h);
    TGitter<uint8_t> r;
    r.Breite = b;
    r.Hoehe = h;
    r.Werte = std::move(d);
    return r;
}

TGitter<TRGB> JpegFarbeLesen(const std::string& pfad) {
    int b = 0, h = 0;
    std::vector<uint8_t> d = JpegLesen(pfad, JCS_RGB, 3, b, h);
    TGitter<TRGB> r(b, h);
    for (std::size_t i = 0; i < r.Werte.size(); ++i)
        r.Werte[i] = {d[3 * i], d[3 * i + 1], d[3 * i + 2]};
    return r;
}

void PngSchreiben(const std::string& pfad, const TGitter<TRGB>& bild) {
    TSicheresSchreiben sicher(pfad);
    {
        std::unique_ptr<std::FILE, TDateiZu> datei(std::fopen(sicher.TempPfad().c_str(), "wb"));
        if (!datei) throw EInOutError("Datei kann nicht angelegt werden", pfad);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        if (!png || !info) {
            png_destroy_write_struct(&png, &info);
            throw EInOutError("Nicht genug Speicher für PNG", pfad);
        }
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            throw EInOutError("PNG kann nicht geschrieben werden", pfad);
        }
        png_init_io(png, datei.get());
        png_set_IHDR(png, info, png_uint_32(bild.Breite), png_uint_32(bild.Hoehe), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < bild.Hoehe; ++y) {
            auto* zeile = const_cast<png_bytep>(reinterpret_cast<const png_byte*>(&bild(0, y)));
            png_write_row(png, zeile);
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        if (std::fflush(datei.get()) != 0) throw EInOutError("PNG kann nicht geschrieben werden", pfad);
    }
    sicher.Commit();
}
