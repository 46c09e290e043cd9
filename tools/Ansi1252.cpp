#include "tools/Ansi1252.h"

#include "platform/Ansi.h"

namespace {

// Base letters of U+0100..U+017F.
constexpr char LateinErweitertA[] = "AaAaAaCcCcCcCcDd"
                                    "DdEeEeEeEeEeGgGg"
                                    "GgGgHhHhIiIiIiIi"
                                    "IiIiJjKkkLlLlLlL"
                                    "lLlNnNnNnnNnOoOo"
                                    "OoOoRrRrRrSsSsSs"
                                    "SsTtTtTtUuUuUuUu"
                                    "UuUuWwYyYZzZzZzs";

// The base letter of a code point without a Windows-1252 code, or 0.
char Grundbuchstabe(char32_t u) {
    if (u >= 0x100 && u <= 0x17F) return LateinErweitertA[u - 0x100];
    switch (u) {
    case 0x0218:
        return 'S';
    case 0x0219:
        return 's';
    case 0x021A:
        return 'T';
    case 0x021B:
        return 't';
    case 0x01A0:
        return 'O';
    case 0x01A1:
        return 'o';
    case 0x01AF:
        return 'U';
    case 0x01B0:
        return 'u';
    case 0x01CD:
        return 'A';
    case 0x01CE:
        return 'a';
    case 0x02BB:
    case 0x02BC:
    case 0x02BE:
    case 0x02BF:
        return '\'';
    default:
        break;
    }
    // Vietnamese letters with two marks: pairs of capital and small letter.
    if (u >= 0x1EA0 && u <= 0x1EF9) {
        bool klein = (u - 0x1EA0) % 2 == 1;
        char c = u <= 0x1EB7   ? 'A'
                 : u <= 0x1EC7 ? 'E'
                 : u <= 0x1ECB ? 'I'
                 : u <= 0x1EE3 ? 'O'
                 : u <= 0x1EF1 ? 'U'
                               : 'Y';
        return klein ? char(c + 32) : c;
    }
    return 0;
}

// Decodes one UTF-8 sequence at i; false when it is not valid.
bool Dekodieren(std::string_view s, std::size_t& i, char32_t& u) {
    unsigned char c = s[i];
    int folge = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (folge < 0 || i + std::size_t(folge) >= s.size()) return false;
    u = folge == 0 ? c : folge == 1 ? (c & 0x1F) : folge == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= folge; ++k) {
        unsigned char f = s[i + std::size_t(k)];
        if ((f & 0xC0) != 0x80) return false;
        u = (u << 6) | (f & 0x3F);
    }
    if (folge > 0 && u < 0x80) return false;
    i += std::size_t(folge) + 1;
    return true;
}

} // namespace

std::string NameNachAnsi(std::string_view name) {
    bool mehrbyte = false;
    std::size_t i = 0;
    char32_t u = 0;
    while (i < name.size()) {
        if (!Dekodieren(name, i, u)) return std::string(name); // not UTF-8: Windows-1252 already
        if (u >= 0x80) mehrbyte = true;
    }
    if (!mehrbyte) return std::string(name);
    std::string aus;
    i = 0;
    while (i < name.size()) {
        std::size_t anfang = i;
        Dekodieren(name, i, u);
        std::string ansi = Utf8ToAnsi(name.substr(anfang, i - anfang));
        if (ansi == "?" && u != '?') {
            char g = Grundbuchstabe(u);
            aus += g ? g : '?';
        } else {
            aus += ansi;
        }
    }
    return aus;
}

std::string AnsiGross(std::string_view text) {
    std::string s(text);
    for (char& ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 32);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            c = static_cast<unsigned char>(c - 32);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            c = static_cast<unsigned char>(c - 16);
        else if (c == 0xFF)
            c = 0x9F;
        ch = static_cast<char>(c);
    }
    return s;
}

std::string NameKuerzen(const std::string& name, std::size_t n) {
    if (name.size() <= n) return name;
    std::size_t blank = name.rfind(' ', n);
    if (blank != std::string::npos && blank > n / 2) return name.substr(0, blank);
    return name.substr(0, n);
}
