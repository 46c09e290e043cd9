#include "platform/HilfeFenster.h"

#include "platform/Datei.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

std::string hilfeDatei;
QPointer<QWidget> fenster;
QPointer<QTextBrowser> browser;

void Zeigen(const QString& anker) {
    if (!fenster) {
        fenster = new QWidget(nullptr, Qt::Window);
        fenster->setAttribute(Qt::WA_DeleteOnClose, false);
        fenster->setWindowTitle("Orbilithon Help");
        fenster->resize(640, 520);
        auto* layout = new QVBoxLayout(fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        browser = new QTextBrowser(fenster);
        browser->setOpenExternalLinks(false);
        layout->addWidget(browser);
    }
    const QString pfad = QString::fromStdString(LinuxPfad(hilfeDatei).string());
    if (hilfeDatei.empty() || !QFileInfo(pfad).isFile()) {
        browser->setHtml("<p>The help file <b>" + QString::fromStdString(hilfeDatei).toHtmlEscaped() +
                         "</b> cannot be found.</p>");
    } else {
        QUrl url = QUrl::fromLocalFile(pfad);
        url.setFragment(anker);
        browser->setSource(url);
        browser->scrollToAnchor(anker);
    }
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}

} // namespace

void HilfeDateiSetzen(const std::string& pfad) {
    hilfeDatei = pfad;
}

const std::string& HilfeDatei() {
    return hilfeDatei;
}

void HilfeKontextZeigen(int32_t kontext) {
    Zeigen("kontext" + QString::number(kontext));
}

void HilfeInhaltZeigen() {
    Zeigen("inhalt");
}

QTextBrowser* HilfeBrowser() {
    return browser.data();
}
