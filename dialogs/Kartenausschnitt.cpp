#include "dialogs/Kartenausschnitt.h"

#include "compute/Berechnung.h"
#include "dialogs/Dialoge.h"
#include "model/Ausschnitt.h"
#include "platform/Datei.h"
#include "platform/Fehler.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

TKartenausschnittForm* KartenausschnittForm = nullptr;
bool AusschnittBaumGefuellt = false;

namespace {

const char* const DatenFehler = "Error in data access. Maybe you started Orbilithon via a network.";

std::string KleinAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The node text of an extract: its file name without the extension and its dot.
std::string OhneEndung(const std::string& name) {
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

std::string KategorieOrdner(const std::string& kategorie) {
    return PredefinedPfad + kategorie;
}

} // namespace

std::vector<std::string> AusschnittDateienListen(const std::string& Ordner) {
    namespace fs = std::filesystem;
    const fs::path pfad = LinuxPfad(Ordner);
    std::error_code fehler;
    if (!fs::is_directory(pfad, fehler))
        throw EInOutError(fehler ? fehler.message() : std::strerror(ENOENT), Ordner, fehler.value());
    std::vector<std::string> namen;
    for (fs::directory_iterator it(pfad, fehler), ende; !fehler && it != ende; it.increment(fehler)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && KleinAscii(name.substr(name.size() - 4)) == ".obl" &&
            it->is_regular_file(fehler))
            namen.push_back(name);
    }
    if (fehler) throw EInOutError(fehler.message(), Ordner, fehler.value());
    std::sort(namen.begin(), namen.end(), [](const std::string& a, const std::string& b) {
        const std::string ka = KleinAscii(a), kb = KleinAscii(b);
        return ka != kb ? ka < kb : a < b;
    });
    return namen;
}

TKartenausschnittForm::TKartenausschnittForm(QWidget* parent) : TDialogForm(parent) {
    setWindowTitle("Pre-defined map extracts");

    TreeView = new QTreeWidget(this);
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(19);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setMinimumSize(300, 320);
    const QIcon ordner = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const char* kategorie : KartenausschnittKategorien) {
        auto* knoten = new QTreeWidgetItem(TreeView, QStringList(kategorie));
        knoten->setIcon(0, ordner);
    }

    OKButton = new QPushButton("&OK", this);
    CancelButton = new QPushButton("&Cancel", this);
    HelpButton = new QPushButton("&Help", this);
    OKButton->setDefault(true);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(OKButton);
    knoepfe->addWidget(CancelButton);
    knoepfe->addWidget(HelpButton);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(TreeView);
    haupt->addLayout(knoepfe);
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    QObject::connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(HelpButton, &QPushButton::clicked, this,
                     [this] { Behandeln([this] { HelpButtonClick(); }); });
    QObject::connect(TreeView, &QTreeWidget::itemDoubleClicked, this,
                     [this] { Behandeln([this] { TreeViewDblClick(); }); });
}

TKartenausschnittForm::~TKartenausschnittForm() {
    // The form goes with its owner, the main window.
    if (KartenausschnittForm == this) KartenausschnittForm = nullptr;
}

QTreeWidgetItem* TKartenausschnittForm::KategorieKnoten(const std::string& Kategorie) const {
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        if (TreeView->topLevelItem(i)->text(0).toStdString() == Kategorie) return TreeView->topLevelItem(i);
    return nullptr;
}

void TKartenausschnittForm::AusschnittBaumFuellen() {
    SanduhrAn();
    struct TCursor {
        ~TCursor() { SanduhrAus(); }
    } cursor;
    const QIcon datei = style()->standardIcon(QStyle::SP_FileIcon);
    for (const char* kategorie : KartenausschnittKategorien) {
        QTreeWidgetItem* knoten = KategorieKnoten(kategorie);
        if (!knoten) continue;
        // A refill after a failed one starts afresh, so that no extract is listed twice.
        qDeleteAll(knoten->takeChildren());
        for (const std::string& name : AusschnittDateienListen(KategorieOrdner(kategorie))) {
            auto* kind = new QTreeWidgetItem(knoten, QStringList(QString::fromStdString(OhneEndung(name))));
            kind->setIcon(0, datei);
        }
    }
    AusschnittBaumGefuellt = true;
}

QTreeWidgetItem* TKartenausschnittForm::GewaehlterAusschnitt() const {
    QTreeWidgetItem* knoten = TreeView->currentItem();
    // An extract counts only while the user sees it selected: not under a closed category.
    if (!knoten || !knoten->isSelected() || !knoten->parent() || !knoten->parent()->isExpanded())
        return nullptr;
    return knoten;
}

void TKartenausschnittForm::AusschnittDateiErmitteln(std::string& Datei) {
    Datei.clear();
    QTreeWidgetItem* knoten = GewaehlterAusschnitt();
    if (!knoten) return;
    const std::string text = knoten->text(0).toStdString();
    const std::string eltern = knoten->parent()->text(0).toStdString();
    for (const char* kategorie : KartenausschnittKategorien) {
        if (eltern != kategorie) continue;
        const std::string ordner = KategorieOrdner(kategorie);
        for (const std::string& name : AusschnittDateienListen(ordner))
            if (OhneEndung(name) == text) Datei = ordner + "\\" + name;
    }
}

void AusschnittUebernehmen(const TKartenEinstellungen& Datei) {
    TKartenEinstellungen& e = AktuelleEinstellungen;
    // The fit reads the new extent from the current map; an extent that no size fits leaves the map
    // as it was, not with the new borders and the old size.
    const TKartenEinstellungen vorher = e;
    try {
        e.Ausschnitt = Datei.Ausschnitt;
        e.Projektion = Datei.Projektion;
        e.ZentrumLon = Datei.ZentrumLon;
        e.ZentrumLat = Datei.ZentrumLat;
        e.Breite = KartenbreiteEinpassen();
        e.Hoehe = KartenhoeheEinpassen();
    } catch (...) {
        e = vorher;
        throw;
    }
}

void TKartenausschnittForm::KartenausschnittAusfuehren() {
    if (!AusschnittBaumGefuellt) {
        try {
            AusschnittBaumFuellen();
        } catch (const std::exception&) {
            MeldungZeigen(DatenFehler, maFehler);
            SanduhrAus();
            return;
        }
    }
    // The dialog is centred on the screen, at the size its layout gives it when it is shown.
    if (!isVisible()) adjustSize();
    if (const QScreen* schirm = QApplication::primaryScreen())
        move(schirm->geometry().center() - QPoint(width() / 2, height() / 2));
    if (ModalZeigen() != QDialog::Accepted) return;

    std::string datei;
    AusschnittDateiErmitteln(datei);
    if (datei.empty() || !FileExists(datei)) return;
    // The extract is read into a record of its own; a damaged file is refused whole, and the current
    // map stays as it was.
    const auto beschaedigt = [&datei](const Exception& fehler) {
        MeldungZeigen("The map extract \"" + OhneEndung(ExtractFileName(datei)) +
                          "\" is damaged and cannot be used.\n\n" + fehler.what(),
                      maFehler);
    };
    TKartenEinstellungen gelesen{};
    try {
        EinstellungsDateiLesen(datei, gelesen);
        if (gelesen.Projektion > paAzimutalOrthographisch)
            throw EUngueltigeDatei("unknown projection", datei);
    } catch (const Exception& fehler) {
        beschaedigt(fehler);
        return;
    }
    if (DialogHaken.BerechnungBereit && !DialogHaken.BerechnungBereit()) return;
    try {
        AusschnittUebernehmen(gelesen);
    } catch (const Exception& fehler) {
        beschaedigt(fehler);
        return;
    }
    KarteBerechnen(DialogHaken.HauptPGImage ? DialogHaken.HauptPGImage() : nullptr, true);
}

void TKartenausschnittForm::TreeViewDblClick() {
    if (GewaehlterAusschnitt()) accept();
}

void TKartenausschnittForm::HelpButtonClick() {
    DialogHilfe(KartenausschnittHilfe);
}

void KartenausschnittAusfuehren() {
    DialogeErzeugen();
    KartenausschnittForm->KartenausschnittAusfuehren();
}
