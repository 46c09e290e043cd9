#pragma once
// A settings file of sections and keys in the Windows INI form ("[Section]", "Key=Value"), read whole
// at construction and written whole by UpdateFile. Section and key look-up is case-insensitive (ASCII),
// the order of sections and keys is kept, values are raw text (no escapes, no quotes, backslashes kept)
// with the blanks around key and value dropped. A missing or unreadable file reads as empty. Lines that
// are no section or key (blank lines, comments starting with ';', broken lines) are kept in place when
// the file is written again, but take no part in look-ups. Where a section or a key occurs twice, the
// first one counts, as with the platform's profile functions.
#include <string>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(std::string pfad);

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& vorgabe) const;
    // The value as a decimal integer (StrToInt); the default when missing or not an integer.
    int ReadInteger(const std::string& section, const std::string& key, int vorgabe) const;
    // "1" and "0" as WriteBool writes them; any other non-zero integer counts as True as well.
    bool ReadBool(const std::string& section, const std::string& key, bool vorgabe) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Changes the value in memory (a new key goes after the section's last key, a new section at the
    // end); UpdateFile writes it. Line breaks in a name or value become blanks, so that a value
    // cannot add lines of its own to the file.
    void WriteString(const std::string& section, const std::string& key, const std::string& wert);
    void WriteInteger(const std::string& section, const std::string& key, int wert);
    void WriteBool(const std::string& section, const std::string& key, bool wert);
    // Writes the file (through a temporary and a rename); creates its folder when missing. Raises
    // EInOutError when it cannot be written; the old file then stays as it was.
    void UpdateFile() const;

    const std::string& Pfad() const { return pfad_; }

private:
    struct Eintrag {
        std::string key, wert;
        bool roh = false; // a line kept as it stands (in wert), not a key
    };
    struct Abschnitt {
        std::string name;
        bool kopf = true; // false for the lines ahead of the first section
        std::vector<Eintrag> eintraege;
    };
    std::string pfad_;
    std::vector<Abschnitt> abschnitte_;
    void Einlesen(const std::string& text);
    const Abschnitt* AbschnittFinden(const std::string& section) const;
    const Eintrag* Finden(const std::string& section, const std::string& key) const;
};
