#pragma once
// The dialog "Pre-defined map extracts": one tree node per category folder, one leaf per extract file
// in it. OK or a double click on a leaf takes over its region and projection, fits the picture to the
// work area and computes the map. So this dialog, not its caller, does the ready check and starts the
// computation.
#include "dialogs/DialogBasis.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

constexpr int32_t KartenausschnittHilfe = 160;

// The categories, in the order of the tree; each is also the name of its folder.
inline constexpr std::array<const char*, 5> KartenausschnittKategorien{
    "World maps", "Continental maps", "National maps", "Pole maps", "Marine charts"};

// The names of the extract files ("*.OBL", any letter case) in a folder, in name order. A folder that
// does not exist or cannot be read raises EInOutError.
std::vector<std::string> AusschnittDateienListen(const std::string& Ordner);

class TKartenausschnittForm : public TDialogForm {
public:
    explicit TKartenausschnittForm(QWidget* parent = nullptr);
    ~TKartenausschnittForm() override;

    // Runs the dialog; OK on an extract leaf makes that extract the current map and computes it.
    void KartenausschnittAusfuehren();
    // Fills the tree with the extract files of the five categories (again after a failed fill).
    void AusschnittBaumFuellen();
    // The full name of the selected extract file; empty when no extract (a category) is selected.
    void AusschnittDateiErmitteln(std::string& Datei);
    // The node of the extract the user sees selected; none for a category or a hidden node.
    QTreeWidgetItem* GewaehlterAusschnitt() const;

    void TreeViewDblClick();
    void HelpButtonClick();

    // The category node of a name, none when there is no such node.
    QTreeWidgetItem* KategorieKnoten(const std::string& Kategorie) const;

    QTreeWidget* TreeView;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;
};

extern TKartenausschnittForm* KartenausschnittForm;
// Set once every category's files are in the tree; a failed fill is tried again at the next run.
extern bool AusschnittBaumGefuellt;

// Takes an extract's region and projection into AktuelleEinstellungen and fits the picture size to
// the work area; everything else of the current map stays.
void AusschnittUebernehmen(const TKartenEinstellungen& Datei);

// The main window's command "Map extract...".
void KartenausschnittAusfuehren();
