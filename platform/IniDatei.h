#pragma once
// A settings file of sections and keys in the Windows INI form ("[Section]", "Key=Value"). Section and
// key look-up is case-insensitive, the order of sections and keys is kept, values are raw text (no
// escaping, backslashes kept). A missing file reads as empty; broken lines are skipped.
#include <string>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(std::string pfad);

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& vorgabe) const;
    // The value as a decimal integer; the default when missing or not an integer.
    int ReadInteger(const std::string& section, const std::string& key, int vorgabe) const;
    // "1"/"0" as the class library writes them; other integers count as True when non-zero.
    bool ReadBool(const std::string& section, const std::string& key, bool vorgabe) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& wert);
    void WriteInteger(const std::string& section, const std::string& key, int wert);
    void WriteBool(const std::string& section, const std::string& key, bool wert);
    // Writes the file (through a temporary and a rename); creates its folder when missing.
    void UpdateFile() const;

    const std::string& Pfad() const { return pfad_; }

private:
    struct Eintrag {
        std::string key, wert;
    };
    struct Abschnitt {
        std::string name;
        std::vector<Eintrag> eintraege;
    };
    std::string pfad_;
    std::vector<Abschnitt> abschnitte_;
    void Einlesen(const std::string& text);
    const Eintrag* Finden(const std::string& section, const std::string& key) const;
};
