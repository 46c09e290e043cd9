#pragma once
// Texts of the program are byte strings in Windows-1252 (record fields, labels, town names, the
// degree sign 0xB0). File paths and messages are UTF-8. These convert at the edge.
#include <cstddef>
#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8; the five unassigned codes map to their C1 control characters.
std::string AnsiToUtf8(std::string_view ansi);
// UTF-8 to Windows-1252; a character without a code becomes '?', malformed UTF-8 bytes too.
std::string Utf8ToAnsi(std::string_view utf8);
// Whether a UTF-8 text comes back whole from Windows-1252 (no character of it becomes '?').
bool AnsiDarstellbar(std::string_view utf8);
// Whether a UTF-8 text can be kept whole in a record field of at most laenge bytes of Windows-1252:
// no letter of it turns into '?', nothing of it is cut off.
bool AnsiPasst(std::string_view utf8, std::size_t laenge);
// The Unicode code point of one Windows-1252 byte.
char32_t AnsiZeichenZuUnicode(unsigned char c);
