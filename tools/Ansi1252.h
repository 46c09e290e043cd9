#pragma once
// Names of the geodata as Windows-1252 texts of the town table.
#include <string>
#include <string_view>

// A name from a source file: valid UTF-8 (with at least one multi-byte character) is converted, and a
// letter without a Windows-1252 code is written as its base letter (Ł as L, ş as s, ơ as o, ...);
// anything else is taken to be Windows-1252 already, as the dBase files of Natural Earth are.
std::string NameNachAnsi(std::string_view name);

// Upper case of a Windows-1252 text, accented letters included (é as É, š as Š, ÿ as Ÿ).
std::string AnsiGross(std::string_view text);

// The name cut to at most `n` bytes, at the last blank within the limit when there is one.
std::string NameKuerzen(const std::string& name, std::size_t n);
