#include "platform/Ansi.h"

namespace {
// Code points of 0x80..0x9F; 0 for the unassigned codes (kept as C1 controls).
constexpr char32_t Tabelle80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void Anhaengen(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char ZuAnsi(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (Tabelle80[i] == c || (Tabelle80[i] == 0 && c == char32_t(0x80 + i)))
            return static_cast<char>(0x80 + i);
    }
    return '?';
}
} // namespace

bool AnsiDarstellbar(std::string_view utf8) {
    return AnsiToUtf8(Utf8ToAnsi(utf8)) == utf8;
}

bool AnsiPasst(std::string_view utf8, std::size_t laenge) {
    const std::string ansi = Utf8ToAnsi(utf8);
    return ansi.size() <= laenge && AnsiToUtf8(ansi) == utf8;
}

char32_t AnsiZeichenZuUnicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) {
        char32_t u = Tabelle80[c - 0x80];
        return u ? u : char32_t(c);
    }
    return c;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string s;
    s.reserve(ansi.size() + ansi.size() / 4);
    for (unsigned char c : ansi)
        Anhaengen(s, AnsiZeichenZuUnicode(c));
    return s;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string s;
    s.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = utf8[i];
        int folge = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (folge < 0 || i + folge >= utf8.size()) {
            s += '?';
            ++i;
            continue;
        }
        char32_t u = folge == 0 ? c : folge == 1 ? (c & 0x1F) : folge == 2 ? (c & 0x0F) : (c & 0x07);
        bool gut = true;
        for (int k = 1; k <= folge; ++k) {
            unsigned char f = utf8[i + k];
            if ((f & 0xC0) != 0x80) {
                gut = false;
                break;
            }
            u = (u << 6) | (f & 0x3F);
        }
        // Overlong forms (an ASCII character or NUL in disguise), surrogates and values beyond
        // Unicode are malformed too.
        constexpr char32_t kleinste[4] = {0, 0x80, 0x800, 0x10000};
        if (gut && (u < kleinste[folge] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF)) gut = false;
        if (!gut) {
            s += '?';
            ++i;
            continue;
        }
        s += ZuAnsi(u);
        i += folge + 1;
    }
    return s;
}
