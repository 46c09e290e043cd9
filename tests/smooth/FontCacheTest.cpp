// The glyph disk cache, switched off in the program: its file names stay inside the folder and
// differ for different fonts, a stored set reads back whole, foreign or damaged pairs are not used,
// read-only headers are kept, and trimming ends even when a pair cannot be deleted.
#include "smooth/FontCache.h"

#include "platform/Datei.h"
#include "platform/Fehler.h"
#include "smooth/SmoothText.h"

#include "TestHilfen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
TFont Schrift(const std::string& name, int32_t punkte, uint8_t stil = 0) {
    TFont f;
    f.Name = name;
    f.SetSize(punkte);
    f.Style = stil;
    return f;
}

// The text followed by the number (written so, as GCC 12 misjudges "text" + std::to_string(i)).
std::string Mit(const char* text, int i) {
    std::string s = text;
    s += std::to_string(i);
    return s;
}

class FontCache : public ::testing::Test {
protected:
    void SetUp() override {
        ZeichensatzCacheLeeren();
        alterOrdner_ = FontCacheOrdner;
        FontCacheOrdner = ordner_.Unter("FontCache");
    }
    void TearDown() override {
        FontCacheOrdner = alterOrdner_;
        FontCacheAktiv = false;
        FontCacheAusgefallen = false;
        ZeichensatzCacheLeeren();
    }
    int32_t SatzMitGlyphen(const TFont& font, const std::string& text) {
        TCanvas c;
        c.Font = font;
        SmoothTextWidth(c, text);
        return ZeichensatzSuchen(font);
    }
    TTempOrdner ordner_;
    std::string alterOrdner_;
};
} // namespace

TEST_F(FontCache, AusgeschaltetUndOhneOrdner) {
    EXPECT_FALSE(FontCacheAktiv);
    FontCacheOrdner = alterOrdner_;
    EXPECT_EQ(FontCacheOrdner, "FontCache");
    // Evicting sets with the switch off writes nothing.
    FontCacheOrdner = ordner_.Unter("FontCache");
    TCanvas c;
    for (int i = 0; i < ZeichensatzPlaetze + 3; ++i) {
        c.Font = Schrift(Mit("F", 1000 + i), 8);
        SmoothTextWidth(c, "");
    }
    EXPECT_FALSE(DirectoryExists(FontCacheOrdner));
}

TEST_F(FontCache, NamenBleibenImOrdnerUndSindEindeutig) {
    FontCacheOrdner = "FontCache";
    EXPECT_EQ(FontCacheName(Schrift("Arial", 8)), "FontCache/0_0_8_-11_%41rial");
    EXPECT_EQ(FontCacheName(Schrift("Times New Roman", 12, fsBold | fsItalic)),
              "FontCache/3_0_12_-16_%54imes %4Eew %52oman");
    // Names that would leave the folder or name another file.
    for (const char* name :
         {"../../etc/passwd", "..", "a/b", "a\\b", "/abs", "C:\\x", "%41rial", "\xE4\xF6"}) {
        const std::string n = FontCacheName(Schrift(name, 8));
        const std::string rest = n.substr(std::string("FontCache/").size());
        EXPECT_EQ(rest.find('/'), std::string::npos) << name;
        EXPECT_EQ(rest.find('\\'), std::string::npos) << name;
        EXPECT_EQ(rest.find(".."), std::string::npos) << name;
    }
    // The numbers have separators: sizes 1 / -11 and 11 / -1 give two names, and so do names that
    // differ only in letter case (the file layer finds names without regard to case).
    TFont a = Schrift("Arial", 8), b = a;
    a.Size = 1;
    a.Height = -11;
    b.Size = 11;
    b.Height = -1;
    std::set<std::string> namen;
    for (const TFont& f : {a, b, Schrift("Arial", 8), Schrift("arial", 8), Schrift("ARIAL", 8),
                           Schrift("Arial", 8, fsBold), Schrift("Arial", 80), Schrift("%41rial", 8)})
        namen.insert(LowerCase(FontCacheName(f)));
    EXPECT_EQ(namen.size(), 8u);
}

TEST_F(FontCache, SchreibenUndLesen) {
    const TFont font = Schrift("Arial", 9, fsItalic);
    const int32_t slot = SatzMitGlyphen(font, "Kairo");
    const TSmoothZeichensatz vorher = *Zeichensaetze[slot];
    EXPECT_FALSE(CacheVorhanden(font));
    CacheSchreiben(slot);
    ASSERT_TRUE(CacheVorhanden(font));
    EXPECT_EQ(DateiGroesse(FontCacheName(font) + ".Hdr"), FontCacheKopfGroesse);
    const std::vector<uint8_t> kopf = LeseAlles(LinuxPfad(FontCacheName(font) + ".Hdr").string());
    EXPECT_EQ(kopf[12], 5); // "Arial"
    EXPECT_EQ(kopf[113], fsItalic);
    EXPECT_EQ(kopf[8], 96);
    int64_t bytes = 0;
    for (const TGlyph& g : vorher.Glyphen)
        if (g.Gerendert()) bytes += int64_t(g.Width) * g.Height;
    EXPECT_EQ(DateiGroesse(FontCacheName(font) + ".Dat"), bytes);

    // A fresh set of the same font reads the glyphs back, when the switch is on.
    ZeichensatzCacheLeeren();
    FontCacheAktiv = true;
    TCanvas c;
    c.Font = font;
    SmoothTextWidth(c, "");
    const TSmoothZeichensatz& nachher = *Zeichensaetze[ZeichensatzSuchen(font)];
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(nachher.Glyphen[code].Width, vorher.Glyphen[code].Width) << code;
        EXPECT_EQ(nachher.Glyphen[code].Height, vorher.Glyphen[code].Height) << code;
        EXPECT_EQ(nachher.Glyphen[code].Bits, vorher.Glyphen[code].Bits) << code;
    }
}

TEST_F(FontCache, FremdeOderBeschaedigtePaareWerdenNichtBenutzt) {
    const TFont font = Schrift("Arial", 9);
    const int32_t slot = SatzMitGlyphen(font, "Rom");
    CacheSchreiben(slot);
    const std::string hdr = LinuxPfad(FontCacheName(font) + ".Hdr").string();
    const std::string dat = LinuxPfad(FontCacheName(font) + ".Dat").string();
    const std::vector<uint8_t> kopf = LeseAlles(hdr), daten = LeseAlles(dat);
    auto leer = [&] {
        ZeichensatzCacheLeeren();
        TCanvas c;
        c.Font = font;
        SmoothTextWidth(c, "");
        return ZeichensatzSuchen(font);
    };
    struct Fall {
        const char* name;
        std::vector<uint8_t> kopf, daten;
    };
    std::vector<Fall> faelle;
    auto k = kopf;
    k[13] = 'B'; // another font's name
    faelle.push_back({"fremder Name", k, daten});
    k = kopf;
    k[116 + 4 * 'R'] = 0xFF; // a width that does not match the glyph bytes
    faelle.push_back({"falsche Breite", k, daten});
    k = kopf;
    k[1140 + 4 * 'o' + 3] = 0x80; // negative height
    faelle.push_back({"negative Hoehe", k, daten});
    faelle.push_back({"kurzer Kopf", std::vector<uint8_t>(kopf.begin(), kopf.end() - 1), daten});
    faelle.push_back({"kurze Glyphen", kopf, std::vector<uint8_t>(daten.begin(), daten.end() - 1)});
    for (const Fall& f : faelle) {
        ordner_.Schreiben("FontCache/" + fs::path(hdr).filename().string(), f.kopf);
        ordner_.Schreiben("FontCache/" + fs::path(dat).filename().string(), f.daten);
        const int32_t s = leer();
        EXPECT_FALSE(CacheLesen(s)) << f.name;
        for (const TGlyph& g : Zeichensaetze[s]->Glyphen)
            EXPECT_FALSE(g.Gerendert()) << f.name;
    }
    fs::remove(dat);
    EXPECT_THROW(CacheLesen(leer()), EInOutError);
}

TEST_F(FontCache, EinCacheDerVersagtWirdUebergangen) {
    // A folder that cannot be made (a file stands in its path): the first eviction fails, and every
    // font after it is made all the same, without the disk cache.
    ordner_.Schreiben("Datei", "x");
    FontCacheOrdner = ordner_.Unter("Datei/FontCache");
    FontCacheAktiv = true;
    for (int i = 0; i < ZeichensatzPlaetze + 5; ++i)
        ASSERT_NO_THROW(SatzMitGlyphen(Schrift(Mit("Arial ", i), 8), i % 100 == 0 ? "Lima" : "")) << i;
    EXPECT_TRUE(FontCacheAusgefallen);
    EXPECT_FALSE(DirectoryExists(FontCacheOrdner));

    // A pair that cannot be read (its glyphs are a folder): the set starts without glyphs.
    FontCacheAusgefallen = false;
    FontCacheOrdner = ordner_.Unter("FontCache");
    ZeichensatzCacheLeeren();
    const TFont font = Schrift("Arial", 9);
    FontCacheAktiv = false;
    CacheSchreiben(SatzMitGlyphen(font, "Rom"));
    const std::string dat = LinuxPfad(FontCacheName(font) + ".Dat").string();
    fs::remove(dat);
    fs::create_directories(dat);
    ZeichensatzCacheLeeren();
    FontCacheAktiv = true;
    int32_t slot = 0;
    EXPECT_NO_THROW(slot = SatzMitGlyphen(font, ""));
    EXPECT_TRUE(FontCacheAusgefallen);
    for (const TGlyph& g : Zeichensaetze[slot]->Glyphen)
        EXPECT_FALSE(g.Gerendert());
}

TEST_F(FontCache, SchreibgeschuetzterKopfBleibt) {
    const TFont font = Schrift("Arial", 9);
    CacheSchreiben(SatzMitGlyphen(font, "a"));
    const std::string hdr = LinuxPfad(FontCacheName(font) + ".Hdr").string();
    const std::vector<uint8_t> alt = LeseAlles(hdr);
    chmod(hdr.c_str(), 0444);
    CacheSchreiben(SatzMitGlyphen(font, "abcdef"));
    EXPECT_EQ(LeseAlles(hdr), alt);
    chmod(hdr.c_str(), 0644);
    CacheSchreiben(SatzMitGlyphen(font, "abcdef"));
    EXPECT_NE(LeseAlles(hdr), alt);
}

TEST_F(FontCache, TrimmenLoeschtDieAeltestenPaare) {
    ASSERT_TRUE(ForceDirectories(FontCacheOrdner));
    // Five pairs of 1.5 MB: the total must fall to 5,000,000 bytes or below.
    const auto jetzt = fs::file_time_type::clock::now();
    for (int i = 0; i < 5; ++i) {
        const std::string basis = Mit("FontCache/", i);
        ordner_.Schreiben(basis + ".Hdr", std::vector<uint8_t>(FontCacheKopfGroesse));
        const std::string dat = ordner_.Schreiben(basis + ".Dat", std::vector<uint8_t>(1500000));
        fs::last_write_time(dat, jetzt - std::chrono::hours(10 - i));
    }
    ordner_.Schreiben("FontCache/fremd.txt", std::vector<uint8_t>(3000000));
    CacheTrimmen();
    for (int i = 0; i < 5; ++i) {
        const bool bleibt = i >= 2;
        EXPECT_EQ(FileExists(ordner_.Unter(Mit("FontCache/", i) + ".Dat")), bleibt) << i;
        EXPECT_EQ(FileExists(ordner_.Unter(Mit("FontCache/", i) + ".Hdr")), bleibt) << i;
    }
    EXPECT_TRUE(FileExists(ordner_.Unter("FontCache/fremd.txt")));

    // A pair that cannot be deleted is passed over, and trimming ends.
    if (geteuid() != 0) {
        ordner_.Schreiben("FontCache/gross.Dat", std::vector<uint8_t>(6000000));
        chmod(LinuxPfad(FontCacheOrdner).c_str(), 0555);
        CacheTrimmen();
        chmod(LinuxPfad(FontCacheOrdner).c_str(), 0755);
        EXPECT_TRUE(FileExists(ordner_.Unter("FontCache/gross.Dat")));
    }
    // A folder that does not exist.
    FontCacheOrdner = ordner_.Unter("nicht da");
    CacheTrimmen();
}
