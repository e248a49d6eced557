/*
 * Builds and runs the oligo stock concentration calculator. CreateControls places the labels, the
 * four value fields (each with a hint line and a default text), the sequence field, the calculate
 * button and the auto-update box, and hooks hover help onto one shared help label. DoCalculation
 * reads the sequence and the four numbers, passes them to OligoConcentration::Calculate, and
 * writes the six result texts over the labels that first showed captions. FollowClickedOligo runs
 * the same path for an incoming oligo. Event_Open restores the stored geometry and Event_Close
 * stores it.
 */
#include "calculators/window_calculate_oligo_concentration.h"
#include "framework/fonts.h"
#include "guistate/stored_geometry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "calculators/calculator_window.h"
#include "calculators/field_number.h"
#include "calculators/oligo_concentration.h"
#include "controls/speakable_edit_field.h"
#include "framework/convert.h"
#include "framework/default_button.h"
#include "menubar_resources/menu_item_accessors.h"
#include "menubar_resources/menubar1.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"

namespace {

// Joins the parts with the preferences' line break, so an empty part becomes a blank line: {"a",
// "", "b"} gives "a", an empty line, then "b".
QString lines(std::initializer_list<const char*> parts)
{
    QStringList list;
    for (const char* p : parts) list << QString::fromUtf8(p);
    return list.join(fw::toQt(GlobalPreferences::CR()));
}

// One help text shared by the three concentration result labels, nmol, µM and µg/µl.
const char* const kBeerLambert = "OD260 = ε260 * Oligo Concentration";

}  // namespace

void Window_CalculateOligoConcentration::Layout()
{
    setWindowTitle(Localization::kWin_CalculateOligoConcentration());
    // The menu bar brings the Edit and Sequences commands to the sequence field.
    MenuBar1()->installOn(this);
    setDesignSize(QSize(380, 522));
}

// The label is registered under name, so control<QLabel>(name) can find it later; DoCalculation
// depends on this to overwrite the result labels.
QLabel* Window_CalculateOligoConcentration::AddLabel(const QString& name, const QString& text,
                                                     QRect rect, Qt::Alignment alignment)
{
    return addControl(Calculators::MakeLabel(text, 10, alignment), name, rect, fw::LockNone,
                      fw::ControlKind::StaticText);
}

void Window_CalculateOligoConcentration::AddValueField(const QString& name, QRect rect,
                                                       const QString& defaultText)
{
    auto* field = addControl(new MW_EditField(MW_EditField::Kind::SingleLine), name, rect,
                             fw::LockNone, fw::ControlKind::EditField);
    field->setTextSize(12);
    // The default text is applied through onOpen rather than here; the lambda keeps its own copy
    // of defaultText.
    onOpen(field, [field, defaultText] { field->setText(defaultText); });
    // Under the field, as it is typed: why its text gives no number.
    QLabel* hint = Calculators::AddFieldHint(*this, name + QStringLiteral("_Hint"),
                                             QRect(rect.left(), rect.bottom() + 1, 120, 13));
    // A text change only refreshes this field's hint and never recalculates, so the results change
    // only on calculate or through FollowClickedOligo.
    connect(field, &MW_EditField::TextChange, this, [this, field, hint] {
        Calculators::ShowFieldHint(
            *this, hint, Calculators::FieldProblem(Calculators::ReadField(field->TextUtf8())));
    });
}

void Window_CalculateOligoConcentration::SetHelp(QWidget* control, const QString& text)
{
    // Both handlers look up ST_HelpText by name when they fire, so that label must exist by then,
    // not when SetHelp is called. An empty text makes entering the control clear the line.
    fw::onMouseEnter(control, [this, text] {
        this->control<QLabel>(QStringLiteral("ST_HelpText"))->setText(text);
    });
    fw::onMouseExit(control, [this] {
        this->control<QLabel>(QStringLiteral("ST_HelpText"))->clear();
    });
}

void Window_CalculateOligoConcentration::CreateControls()
{
    // Positions as laid out; where a 10-point text needs more room than it was given
    // (the total-volume caption, the mixing line's "µl Stock and "), the control is
    // widened and its right-hand neighbour moved along.
    auto* sequenceLabel = AddLabel("ST_Sequence", "Sequence:", QRect(10, 30, 100, 15));
    AddValueField("EF_Total_Volume_of_Stock", QRect(150, 90, 40, 20), "100");
    // The help line sits below the calculate row, 130 high and word-wrapped, so the
    // multi-paragraph help texts fit.
    auto* help = AddLabel("ST_HelpText", QString(), QRect(10, 377, 360, 130));
    help->setWordWrap(true);
    auto* od = AddLabel("ST_OD", "OD at 260 nm:", QRect(10, 187, 100, 20));
    auto* coefficient = AddLabel("ST_Ext_Coeff", "Molar Extinction Coefficient ε [l / cm * mol]:",
                                 QRect(10, 222, 360, 20));
    auto* weight =
        AddLabel("ST_MolecularWeight", "Molecular Weight [g/mol]:", QRect(10, 242, 360, 20));
    auto* nmol = AddLabel("ST_nmol_in_stock", "nmol in stock:", QRect(10, 272, 360, 20));
    AddLabel("StaticText1", "Mix", QRect(10, 124, 25, 20));
    AddValueField("EF_Vol_Stock", QRect(40, 124, 40, 22), "10");
    AddLabel("StaticText2", "µl TE", QRect(228, 124, 100, 20));
    AddLabel("StaticText3", "µl Stock and ", QRect(80, 124, 86, 20), Qt::AlignHCenter);
    AddValueField("EF_TE", QRect(166, 124, 58, 22), "990");
    AddValueField("EF_OD", QRect(108, 187, 80, 20), "1");
    AddLabel("ST_DilutionFactor", "Dilution factor: ", QRect(10, 162, 300, 20));
    auto* massConcentration = AddLabel("ST_Concentration_µg_per_ml",
                                       "Concentration of Stock [µg/µl]:", QRect(10, 312, 360, 20));
    // The button is made the window's default button through fw::setDefaultButton. Pressing it
    // runs the same DoCalculation that FollowClickedOligo uses.
    auto* calculate = addControl(Calculators::MakeButton("calculate", 12),
                                 QStringLiteral("PB_Calculate"), QRect(275, 342, 75, 20),
                                 fw::LockNone, fw::ControlKind::PushButton);
    connect(calculate, &QPushButton::clicked, this, [this] { PB_Calculate_Action(); });
    fw::setDefaultButton(*this, calculate);
    AddLabel("ST_Total_Volume_of_Stock", "Total volume of stock:", QRect(10, 90, 140, 20));
    AddLabel("StaticText5", "µl ", QRect(194, 90, 20, 20));
    auto* molar = AddLabel("ST_Concentration_µM", "Concentration of Stock [µM]:",
                           QRect(10, 292, 360, 20));
    // FollowClickedOligo reads this box, and only while it is checked does a clicked oligo reach
    // the window.
    auto* autoUpdate = addControl(new QCheckBox(QStringLiteral("auto update")),
                                  QStringLiteral("CB_AutoUpdate"), QRect(10, 342, 150, 20),
                                  fw::LockNone, fw::ControlKind::CheckBox);
    fw::setTextSize(autoUpdate, 10);
    AddLabel("ST_OligoName", "Oligo Name", QRect(10, 5, 360, 20), Qt::AlignHCenter);
    // The sequence: typed, or put in from the oligo list or the Sequences menu.
    auto* sequence = addControl(new SpeakableEditField(MW_EditField::Kind::MultiLine),
                                QStringLiteral("EF_Sequence"), QRect(80, 28, 290, 50),
                                fw::LockNone, fw::ControlKind::EditField);
    sequence->setTextSize(10);
    sequence->textEditor()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Controls given an empty text clear the help line when entered, so an older help text does
    // not stay on the line.
    SetHelp(sequenceLabel, QString());
    SetHelp(help, QString());
    SetHelp(od, QStringLiteral(
                    "The easiest way to determine the amount of an oligo present is by measuring "
                    "the optical absorbance, OD 260, of that oligo in solution. One OD260 unit is "
                    "defined as the amount of oligonucleotide which, when dissolved in a volume "
                    "of 1.0 ml, results in an absorbance of 1.0 when measured at 260 nm in a 1 cm "
                    "path-length quartz cuvette."));
    SetHelp(control(QStringLiteral("EF_OD")), QString());
    // Built with lines so the formula follows the explanation after a blank line, using the
    // preferences' line break.
    SetHelp(coefficient,
            lines({"Calculation of an oligonucleotide's precise molar extinction coefficient "
                   "takes into account both the optical absorbance of the individual bases as "
                   "well as the effects of neighboring bases.",
                   "",
                   "ε260  =  Σ 1→n-1 ( ε Nearest Neighbor ) -  Σ 2→n-1 ( ε Individual ) "}));
    SetHelp(weight, QString());
    SetHelp(nmol, QString::fromUtf8(kBeerLambert));
    SetHelp(molar, QString::fromUtf8(kBeerLambert));
    SetHelp(massConcentration, QString::fromUtf8(kBeerLambert));
    SetHelp(calculate, lines({"", "Calculate according to the Beer-Lambert law: ", "",
                              "     A = ε * conc * path length", "",
                              "     A = absorbance ( OD unit )",
                              "     ε = molar extinction coefficient [ M-1 cm-1 ]",
                              "     conc = concentration [ M ]",
                              "     l = path length [cm], typically 1 cm"}));
    SetHelp(autoUpdate, QStringLiteral("Clicking on an oligo will automatically transfer it's "
                                       "sequence into this window if the auto update is "
                                       "checked."));
}

void Window_CalculateOligoConcentration::Event_Open()
{
    // The stored geometry is restored before focus moves to the sequence field.
    StoredGeometry::Restore(*this);
    control(QStringLiteral("EF_Sequence"))->setFocus();
}

void Window_CalculateOligoConcentration::Event_Close() { StoredGeometry::Store(*this); }

void Window_CalculateOligoConcentration::Event_EnableMenuItems()
{
    // The four Edit commands are enabled on every call; an accessor that returns no action is
    // skipped.
    for (QAction* item : {Edit_AllLowerCase(), Edit_AllUpperCase(), Edit_SelectAll(),
                          Edit_ReadBack()})
        if (item) item->setEnabled(true);
}

void Window_CalculateOligoConcentration::PB_Calculate_Action() { DoCalculation(); }

void Window_CalculateOligoConcentration::FollowClickedOligo(const QString& name,
                                                           const QString& sequence)
{
    // A hidden window or an unchecked box returns at once, leaving the name, the sequence and the
    // results as they were.
    if (!isVisible() || !control<QCheckBox>(QStringLiteral("CB_AutoUpdate"))->isChecked()) return;
    control<QLabel>(QStringLiteral("ST_OligoName"))->setText(name);
    // The sequence is set before DoCalculation because DoCalculation reads it back from
    // EF_Sequence rather than taking it as a parameter.
    SetSequence(sequence);
    DoCalculation();
}

void Window_CalculateOligoConcentration::SetSequence(const QString& sequence)
{
    control<MW_EditField>(QStringLiteral("EF_Sequence"))->setText(sequence);
}

void Window_CalculateOligoConcentration::DoCalculation()
{
    // Reads a field's UTF-8 text through ReadField, and the result goes into Input as is; no check
    // on the numbers happens in this method.
    const auto value = [this](const char* name) {
        return Calculators::ReadField(control<MW_EditField>(QString::fromUtf8(name))->TextUtf8());
    };
    OligoConcentration::Input input;
    input.sequence = control<MW_EditField>(QStringLiteral("EF_Sequence"))->TextUtf8();
    input.totalVolume = value("EF_Total_Volume_of_Stock");
    input.teVolume = value("EF_TE");
    input.stockVolume = value("EF_Vol_Stock");
    input.od = value("EF_OD");
    // Calculate gets the full input at once, and ResultTexts turns its result into the six display
    // strings written below.
    const auto texts = OligoConcentration::ResultTexts(OligoConcentration::Calculate(input));
    // Looks up each label by name, so these six names must match the ones given in CreateControls.
    const auto set = [this](const char* name, const std::string& text) {
        control<QLabel>(QString::fromUtf8(name))->setText(fw::toQt(text));
    };
    set("ST_DilutionFactor", texts.dilutionFactor);
    set("ST_Ext_Coeff", texts.extinctionCoefficient);
    set("ST_MolecularWeight", texts.molecularWeight);
    set("ST_nmol_in_stock", texts.nmolInStock);
    set("ST_Concentration_µM", texts.micromolar);
    set("ST_Concentration_µg_per_ml", texts.microgramsPerMicrolitre);
}
