// The overlay sheets of the map-type editor: lakes and rivers, town symbols and names, borders,
// graticule lines and labels, symbol lists and the background, with their colour samples, font
// choices and small previews.
#include "compute/Farben.h"
#include "dialogs/KartentypDefinieren.h"
#include "dialogs/Muster.h"
#include "layers/PunktDateien.h"
#include "model/Hilfen.h"
#include "model/Texte.h"
#include "platform/Ansi.h"
#include "platform/Datei.h"
#include "platform/SystemFarben.h"
#include "platform/Zahlen.h"
#include "smooth/SmoothBitmap.h"
#include "smooth/SmoothText.h"
#include "smooth/Symbole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The mouse-move callbacks set in UeberlagerungsSeitenBauen put this text into the label beside a
// colour sample. The labels themselves start empty.
const char* const Hinweis = "Press mouse button for changing colour";
// In Qt's filter syntax two semicolons separate the entries of the type list, and the patterns in
// an entry's brackets decide which files it shows.
const char* const SymbolFilter = "Enhanced Windows Meta-File (*.EMF *.emf);;Windows Meta-File (*.WMF *.wmf)";
const char* const ImportFilter = "Text-files (*.txt, *.csv) (*.TXT *.CSV *.txt *.csv);;All files (*)";

// The items go in by rising stage, so an item's row stands for its stage. DichteWaehlen sets the
// row straight from a stage and GruppenZurueckschreiben hands the row to ToDichteStufe, so sorting
// the box or adding an entry in front would shift the stored values.
QComboBox* DichteBox(QWidget* eltern) {
    auto* box = new QComboBox(eltern);
    for (int32_t d = dsSehrNiedrig; d <= dsSehrHoch; ++d)
        box->addItem(AnsiQ(DichteStufeName(TDichteStufe(d))));
    return box;
}

// A stage above dsSehrHoch has no row in the box. Index -1 leaves the box without a selection, and
// GruppenZurueckschreiben then passes that -1 on to ToDichteStufe.
void DichteWaehlen(QComboBox* box, TDichteStufe d) {
    box->setCurrentIndex(d <= dsSehrHoch ? int(d) : -1);
}

// The label is empty until the mouse moves over its colour sample. The minimum width reserves room
// beforehand, so that the group does not have to widen when the hint appears.
QLabel* HinweisLabel(QWidget* eltern) {
    auto* label = new QLabel(eltern);
    label->setMinimumWidth(200);
    return label;
}

// "Colour:", the sample shape and its hint in one row.
QHBoxLayout* FarbZeile(QWidget* eltern, const char* text, TFarbFeld* shape, QLabel* hinweis) {
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(text, eltern));
    zeile->addWidget(shape);
    // The hint takes the spare width of the row, which keeps the caption and the sample together
    // at the left.
    zeile->addWidget(hinweis, 1);
    return zeile;
}

// A cell of an overlay group's grid: a control over one or more columns, a label, or (alone in its
// row) the group's colour sample with its hint.
struct TZelle {
    // Both constructors convert implicitly, so that the brace lists given to GruppeAuslegen can
    // mix controls and string literals. Marking them explicit would break those lists.
    TZelle(QWidget* widget, int spalten = 1) : Widget(widget), Spalten(spalten) {}
    TZelle(const char* text) : Text(text) {}

    // A cell uses one of three contents: a control, a text, or a shape together with its hint. The
    // pointers that are not used stay null, and GruppeAuslegen decides by them what to build.
    QWidget* Widget = nullptr;
    const char* Text = nullptr;
    TFarbFeld* Shape = nullptr;
    QLabel* Hinweis = nullptr;
    // The number of grid columns the cell takes up. A text cell keeps the 1, as its constructor
    // has no parameter for it.
    int Spalten = 1;
};

// The span of 3 lets the colour row reach under the label and control columns of the rows around
// it. The widget stays null, since the row is built later from the shape and the hint.
TZelle FarbZelle(TFarbFeld* shape, QLabel* hinweis) {
    TZelle z(nullptr, 3);
    z.Shape = shape;
    z.Hinweis = hinweis;
    return z;
}

// The grid of an overlay group, one row of cells after the other. The labels and the colour row are
// made here, in reading order.
QGridLayout* GruppeAuslegen(QGroupBox* box, std::initializer_list<std::initializer_list<TZelle>> zeilen) {
    // Giving the box as parent installs the grid as the box's layout, so a group may be laid out
    // this way only once. The box then owns the grid.
    auto* g = new QGridLayout(box);
    int zeile = 0;
    for (const auto& zellen : zeilen) {
        int spalte = 0;
        for (const TZelle& z : zellen) {
            // The shape is tested first and the widget is the last choice, because a colour cell
            // has neither widget nor text. A colour test placed after the widget branch would hand
            // a null widget to the grid.
            if (z.Shape)
                g->addLayout(FarbZeile(box, "Colour:", z.Shape, z.Hinweis), zeile, spalte, 1, z.Spalten);
            else if (z.Text)
                g->addWidget(new QLabel(z.Text, box), zeile, spalte);
            else
                g->addWidget(z.Widget, zeile, spalte, 1, z.Spalten);
            // The next cell starts behind the columns just used. In the first row of the town
            // labelling group, the check box takes column 0 and the smoothing box, with its span
            // of 2, takes columns 1 and 2; a further cell would start at column 3.
            spalte += z.Spalten;
        }
        ++zeile;
    }
    // The grid is handed back so that a caller can still adjust it, as the borders group does with
    // its column stretch.
    return g;
}

// A sheet's groups one below the other, pushed to the top, or side by side, each at its top.
void SeiteAuslegen(QWidget* seite, bool nebeneinander, std::initializer_list<QWidget*> gruppen) {
    // Side by side, the top alignment keeps a short group at its own height. Without it the layout
    // would stretch the group to the height of its neighbour.
    if (nebeneinander) {
        auto* l = new QHBoxLayout(seite);
        for (QWidget* g : gruppen)
            l->addWidget(g, 0, Qt::AlignTop);
        return;
    }
    auto* l = new QVBoxLayout(seite);
    for (QWidget* g : gruppen)
        l->addWidget(g);
    // The stretch at the end takes the spare height, so the groups above are not pulled apart when
    // the sheet is taller than they need.
    l->addStretch(1);
}

// Packs the three colour parts into the single number that the colour samples and the font objects
// take.
int32_t Farbwert(const TFarbanteile& f) {
    return RGBToColor(f);
}

// The form's background, the colour of the previews' paper.
int32_t FormFarbe(const QWidget& form) {
    // Red goes into the lowest byte, green into the next and blue into the third, the order of a
    // Windows colour value. Pure red gives 255 and pure blue 255 * 65536 = 16711680; swapping the
    // factors would exchange the two.
    const QColor c = form.palette().color(QPalette::Window);
    return c.red() + c.green() * 256 + c.blue() * 65536;
}

} // namespace

// Creates the controls of six sheets, lays them out and connects their handlers. The sheet widgets
// must exist before, as they serve as parents, and through that parentage Qt deletes the controls
// with them. No settings are read here; GruppenFuellen puts the values in, so it has to run after
// this method. Controls are created roughly in reading order, which Qt takes as the default tab
// order.
void TTypDefinierenFenster::UeberlagerungsSeitenBauen() {
    // Waters.
    GroupBox3 = new QGroupBox("Lakes", GewaesserSheet);
    SeenCheckBox = new QCheckBox("visible", GroupBox3);
    SeenAntiBox = new QCheckBox("Smooth edges", GroupBox3);
    SeenDichteBox = DichteBox(GroupBox3);
    SeenHinweisLabel = HinweisLabel(GroupBox3);
    SeenShape = new TFarbFeld(169, 33, GroupBox3);
    Button7 = new QPushButton("&Sea colour", GroupBox3);
    GruppeAuslegen(GroupBox3, {{SeenCheckBox, SeenAntiBox},
                               {"Number:", SeenDichteBox},
                               {FarbZelle(SeenShape, SeenHinweisLabel)},
                               {Button7}});
    GroupBox4 = new QGroupBox("Rivers", GewaesserSheet);
    FlussCheckBox = new QCheckBox("visible", GroupBox4);
    FlussAntiBox = new QCheckBox("Smooth edges", GroupBox4);
    FlussZunahmeBox = new QCheckBox("Increasing river width", GroupBox4);
    FlussDichteBox = DichteBox(GroupBox4);
    FlussBreiteBox = DichteBox(GroupBox4);
    FlussHinweisLabel = HinweisLabel(GroupBox4);
    FlussShape = new TFarbFeld(169, 33, GroupBox4);
    Button8 = new QPushButton("&Sea colour", GroupBox4);
    EditBox = new QCheckBox("Edit", GroupBox4);
    // The box gets no cell in the grid below. If it were not hidden, it would show up at the top
    // left corner of the group, over the other controls.
    EditBox->hide();
    GruppeAuslegen(GroupBox4, {{FlussCheckBox, FlussAntiBox, FlussZunahmeBox},
                               {"Number:", FlussDichteBox},
                               {"Width:", FlussBreiteBox},
                               {FarbZelle(FlussShape, FlussHinweisLabel)},
                               {Button8}});
    SeiteAuslegen(GewaesserSheet, false, {GroupBox3, GroupBox4});

    // Towns.
    StadtSymbolBox = new QGroupBox("Symbol", StadtSheet);
    {
        auto* g = new QGridLayout(StadtSymbolBox);
        const char* koepfe[] = {"Residents", "visible", "Size(Pixel)", "Graphics"};
        // Only four of the five columns have a heading; the one with the load buttons stays
        // without.
        for (int i = 0; i < 4; ++i)
            g->addWidget(new QLabel(koepfe[i], StadtSymbolBox), 0, i);
        const char* zeilen[] = {"> 5 mill.", "1 mill. - 5 mill.", "500000 - 1 mill.", "100000 - 500000"};
        // The classes count from 1, like StadtSymbole in the settings, while the captions count
        // from 0. Class 1 takes zeilen[0], "> 5 mill.", and stands in grid row 1, below the
        // headings in row 0.
        for (int32_t k = 1; k <= 4; ++k) {
            StadtSymbolSichtbarBox[k] = new QCheckBox(StadtSymbolBox);
            StadtSymbolSpinEdit[k] = new QSpinBox(StadtSymbolBox);
            // A new spin box holds 0, so this range lifts it to 2 and raises valueChanged. The
            // connection is made further down for that reason too: the handler would otherwise run
            // while this row's image does not exist yet.
            StadtSymbolSpinEdit[k]->setRange(2, 200);
            StadtSymbolImage[k] = new TBildFeld(25, 25, StadtSymbolBox);
            StadtSymbolButton[k] = new QPushButton("&Load", StadtSymbolBox);
            g->addWidget(new QLabel(zeilen[k - 1], StadtSymbolBox), k, 0);
            g->addWidget(StadtSymbolSichtbarBox[k], k, 1, Qt::AlignHCenter);
            g->addWidget(StadtSymbolSpinEdit[k], k, 2);
            g->addWidget(StadtSymbolImage[k], k, 3);
            g->addWidget(StadtSymbolButton[k], k, 4);
            // The class number is captured by value, so each row's handler keeps its own k after
            // the loop has moved on.
            QObject::connect(StadtSymbolSpinEdit[k], &QSpinBox::valueChanged, this,
                             [this, k] { Behandeln([this, k] { StadtSymbolSpinEditChange(k); }); });
            QObject::connect(StadtSymbolButton[k], &QPushButton::clicked, this,
                             [this, k] { Behandeln([this, k] { StadtSymbolButtonClick(k); }); });
        }
    }
    GroupBox6 = new QGroupBox("Labeling", StadtSheet);
    StadtTextCheckBox = new QCheckBox("visible", GroupBox6);
    StadtTextAntiBox = new QCheckBox("Smooth edges", GroupBox6);
    StadtTextHauptstadtBox = new QCheckBox("Cap. cities - cap. letters", GroupBox6);
    StadtVorschauImage = new TBildFeld(97, 28, GroupBox6);
    StadtVorschauImageKlein = new TBildFeld(97, 28, GroupBox6);
    Button5 = new QPushButton("Change &typeface", GroupBox6);
    Button6 = new QPushButton("Change &typeface", GroupBox6);
    StadtTextHinweislabel = HinweisLabel(GroupBox6);
    StadtTextShape = new TFarbFeld(97, 20, GroupBox6);
    GruppeAuslegen(GroupBox6, {{StadtTextCheckBox, {StadtTextAntiBox, 2}},
                               {{StadtTextHauptstadtBox, 3}},
                               {"> 1 mill.", StadtVorschauImage, Button5},
                               {"100000 - 1 mill.", StadtVorschauImageKlein, Button6},
                               {FarbZelle(StadtTextShape, StadtTextHinweislabel)}});
    SeiteAuslegen(StadtSheet, true, {StadtSymbolBox, GroupBox6});

    // Borders.
    GroupBox5 = new QGroupBox("States", GrenzenSheet);
    GrenzenCheckBox = new QCheckBox("visible", GroupBox5);
    GrenzenAntiBox = new QCheckBox("Smooth edges", GroupBox5);
    GrenzenSpinEdit = new QSpinBox(GroupBox5);
    GrenzenSpinEdit->setRange(1, 100);
    GrenzenHinweisLabel = HinweisLabel(GroupBox5);
    GrenzenShape = new TFarbFeld(97, 20, GroupBox5);
    // The third column holds only the end of the colour row. Giving it the stretch leaves the
    // spare width there instead of widening the caption and the spin box.
    GruppeAuslegen(GroupBox5, {{GrenzenCheckBox, GrenzenAntiBox},
                               {"Width in Pixels:", GrenzenSpinEdit},
                               {FarbZelle(GrenzenShape, GrenzenHinweisLabel)}})
        ->setColumnStretch(2, 1);
    SeiteAuslegen(GrenzenSheet, false, {GroupBox5});

    // Grid.
    GroupBox1 = new QGroupBox("Lines", GradNetzSheet);
    GradnetzCheckbox = new QCheckBox("visible", GroupBox1);
    GradnetzAntiBox = new QCheckBox("Smooth edges", GroupBox1);
    GradnetzDichteBox = DichteBox(GroupBox1);
    GradNetzHinweisLabel = HinweisLabel(GroupBox1);
    GradNetzShape = new TFarbFeld(97, 20, GroupBox1);
    GruppeAuslegen(GroupBox1, {{GradnetzCheckbox, GradnetzAntiBox},
                               {"Density:", GradnetzDichteBox},
                               {FarbZelle(GradNetzShape, GradNetzHinweisLabel)}});
    GroupBox2 = new QGroupBox("Labeling", GradNetzSheet);
    GradTextCheckBox = new QCheckBox("visible", GroupBox2);
    GradTextAntiBox = new QCheckBox("Smooth edges", GroupBox2);
    GradVorschauImage = new TBildFeld(121, 41, GroupBox2);
    Button4 = new QPushButton("Change &typeface", GroupBox2);
    GradTextHinweislabel = HinweisLabel(GroupBox2);
    GradTextShape = new TFarbFeld(97, 20, GroupBox2);
    GruppeAuslegen(GroupBox2, {{GradTextCheckBox, GradTextAntiBox},
                               {"Preview:", GradVorschauImage, Button4},
                               {FarbZelle(GradTextShape, GradTextHinweislabel)}});
    SeiteAuslegen(GradNetzSheet, true, {GroupBox1, GroupBox2});

    // Symbol import.
    GroupBox7 = new QGroupBox("Files", ImportSheet);
    ImportCheckBox = new QCheckBox("visible", GroupBox7);
    AddButton = new QPushButton("&add file", GroupBox7);
    RemoveButton = new QPushButton("&remove file", GroupBox7);
    ImportListBox = new QListWidget(GroupBox7);
    // Several files can be marked at once, and RemoveButtonClick takes out all marked rows in one
    // go.
    ImportListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    {
        auto* g = new QGridLayout(GroupBox7);
        g->addWidget(ImportCheckBox, 0, 0);
        ImportListBox->setFixedHeight(150);
        // The list spans grid rows 1 to 3 while the two buttons use rows 1 and 2. Row 3 gets the
        // stretch, so the buttons stay together at the top beside the list.
        g->addWidget(ImportListBox, 1, 0, 3, 1);
        g->addWidget(AddButton, 1, 1);
        g->addWidget(RemoveButton, 2, 1);
        g->setRowStretch(3, 1);
    }
    SeiteAuslegen(ImportSheet, false, {GroupBox7});

    // Background.
    GroupBox8 = new QGroupBox("Background", HGSheet);
    HGHinweisLabel = HinweisLabel(GroupBox8);
    HGShape = new TFarbFeld(97, 20, GroupBox8);
    {
        auto* g = new QVBoxLayout(GroupBox8);
        g->addLayout(FarbZeile(GroupBox8, "Colour:", HGShape, HGHinweisLabel));
        g->addStretch(1);
    }
    SeiteAuslegen(HGSheet, false, {GroupBox8});

    // The handlers.
    auto klick = [this](TFarbFeld* shape, void (TTypDefinierenFenster::*handler)(), QLabel* hinweis) {
        shape->MausDruck = [this, handler](int32_t, int32_t) {
            Behandeln([this, handler] { (this->*handler)(); });
        };
        shape->MausBewegung = [hinweis](int32_t, int32_t) { hinweis->setText(Hinweis); };
    };
    klick(SeenShape, &TTypDefinierenFenster::SeenShapeMouseDown, SeenHinweisLabel);
    klick(FlussShape, &TTypDefinierenFenster::FlussShapeMouseDown, FlussHinweisLabel);
    klick(StadtTextShape, &TTypDefinierenFenster::StadtTextShapeMouseDown, StadtTextHinweislabel);
    klick(GrenzenShape, &TTypDefinierenFenster::GrenzenShapeMouseDown, GrenzenHinweisLabel);
    klick(GradNetzShape, &TTypDefinierenFenster::GradNetzShapeMouseDown, GradNetzHinweisLabel);
    klick(GradTextShape, &TTypDefinierenFenster::GradTextShapeMouseDown, GradTextHinweislabel);
    klick(HGShape, &TTypDefinierenFenster::HGShapeMouseDown, HGHinweisLabel);
    // Same wiring for push buttons: the member pointer is copied into the connection and called on
    // this form through Behandeln.
    auto knopf = [this](QPushButton* b, void (TTypDefinierenFenster::*handler)()) {
        QObject::connect(b, &QPushButton::clicked, this,
                         [this, handler] { Behandeln([this, handler] { (this->*handler)(); }); });
    };
    knopf(Button4, &TTypDefinierenFenster::Button4Click);
    knopf(Button5, &TTypDefinierenFenster::Button5Click);
    knopf(Button6, &TTypDefinierenFenster::Button6Click);
    knopf(Button7, &TTypDefinierenFenster::Button7Click);
    knopf(Button8, &TTypDefinierenFenster::Button8Click);
    knopf(AddButton, &TTypDefinierenFenster::AddButtonClick);
    knopf(RemoveButton, &TTypDefinierenFenster::RemoveButtonClick);
    // Check boxes raise their handlers whenever their state changes, by the user or by the form.
    auto schalter = [this](QCheckBox* b, void (TTypDefinierenFenster::*handler)()) {
        QObject::connect(b, &QCheckBox::toggled, this,
                         [this, handler] { Behandeln([this, handler] { (this->*handler)(); }); });
    };
    // Only boxes that act at once are connected: those that switch another box, redraw a preview
    // or change the editing mode. The remaining check boxes are simply read in
    // GruppenZurueckschreiben.
    schalter(GradnetzCheckbox, &TTypDefinierenFenster::GradnetzCheckboxClick);
    schalter(GradTextCheckBox, &TTypDefinierenFenster::GradTextCheckBoxClick);
    schalter(GradTextAntiBox, &TTypDefinierenFenster::GradTextAntiBoxClick);
    schalter(StadtTextAntiBox, &TTypDefinierenFenster::StadtTextAntiBoxClick);
    schalter(StadtTextHauptstadtBox, &TTypDefinierenFenster::StadtTextHauptstadtBoxClick);
    schalter(EditBox, &TTypDefinierenFenster::EditBoxClick);
}

// Copies the settings into the controls; einstellungen_ must be set, as it is used here without a
// check. The reference e is live: a box that changes its state runs its handler in the middle of
// the filling, and the smoothing and capital-letter handlers then write the same value back into
// the settings.
void TTypDefinierenFenster::GruppenFuellen() {
    const TKartenEinstellungen& e = *einstellungen_;
    // Borders.
    GrenzenCheckBox->setChecked(e.GrenzenSichtbar);
    GrenzenAntiBox->setChecked(e.GrenzenGlatt);
    GrenzenShape->SetFarbe(Farbwert(e.GrenzenFarbe));
    GrenzenSpinEdit->setValue(e.GrenzenBreite);
    // Symbol lists.
    ImportCheckBox->setChecked(e.ImportSichtbar);
    ImportListBox->clear();
    // Empty slots are left out, so the list closes gaps. With files in slots 1 and 3 only, the
    // list shows two rows, and GruppenZurueckschreiben stores them in slots 1 and 2.
    for (const auto& datei : e.ImportDateien)
        if (!datei.Leer()) ImportListBox->addItem(QString::fromStdString(AnsiToUtf8(datei.Text())));
    CheckImportCount();
    // Background.
    HGShape->SetFarbe(Farbwert(e.HGFarbe));
    HinweiseLeeren();
    // Graticule lines and labels.
    GradnetzCheckbox->setChecked(e.GradNetzSichtbar);
    GradnetzAntiBox->setChecked(e.GradNetzGlatt);
    DichteWaehlen(GradnetzDichteBox, e.GradNetzDichte);
    GradNetzShape->SetFarbe(Farbwert(e.GradNetzFarbe));
    // Set after the lines box, whose handler may just have cleared this one. If the settings ask
    // for labels without lines, ticking this box makes its handler tick the lines box as well, so
    // the form shows both as on.
    GradTextCheckBox->setChecked(e.GradTextSichtbar);
    GradTextAntiBox->setChecked(e.GradTextGlatt);
    GradTextShape->SetFarbe(Farbwert(e.GradTextFarbe));
    // Town symbols: the previews are drawn afterwards, as the spin edits' handlers draw them.
    for (int32_t k = 1; k <= 4; ++k) {
        StadtSymbolSichtbarBox[k]->setChecked(e.StadtSymbole[k].Sichtbar);
        // Without the blocker a changed size would draw its preview here and again in the loop
        // below. Relying on the signal alone would not do either, since setting an unchanged value
        // raises none and the preview would keep the previous map type's symbol. The block ends
        // with each pass of the loop.
        const QSignalBlocker sperre(StadtSymbolSpinEdit[k]);
        StadtSymbolSpinEdit[k]->setValue(e.StadtSymbole[k].Groesse);
    }
    for (int32_t k = 1; k <= 4; ++k)
        StadtSymbolSpinEditChange(k);
    // Town names.
    StadtTextCheckBox->setChecked(e.StadtTextSichtbar);
    StadtTextAntiBox->setChecked(e.StadtTextGlatt);
    StadtTextHauptstadtBox->setChecked(e.StadtTextHauptstadt);
    StadtTextShape->SetFarbe(Farbwert(e.StadtTextFarbe));
    // Called explicitly because the handlers of the boxes above run only if a state has changed,
    // whereas the fonts and the colour may differ with the boxes unchanged.
    StadtVorschauZeichnen();
    // Lakes and rivers.
    SeenCheckBox->setChecked(e.SeenSichtbar);
    SeenAntiBox->setChecked(e.SeenGlatt);
    DichteWaehlen(SeenDichteBox, e.SeenDichte);
    SeenShape->SetFarbe(Farbwert(e.SeenFarbe));
    FlussCheckBox->setChecked(e.FlussSichtbar);
    FlussAntiBox->setChecked(e.FlussGlatt);
    FlussZunahmeBox->setChecked(e.FlussZunahme);
    DichteWaehlen(FlussDichteBox, e.FlussDichte);
    DichteWaehlen(FlussBreiteBox, e.FlussBreite);
    FlussShape->SetFarbe(Farbwert(e.FlussFarbe));
    // As for the town names, the sample is drawn explicitly, so that it also follows a change of
    // font or colour alone.
    GradVorschauZeichnen();
}

// The counterpart of GruppenFuellen. Colours, fonts and symbol file names are missing here because
// their handlers store them in the settings as soon as they are chosen. A new control whose
// handler does not do so needs a line here, or its value is lost.
void TTypDefinierenFenster::GruppenZurueckschreiben() {
    TKartenEinstellungen& e = *einstellungen_;
    e.GradNetzSichtbar = GradnetzCheckbox->isChecked();
    e.GradNetzGlatt = GradnetzAntiBox->isChecked();
    e.GradNetzDichte = ToDichteStufe(GradnetzDichteBox->currentIndex());
    e.GradTextSichtbar = GradTextCheckBox->isChecked();
    e.GradTextGlatt = GradTextAntiBox->isChecked();
    e.SeenSichtbar = SeenCheckBox->isChecked();
    e.SeenGlatt = SeenAntiBox->isChecked();
    e.SeenDichte = ToDichteStufe(SeenDichteBox->currentIndex());
    e.FlussSichtbar = FlussCheckBox->isChecked();
    e.FlussGlatt = FlussAntiBox->isChecked();
    e.FlussZunahme = FlussZunahmeBox->isChecked();
    e.FlussDichte = ToDichteStufe(FlussDichteBox->currentIndex());
    e.FlussBreite = ToDichteStufe(FlussBreiteBox->currentIndex());
    e.GrenzenSichtbar = GrenzenCheckBox->isChecked();
    e.GrenzenGlatt = GrenzenAntiBox->isChecked();
    e.GrenzenBreite = SpinWert(GrenzenSpinEdit);
    e.ImportSichtbar = ImportCheckBox->isChecked();
    for (int32_t k = 1; k <= 4; ++k) {
        e.StadtSymbole[k].Sichtbar = StadtSymbolSichtbarBox[k]->isChecked();
        e.StadtSymbole[k].Groesse = SpinWert(StadtSymbolSpinEdit[k]);
    }
    e.StadtTextSichtbar = StadtTextCheckBox->isChecked();
    e.StadtTextGlatt = StadtTextAntiBox->isChecked();
    e.StadtTextHauptstadt = StadtTextHauptstadtBox->isChecked();
    // Each list item into its slot; an empty item leaves its slot empty.
    for (auto& datei : e.ImportDateien)
        datei.Setzen("");
    // List rows count from 0 and slots from 1, so row 0 goes into slot 1. The second condition
    // keeps k + 1 from passing MaxImportDateien, however many rows the list has. All slots were
    // emptied before, so those behind the last row do not keep files that were removed.
    for (int32_t k = 0; k < ImportListBox->count() && k < MaxImportDateien; ++k) {
        const std::string name = ImportListBox->item(k)->text().toStdString();
        if (!name.empty()) e.ImportDateien[k + 1].Setzen(Utf8ToAnsi(name));
    }
}

// Takes the number from the displayed text instead of the spin box's value, and always returns one
// within the range. For a range of 2 to 200, an empty text gives 2, "1" gives 2, "24" gives 24 and
// "300" would give 200.
int32_t TTypDefinierenFenster::SpinWert(const QSpinBox* Spin) {
    int32_t v = Spin->minimum();
    // The minimum is assigned again on failure, so the result does not depend on what TryStrToInt
    // may have left in v.
    if (!TryStrToInt(Spin->cleanText().toStdString(), v)) v = Spin->minimum();
    return std::clamp(v, Spin->minimum(), Spin->maximum());
}

// ---- Colours and fonts --------------------------------------------------------------------------

void TTypDefinierenFenster::FarbeWaehlen(const char* Dialog, TFarbanteile& Feld, TFarbFeld* Shape) {
    // The dialog works on a copy. If it is cancelled, the method returns before the setting, the
    // map or the sample is touched.
    TFarbanteile farbe = Feld;
    if (!FarbDialog(Dialog, farbe)) return;
    // The setting is stored before Uebernehmen is called, and the sample is coloured last from the
    // stored value.
    Feld = farbe;
    Uebernehmen();
    Shape->SetFarbe(Farbwert(Feld));
}

void TTypDefinierenFenster::SeenShapeMouseDown() {
    FarbeWaehlen("SeenColorDialog", einstellungen_->SeenFarbe, SeenShape);
}

void TTypDefinierenFenster::FlussShapeMouseDown() {
    FarbeWaehlen("FlussColorDialog", einstellungen_->FlussFarbe, FlussShape);
}

// The dialog name is shared with the handlers for borders, grid lines, grid labels and background.
// Where the colour ends up is decided by the field passed along, not by that name.
void TTypDefinierenFenster::StadtTextShapeMouseDown() {
    FarbeWaehlen("GradNetzColorDialog", einstellungen_->StadtTextFarbe, StadtTextShape);
    // Runs after a cancelled dialog as well and then just paints the same sample again.
    StadtVorschauZeichnen();
}

void TTypDefinierenFenster::GrenzenShapeMouseDown() {
    FarbeWaehlen("GradNetzColorDialog", einstellungen_->GrenzenFarbe, GrenzenShape);
}

void TTypDefinierenFenster::GradNetzShapeMouseDown() {
    FarbeWaehlen("GradNetzColorDialog", einstellungen_->GradNetzFarbe, GradNetzShape);
}

void TTypDefinierenFenster::GradTextShapeMouseDown() {
    FarbeWaehlen("GradNetzColorDialog", einstellungen_->GradTextFarbe, GradTextShape);
    GradVorschauZeichnen();
}

void TTypDefinierenFenster::HGShapeMouseDown() {
    FarbeWaehlen("GradNetzColorDialog", einstellungen_->HGFarbe, HGShape);
}

// Picks the colour by the source chosen for the water: for depth colours the one WasserTiefenFarbe
// gives for 0, split into its parts, for satellite the result of FarbeAufhellen, and otherwise the
// plain water colour from the settings.
TFarbanteile TTypDefinierenFenster::AktuelleWasserFarbe() const {
    const TKartenEinstellungen& e = *einstellungen_;
    TFarbanteile f;
    switch (e.WasserQuelle) {
    case wfTiefe:
        ColorToRGB(WasserTiefenFarbe(0), f);
        return f;
    case wfSatellit:
        return FarbeAufhellen();
    default:
        return e.WasserFarbe;
    }
}

// Stores the water colour as it is at the moment of the click. The lakes get a copy, so this
// assignment sets up no link to the water settings.
void TTypDefinierenFenster::Button7Click() {
    einstellungen_->SeenFarbe = AktuelleWasserFarbe();
    Uebernehmen();
    SeenShape->SetFarbe(Farbwert(einstellungen_->SeenFarbe));
}

// Does for the rivers what Button7Click does for the lakes, with their own field and sample.
void TTypDefinierenFenster::Button8Click() {
    einstellungen_->FlussFarbe = AktuelleWasserFarbe();
    Uebernehmen();
    FlussShape->SetFarbe(Farbwert(einstellungen_->FlussFarbe));
}

// Feld is a reference into the settings, so the choice lands there directly. Redrawing the sample
// is left to the calling handler, which knows the preview that belongs to the font.
void TTypDefinierenFenster::SchriftWaehlen(const char* Dialog, TReferenz& Feld) {
    // The dialog starts from the field's font; a choice becomes a font object of its own, so that the
    // fonts which other settings copies (the backup, undo, the previous map) refer to stay as they are.
    const TFont* alt = SchriftHolen(Feld);
    // A field without a font object starts the dialog with a default font.
    TFont schrift = alt ? *alt : TFont();
    // Cancelling returns before SchriftNeu, so no font object is made and the field keeps its
    // reference.
    if (!SchriftDialog(Dialog, schrift)) return;
    Feld = SchriftNeu(schrift);
    Uebernehmen();
}

void TTypDefinierenFenster::Button4Click() {
    SchriftWaehlen("NetzFontDialog", einstellungen_->GradTextSchrift);
    GradVorschauZeichnen();
}

void TTypDefinierenFenster::Button5Click() {
    SchriftWaehlen("StadtFontDialogGross", einstellungen_->StadtSchriftGross);
    StadtVorschauZeichnen();
}

void TTypDefinierenFenster::Button6Click() {
    SchriftWaehlen("StadtFontDialogKlein", einstellungen_->StadtSchriftKlein);
    StadtVorschauZeichnen();
}

// ---- Switches -----------------------------------------------------------------------------------

void TTypDefinierenFenster::GradnetzCheckboxClick() {
    // Labels are never drawn without lines.
    if (!GradnetzCheckbox->isChecked()) GradTextCheckBox->setChecked(false);
}

// The reverse of the rule above: switching the labels on brings the lines with it, while switching
// them off leaves the lines alone. The two handlers cannot chase each other, because each acts on
// one state only: ticking the labels ticks the lines, and the lines' handler does nothing when its
// box is ticked.
void TTypDefinierenFenster::GradTextCheckBoxClick() {
    if (GradTextCheckBox->isChecked()) GradnetzCheckbox->setChecked(true);
}

// Without settings there is nothing to store or draw. The value is stored before the redraw
// because GradVorschauZeichnen reads the settings and not the check box; in the other order the
// sample would lag one click behind.
void TTypDefinierenFenster::GradTextAntiBoxClick() {
    if (!einstellungen_) return;
    einstellungen_->GradTextGlatt = GradTextAntiBox->isChecked();
    Uebernehmen();
    GradVorschauZeichnen();
}

// Follows the same order as the handler for the grid labels: store, apply, then redraw both town
// name samples from the settings.
void TTypDefinierenFenster::StadtTextAntiBoxClick() {
    if (!einstellungen_) return;
    einstellungen_->StadtTextGlatt = StadtTextAntiBox->isChecked();
    Uebernehmen();
    StadtVorschauZeichnen();
}

// The new state shows only in the sample for the larger towns, the one whose text depends on this
// setting.
void TTypDefinierenFenster::StadtTextHauptstadtBoxClick() {
    if (!einstellungen_) return;
    einstellungen_->StadtTextHauptstadt = StadtTextHauptstadtBox->isChecked();
    Uebernehmen();
    StadtVorschauZeichnen();
}

void TTypDefinierenFenster::EditBoxClick() {
    // The river-editing mode of the waters layer; the box is hidden, so the user cannot reach it.
    FlussEditModus = EditBox->isChecked();
}

// ---- Previews -----------------------------------------------------------------------------------

namespace {

// Draws a label sample: the paper in the form's colour, the text in the font object's font in the
// field's colour (the font object takes that colour), anti-aliased or plain; centred or at the top
// left.
void TextProbe(TBildFeld* bild, int32_t papier, TReferenz schrift, const TFarbanteile& farbe, bool glatt,
               const std::string& text, bool zentriert) {
    TCanvas& c = bild->Canvas();
    c.Brush.Style = bsSolid;
    c.Brush.Color = papier;
    // The whole area is painted first, since the canvas still holds the previous sample and the
    // new text would otherwise be written over it.
    c.FillRect(Rect(0, 0, bild->width(), bild->height()));
    TFont* font = SchriftHolen(schrift);
    // If the reference yields no font object, the text is still drawn, in the font the canvas
    // already has. The font must be set before the measuring below, which depends on it.
    if (font) {
        font->Color = Farbwert(farbe);
        c.Font = *font;
    }
    int32_t x = 0, y = 0;
    // The text is measured by the method that will draw it, smooth or plain, as the two may differ
    // in size. An image 97 wide and a text 41 wide give x = 48 - 20 = 28. A text 120 wide gives 48
    // - 60 = -12, so it loses a piece at both ends instead of only at the right.
    if (zentriert) {
        x = bild->width() / 2 - (glatt ? SmoothTextWidth(c, text) : c.TextWidth(text)) / 2;
        y = bild->height() / 2 - (glatt ? SmoothTextHeight(c, text) : c.TextHeight(text)) / 2;
    }
    if (glatt)
        SmoothTextOut(c, x, y, text, 0);
    else
        c.TextOut(x, y, text);
    bild->Neuzeichnen();
}

} // namespace

void TTypDefinierenFenster::GradVorschauZeichnen() {
    if (!einstellungen_) return;
    const TKartenEinstellungen& e = *einstellungen_;
    // The text is in the ANSI encoding, where B0 is the degree sign. The space after it also ends
    // the escape; a hexadecimal digit directly behind it would be read as part of it. The last
    // argument places the sample at the top left.
    TextProbe(GradVorschauImage, FormFarbe(*this), e.GradTextSchrift, e.GradTextFarbe, e.GradTextGlatt,
              "140\xB0 North", false);
}

// Both samples share colour and smoothing but have a font each. Only the larger one switches to
// capitals.
void TTypDefinierenFenster::StadtVorschauZeichnen() {
    if (!einstellungen_) return;
    const TKartenEinstellungen& e = *einstellungen_;
    TextProbe(StadtVorschauImage, FormFarbe(*this), e.StadtSchriftGross, e.StadtTextFarbe, e.StadtTextGlatt,
              e.StadtTextHauptstadt ? "LONDON" : "London", true);
    TextProbe(StadtVorschauImageKlein, FormFarbe(*this), e.StadtSchriftKlein, e.StadtTextFarbe,
              e.StadtTextGlatt, "Glasgow", true);
}

// Returns false if the file is missing or cannot be loaded as a symbol. The image is cleared only
// after a successful load, so in both cases the earlier picture stays.
bool TTypDefinierenFenster::SymbolVorschau(int32_t Groesse, TBildFeld* Bild, const std::string& Datei) {
    if (!FileExists(Datei)) return false;
    TSmoothBitmap symbol;
    try {
        SymbolLaden(symbol, Groesse, Datei, quHoch);
    } catch (const Exception&) {
        return false; // a file that is no symbol draws nothing, as a missing one
    }
    TCanvas& c = Bild->Canvas();
    c.Brush.Style = bsSolid;
    c.Brush.Color = FormFarbe(*this);
    c.FillRect(Rect(0, 0, Bild->width() + 1, Bild->height() + 1));
    // Centres the symbol with whole-number halves. In an image 25 wide, a symbol 10 wide starts at
    // 12 - 5 = 7; one 200 wide starts at 12 - 100 = -88, so that only its middle part is seen.
    symbol.Draw(c, Bild->width() / 2 - symbol.Width / 2, Bild->height() / 2 - symbol.Height / 2);
    Bild->Neuzeichnen();
    return true;
}

// Runs on each change of the size and from GruppenFuellen. The size comes from the spin box,
// because the setting receives it only in GruppenZurueckschreiben, while the file name comes from
// the settings.
void TTypDefinierenFenster::StadtSymbolSpinEditChange(int32_t k) {
    if (!einstellungen_) return;
    SymbolVorschau(SpinWert(StadtSymbolSpinEdit[k]), StadtSymbolImage[k],
                   AnsiToUtf8(einstellungen_->StadtSymbole[k].Datei.Text()));
}

void TTypDefinierenFenster::SymbolDateiWaehlen(int32_t Groesse, TBildFeld* Bild, int32_t Klasse) {
    std::string datei;
    // The name is checked only after a file was chosen. A cancelled dialog or a name that
    // DateiNamePasst refuses leaves the stored file as it was.
    if (DateiDialog("StadtSymbolOpenDialog", SymbolsPfad, SymbolFilter, datei) && DateiNamePasst(datei)) {
        einstellungen_->StadtSymbole[Klasse].Datei.Setzen(Utf8ToAnsi(datei));
        Uebernehmen();
    }
    // Draws in either case, and with the name read back from the settings instead of the one
    // picked. The preview thus shows what the stored ANSI name leads to.
    SymbolVorschau(Groesse, Bild, AnsiToUtf8(einstellungen_->StadtSymbole[Klasse].Datei.Text()));
}

void TTypDefinierenFenster::StadtSymbolButtonClick(int32_t k) {
    SymbolDateiWaehlen(SpinWert(StadtSymbolSpinEdit[k]), StadtSymbolImage[k], k);
}

// ---- Symbol lists -------------------------------------------------------------------------------

bool TTypDefinierenFenster::ImportDateiWaehlen(std::string& Datei) {
    // The dialog opens in the folder of the last accepted file, or in ImportPfad as long as none
    // is remembered.
    const std::string ordner = ImportVerzeichnis.empty() ? ImportPfad : ImportVerzeichnis;
    if (!DateiDialog("ImportOpenDialog", ordner, ImportFilter, Datei) || !DateiNamePasst(Datei)) return false;
    // Reached only for an accepted file, so cancelling does not change the remembered folder.
    ImportVerzeichnis = ExtractFilePath(Datei);
    return true;
}

// Only the list changes here; the settings get the file in GruppenZurueckschreiben. A file already
// in the list is added again, as no comparison is made.
void TTypDefinierenFenster::AddButtonClick() {
    std::string datei;
    if (ImportDateiWaehlen(datei)) ImportListBox->addItem(QString::fromStdString(datei));
    CheckImportCount();
}

void TTypDefinierenFenster::RemoveButtonClick() {
    // Goes from the last row to the first, because taking out a row moves the later ones up. With
    // rows 1 and 2 marked, a forward loop would remove row 1, find the old row 2 in its place and
    // step past it. takeItem gives the item to the caller, hence the delete.
    for (int32_t i = ImportListBox->count() - 1; i >= 0; --i)
        if (ImportListBox->item(i)->isSelected()) delete ImportListBox->takeItem(i);
    CheckImportCount();
}

// Keeps the list within the number of slots the settings have. It has to be called after each
// change of the list, as filling, adding and removing do; otherwise the button would stay enabled
// on a full list, or disabled after a removal.
void TTypDefinierenFenster::CheckImportCount() {
    AddButton->setEnabled(ImportListBox->count() < MaxImportDateien);
}
