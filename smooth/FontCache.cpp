#include "smooth/FontCache.h"

#include "platform/Datei.h"
#include "platform/SchriftQt.h"
#include "platform/Zahlen.h"
#include "smooth/SmoothText.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

bool FontCacheAktiv = false;
bool FontCacheAusgefallen = false;
std::string FontCacheOrdner = "FontCache";

namespace fs = std::filesystem;

namespace {
constexpr std::size_t NameLaenge = 100;
constexpr int32_t MaxGlyphSeite = 65536; // a side of a stored glyph; anything larger is damage

void Int32Schreiben(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(uint32_t(v) >> (8 * i));
}

int32_t Int32Lesen(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

std::string Pfad(const TFont& font, const char* endung) {
    return FontCacheName(font) + endung;
}

bool NurLesen(const std::string& pfad) {
    std::error_code ec;
    const fs::file_status s = fs::status(LinuxPfad(pfad), ec);
    return !ec && (s.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool DatEndung(const fs::path& p) {
    return SameText(p.extension().string(), ".Dat");
}
} // namespace

int32_t StilBits(const TFont& Font) {
    return Font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
}

int32_t PitchWert(const TFont&) {
    return 0;
}

int32_t FontPixelsPerInch(const TFont&) {
    return BildschirmPPI;
}

std::string FontCacheName(const TFont& Font) {
    static const char hex[] = "0123456789ABCDEF";
    std::string name = IncludeTrailingPathDelimiter(FontCacheOrdner);
    for (int32_t zahl : {StilBits(Font), PitchWert(Font) & 127, Font.Size, Font.Height})
        name += IntToStr(zahl) + "_";
    // Letter case is escaped too: the file layer finds names without regard to case.
    for (unsigned char c : Font.Name) {
        const bool frei =
            (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_';
        if (frei) {
            name += char(c);
        } else {
            name += '%';
            name += hex[c >> 4];
            name += hex[c & 15];
        }
    }
    return name;
}

bool CacheVorhanden(const TFont& Font) {
    return DirectoryExists(FontCacheOrdner) && FileExists(Pfad(Font, ".Hdr"));
}

void CacheSchreiben(int32_t Slot) {
    const TSmoothZeichensatz& satz = *Zeichensaetze[Slot];
    const TFont& font = satz.Font;
    std::vector<uint8_t> kopf(FontCacheKopfGroesse, 0);
    Int32Schreiben(&kopf[0], font.Height);
    Int32Schreiben(&kopf[4], font.Size);
    Int32Schreiben(&kopf[8], FontPixelsPerInch(font));
    const std::size_t n = std::min(font.Name.size(), NameLaenge);
    kopf[12] = static_cast<uint8_t>(n);
    std::copy_n(font.Name.begin(), n, kopf.begin() + 13);
    kopf[113] = static_cast<uint8_t>(StilBits(font));
    kopf[114] = static_cast<uint8_t>(PitchWert(font));
    std::vector<uint8_t> daten;
    for (int code = 0; code < 256; ++code) {
        const TGlyph& g = satz.Glyphen[std::size_t(code)];
        Int32Schreiben(&kopf[116 + 4 * std::size_t(code)], g.Width);
        Int32Schreiben(&kopf[1140 + 4 * std::size_t(code)], g.Height);
        if (g.Gerendert()) daten.insert(daten.end(), g.Bits.begin(), g.Bits.end());
    }
    if (!ForceDirectories(FontCacheOrdner))
        throw EInOutError("Ordner kann nicht angelegt werden", FontCacheOrdner);
    const std::string hdr = Pfad(font, ".Hdr");
    if (FileExists(hdr) && NurLesen(hdr)) return;
    DateiSchreibenSicher(Pfad(font, ".Dat"), daten.data(), daten.size());
    DateiSchreibenSicher(hdr, kopf.data(), kopf.size());
}

bool CacheLesen(int32_t Slot) {
    TSmoothZeichensatz& satz = *Zeichensaetze[Slot];
    const std::string hdr = Pfad(satz.Font, ".Hdr"), dat = Pfad(satz.Font, ".Dat");
    std::vector<uint8_t> kopf(FontCacheKopfGroesse);
    {
        TDateiStrom f(hdr, TDateiStrom::fmOpenRead);
        if (f.Size() != FontCacheKopfGroesse) return false;
        f.ReadBuffer(kopf.data(), kopf.size());
    }
    TFont font = satz.Font;
    font.Height = Int32Lesen(&kopf[0]);
    font.Size = Int32Lesen(&kopf[4]);
    font.Name.assign(reinterpret_cast<const char*>(&kopf[13]), std::min<std::size_t>(kopf[12], NameLaenge));
    font.Style = kopf[113];
    // A pair of another font (a damaged or foreign file) is not used.
    if (!GleicheSchrift(font, satz.Font) || Int32Lesen(&kopf[8]) != FontPixelsPerInch(font) ||
        kopf[114] != PitchWert(font))
        return false;
    int64_t summe = 0;
    std::array<int32_t, 256> breite{}, hoehe{};
    for (int code = 0; code < 256; ++code) {
        breite[std::size_t(code)] = Int32Lesen(&kopf[116 + 4 * std::size_t(code)]);
        hoehe[std::size_t(code)] = Int32Lesen(&kopf[1140 + 4 * std::size_t(code)]);
        const int32_t w = breite[std::size_t(code)], h = hoehe[std::size_t(code)];
        if (w == -1 && h == -1) continue;
        if (w < 0 || h < 0 || w > MaxGlyphSeite || h > MaxGlyphSeite) return false;
        summe += int64_t(w) * h;
    }
    std::vector<uint8_t> daten;
    {
        TDateiStrom f(dat, TDateiStrom::fmOpenRead);
        if (f.Size() != summe) return false;
        daten.resize(std::size_t(summe));
        if (!daten.empty()) f.ReadBuffer(daten.data(), daten.size());
    }
    std::size_t pos = 0;
    for (int code = 0; code < 256; ++code) {
        TGlyph& g = satz.Glyphen[std::size_t(code)];
        g.Width = breite[std::size_t(code)];
        g.Height = hoehe[std::size_t(code)];
        g.Bits.clear();
        if (!g.Gerendert()) continue;
        const std::size_t n = std::size_t(g.Width) * std::size_t(g.Height);
        g.Bits.assign(daten.begin() + std::ptrdiff_t(pos), daten.begin() + std::ptrdiff_t(pos + n));
        pos += n;
    }
    return true;
}

void CacheTrimmen() {
    const fs::path ordner = LinuxPfad(FontCacheOrdner);
    std::vector<fs::path> uebergangen; // pairs that could not be deleted
    for (;;) {
        std::error_code ec;
        std::vector<fs::path> dateien;
        for (fs::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec))
            if (it->is_regular_file(ec) && DatEndung(it->path())) dateien.push_back(it->path());
        if (ec) return;
        std::sort(dateien.begin(), dateien.end());
        int64_t summe = 0;
        const fs::path* aeltester = nullptr;
        fs::file_time_type aeltesteZeit{};
        for (const fs::path& p : dateien) {
            const auto groesse = fs::file_size(p, ec);
            if (ec) continue;
            summe += int64_t(groesse) + FontCacheKopfGroesse;
            const auto zeit = fs::last_write_time(p, ec);
            if (ec || std::find(uebergangen.begin(), uebergangen.end(), p) != uebergangen.end()) continue;
            if (!aeltester || zeit < aeltesteZeit) {
                aeltester = &p;
                aeltesteZeit = zeit;
            }
        }
        if (summe <= MaxFontCacheGroesse || !aeltester) return;
        fs::path hdr = *aeltester;
        hdr.replace_extension(".Hdr");
        // Header first: a ".Dat" file without its header is never read.
        fs::remove(LinuxPfad(hdr.string()), ec);
        if (!fs::remove(*aeltester, ec) || ec) uebergangen.push_back(*aeltester);
    }
}

void CacheAuslagern(int32_t Slot) {
    if (!FontCacheAktiv || FontCacheAusgefallen) return;
    try {
        CacheSchreiben(Slot);
        CacheTrimmen();
    } catch (const Exception&) {
        FontCacheAusgefallen = true;
    }
}

void CacheEinlesen(int32_t Slot) {
    if (!FontCacheAktiv || FontCacheAusgefallen) return;
    try {
        // A failed read leaves the set's glyphs as they were: unrendered.
        if (CacheVorhanden(Zeichensaetze[Slot]->Font)) CacheLesen(Slot);
    } catch (const Exception&) {
        FontCacheAusgefallen = true;
    }
}
