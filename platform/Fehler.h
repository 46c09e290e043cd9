#pragma once
// The program's failures as exceptions. Their messages are UTF-8 and German, like the titles and
// buttons of the message dialog (Meldungen.h).
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every open, read, write, seek and close failure: the operating system's error text and the file name.
class EInOutError : public Exception {
public:
    EInOutError(const std::string& betriebssystemText, const std::string& dateiName, int fehlerCode = 0);
    const std::string& DateiName() const { return dateiName_; }
    int FehlerCode() const { return fehlerCode_; }

private:
    std::string dateiName_;
    int fehlerCode_;
};

// A reader's refusal of outside input that is not a valid file of its kind.
class EUngueltigeDatei : public Exception {
public:
    EUngueltigeDatei(const std::string& grund, const std::string& dateiName = {});
};

class EIntOverflow : public Exception {
public:
    EIntOverflow() : Exception("Integer-Überlauf") {}
};

class ERangeError : public Exception {
public:
    ERangeError() : Exception("Fehler bei Bereichsprüfung") {}
};

class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Ungültige Gleitkommaoperation") {}
};

class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Division durch Null") {}
};

class EOverflow : public Exception {
public:
    EOverflow() : Exception("Gleitkommaüberlauf") {}
};

// The text-to-number conversion failure ("'x' ist kein gültiger Integerwert").
class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError KeinInteger(const std::string& text);
};

// Not enough memory for what a map needs; carries a message fit for the user.
class ESpeicherMangel : public Exception {
public:
    using Exception::Exception;
};
