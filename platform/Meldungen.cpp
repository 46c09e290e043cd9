#include "platform/Meldungen.h"

#include "platform/Bilddatei.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

std::function<int32_t(const TMeldung&)> MeldungsAntwort;
std::function<bool(TDateiDialog&)> DateiDialogAntwort;

namespace {

QPointer<QWidget> meldungsFenster;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QMessageBox::Icon Symbol(TMeldungsSymbol s) {
    switch (s) {
    case msFrage:
        return QMessageBox::Question;
    case msInformation:
        return QMessageBox::Information;
    case msWarnung:
        return QMessageBox::Warning;
    case msFehler:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

// A message belongs to the modal window open at the time, where there is one: the progress window
// stays on top, and a message the computation waits for would lie hidden beneath it, the window
// blocked by a box the user cannot see.
QWidget* MeldungsEltern() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : meldungsFenster.data();
}

int32_t Zeigen(const TMeldung& m) {
    if (MeldungsAntwort) return MeldungsAntwort(m);
    QMessageBox box(Symbol(m.Symbol), Q(m.Titel), Q(m.Text), QMessageBox::NoButton, MeldungsEltern());
    struct TKnopf {
        QMessageBox::StandardButton Art;
        const char* Deutsch;
        int32_t Ergebnis;
    };
    std::vector<TKnopf> knoepfe;
    switch (m.Knoepfe) {
    case mkOK:
        knoepfe = {{QMessageBox::Ok, "OK", mrOk}};
        break;
    case mkOKAbbrechen:
        knoepfe = {{QMessageBox::Ok, "OK", mrOk}, {QMessageBox::Cancel, "Abbrechen", mrCancel}};
        break;
    case mkJaNein:
        knoepfe = {{QMessageBox::Yes, "&Ja", mrYes}, {QMessageBox::No, "&Nein", mrNo}};
        break;
    case mkJaNeinAbbrechen:
        knoepfe = {{QMessageBox::Yes, "&Ja", mrYes},
                   {QMessageBox::No, "&Nein", mrNo},
                   {QMessageBox::Cancel, "Abbrechen", mrCancel}};
        break;
    }
    for (const TKnopf& k : knoepfe) {
        QPushButton* b = box.addButton(k.Art);
        if (m.Bibliothek) b->setText(QString::fromUtf8(k.Deutsch));
    }
    box.setDefaultButton(knoepfe.front().Art);
    box.exec();
    const QAbstractButton* gewaehlt = box.clickedButton();
    for (const TKnopf& k : knoepfe)
        if (gewaehlt == box.button(k.Art)) return k.Ergebnis;
    // Closed without a button: Cancel where there is one, else the only answer there is.
    for (const TKnopf& k : knoepfe)
        if (k.Ergebnis == mrCancel) return mrCancel;
    return knoepfe.size() == 1 ? knoepfe.front().Ergebnis : mrNone;
}

const char* BibliotheksTitel(TMsgDlgType art) {
    switch (art) {
    case mtWarning:
        return "Warnung";
    case mtError:
        return "Fehler";
    case mtInformation:
        return "Information";
    default:
        return "Bestätigen";
    }
}

TMeldungsSymbol BibliotheksSymbol(TMsgDlgType art) {
    switch (art) {
    case mtWarning:
        return msWarnung;
    case mtError:
        return msFehler;
    case mtInformation:
        return msInformation;
    default:
        return msFrage;
    }
}

// The open dialog's preview of the picture under the cursor, as large as fits 160 by 160 pixels.
constexpr int VorschauSeite = 160;
constexpr int64_t VorschauMaxPixel = 25'000'000;

void VorschauZeigen(QLabel* vorschau, const QString& pfad) {
    vorschau->clear();
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile()) return;
    const std::string p = pfad.toStdString();
    if (BildFormatAusPfad(p) == bfUnbekannt) return;
    try {
        TPixelGraphic bild;
        BildLaden(p, bild, VorschauMaxPixel);
        vorschau->setPixmap(QPixmap::fromImage(bild.Image().scaled(
            VorschauSeite, VorschauSeite, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } catch (const std::exception&) {
        vorschau->setText("?");
    }
}

} // namespace

void MeldungsFensterSetzen(QWidget* fenster) {
    meldungsFenster = fenster;
}

QWidget* MeldungsFenster() {
    return meldungsFenster.data();
}

int32_t MessageBox(const std::string& Text, const std::string& Titel, TMeldungsKnoepfe Knoepfe,
                   TMeldungsSymbol Symbol) {
    return Zeigen(TMeldung{Text, Titel, Knoepfe, Symbol, false});
}

int32_t MessageDlg(const std::string& Text, TMsgDlgType Art, TMeldungsKnoepfe Knoepfe) {
    return Zeigen(TMeldung{Text, BibliotheksTitel(Art), Knoepfe, BibliotheksSymbol(Art), true});
}

bool TDateiDialog::Execute() {
    if (DateiDialogAntwort) return DateiDialogAntwort(*this);
    QFileDialog dialog(meldungsFenster.data(), Q(Titel));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(Speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (Speichern) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filter;
    for (const std::string& f : Filter)
        filter << Q(f);
    dialog.setNameFilters(filter);
    if (FilterIndex >= 1 && FilterIndex <= filter.size()) dialog.selectNameFilter(filter[FilterIndex - 1]);
    if (!FileName.empty()) {
        const QFileInfo info(Q(FileName));
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (!Speichern) {
        if (auto* raster = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* vorschau = new QLabel(&dialog);
            vorschau->setFixedSize(VorschauSeite, VorschauSeite);
            vorschau->setAlignment(Qt::AlignCenter);
            vorschau->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            raster->addWidget(vorschau, 0, raster->columnCount(), raster->rowCount(), 1);
            QObject::connect(&dialog, &QFileDialog::currentChanged, vorschau,
                             [vorschau](const QString& pfad) { VorschauZeigen(vorschau, pfad); });
            VorschauZeigen(vorschau, Q(FileName));
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const int index = filter.indexOf(dialog.selectedNameFilter());
    if (index >= 0) FilterIndex = index + 1;
    FileName = dialog.selectedFiles().front().toStdString();
    if (Speichern) FileName = BildEndungErgaenzen(FileName, FilterIndex);
    return true;
}
