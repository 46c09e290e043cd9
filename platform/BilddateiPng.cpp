// PNG: written as 8-bit RGB, not interlaced, with a pHYs chunk of 96 dpi, the rows filtered as libpng
// filters them and compressed by zlib at its default level; read through libpng in every colour type
// and depth, turned into 8-bit blue, green, red (palette expanded, grey copied into the three colours,
// 16-bit samples scaled, alpha dropped, no gamma correction).
//
// libpng writes its stream on one core, and for a large map that takes longer than computing it. The
// writer here makes the same kind of file with the compression split over the cores: the one zlib
// stream of the image data is made of bands of rows compressed on their own (see PngSchreiben).
//
// libpng reports a failure by calling the error function, which must not return: it jumps back with
// png_longjmp to the setjmp in the functions below. As with JPEG, these functions and all frames the
// jump crosses hold only trivially destructible objects; the file and the picture live in the caller,
// and a failure of our own in a callback is kept as an exception_ptr and raised after the library
// has returned.
#include "platform/BilddateiIntern.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <zlib.h>

namespace bilddatei {

namespace {

struct TPngKontext {
    png_structp png = nullptr;
    png_infop info = nullptr;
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

// --- writing ---

// Filtered bytes per band of rows that is compressed on its own (at least one row), and the window
// of earlier bytes that Deflate may refer back to.
constexpr int64_t BandBytes = int64_t(1) << 19;
constexpr std::size_t FensterBytes = 32768;
// zlib's default level, on data filtered as libpng filters them.
constexpr int PngStufe = 6;

void U32BE(std::vector<uint8_t>& k, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        k.push_back(static_cast<uint8_t>(v >> s));
}

// A chunk with its length, type and CRC; its data are the three parts one after the other.
void Chunk(TAusgabe& aus, const char* typ, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b = {},
           const std::vector<uint8_t>& c = {}) {
    std::vector<uint8_t> laenge;
    U32BE(laenge, static_cast<uint32_t>(a.size() + b.size() + c.size()));
    aus.Schreiben(laenge.data(), 4);
    aus.Schreiben(typ, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typ), 4);
    for (const std::vector<uint8_t>* teil : {&a, &b, &c}) {
        if (teil->empty()) continue;
        crc = crc32_z(crc, teil->data(), teil->size());
        aus.Schreiben(teil->data(), teil->size());
    }
    std::vector<uint8_t> pruefsumme;
    U32BE(pruefsumme, static_cast<uint32_t>(crc));
    aus.Schreiben(pruefsumme.data(), 4);
}

// A byte taken as a signed value, its magnitude.
inline unsigned Betrag(uint8_t v) {
    return v < 128 ? v : 256u - v;
}

inline uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// A row in its filtered form: of the five filters the one whose bytes, taken as signed values, have
// the smallest sum (libpng's choice for true-colour pictures), its type byte first.
class TZeilenFilter {
public:
    explicit TZeilenFilter(int breite) : n_(3 * static_cast<std::size_t>(breite)), jetzt_(n_), oben_(n_) {}

    // The row and the one above it (none for the top row) as the picture holds them.
    void Filtern(const uint8_t* bgr, const uint8_t* bgrOben, uint8_t* ziel) {
        Rgb(bgr, jetzt_);
        if (bgrOben)
            Rgb(bgrOben, oben_);
        else
            std::fill(oben_.begin(), oben_.end(), 0);
        const uint8_t* x = jetzt_.data();
        const uint8_t* b = oben_.data();
        uint64_t summe[5] = {};
        for (std::size_t i = 0; i < n_; ++i) {
            const int a = i >= 3 ? x[i - 3] : 0, c = i >= 3 ? b[i - 3] : 0;
            summe[0] += Betrag(x[i]);
            summe[1] += Betrag(static_cast<uint8_t>(x[i] - a));
            summe[2] += Betrag(static_cast<uint8_t>(x[i] - b[i]));
            summe[3] += Betrag(static_cast<uint8_t>(x[i] - ((a + b[i]) >> 1)));
            summe[4] += Betrag(static_cast<uint8_t>(x[i] - Paeth(a, b[i], c)));
        }
        const int art = static_cast<int>(std::min_element(summe, summe + 5) - summe);
        ziel[0] = static_cast<uint8_t>(art);
        uint8_t* z = ziel + 1;
        for (std::size_t i = 0; i < n_; ++i) {
            const int a = i >= 3 ? x[i - 3] : 0, c = i >= 3 ? b[i - 3] : 0;
            int vorhersage = 0;
            switch (art) {
            case 1:
                vorhersage = a;
                break;
            case 2:
                vorhersage = b[i];
                break;
            case 3:
                vorhersage = (a + b[i]) >> 1;
                break;
            case 4:
                vorhersage = Paeth(a, b[i], c);
                break;
            default:
                break;
            }
            z[i] = static_cast<uint8_t>(x[i] - vorhersage);
        }
    }

private:
    static void Rgb(const uint8_t* bgr, std::vector<uint8_t>& rgb) {
        for (std::size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = bgr[i + 2];
            rgb[i + 1] = bgr[i + 1];
            rgb[i + 2] = bgr[i];
        }
    }

    std::size_t n_;
    std::vector<uint8_t> jetzt_, oben_;
};

// Compresses `laenge` bytes after a dictionary of the bytes before them into raw Deflate blocks:
// the last band ends the stream, every other one ends on a byte boundary (a sync flush), so that
// the pieces joined in order are one stream.
void BandKomprimieren(const uint8_t* woerterbuch, std::size_t woerterbuchLaenge, std::size_t laenge,
                      bool letztes, TStueck& stueck, const std::string& name) {
    const uint8_t* daten = woerterbuch + woerterbuchLaenge;
    z_stream z{};
    int r = deflateInit2(&z, PngStufe, Z_DEFLATED, -15, 8, Z_FILTERED);
    if (r == Z_MEM_ERROR) throw ESpeicherMangel("Nicht genug Arbeitsspeicher zum Schreiben der PNG-Datei");
    auto zlibFehler = [&](int code) { return EInOutError("PNG-Fehler: zlib " + std::to_string(code), name); };
    if (r != Z_OK) throw zlibFehler(r);
    struct TEnde {
        z_stream& z;
        ~TEnde() { deflateEnd(&z); }
    } ende{z};
    if (woerterbuchLaenge > 0 &&
        (r = deflateSetDictionary(&z, woerterbuch, static_cast<uInt>(woerterbuchLaenge))) != Z_OK)
        throw zlibFehler(r);
    // A band is at most one row of the widest picture PNG readers take, or BandBytes: far below 4 GiB.
    z.next_in = const_cast<Bytef*>(daten);
    z.avail_in = static_cast<uInt>(laenge);
    std::vector<uint8_t>& aus = stueck.Daten;
    aus.resize(deflateBound(&z, laenge) + 64);
    std::size_t fertig = 0;
    for (;;) {
        z.next_out = aus.data() + fertig;
        z.avail_out = static_cast<uInt>(aus.size() - fertig);
        r = deflate(&z, letztes ? Z_FINISH : Z_SYNC_FLUSH);
        fertig = aus.size() - z.avail_out;
        if (r == Z_STREAM_END || (!letztes && r == Z_OK && z.avail_in == 0 && z.avail_out > 0)) break;
        if (r != Z_OK && r != Z_BUF_ERROR) throw zlibFehler(r);
        aus.resize(2 * aus.size());
    }
    aus.resize(fertig);
    stueck.Adler = static_cast<uint32_t>(adler32_z(1, daten, laenge));
    stueck.RohLaenge = static_cast<int64_t>(laenge);
}

// --- reading ---

void LeseFn(png_structp png, png_bytep daten, std::size_t n) {
    TPngKontext* k = Kontext(png);
    const std::size_t gelesen = k->quelle->LesenGesichert(daten, n, *k->ausnahme);
    if (gelesen == SIZE_MAX) png_error(png, "");
    if (gelesen != n) png_error(png, "Die Datei endet zu früh.");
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
    const int breite = bild.Width(), hoehe = bild.Height();
    const int64_t zeile = 1 + 3 * static_cast<int64_t>(breite); // filter byte and samples
    const int64_t zeilenJeBand = std::max<int64_t>(1, BandBytes / zeile);
    const int64_t baender = (hoehe + zeilenJeBand - 1) / zeilenJeBand;
    // The rows before a band whose filtered bytes fill the window that its stream may refer back to.
    const int64_t vorZeilen = (FensterBytes + zeile - 1) / zeile;

    TAusgabe aus(datei);
    static const uint8_t signatur[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    aus.Schreiben(signatur, sizeof signatur);
    std::vector<uint8_t> kopf;
    U32BE(kopf, static_cast<uint32_t>(breite));
    U32BE(kopf, static_cast<uint32_t>(hoehe));
    kopf.insert(kopf.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, Deflate, adaptive filters, no interlace
    Chunk(aus, "IHDR", kopf);
    std::vector<uint8_t> phys;
    U32BE(phys, BildPunkteJeMeter);
    U32BE(phys, BildPunkteJeMeter);
    phys.push_back(1); // per metre
    Chunk(aus, "pHYs", phys);

    // The image data are one zlib stream; each band of rows is a piece of it compressed on its own,
    // primed with the filtered bytes before it, so that it compresses about as well as one stream.
    uint32_t adler = 1;
    StueckeVerteilen(
        baender,
        [&](int64_t b, TStueck& stueck, TArbeit& arbeit) {
            const int64_t y0 = b * zeilenJeBand, y1 = std::min<int64_t>(hoehe, y0 + zeilenJeBand);
            const int64_t von = std::max<int64_t>(0, y0 - vorZeilen);
            std::vector<uint8_t>& gefiltert = arbeit.Roh;
            gefiltert.resize(static_cast<std::size_t>((y1 - von) * zeile));
            TZeilenFilter filter(breite);
            for (int64_t y = von; y < y1; ++y)
                filter.Filtern(bild.ScanLine(static_cast<int>(y)),
                               y > 0 ? bild.ScanLine(static_cast<int>(y - 1)) : nullptr,
                               gefiltert.data() + (y - von) * zeile);
            const std::size_t anfang = static_cast<std::size_t>((y0 - von) * zeile);
            const std::size_t woerterbuch = std::min<std::size_t>(anfang, FensterBytes);
            BandKomprimieren(gefiltert.data() + anfang - woerterbuch, woerterbuch, gefiltert.size() - anfang,
                             b == baender - 1, stueck, datei.Name());
        },
        [&](int64_t b, const TStueck& stueck) {
            // The stream's header goes before the first piece, its Adler-32 after the last.
            const bool erstes = b == 0, letztes = b == baender - 1;
            adler = static_cast<uint32_t>(adler32_combine(adler, stueck.Adler, stueck.RohLaenge));
            std::vector<uint8_t> vor, nach;
            if (erstes) vor = {0x78, 0x9c};
            if (letztes) U32BE(nach, adler);
            Chunk(aus, "IDAT", vor, stueck.Daten, nach);
        });
    Chunk(aus, "IEND", {});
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
