#include "platform/Bilddatei.h"

#include "platform/BilddateiIntern.h"
#include "platform/Datei.h"
#include "platform/Thread.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

using namespace bilddatei;

int32_t BildSchreibKerne = 0;

const TBildFilter BildSpeicherFilter[BildFormatAnzahl] = {
    {"BMP - Bitmap", "*.bmp"},
    {"JPG - JPEG (JFIF compliant)", "*.jpg"},
    {"PBM - Portable Bitmap", "*.pbm"},
    {"PGM - Portable Graymap", "*.pgm"},
    {"PNG - Portable Network Graphics", "*.png"},
    {"PPM - Portable Pixelmap", "*.ppm"},
    {"TGA - Truevision Targa", "*.tga"},
    {"TIF - Tagged Image File Format", "*.tif"},
};

const TBildFilter BildOeffnenFilter[BildOeffnenFilterAnzahl] = {
    BildSpeicherFilter[0], BildSpeicherFilter[1],
    BildSpeicherFilter[2], BildSpeicherFilter[3],
    BildSpeicherFilter[4], BildSpeicherFilter[5],
    BildSpeicherFilter[6], BildSpeicherFilter[7],
    {"All files", "*.*"},  {"All picture files", "*.bmp; *.jpg; *.pbm; *.pgm; *.png; *.ppm; *.tga; *.tif;"},
};

namespace {

// "*.bmp; *.jpg;" in Qt's form "*.bmp *.jpg". "*.*" becomes "*", since on Linux a file need not
// have an extension.
std::string QtMuster(const std::string& muster) {
    if (muster == "*.*") return "*";
    std::string r;
    for (char c : muster) {
        if (c == ';') continue;
        if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
        r += c;
    }
    while (!r.empty() && r.back() == ' ')
        r.pop_back();
    return r;
}

std::vector<std::string> FilterTexte(const TBildFilter* filter, int anzahl) {
    std::vector<std::string> r;
    for (int i = 0; i < anzahl; ++i)
        r.push_back(std::string(filter[i].Text) + " (" + QtMuster(filter[i].Muster) + ")");
    return r;
}

const char* FormatName(TBildDateiFormat format) {
    static const char* const namen[] = {"?", "BMP", "JPEG", "PBM", "PGM", "PNG", "PPM", "TGA", "TIFF"};
    return (format >= bfBMP && format <= bfTIF) ? namen[format] : namen[0];
}

[[noreturn]] void ZuGross(TBildDateiFormat format, int64_t breite, int64_t hoehe, const std::string& grenze) {
    throw EBildFormatFehler("Das Bild mit " + std::to_string(breite) + " x " + std::to_string(hoehe) +
                            " Pixeln ist zu groß für das Format " + FormatName(format) + " (" + grenze +
                            "). Bitte ein anderes Bildformat wählen, z. B. PNG oder TIF.");
}

} // namespace

std::vector<std::string> BildSpeicherFilterTexte() {
    return FilterTexte(BildSpeicherFilter, BildFormatAnzahl);
}

std::vector<std::string> BildOeffnenFilterTexte() {
    return FilterTexte(BildOeffnenFilter, BildOeffnenFilterAnzahl);
}

TBildDateiFormat BildFormatAusEndung(const std::string& endung) {
    std::string e = LowerCase(endung);
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    if (e == "jpeg") return bfJPG;
    if (e == "tiff") return bfTIF;
    for (int i = 0; i < BildFormatAnzahl; ++i)
        if (e == BildSpeicherFilter[i].Muster + 2) return static_cast<TBildDateiFormat>(i + 1);
    return bfUnbekannt;
}

TBildDateiFormat BildFormatAusPfad(const std::string& pfad) {
    std::string endung = ExtractFileExt(pfad);
    return endung.empty() ? bfUnbekannt : BildFormatAusEndung(endung);
}

std::string BildEndungAusFormat(int32_t formatIndex) {
    if (formatIndex < bfBMP || formatIndex > bfTIF) return {};
    return std::string(BildSpeicherFilter[formatIndex - 1].Muster + 1);
}

std::string BildEndungErgaenzen(const std::string& dateiName, int32_t formatIndex) {
    if (BildFormatAusPfad(dateiName) != bfUnbekannt) return dateiName;
    return dateiName + BildEndungAusFormat(formatIndex);
}

void BildGroessePruefen(TBildDateiFormat format, int64_t breite, int64_t hoehe) {
    if (breite < 1 || hoehe < 1) throw EBildFormatFehler("Ein leeres Bild kann nicht gespeichert werden.");
    constexpr int64_t int32Max = 0x7fffffff;
    switch (format) {
    case bfBMP: {
        // Both sizes and the file size are 32-bit fields of the headers.
        constexpr int64_t dateiMax = 0xffffffffLL, kopf = 54;
        if (breite > int32Max || hoehe > int32Max)
            ZuGross(format, breite, hoehe, "höchstens 4 GiB Dateigröße");
        int64_t zeile = (3 * breite + 3) / 4 * 4;
        if (hoehe > (dateiMax - kopf) / zeile) ZuGross(format, breite, hoehe, "höchstens 4 GiB Dateigröße");
        break;
    }
    case bfJPG:
        if (breite > 65500 || hoehe > 65500) ZuGross(format, breite, hoehe, "höchstens 65500 Pixel je Seite");
        break;
    case bfTGA:
        if (breite > 65535 || hoehe > 65535) ZuGross(format, breite, hoehe, "höchstens 65535 Pixel je Seite");
        break;
    case bfPNG:
        if (breite > 1000000 || hoehe > 1000000)
            ZuGross(format, breite, hoehe, "höchstens 1000000 Pixel je Seite");
        break;
    case bfPBM:
    case bfPGM:
    case bfPPM:
    case bfTIF:
        // The picture itself has int sizes; beyond that these formats have no limit (large TIFF
        // pictures become BigTIFF files).
        if (breite > int32Max || hoehe > int32Max) ZuGross(format, breite, hoehe, "zu viele Pixel");
        break;
    default:
        throw EBildFormatFehler("Unbekanntes Bildformat.");
    }
}

void BildSpeichernAls(const TPixelGraphic& bild, const std::string& pfad, TBildDateiFormat format) {
    TSicheresSchreiben sicher(pfad);
    BildSchreiben(bild, sicher, format);
    sicher.Commit();
}

void BildSchreiben(const TPixelGraphic& bild, TSicheresSchreiben& ziel, TBildDateiFormat format) {
    if (format < bfBMP || format > bfTIF)
        throw EBildFormatFehler("Das Bildformat der Datei \"" + ExtractFileName(ziel.Ziel()) +
                                "\" ist unbekannt. Bekannt sind BMP, JPG, PBM, PGM, PNG, PPM, TGA und TIF.");
    BildGroessePruefen(format, bild.Width(), bild.Height());
    {
        TDateiStrom datei(ziel.TempPfad(), TDateiStrom::fmCreate, ziel.Ziel());
        switch (format) {
        case bfBMP:
            BmpSchreiben(bild, datei);
            break;
        case bfJPG:
            JpegSchreiben(bild, datei);
            break;
        case bfPNG:
            PngSchreiben(bild, datei);
            break;
        case bfTGA:
            TgaSchreiben(bild, datei);
            break;
        case bfTIF:
            TiffSchreiben(bild, datei);
            break;
        default:
            PnmSchreiben(bild, datei, format);
            break;
        }
        datei.Close();
    }
}

void BildSpeichern(const TPixelGraphic& bild, const std::string& pfad) {
    BildSpeichernAls(bild, pfad, BildFormatAusPfad(pfad));
}

namespace {

void Laden(TBildQuelle& q, TBildDateiFormat format, TPixelGraphic& bild, int64_t maxPixel) {
    TPixelGraphic neu;
    switch (format) {
    case bfBMP:
        BmpLesen(q, neu, maxPixel);
        break;
    case bfJPG:
        JpegLesen(q, neu, maxPixel);
        break;
    case bfPBM:
    case bfPGM:
    case bfPPM:
        PnmLesen(q, neu, maxPixel);
        break;
    case bfPNG:
        PngLesen(q, neu, maxPixel);
        break;
    case bfTGA:
        TgaLesen(q, neu, maxPixel);
        break;
    case bfTIF:
        TiffLesen(q, neu, maxPixel);
        break;
    default:
        throw EBildFormatFehler("Das Bildformat der Datei \"" + ExtractFileName(q.Name()) +
                                "\" ist unbekannt.");
    }
    bild = std::move(neu);
}

} // namespace

void BildLaden(const std::string& pfad, TPixelGraphic& bild, int64_t maxPixel) {
    TBildDateiFormat format = BildFormatAusPfad(pfad);
    if (format == bfUnbekannt)
        throw EBildFormatFehler("Das Bildformat der Datei \"" + ExtractFileName(pfad) + "\" ist unbekannt.");
    TDateiQuelle q(pfad);
    Laden(q, format, bild, maxPixel);
}

void BildAusSpeicherLaden(const uint8_t* daten, std::size_t anzahl, TBildDateiFormat format,
                          TPixelGraphic& bild, int64_t maxPixel) {
    TSpeicherQuelle q(daten, anzahl);
    Laden(q, format, bild, maxPixel);
}

// ---------------------------------------------------------------------------------------------------
// Output and input.

namespace bilddatei {

TAusgabe::TAusgabe(TDateiStrom& datei, std::size_t puffer) : datei_(datei), puffer_(puffer) {}

void TAusgabe::Schreiben(const void* daten, std::size_t n) {
    const auto* p = static_cast<const uint8_t*>(daten);
    if (belegt_ + n > puffer_.size()) {
        Leeren();
        if (n >= puffer_.size()) {
            datei_.WriteBuffer(p, n);
            return;
        }
    }
    std::memcpy(puffer_.data() + belegt_, p, n);
    belegt_ += n;
}

void TAusgabe::Leeren() {
    if (belegt_ == 0) return;
    std::size_t n = belegt_;
    belegt_ = 0;
    datei_.WriteBuffer(puffer_.data(), n);
}

bool TAusgabe::SchreibenGesichert(const void* daten, std::size_t n, std::exception_ptr& fehler) noexcept {
    try {
        Schreiben(daten, n);
    } catch (...) {
        fehler = std::current_exception();
        return false;
    }
    return true;
}

bool TAusgabe::LeerenGesichert(std::exception_ptr& fehler) noexcept {
    try {
        Leeren();
    } catch (...) {
        fehler = std::current_exception();
        return false;
    }
    return true;
}

void StueckeVerteilen(int64_t anzahl, const std::function<void(int64_t, TStueck&, TArbeit&)>& machen,
                      const std::function<void(int64_t, const TStueck&)>& schreiben) {
    const int64_t threads = std::min<int64_t>(KernAnzahl(BildSchreibKerne), anzahl);
    if (threads <= 1) {
        TStueck stueck;
        TArbeit arbeit;
        for (int64_t i = 0; i < anzahl; ++i) {
            machen(i, stueck, arbeit);
            schreiben(i, stueck);
        }
        return;
    }
    // A ring of places: piece i is made into place i mod fenster once piece i - fenster is written.
    const int64_t fenster = 2 * threads;
    std::vector<TStueck> plaetze(static_cast<std::size_t>(fenster));
    std::vector<char> bereit(static_cast<std::size_t>(fenster), 0);
    std::mutex m;
    std::condition_variable cv;
    int64_t naechstes = 0, geschrieben = 0;
    bool ende = false;
    std::exception_ptr fehler;
    auto scheitern = [&](std::exception_ptr f) {
        std::lock_guard<std::mutex> l(m);
        if (!fehler) fehler = f;
        ende = true;
        cv.notify_all();
    };
    auto arbeiter = [&]() {
        TArbeit arbeit;
        for (;;) {
            int64_t i;
            {
                std::unique_lock<std::mutex> l(m);
                cv.wait(l, [&] { return ende || naechstes >= anzahl || naechstes < geschrieben + fenster; });
                if (ende || naechstes >= anzahl) return;
                i = naechstes++;
            }
            const std::size_t platz = static_cast<std::size_t>(i % fenster);
            try {
                machen(i, plaetze[platz], arbeit);
            } catch (...) {
                scheitern(std::current_exception());
                return;
            }
            std::lock_guard<std::mutex> l(m);
            bereit[platz] = 1;
            cv.notify_all();
        }
    };
    std::vector<std::thread> laeufer;
    try {
        for (int64_t t = 0; t < threads; ++t)
            laeufer.emplace_back(arbeiter);
    } catch (const std::system_error&) {
        // Fewer threads than asked for still do the work; none at all is a failure below.
        if (laeufer.empty()) scheitern(std::current_exception());
    }
    for (int64_t i = 0; i < anzahl; ++i) {
        const std::size_t platz = static_cast<std::size_t>(i % fenster);
        {
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [&] { return ende || bereit[platz]; });
            if (ende) break;
        }
        try {
            schreiben(i, plaetze[platz]);
        } catch (...) {
            scheitern(std::current_exception());
            break;
        }
        std::lock_guard<std::mutex> l(m);
        bereit[platz] = 0;
        geschrieben = i + 1;
        cv.notify_all();
    }
    for (std::thread& t : laeufer)
        t.join();
    if (fehler) std::rethrow_exception(fehler);
}

void ZlibKomprimieren(const TArbeit& arbeit, std::vector<uint8_t>& ziel) {
    // One compressor per thread, kept for the next strip.
    struct TFrei {
        void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
    };
    thread_local std::unique_ptr<libdeflate_compressor, TFrei> kompressor;
    if (!kompressor) kompressor.reset(libdeflate_alloc_compressor(6));
    if (!kompressor) throw ESpeicherMangel("Nicht genug Arbeitsspeicher zum Komprimieren des Bildes");
    const std::vector<uint8_t>& roh = arbeit.Roh;
    ziel.resize(libdeflate_zlib_compress_bound(kompressor.get(), roh.size()));
    const std::size_t laenge =
        libdeflate_zlib_compress(kompressor.get(), roh.data(), roh.size(), ziel.data(), ziel.size());
    // Within the bound the compression cannot fail.
    if (laenge == 0) throw Exception("Das Bild lässt sich nicht komprimieren.");
    ziel.resize(laenge);
}

void U16LE(std::vector<uint8_t>& k, uint32_t v) {
    k.push_back(static_cast<uint8_t>(v));
    k.push_back(static_cast<uint8_t>(v >> 8));
}

void U32LE(std::vector<uint8_t>& k, uint32_t v) {
    U16LE(k, v & 0xffff);
    U16LE(k, v >> 16);
}

std::size_t TBildQuelle::LesenGesichert(void* ziel, std::size_t n, std::exception_ptr& fehler) noexcept {
    try {
        return Lesen(ziel, n);
    } catch (...) {
        fehler = std::current_exception();
        return SIZE_MAX;
    }
}

void TBildQuelle::Ungueltig(const std::string& grund) const {
    throw EUngueltigeDatei(grund, name_);
}

void TBildQuelle::Genau(void* ziel, std::size_t n) {
    if (Lesen(ziel, n) != n) Ungueltig("Die Datei endet zu früh.");
}

uint8_t TBildQuelle::U8() {
    uint8_t b;
    Genau(&b, 1);
    return b;
}

uint16_t TBildQuelle::U16LE() {
    uint8_t b[2];
    Genau(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t TBildQuelle::U32LE() {
    uint8_t b[4];
    Genau(b, 4);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void TBildQuelle::Ueberspringen(int64_t n) {
    if (n < 0 || n > Rest()) Ungueltig("Die Datei endet zu früh.");
    Setzen(Position() + n);
}

void TBildQuelle::RestPruefen(int64_t n) const {
    if (n > Rest()) Ungueltig("Die Datei endet zu früh.");
}

TDateiQuelle::TDateiQuelle(const std::string& pfad)
    : TBildQuelle(pfad), datei_(pfad, TDateiStrom::fmOpenRead), groesse_(datei_.Size()), puffer_(65536) {}

std::size_t TDateiQuelle::Lesen(void* ziel, std::size_t n) {
    auto* z = static_cast<uint8_t*>(ziel);
    std::size_t gelesen = 0;
    while (gelesen < n) {
        if (pufferPos_ == pufferEnde_) {
            if (n - gelesen >= puffer_.size()) {
                std::size_t r = datei_.Read(z + gelesen, n - gelesen);
                pufferPos_ = pufferEnde_ = 0;
                gelesen += r;
                position_ += static_cast<int64_t>(r);
                break;
            }
            pufferPos_ = 0;
            pufferEnde_ = datei_.Read(puffer_.data(), puffer_.size());
            if (pufferEnde_ == 0) break;
        }
        std::size_t k = std::min(n - gelesen, pufferEnde_ - pufferPos_);
        std::memcpy(z + gelesen, puffer_.data() + pufferPos_, k);
        pufferPos_ += k;
        gelesen += k;
        position_ += static_cast<int64_t>(k);
    }
    return gelesen;
}

void TDateiQuelle::Setzen(int64_t position) {
    if (position < 0 || position > groesse_) Ungueltig("Ungültige Position in der Datei.");
    // Within the buffer only the read position moves.
    int64_t pufferAnfang = position_ - static_cast<int64_t>(pufferPos_);
    if (position >= pufferAnfang && position <= pufferAnfang + static_cast<int64_t>(pufferEnde_)) {
        pufferPos_ = static_cast<std::size_t>(position - pufferAnfang);
    } else {
        datei_.Seek(position);
        pufferPos_ = pufferEnde_ = 0;
    }
    position_ = position;
}

TSpeicherQuelle::TSpeicherQuelle(const uint8_t* daten, std::size_t anzahl)
    : TBildQuelle("(Speicher)"), daten_(daten), anzahl_(daten ? anzahl : 0) {}

std::size_t TSpeicherQuelle::Lesen(void* ziel, std::size_t n) {
    std::size_t k = std::min(n, anzahl_ - position_);
    if (k > 0) std::memcpy(ziel, daten_ + position_, k);
    position_ += k;
    return k;
}

void TSpeicherQuelle::Setzen(int64_t position) {
    if (position < 0 || position > Groesse()) Ungueltig("Ungültige Position in der Datei.");
    position_ = static_cast<std::size_t>(position);
}

void LeseGroessePruefen(const TBildQuelle& q, int64_t breite, int64_t hoehe, int64_t maxPixel) {
    if (breite < 1 || hoehe < 1) q.Ungueltig("Das Bild hat keine Pixel.");
    if (breite > BildLesenMaxSeite || hoehe > BildLesenMaxSeite || breite * hoehe > maxPixel)
        q.Ungueltig("Das Bild ist mit " + std::to_string(breite) + " x " + std::to_string(hoehe) +
                    " Pixeln zu groß zum Lesen.");
}

} // namespace bilddatei
