#include "platform/Fehler.h"

EInOutError::EInOutError(const std::string& betriebssystemText, const std::string& dateiName, int fehlerCode)
    : Exception(dateiName.empty() ? betriebssystemText : betriebssystemText + ": " + dateiName),
      dateiName_(dateiName), fehlerCode_(fehlerCode) {}

EUngueltigeDatei::EUngueltigeDatei(const std::string& grund, const std::string& dateiName)
    : Exception(dateiName.empty() ? "Ungültige Datei: " + grund
                                  : "Ungültige Datei: " + dateiName + ": " + grund) {}

EConvertError EConvertError::KeinInteger(const std::string& text) {
    return EConvertError("'" + text + "' ist kein gültiger Integerwert");
}
