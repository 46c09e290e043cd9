#include "platform/IniDatei.h"

#include "platform/Datei.h"
#include "platform/Zahlen.h"

#include <string_view>

namespace {

// A carriage return counts as a blank: one kept at a value's end (a line ending in two, or in a
// return and tabs) would be taken for the line's end once the file is written again.
bool IstBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Getrimmt(std::string_view s) {
    while (!s.empty() && IstBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IstBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A name or value as written: a line break inside would start a line of its own in the file.
std::string Einzeilig(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c == '\r' || c == '\n') c = ' ';
    return r;
}

} // namespace

TIniFile::TIniFile(std::string pfad) : pfad_(std::move(pfad)) {
    std::vector<uint8_t> daten;
    try {
        daten = DateiLesen(pfad_);
    } catch (const EInOutError&) {
        return; // missing or unreadable: empty
    }
    Einlesen(std::string(daten.begin(), daten.end()));
}

void TIniFile::Einlesen(const std::string& text) {
    std::string_view rest(text);
    // Editors' UTF-8 marks (a file may have got two): a mark kept as data of the first line would be
    // taken for the file's own mark when the file is written and read again.
    while (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    abschnitte_.clear();
    while (!rest.empty()) {
        std::size_t ende = rest.find('\n');
        std::string_view zeile = rest.substr(0, ende);
        rest.remove_prefix(ende == std::string_view::npos ? rest.size() : ende + 1);
        if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);

        std::string_view t = Getrimmt(zeile);
        if (!t.empty() && t.front() == '[') {
            std::size_t zu = t.find(']');
            if (zu != std::string_view::npos) {
                abschnitte_.push_back({std::string(Getrimmt(t.substr(1, zu - 1))), true, {}});
                continue;
            }
        }
        if (abschnitte_.empty()) abschnitte_.push_back({std::string(), false, {}});
        Eintrag e;
        std::size_t gleich = t.find('=');
        if (t.empty() || t.front() == ';' || gleich == std::string_view::npos || gleich == 0 ||
            !abschnitte_.back().kopf) {
            e.roh = true;
            e.wert = std::string(zeile);
        } else {
            e.key = std::string(Getrimmt(t.substr(0, gleich)));
            e.wert = std::string(Getrimmt(t.substr(gleich + 1)));
        }
        abschnitte_.back().eintraege.push_back(std::move(e));
    }
}

const TIniFile::Abschnitt* TIniFile::AbschnittFinden(const std::string& section) const {
    for (const Abschnitt& a : abschnitte_)
        if (a.kopf && SameText(a.name, section)) return &a;
    return nullptr;
}

const TIniFile::Eintrag* TIniFile::Finden(const std::string& section, const std::string& key) const {
    const Abschnitt* a = AbschnittFinden(section);
    if (!a) return nullptr;
    for (const Eintrag& e : a->eintraege)
        if (!e.roh && SameText(e.key, key)) return &e;
    return nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& vorgabe) const {
    const Eintrag* e = Finden(section, key);
    return e ? e->wert : vorgabe;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int vorgabe) const {
    const Eintrag* e = Finden(section, key);
    int32_t wert = 0;
    if (e && TryStrToInt(e->wert, wert)) return wert;
    return vorgabe;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool vorgabe) const {
    return ReadInteger(section, key, vorgabe ? 1 : 0) != 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return Finden(section, key) != nullptr;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& wert) {
    const std::string name = std::string(Getrimmt(Einzeilig(section)));
    const std::string k = std::string(Getrimmt(Einzeilig(key)));
    const std::string w = std::string(Getrimmt(Einzeilig(wert)));
    Abschnitt* a = const_cast<Abschnitt*>(AbschnittFinden(name));
    if (!a) {
        abschnitte_.push_back({name, true, {}});
        a = &abschnitte_.back();
    }
    std::size_t nachLetztem = 0;
    for (std::size_t i = 0; i < a->eintraege.size(); ++i) {
        Eintrag& e = a->eintraege[i];
        if (e.roh) continue;
        if (SameText(e.key, k)) {
            e.wert = w;
            return;
        }
        nachLetztem = i + 1;
    }
    a->eintraege.insert(a->eintraege.begin() + static_cast<std::ptrdiff_t>(nachLetztem),
                        Eintrag{k, w, false});
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int wert) {
    WriteString(section, key, IntToStr(wert));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool wert) {
    WriteString(section, key, wert ? "1" : "0");
}

void TIniFile::UpdateFile() const {
    std::string text;
    for (const Abschnitt& a : abschnitte_) {
        if (a.kopf) text += "[" + a.name + "]\n";
        for (const Eintrag& e : a.eintraege)
            text += e.roh ? e.wert + "\n" : e.key + "=" + e.wert + "\n";
    }
    std::string ordner = ExtractFilePath(pfad_);
    if (!ordner.empty()) ForceDirectories(ordner);
    DateiSchreibenSicher(pfad_, text.data(), text.size());
}
