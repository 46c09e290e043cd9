#include "geodata/KachelArchiv.h"

#include "platform/Datei.h"
#include "platform/Lha.h"

#include <cstring>

namespace {

// The archive component's failure for a tile archive, with a word on how to get a good data folder
// again: such a file is part of the folder the data builder makes.
class EKachelArchivFehler : public ELhaFehler {
public:
    explicit EKachelArchivFehler(const ELhaFehler& fehler)
        : ELhaFehler(fehler),
          text_(std::string(fehler.what()) + "\n\nThe data folder is damaged. \"orbilithon-data build\" (or "
                                             "./run.sh) builds it again.") {}
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

} // namespace

void KachelArchivExpandieren(const std::string& Archiv, std::vector<uint8_t>& Ziel) {
    Ziel.clear();
    Compressor.ExpandToStream(Archiv, Ziel, "");
}

void KachelMitgliedLesen(const std::string& Archiv, void* Ziel, std::size_t n) {
    try {
        std::vector<uint8_t> strom;
        KachelArchivExpandieren(Archiv, strom);
        if (strom.size() < n)
            throw ELhaFehler("LHA-Archiv beschädigt (Kachel mit " + std::to_string(strom.size()) + " statt " +
                                 std::to_string(n) + " Bytes)",
                             LinuxPfad(Archiv).string());
        std::memcpy(Ziel, strom.data(), n);
    } catch (const ELhaFehler& fehler) {
        throw EKachelArchivFehler(fehler);
    }
}
