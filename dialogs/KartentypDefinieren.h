#pragma once
// The editor "Map type user-defined": eight sheets that between them set every map-type field of the
// record, from the colour bands of land and sea to the overlays and the background.
//
// The editor works on AktuelleEinstellungen: colours, sources, band limits, fonts, symbol files and a
// few switches are written at once, the rest at OK; any other end puts the whole record back. The
// colour samples read the band tables and brightness through the computation's working copy, so the
// editor keeps ArbeitsEinstellungen equal to the current record after every change it writes at once
// (no computation runs while it is open).
#include "dialogs/DialogBasis.h"
#include "model/Einstellungen.h"
#include "model/Feld.h"
#include "platform/Schrift.h"

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class TBildFeld;
class TFarbFeld;

constexpr int32_t TypDefinierenHilfe = 220;
constexpr int32_t StufenEditAnzahl = 11; // band edits per table: ten lower limits and the last upper one
constexpr int32_t MaxImportDateien = 8;

// The colour with Helligkeit - 25 added to each channel, each limited to 0..255.
TFarbanteile HelligkeitFarbe(int32_t Helligkeit, const TFarbanteile& Farbe);

class TTypDefinierenFenster : public TDialogForm {
public:
    explicit TTypDefinierenFenster(QWidget* parent = nullptr);
    ~TTypDefinierenFenster() override;

    // Runs the editor on the record (both callers pass AktuelleEinstellungen); True on OK.
    bool TypDefinierenAusfuehren(TKartenEinstellungen& Einstellungen);
    // OK by Enter on a band limit takes the limit as if the edit had been left; a limit refused there
    // keeps the editor open.
    void accept() override;

    // The outside dialogs, replaceable for tests. Each returns True when the user chose; the name is
    // the dialog's (LandColorDialog, NetzFontDialog, StadtSymbolOpenDialog, ...).
    std::function<bool(const char* Dialog, TFarbanteile& Farbe)> FarbDialog;
    std::function<bool(const char* Dialog, TFont& Schrift)> SchriftDialog;
    std::function<bool(const char* Dialog, const std::string& Ordner, const std::string& Filter,
                       std::string& Datei)>
        DateiDialog;

    // ---- Frame, land and sea ----
    void LandSeiteAktualisieren();
    void WasserSeiteAktualisieren();
    // The help topic of the sheet that is open.
    int32_t HilfeKontext() const;

    void LandQuelleBoxChange();
    void WasserQuelleBoxChange();
    void LandFarbimageMouseDown(int32_t X);
    void WasserFarbImageMouseDown(int32_t X);
    void LandFarbimageMouseMove();
    void WasserFarbImageMouseMove();
    void HoeheEditExit(QLineEdit* Sender);
    void TiefeEditExit(QLineEdit* Sender);
    void LandHelligkeitTrackBarChange();
    void WasserHelligkeitTrackBarChange();
    void FormMouseMove();
    void Button3Click();

    // ---- Overlay sheets ----
    void GradVorschauZeichnen();
    void StadtVorschauZeichnen();
    // Draws the symbol file at the size into the image; False when it does not exist or cannot be
    // read (the image keeps its picture).
    bool SymbolVorschau(int32_t Groesse, TBildFeld* Bild, const std::string& Datei);
    void SymbolDateiWaehlen(int32_t Groesse, TBildFeld* Bild, int32_t Klasse);
    bool ImportDateiWaehlen(std::string& Datei);
    TFarbanteile AktuelleWasserFarbe() const;
    void CheckImportCount();

    void SeenShapeMouseDown();
    void FlussShapeMouseDown();
    void Button7Click();
    void Button8Click();
    void EditBoxClick();
    void StadtSymbolButtonClick(int32_t k);
    void StadtSymbolSpinEditChange(int32_t k);
    void StadtTextAntiBoxClick();
    void StadtTextHauptstadtBoxClick();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void StadtTextShapeMouseDown();
    void GrenzenShapeMouseDown();
    void GradNetzShapeMouseDown();
    void GradTextShapeMouseDown();
    void HGShapeMouseDown();
    void GradnetzCheckboxClick();
    void GradTextCheckBoxClick();
    void GradTextAntiBoxClick();
    void AddButtonClick();
    void RemoveButtonClick();

    // A spin edit's value: its text as a number held to its limits, the lower limit when the text is no
    // number.
    static int32_t SpinWert(const QSpinBox* Spin);

    // The form.
    QTabWidget* PageControl1;
    QWidget* LandBox;
    QWidget* WasserBox;
    QWidget* GewaesserSheet;
    QWidget* StadtSheet;
    QWidget* GrenzenSheet;
    QWidget* GradNetzSheet;
    QWidget* ImportSheet;
    QWidget* HGSheet;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    // Land sheet.
    QLabel* LandDatenquelleLabel;
    QComboBox* LandQuelleBox;
    QLabel* SchattierungLabel;
    QLabel* Label23;
    QComboBox* LandSchattierungBox;
    QLabel* LandFarbeLabel;
    QLabel* LandHinweisLabel;
    TBildFeld* LandFarbimage;
    QLabel* LandErklaerungLabel;
    QSlider* LandHelligkeitTrackBar;
    // Sea sheet.
    QLabel* WasserDatenquelleLabel;
    QComboBox* WasserQuelleBox;
    QLabel* Label1;
    QLabel* Label25;
    QComboBox* WasserSchattierungBox;
    QLabel* WasserFarbeLabel;
    QLabel* WasserHinweisLabel;
    TBildFeld* WasserFarbImage;
    QLabel* WasserErklaerungLabel;
    QSlider* WasserHelligkeitTrackBar;
    // The band editors while the editor runs (1..11), none otherwise.
    TFeld<QLineEdit*, 1, StufenEditAnzahl> LandStufenEdits{};
    TFeld<QFrame*, 1, StufenEditAnzahl> LandStufenStriche{};
    TFeld<QLineEdit*, 1, StufenEditAnzahl> WasserStufenEdits{};
    TFeld<QFrame*, 1, StufenEditAnzahl> WasserStufenStriche{};

    // Waters sheet.
    QGroupBox* GroupBox3;
    QCheckBox* SeenCheckBox;
    QCheckBox* SeenAntiBox;
    QComboBox* SeenDichteBox;
    QLabel* SeenHinweisLabel;
    TFarbFeld* SeenShape;
    QPushButton* Button7;
    QGroupBox* GroupBox4;
    QCheckBox* FlussCheckBox;
    QCheckBox* FlussAntiBox;
    QCheckBox* FlussZunahmeBox;
    QComboBox* FlussDichteBox;
    QComboBox* FlussBreiteBox;
    QLabel* FlussHinweisLabel;
    TFarbFeld* FlussShape;
    QPushButton* Button8;
    QCheckBox* EditBox; // hidden: the river-editing mode
    // Towns sheet.
    QGroupBox* StadtSymbolBox;
    TFeld<QCheckBox*, 1, 4> StadtSymbolSichtbarBox{};
    TFeld<QSpinBox*, 1, 4> StadtSymbolSpinEdit{};
    TFeld<TBildFeld*, 1, 4> StadtSymbolImage{};
    TFeld<QPushButton*, 1, 4> StadtSymbolButton{};
    QGroupBox* GroupBox6;
    QCheckBox* StadtTextCheckBox;
    QCheckBox* StadtTextAntiBox;
    QCheckBox* StadtTextHauptstadtBox;
    TBildFeld* StadtVorschauImage;
    TBildFeld* StadtVorschauImageKlein;
    QPushButton* Button5;
    QPushButton* Button6;
    QLabel* StadtTextHinweislabel;
    TFarbFeld* StadtTextShape;
    // Borders sheet.
    QGroupBox* GroupBox5;
    QCheckBox* GrenzenCheckBox;
    QCheckBox* GrenzenAntiBox;
    QSpinBox* GrenzenSpinEdit;
    QLabel* GrenzenHinweisLabel;
    TFarbFeld* GrenzenShape;
    // Grid sheet.
    QGroupBox* GroupBox1;
    QCheckBox* GradnetzCheckbox;
    QCheckBox* GradnetzAntiBox;
    QComboBox* GradnetzDichteBox;
    QLabel* GradNetzHinweisLabel;
    TFarbFeld* GradNetzShape;
    QGroupBox* GroupBox2;
    QCheckBox* GradTextCheckBox;
    QCheckBox* GradTextAntiBox;
    TBildFeld* GradVorschauImage;
    QPushButton* Button4;
    QLabel* GradTextHinweislabel;
    TFarbFeld* GradTextShape;
    // Symbol import sheet.
    QGroupBox* GroupBox7;
    QCheckBox* ImportCheckBox;
    QPushButton* AddButton;
    QPushButton* RemoveButton;
    QListWidget* ImportListBox;
    // Background sheet.
    QGroupBox* GroupBox8;
    QLabel* HGHinweisLabel;
    TFarbFeld* HGShape;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void LandSeiteBauen();
    void WasserSeiteBauen();
    void UeberlagerungsSeitenBauen();
    void StufenEditorenErzeugen();
    void StufenEditorenFreigeben();
    // Draws a sheet's sample and band edits from its band table or colour.
    void SeiteAktualisieren(bool land);
    // False when the typed limit was refused.
    bool StufenEditExit(bool land, QLineEdit* Sender);
    void FarbimageMouseDown(bool land, int32_t X);
    // Fills the controls of the overlay sheets from the record.
    void GruppenFuellen();
    // Writes what the controls of the overlay sheets hold back into the record (at OK).
    void GruppenZurueckschreiben();
    void FarbeWaehlen(const char* Dialog, TFarbanteile& Feld, TFarbFeld* Shape);
    void SchriftWaehlen(const char* Dialog, TReferenz& Feld);
    // The working copy := the current record, after a change written at once.
    void Uebernehmen();
    void HinweiseLeeren();

    TKartenEinstellungen* einstellungen_ = nullptr;
    bool aktualisiert_ = false; // a sheet is being redrawn: the band edits' exits do nothing
};

extern TTypDefinierenFenster* TypDefinierenFenster;
// The folder of the symbol list chosen last (empty at start).
extern std::string ImportVerzeichnis;

// Runs the editor on the record; True when it ended with OK.
bool TypDefinierenAusfuehren(TKartenEinstellungen& Einstellungen);
