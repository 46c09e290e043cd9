#pragma once
// Printing over Qt's print support: the printer and its dialog, and sending a device-independent
// bitmap to the printer, scaled or at a position. With no printer installed, the print dialog offers
// printing into a PDF file.
//
// The printer's device pixels are its resolution's; the printable area is the page less the
// printer's margins, and drawing coordinates count from the printable area's top-left corner.
#include "platform/PixelGraphic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPrinter;
class QWidget;

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation o);
    // The printable area in device pixels.
    int32_t PageWidth() const;
    int32_t PageHeight() const;
    // The document's title (the job's name in the printer queue).
    std::string Title;
    // A document has been begun and not yet ended.
    bool Printing() const;
    // Begins a document on the chosen printer (or PDF file); raises Exception when it cannot be
    // opened. EndDoc finishes it and sends it off.
    void BeginDoc();
    void EndDoc();
    // The canvas of the page being printed (between BeginDoc and EndDoc), else none.
    QPainter* Canvas() const;

    QPrinter& QtDrucker() { return *drucker_; }

private:
    std::unique_ptr<QPrinter> drucker_;
    std::unique_ptr<QPainter> maler_;
};

// The one printer object of the program (created on first use; the application must exist).
TPrinter& Printer();

// The main window's print dialog: the user chooses the printer, a PDF file and the copies. A PDF file
// not yet named is offered as Vorschlag + ".pdf" in the user's home folder. False when cancelled.
bool PrintDialogExecute(QWidget* eltern, const std::string& Vorschlag);
// When set, answers the print dialog in the user's place (tests: a PDF file as the output).
extern std::function<bool(TPrinter&)> DruckDialogAntwort;

// The image-printing unit.
struct TPrinterPageInfo {
    int32_t PhysicalWidth = 0; // the whole sheet in device pixels
    int32_t PhysicalHeight = 0;
    int32_t PrintableWidth = 0;
    int32_t PrintableHeight = 0;
    int32_t OffsetX = 0; // where the printable area begins on the sheet
    int32_t OffsetY = 0;
    int32_t DpiX = 0;
    int32_t DpiY = 0;
};
// The page record of the printer whose page the canvas draws; all zero without one.
void GetPrinterPageInfo(QPainter* dc, TPrinterPageInfo& info);

// A block of the unit's memory: the bitmap's header or its bits. 0 is no block.
struct TDIBBlock;
using TDIBHandle = TDIBBlock*;
// A device-independent bitmap of the picture's pixels: its header and its bits, each a block, with
// its size. The bits share the picture's pixels (no copy of a large map is made); the picture must
// stay unchanged until the bits are freed.
void DIBFromBitmap(const TPixelGraphic& bitmap, TDIBHandle& header, TDIBHandle& bits, int32_t& breite,
                   int32_t& hoehe);
// Prints the bitmap scaled to the printable area with its aspect kept, centred or at the area's
// top-left corner. The last argument is the number of bands the page is sent in (at least 1).
void PrintDIBFitted(QPainter* dc, TDIBHandle header, TDIBHandle bits, bool zentriert, int32_t baender);
// Prints the bitmap unscaled, w by h device pixels, with its top-left corner at (x, y) of the
// printable area; what lies beyond the page is cut off.
void PrintDIBAt(QPainter* dc, int32_t x, int32_t y, int32_t w, int32_t h, TDIBHandle header, TDIBHandle bits);
// Frees a block and empties the handle; 0 is ignored.
void FreeDIBMemory(TDIBHandle& block);
