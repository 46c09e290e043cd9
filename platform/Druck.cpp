#include "platform/Druck.h"

#include "platform/Fehler.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

std::function<bool(TPrinter&)> DruckDialogAntwort;

struct TDIBBlock {
    int32_t Breite = 0;
    int32_t Hoehe = 0;
    QImage Bild; // the bits (shared with the picture they were made from); empty in a header
};

TPrinter::TPrinter() : drucker_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // Without an installed printer the output is a PDF file, which the print dialog names.
    if (QPrinterInfo::availablePrinters().isEmpty()) drucker_->setOutputFormat(QPrinter::PdfFormat);
}

TPrinter::~TPrinter() {
    if (maler_ && maler_->isActive()) maler_->end();
}

TPrinterOrientation TPrinter::Orientation() const {
    return drucker_->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation o) {
    drucker_->setPageOrientation(o == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int32_t TPrinter::PageWidth() const {
    return drucker_->width();
}

int32_t TPrinter::PageHeight() const {
    return drucker_->height();
}

bool TPrinter::Printing() const {
    return maler_ && maler_->isActive();
}

void TPrinter::BeginDoc() {
    drucker_->setDocName(QString::fromStdString(Title));
    auto maler = std::make_unique<QPainter>();
    if (!maler->begin(drucker_.get())) {
        const std::string datei = drucker_->outputFileName().toStdString();
        throw EInOutError("Der Druckauftrag kann nicht begonnen werden",
                          datei.empty() ? drucker_->printerName().toStdString() : datei);
    }
    maler->setRenderHint(QPainter::SmoothPixmapTransform);
    // A map goes to the printer (or into the PDF file) as it is: without this Qt's PDF output
    // compresses every picture as JPEG.
    maler->setRenderHint(QPainter::LosslessImageRendering);
    maler_ = std::move(maler);
}

void TPrinter::EndDoc() {
    if (!maler_) return;
    maler_->end();
    maler_.reset();
}

QPainter* TPrinter::Canvas() const {
    return Printing() ? maler_.get() : nullptr;
}

TPrinter& Printer() {
    // Lives for the whole run and is never destroyed: it must not outlive the application object in
    // a static destructor.
    static TPrinter* drucker = new TPrinter;
    return *drucker;
}

bool PrintDialogExecute(QWidget* eltern, const std::string& Vorschlag) {
    if (DruckDialogAntwort) return DruckDialogAntwort(Printer());
    QPrinter& drucker = Printer().QtDrucker();
    const QString datei = drucker.outputFileName();
    if (datei.isEmpty() || QFileInfo(datei).isDir())
        drucker.setOutputFileName(QDir::home().filePath(QString::fromStdString(Vorschlag) + ".pdf"));
    QPrintDialog dialog(&drucker, eltern);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

void GetPrinterPageInfo(QPainter* dc, TPrinterPageInfo& info) {
    info = TPrinterPageInfo{};
    QPrinter* drucker = dc ? dynamic_cast<QPrinter*>(dc->device()) : nullptr;
    if (!drucker) return;
    const int aufloesung = drucker->resolution();
    const QPageLayout layout = drucker->pageLayout();
    const QRect seite = layout.fullRectPixels(aufloesung);
    const QRect druckbar = layout.paintRectPixels(aufloesung);
    info.PhysicalWidth = seite.width();
    info.PhysicalHeight = seite.height();
    info.PrintableWidth = druckbar.width();
    info.PrintableHeight = druckbar.height();
    info.OffsetX = druckbar.left() - seite.left();
    info.OffsetY = druckbar.top() - seite.top();
    info.DpiX = drucker->logicalDpiX();
    info.DpiY = drucker->logicalDpiY();
}

void DIBFromBitmap(const TPixelGraphic& bitmap, TDIBHandle& header, TDIBHandle& bits, int32_t& breite,
                   int32_t& hoehe) {
    breite = bitmap.Width();
    hoehe = bitmap.Height();
    header = new TDIBBlock{breite, hoehe, QImage()};
    bits = new TDIBBlock{breite, hoehe, bitmap.Image()};
}

void PrintDIBFitted(QPainter* dc, TDIBHandle header, TDIBHandle bits, bool zentriert, int32_t baender) {
    if (!dc || !header || !bits || bits->Bild.isNull() || !dc->device()) return;
    const double W = dc->device()->width();
    const double H = dc->device()->height();
    const double w = bits->Breite;
    const double h = bits->Hoehe;
    if (W < 1 || H < 1 || w < 1 || h < 1) return;
    const double massstab = std::min(W / w, H / h);
    const double dw = w * massstab;
    const double dh = h * massstab;
    const double x = zentriert ? (W - dw) * 0.5 : 0.0;
    const double y = zentriert ? (H - dh) * 0.5 : 0.0;
    // The page goes out in horizontal bands of the bitmap, so that a printer driver never needs the
    // whole scaled page at once.
    const int32_t n = std::clamp(baender, 1, bits->Hoehe);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t von = int32_t(int64_t(bits->Hoehe) * i / n);
        const int32_t bis = int32_t(int64_t(bits->Hoehe) * (i + 1) / n);
        if (bis <= von) continue;
        const QRectF ziel(x, y + von * massstab, dw, (bis - von) * massstab);
        dc->drawImage(ziel, bits->Bild, QRectF(0, von, bits->Breite, bis - von));
    }
}

void PrintDIBAt(QPainter* dc, int32_t x, int32_t y, int32_t w, int32_t h, TDIBHandle header,
                TDIBHandle bits) {
    if (!dc || !header || !bits || bits->Bild.isNull()) return;
    dc->drawImage(QPoint(x, y), bits->Bild, QRect(0, 0, w, h));
}

void FreeDIBMemory(TDIBHandle& block) {
    delete block;
    block = nullptr;
}
