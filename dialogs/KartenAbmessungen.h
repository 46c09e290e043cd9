#pragma once
// The dialog "Set map borders/size/quality". Size and borders hang together through the map's scale:
// a new width brings the height that keeps the extent's aspect and the other way round, and a moved
// border resizes the picture so that a degree keeps its pixels. Neither side may leave 20 to 50000.
// AktuelleEinstellungen changes at OK only.
#include "dialogs/DialogBasis.h"
#include "dialogs/Pfeile.h"

#include <array>
#include <cstdint>
#include <string>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TKartenAbmessungenFenster;

constexpr int32_t KartenAbmessungenHilfe = 370;
constexpr int32_t MinBildSeite = 20; // the smallest picture side the dialog allows

// One value field of a border editor: the number with its unit sign and its arrows. Owns its
// controls, which lie on the borders box of the form.
class TGradEinzelEdit {
public:
    TGradEinzelEdit(QWidget* box, TKartenAbmessungenFenster& form);
    ~TGradEinzelEdit();
    TGradEinzelEdit(const TGradEinzelEdit&) = delete;
    TGradEinzelEdit& operator=(const TGradEinzelEdit&) = delete;

    // Up and down arrows for the northern and southern borders (0, 1), left and right for the eastern
    // and western ones (2, 3).
    void Init(int32_t Rand);
    // The label centred on X above the arrows; Y is the middle of both.
    void Plazieren(int32_t X, int32_t Y);

    QLabel* Edit;       // 28 x 14
    TAufAbPfeile* Spin; // 28 x 28
};

// One border editor: direction word, degrees, minutes, seconds, framed.
class TGradEdit {
public:
    TGradEdit(QWidget* box, TKartenAbmessungenFenster& form);
    ~TGradEdit();
    TGradEdit(const TGradEdit&) = delete;
    TGradEdit& operator=(const TGradEdit&) = delete;

    void Init(int32_t Rand);
    void Plazieren(int32_t X, int32_t Y);
    // Shows the border of the stored value Wert (relative to the centre, in the projection's frame) as
    // a true latitude or longitude, and keeps Wert.
    void Fuellen(bool IsLon, double Wert);

    TGradEinzelEdit Grad, Min, Sek;
    QLabel* Lab;   // "North", "South", "West" or "East", 84 x 14
    QFrame* Bevel; // 86 x 30, behind the labels
    double Wert = 0.0;
    int32_t Rand = 0;
};

class TKartenAbmessungenFenster : public TDialogForm {
public:
    explicit TKartenAbmessungenFenster(QWidget* parent = nullptr);
    ~TKartenAbmessungenFenster() override;

    // Runs the dialog; True when it ends with OK.
    bool KartenAbmessungenAusfuehren();

    void RandEditorenErzeugen();
    void RandEditorenFreigeben();
    void MassstabBerechnen();
    double SeitenVerhaeltnis() const;
    void GroessenRegel(QLineEdit* Edit, int32_t Delta, bool MinClamp, bool MaxClamp);
    void GroesseAusMassstab();
    void RandSchritt(int32_t k, double Schritt);
    void RandEditorAnzeigen(int32_t k);
    void MindestAbstandHalten(int32_t k);

    // Handlers.
    void BreiteEditChange();
    void BreiteEditExit();
    void BreiteSpinUpClick();
    void BreiteSpinDownClick();
    void HoeheEditChange();
    void HoeheEditExit();
    void HoeheSpinUpClick();
    void HoeheSpinDownClick();
    void AusschnittOnClick(TAufAbPfeile* Sender, bool hoch);
    void Button3Click();

    QGroupBox* AusschnittBox; // 313 x 289, holds the four border editors
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* BreiteEdit;
    TAufAbPfeile* BreiteSpin;
    QLabel* Label2;
    QLineEdit* HoeheEdit;
    TAufAbPfeile* HoeheSpin;
    QGroupBox* QualitaetGroup;
    QButtonGroup* QualitaetKnoepfe;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    // The selected quality item, -1 when none.
    int32_t QualitaetIndex() const;
    void QualitaetWaehlen(int32_t index);

protected:
    // OK only with both sides within 20 to 50000 pixels.
    void accept() override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // The digits of a size edit as a number; a number too large for 32 bits counts as the largest one.
    static int32_t Ziffern(const QLineEdit* Edit);
};

// The border editors while the dialog runs, by border: 0 north (LatMin), 1 south (LatMax), 2 east
// (LonMax), 3 west (LonMin).
extern std::array<TGradEdit*, 4> RandEditoren;
// Pixels per degree, held while the borders move.
extern double Massstab;
// Off while the dialog fills the size edits itself: their change handlers then stay quiet.
extern bool GroessenRegelAktiv;

// The form (created on first use, or by DialogeErzeugen at start-up).
extern TKartenAbmessungenFenster* KartenAbmessungenFenster;
// Runs the dialog on AktuelleEinstellungen; True when it ended with OK (then the map is computed).
bool KartenAbmessungenAusfuehren();
