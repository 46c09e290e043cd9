#pragma once
// The imported symbols: up to eight symbol lists named in ImportDateien of the settings, each
// line a position, a width and a metafile. Every list is read twice: once to count the symbols in
// view (for the progress) and to report missing lists, once to draw. A line that cannot be read,
// measured, loaded or drawn is passed over. A cancel ends the layer after the current symbol.
#include "model/Einstellungen.h"
#include "smooth/ImportSymbol.h"

#include <functional>
#include <string>

struct TEbenenKontext;

// Tells the user that a symbol list is missing ("File " name " not found.") or cannot be read (not a
// regular file, larger than MaxSymbolListeGroesse): an information box on the main thread, for which
// the computation waits. Programs without windows put their own here.
extern std::function<void(const std::string& Text)> ImportMeldung;
void ImportMeldungZeigen(const std::string& Text);

// The symbol's box in absolute degrees: its position widened by its size in whole degrees.
TGeoRechteck ImportBereich(const TImportSymbol& Symbol);
bool ImportImBild(const TGeoRechteck& Bereich);

// One line's symbol file: the name without its leading blanks and control characters, or, when no
// file has that name, the same name in the list's folder when that exists.
std::string ImportSymbolDatei(const std::string& Name, const std::string& Liste);

void ImportSymboleZeichnen(const TEbenenKontext& k);
