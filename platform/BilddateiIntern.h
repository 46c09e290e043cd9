#pragma once
// The shared pieces of the picture file readers and writers: buffered output into a file, the byte
// source that the readers take their input from, and the entry points of each format.
#include "platform/Bilddatei.h"
#include "platform/Datei.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace bilddatei {

// Buffered sequential output into an open file.
class TAusgabe {
public:
    explicit TAusgabe(TDateiStrom& datei, std::size_t puffer = std::size_t(1) << 20);
    void Schreiben(const void* daten, std::size_t n);
    // Writes what is buffered; to be called before the file is closed.
    void Leeren();
    // For the callbacks of the C libraries, which must not see an exception: false when the write
    // failed, the failure then kept in `fehler` to be raised once the library has returned.
    bool SchreibenGesichert(const void* daten, std::size_t n, std::exception_ptr& fehler) noexcept;
    bool LeerenGesichert(std::exception_ptr& fehler) noexcept;

private:
    TDateiStrom& datei_;
    std::vector<uint8_t> puffer_;
    std::size_t belegt_ = 0;
};

// One piece of a file that is compressed on its own (a TIFF strip, a band of PNG rows): its bytes, and
// for the PNG stream the Adler-32 and the length of the data it was compressed from.
struct TStueck {
    std::vector<uint8_t> Daten;
    uint32_t Adler = 1;
    int64_t RohLaenge = 0;
};

// The work buffer of one thread, kept from one piece to the next: the data before compression.
struct TArbeit {
    std::vector<uint8_t> Roh;
};

// Makes pieces 0 to anzahl - 1 on KernAnzahl(BildSchreibKerne) threads and hands them to `schreiben` in their
// order on the calling thread. `machen` must depend on the index alone, so that the file is the same
// for any number of threads. Only a few pieces per thread wait to be written at any time. The first
// failure, of either function, stops the others and is raised here once every thread has ended.
void StueckeVerteilen(int64_t anzahl, const std::function<void(int64_t, TStueck&, TArbeit&)>& machen,
                      const std::function<void(int64_t, const TStueck&)>& schreiben);

// A zlib stream of arbeit.Roh, as TIFF's Deflate compression stores a strip (libdeflate at its
// default level), into `ziel`.
void ZlibKomprimieren(const TArbeit& arbeit, std::vector<uint8_t>& ziel);

// Little-endian integers into a header under construction.
void U16LE(std::vector<uint8_t>& k, uint32_t v);
void U32LE(std::vector<uint8_t>& k, uint32_t v);

// Where a reader takes its bytes from: a file or bytes in memory. Lesen raises EInOutError when the
// operating system reports a failure; a short count means the end.
class TBildQuelle {
public:
    explicit TBildQuelle(std::string name) : name_(std::move(name)) {}
    virtual ~TBildQuelle() = default;
    virtual std::size_t Lesen(void* ziel, std::size_t n) = 0;
    virtual int64_t Groesse() const = 0;
    virtual int64_t Position() const = 0;
    // Moves to a position from 0 to Groesse().
    virtual void Setzen(int64_t position) = 0;
    const std::string& Name() const { return name_; }
    int64_t Rest() const { return Groesse() - Position(); }
    // For the C libraries' callbacks: the count read, or SIZE_MAX with the failure kept in `fehler`.
    std::size_t LesenGesichert(void* ziel, std::size_t n, std::exception_ptr& fehler) noexcept;

    // The readers' checks, failing with EUngueltigeDatei that names this source.
    [[noreturn]] void Ungueltig(const std::string& grund) const;
    // Exactly n bytes, else "the file ends too soon".
    void Genau(void* ziel, std::size_t n);
    uint8_t U8();
    uint16_t U16LE();
    uint32_t U32LE();
    void Ueberspringen(int64_t n);
    // Fails unless at least n bytes are left (checked before a picture is allocated for them).
    void RestPruefen(int64_t n) const;

private:
    std::string name_;
};

class TDateiQuelle : public TBildQuelle {
public:
    explicit TDateiQuelle(const std::string& pfad);
    std::size_t Lesen(void* ziel, std::size_t n) override;
    int64_t Groesse() const override { return groesse_; }
    int64_t Position() const override { return position_; }
    void Setzen(int64_t position) override;

private:
    TDateiStrom datei_;
    int64_t groesse_;
    int64_t position_ = 0;
    std::vector<uint8_t> puffer_;
    std::size_t pufferPos_ = 0, pufferEnde_ = 0;
};

class TSpeicherQuelle : public TBildQuelle {
public:
    TSpeicherQuelle(const uint8_t* daten, std::size_t anzahl);
    std::size_t Lesen(void* ziel, std::size_t n) override;
    int64_t Groesse() const override { return static_cast<int64_t>(anzahl_); }
    int64_t Position() const override { return static_cast<int64_t>(position_); }
    void Setzen(int64_t position) override;

private:
    const uint8_t* daten_;
    std::size_t anzahl_;
    std::size_t position_ = 0;
};

// The size check of every reader: 1 to BildLesenMaxSeite a side and at most maxPixel in all.
void LeseGroessePruefen(const TBildQuelle& q, int64_t breite, int64_t hoehe, int64_t maxPixel);

// The formats. The writers get the picture already checked by BildGroessePruefen and not empty; the
// readers fill `bild` (a fresh picture, handed to the caller only on success).
void BmpSchreiben(const TPixelGraphic& bild, TDateiStrom& datei);
void BmpLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel);
void PnmSchreiben(const TPixelGraphic& bild, TDateiStrom& datei, TBildDateiFormat format);
void PnmLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel);
void TgaSchreiben(const TPixelGraphic& bild, TDateiStrom& datei);
void TgaLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel);
void JpegSchreiben(const TPixelGraphic& bild, TDateiStrom& datei);
void JpegLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel);
void PngSchreiben(const TPixelGraphic& bild, TDateiStrom& datei);
void PngLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel);
void TiffSchreiben(const TPixelGraphic& bild, TDateiStrom& datei);
void TiffLesen(TBildQuelle& q, TPixelGraphic& bild, int64_t maxPixel);

// The JPEG quality of map pictures (libjpeg's scale 0 to 100).
constexpr int JpegQualitaet = 90;
// Resolution written into the files' headers: 96 dots per inch, 3780 per metre.
constexpr int BildDpi = 96;
constexpr int BildPunkteJeMeter = 3780;

} // namespace bilddatei
