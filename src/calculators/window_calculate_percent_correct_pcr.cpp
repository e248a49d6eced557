#include "calculators/window_calculate_percent_correct_pcr.h"
#include "framework/fonts.h"
#include "guistate/stored_geometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "calculators/calculator_window.h"
#include "calculators/field_number.h"
#include "calculators/pcr_fidelity.h"
#include "controls/edit_field.h"
#include "framework/convert.h"
#include "menubar_resources/menubar1.h"
#include "science/polymerase.h"
#include "settings/localization.h"
#include "settings/pick_lists.h"

namespace {

Polymerase& record() { return *fw::checked(Bio_Module::PolymeraseToCalculate.get()); }

}  // namespace

Window_CalculatePercentCorrectPCR::Window_CalculatePercentCorrectPCR()
{
    auto polymerase = std::make_shared<Polymerase>();
    // Before the preferences are loaded there is no current polymerase: Taq then.
    if (Bio_Module::Polymerase_used) polymerase->Name = Bio_Module::Polymerase_used->Name;
    Bio_Module::SetPolymeraseProperties(*polymerase);
    Bio_Module::PolymeraseToCalculate = polymerase;
}

void Window_CalculatePercentCorrectPCR::Layout()
{
    setWindowTitle(Localization::kWin_CalculatePercentCorrectPCR());
    // Its fields answer the Edit menu: the window shows the menu bar.
    MenuBar1()->installOn(this);
    setDesignSize(QSize(484, 487));
    Calculators::KeepSize(*this);
}

void Window_CalculatePercentCorrectPCR::CreateControls()
{
    auto* popup = addControl(new QComboBox, QStringLiteral("Popup_Polymerase_Used"),
                             QRect(204, 42, 200, 20), fw::LockNone, fw::ControlKind::PopupMenu);
    fw::setTextSize(popup, 10);
    for (const std::string& name : PcrFidelity::PolymeraseChoices())
        popup->addItem(fw::toQt(name));
    popup->setCurrentIndex(0);

    // The fields keep what is typed, every character: one a whole number cannot
    // hold is never dropped (so "10,5" or "1e9" never becomes another number); the
    // line beside the field says what is wrong, the result line what it needs.
    const auto numberField = [this](const char* name, QRect rect, const char* text) {
        auto* field = addControl(new MW_EditField(MW_EditField::Kind::SingleLine),
                                 QString::fromUtf8(name), rect, fw::LockNone,
                                 fw::ControlKind::EditField);
        field->setText(QString::fromUtf8(text));
        QLabel* hint = Calculators::AddFieldHint(
            *this, QString::fromUtf8(name) + QStringLiteral("_Hint"),
            QRect(rect.right() + 8, rect.top() + 4, 170, 14));
        connect(field, &MW_EditField::TextChange, this, [this, field, hint] {
            Calculators::ShowFieldHint(
                *this, hint,
                Calculators::FieldProblem(Calculators::ReadField(field->TextUtf8()), true));
        });
        return field;
    };
    auto* size = numberField("EF_SizeOfAmplifiedRegion", QRect(202, 302, 80, 22), "4000");
    auto* cycles = numberField("EF_NumberOfCycles", QRect(202, 332, 80, 22), "20");

    const auto label = [this](const char* name, const char* text, QRect rect) {
        return addControl(Calculators::MakeLabel(QString::fromUtf8(text), 10),
                          QString::fromUtf8(name), rect, fw::LockNone,
                          fw::ControlKind::StaticText);
    };
    label("ST_PercentOfClonesWithMutation", "% clones with mutations after amplification:",
          QRect(20, 364, 400, 20));
    // Labels widened to the field at 202, where a 10-point text needs the room.
    label("ST_NumberOfCycles", "Number of Cycles:", QRect(20, 332, 180, 20));
    label("ST_Size_of_PCR_fragment", "Size of PCR fragment in bp:", QRect(20, 302, 180, 20));
    label("ST_ErrorRate", "error rate per million bp:", QRect(22, 270, 393, 20));
    // The seven paragraphs of a description fill 13 lines: a point smaller, and the
    // room up to the pop-up, so that the yields at the end stay in view.
    auto* info = label("ST_Info_Polymerase", "Polymerase info", QRect(20, 70, 444, 196));
    info->setWordWrap(true);
    fw::setTextSize(info, 9);
    label("ST_Choose_polymerase", "Choose Polymerase:", QRect(20, 42, 140, 20));
    auto* help = label("ST_PreferencesHelpText", "Helptext will appear here",
                       QRect(20, 431, 276, 36));
    help->setWordWrap(true);

    auto* terminalA = addControl(new QCheckBox(QStringLiteral(" Polymerase adds terminal A")),
                                 QStringLiteral("CB_Polymerase_adds_terminal_A"),
                                 QRect(20, 399, 426, 20), fw::LockNone, fw::ControlKind::CheckBox);
    fw::setTextSize(terminalA, 10);
    terminalA->setEnabled(false);  // shows the enzyme's property; not the user's to change

    // Wired once every control exists: the handlers read the result labels.
    connect(popup, &QComboBox::currentIndexChanged, this, [this] { Popup_Polymerase_Used_Change(); });
    for (MW_EditField* field : {size, cycles})
        connect(field, &MW_EditField::TextChange, this,
                [this] { SetPercentageOfMutationsInfoText(); });
    for (QWidget* c : std::initializer_list<QWidget*>{popup, size, cycles, terminalA}) {
        fw::onMouseEnter(c, [this] { ClearHelpLine(); });
        fw::onMouseExit(c, [this] { ClearHelpLine(); });
    }
    fw::onMouseExit(help, [this] { ClearHelpLine(); });
    onOpen(popup, [this] { Popup_Polymerase_Used_Open(); });
    onOpen(terminalA, [terminalA] { terminalA->setChecked(record().AddsTerminalA); });
}

void Window_CalculatePercentCorrectPCR::Popup_Polymerase_Used_Open()
{
    Global_Methods::SetPopupToText(control<QComboBox>(QStringLiteral("Popup_Polymerase_Used")),
                                   record().Name);
    ShowPolymerase();
}

void Window_CalculatePercentCorrectPCR::Popup_Polymerase_Used_Change()
{
    Polymerase& polymerase = record();
    polymerase.Name =
        fw::fromQt(control<QComboBox>(QStringLiteral("Popup_Polymerase_Used"))->currentText());
    // The empty row names no enzyme: the record becomes Taq while the row stays empty.
    Bio_Module::SetPolymeraseProperties(polymerase);
    ShowPolymerase();
}

void Window_CalculatePercentCorrectPCR::ShowPolymerase()
{
    const Polymerase& polymerase = record();
    control<QCheckBox>(QStringLiteral("CB_Polymerase_adds_terminal_A"))
        ->setChecked(polymerase.AddsTerminalA);
    control<QLabel>(QStringLiteral("ST_Info_Polymerase"))
        ->setText(fw::toQt(Bio_Module::GetPolymeraseInfoText(polymerase)));
    SetPercentageOfMutationsInfoText();
}

void Window_CalculatePercentCorrectPCR::SetPercentageOfMutationsInfoText()
{
    const auto texts = PcrFidelity::PercentageOfMutationsFromFields(
        record().ErrorRate,
        control<MW_EditField>(QStringLiteral("EF_SizeOfAmplifiedRegion"))->TextUtf8(),
        control<MW_EditField>(QStringLiteral("EF_NumberOfCycles"))->TextUtf8());
    control<QLabel>(QStringLiteral("ST_ErrorRate"))->setText(fw::toQt(texts.errorRate));
    control<QLabel>(QStringLiteral("ST_PercentOfClonesWithMutation"))
        ->setText(fw::toQt(texts.percentOfClones));
}

void Window_CalculatePercentCorrectPCR::ClearHelpLine()
{
    control<QLabel>(QStringLiteral("ST_PreferencesHelpText"))->clear();
}

void Window_CalculatePercentCorrectPCR::Event_Open() { StoredGeometry::Restore(*this); }

void Window_CalculatePercentCorrectPCR::Event_Close() { StoredGeometry::Store(*this); }
