#pragma once
// The file layer. Paths arrive as the program builds them: folder strings that may hold backslashes
// ("<program>\Data\Topo\TopoArr.bin") and names whose letter case may differ from the names on disk.
// Here, and nowhere else, they become Linux paths: every '\' becomes '/', and each component that
// does not exist under its exact name is looked up without regard to case. A file that is created
// keeps the name as given. Every failure raises EInOutError with the system's text and the file name.
#include "platform/Fehler.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// The program's "open files for reading only from now on" switch, set once at start-up: while it is on,
// fmOpenReadWrite opens for reading only (the data files are never written through it).
void DateienNurLesen(bool an);
bool DateienNurLesenAn();

// The Linux path of a program path (separators mapped, components looked up without regard to case).
std::filesystem::path LinuxPfad(const std::string& programmPfad);

// A regular file (or a link to one) of that name exists.
bool FileExists(const std::string& pfad);
// Something of that name exists: a file, a folder, a FIFO, a device (a link is followed).
bool PfadVorhanden(const std::string& pfad);
bool DirectoryExists(const std::string& pfad);
// Creates the folder and its parents; false when that fails.
bool ForceDirectories(const std::string& pfad);
bool DeleteFile(const std::string& pfad);
// Size of a file in bytes; -1 when it does not exist.
int64_t DateiGroesse(const std::string& pfad);

// The pieces of a path, under their Windows names; both '\' and '/' count as separators.
std::string ExtractFilePath(const std::string& pfad); // with the trailing separator
std::string ExtractFileName(const std::string& pfad);
std::string ExtractFileExt(const std::string& pfad); // with the dot, empty when none
std::string ChangeFileExt(const std::string& pfad, const std::string& endung);
std::string IncludeTrailingPathDelimiter(const std::string& pfad);
std::string ExcludeTrailingPathDelimiter(const std::string& pfad);
// Absolute form of a path against the current folder.
std::string ExpandFileName(const std::string& pfad);
// Compares two names without regard to ASCII case.
bool SameText(const std::string& a, const std::string& b);
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);

// A file opened as a stream of bytes. For reading (fmOpenRead, and fmOpenReadWrite while the read-only
// switch is on) only a regular file is taken: a folder, a FIFO, a device or a socket is refused with
// EInOutError at once, without waiting for a writer. Name() and the file names of its failures are
// the path as this system has it (or meldeName).
class TDateiStrom {
public:
    enum Modus { fmOpenRead, fmOpenWrite, fmOpenReadWrite, fmCreate };
    // meldeName: the name that failures and Name() give, when it is not the path itself (the file
    // the user chose, for the temporary that stands in for it).
    TDateiStrom(const std::string& pfad, Modus modus, const std::string& meldeName = {});
    ~TDateiStrom();
    TDateiStrom(const TDateiStrom&) = delete;
    TDateiStrom& operator=(const TDateiStrom&) = delete;

    // Reads up to n bytes and returns how many were read.
    std::size_t Read(void* puffer, std::size_t n);
    // Reads exactly n bytes or raises EInOutError (a short read is a failure).
    void ReadBuffer(void* puffer, std::size_t n);
    void WriteBuffer(const void* puffer, std::size_t n);
    int64_t Size() const;
    int64_t Position() const;
    void Seek(int64_t position);
    // Flushes and closes; raises on a failed close (the destructor closes silently).
    void Close();
    const std::string& Name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;
};

// The whole content of a file.
std::vector<uint8_t> DateiLesen(const std::string& pfad);
// Writes a file whole through a temporary file beside it and a rename, so that a failure leaves the
// old file as it was.
void DateiSchreibenSicher(const std::string& pfad, const void* daten, std::size_t n);

// A file written through a temporary beside it: Commit renames it into place, and an object destroyed
// without Commit removes the temporary. The temporary is named "<target>.orbi<process id>-<n>.tmp",
// so that the program knows its own: the first one made in a folder in a run removes those that
// processes no longer running left there (a save cut short by kill -9 or a crash).
class TSicheresSchreiben {
public:
    explicit TSicheresSchreiben(const std::string& pfad);
    ~TSicheresSchreiben();
    TSicheresSchreiben(const TSicheresSchreiben&) = delete;
    TSicheresSchreiben& operator=(const TSicheresSchreiben&) = delete;
    // The temporary's path, for writers that open it themselves (libpng, libtiff, ...).
    const std::string& TempPfad() const { return temp_; }
    // The target's path: the name that failures give (a stream on the temporary takes it as its
    // meldeName).
    const std::string& Ziel() const { return ziel_; }
    // Writes the temporary whole.
    void Schreiben(const void* daten, std::size_t n);
    void Commit();
    // Several files that belong together (a picture and its settings file) replace their targets
    // together: when one of them cannot, those already in place give way to their old files again
    // (or go, where there was none) and the failure is raised, so the old files are kept as a set.
    static void Commit(std::initializer_list<TSicheresSchreiben*> alle);

private:
    std::string ziel_;
    std::string temp_;
    int eintrag_ = -1; // its place in the list of temporaries removed on a signal
    bool fertig_ = false;
    void Abmelden();
};

// Lets SIGINT and SIGTERM remove the temporaries of writes still under way before the signal ends the
// process as it would have (for a program without a window, such as the batch renderer).
void TempDateienBeiSignalEntfernen();
