#pragma once
// The tile archives: LHA archives of one member stored under the empty name, the raw tile cells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Expands the member stored under the empty name of the archive (a program path) into Ziel, which is
// emptied first. Raises the archive component's failure when the archive cannot be opened or read.
void KachelArchivExpandieren(const std::string& Archiv, std::vector<uint8_t>& Ziel);

// Expands the archive's member and copies its first n bytes into Ziel. A member shorter than n is a
// damaged archive and raises the archive component's failure; Ziel is then left as it was.
void KachelMitgliedLesen(const std::string& Archiv, void* Ziel, std::size_t n);
