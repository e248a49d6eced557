#include <QCheckBox>
#include <QComboBox>
#include <QToolTip>

#include "calculator_window_fixture.h"
#include "calculators/window_calculate_percent_correct_pcr.h"
#include "controls/number_field.h"
#include "framework/convert.h"
#include "science/polymerase.h"
#include "support/window_fit.h"

namespace {

using calculatortest::CalculatorWindowTest;

struct FidelityWindow : CalculatorWindowTest {
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        Bio_Module::Polymerase_used = std::make_shared<Polymerase>();
        Bio_Module::Polymerase_used->Name = "Taq";
        Bio_Module::SetPolymeraseProperties(*Bio_Module::Polymerase_used);
    }
    void TearDown() override
    {
        CalculatorWindowTest::TearDown();
        Bio_Module::Polymerase_used.reset();
    }
    static Window_CalculatePercentCorrectPCR& window()
    {
        return Window_CalculatePercentCorrectPCR::instance();
    }
    static QString label(const char* name) { return CalculatorWindowTest::label(window(), name); }
    static QComboBox* popup() { return window().control<QComboBox>("Popup_Polymerase_Used"); }
    static NumberField* field(const char* name) { return window().control<NumberField>(name); }
    static bool terminalA()
    {
        return window().control<QCheckBox>("CB_Polymerase_adds_terminal_A")->isChecked();
    }
};

TEST_F(FidelityWindow, OpensOnTheProgramsPolymeraseWithTheDefaultFields)
{
    EXPECT_EQ(window().windowTitle(), "Calculate % correct PCR product");
    EXPECT_EQ(popup()->count(), 22);
    EXPECT_EQ(popup()->currentText(), "Taq");
    EXPECT_EQ(field("EF_SizeOfAmplifiedRegion")->Text(), "4000");
    EXPECT_EQ(field("EF_NumberOfCycles")->Text(), "20");
    EXPECT_EQ(label("ST_ErrorRate"), "error rate per million bp:  22.8");
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"),
              "% clones with mutations after amplification: 58.984%");
    EXPECT_TRUE(terminalA());
    EXPECT_FALSE(window().control<QCheckBox>("CB_Polymerase_adds_terminal_A")->isEnabled());
    Polymerase taq;
    taq.Name = "Taq";
    Bio_Module::SetPolymeraseProperties(taq);
    EXPECT_EQ(label("ST_Info_Polymerase"), fw::toQt(Bio_Module::GetPolymeraseInfoText(taq)));
    EXPECT_EQ(label("ST_PreferencesHelpText"), "Helptext will appear here");
}

// Every polymerase's information and results show whole, with large inputs too.
TEST_F(FidelityWindow, EveryPolymeraseShowsWhole)
{
    window().showWindow();
    field("EF_SizeOfAmplifiedRegion")->setText("12345678");
    field("EF_NumberOfCycles")->setText("99");
    for (int row = 0; row < popup()->count(); ++row) {
        SCOPED_TRACE(popup()->itemText(row).toStdString());
        popup()->setCurrentIndex(row);
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window()), std::vector<std::string>{});
    }
}

TEST_F(FidelityWindow, ChoosingAPolymeraseChangesOnlyThisWindowsRecord)
{
    popup()->setCurrentText("Pfu");
    EXPECT_EQ(label("ST_ErrorRate"), "error rate per million bp:  1.3");
    EXPECT_FALSE(terminalA());
    EXPECT_EQ(Bio_Module::PolymeraseToCalculate->Name, "Pfu");
    EXPECT_EQ(Bio_Module::Polymerase_used->Name, "Taq");

    // A rate the table does not know: no figure whatever is typed.
    popup()->setCurrentText("Pwo");
    const char* unknown = "% clones with mutations after amplification: could not be calculated";
    EXPECT_EQ(label("ST_ErrorRate"), "error rate per million bp:  unknown");
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), unknown);
    type(field("EF_NumberOfCycles")->editor(), "30");
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), unknown);

    // The empty row names no enzyme: Taq's values while the row stays empty.
    popup()->setCurrentIndex(0);
    EXPECT_EQ(popup()->currentText(), "");
    EXPECT_EQ(label("ST_ErrorRate"), "error rate per million bp:  22.8");
    EXPECT_TRUE(terminalA());
}

TEST_F(FidelityWindow, EveryKeystrokeRecomputes)
{
    const char* prefix = "% clones with mutations after amplification: ";
    NumberField* cycles = field("EF_NumberOfCycles");
    type(cycles->editor(), "1");
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), QString(prefix) + "4.358%");
    QTest::keyClick(cycles->editor(), Qt::Key_Backspace);  // no cycles
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), QString(prefix) + ".000%");
    QTest::keyClicks(cycles->editor(), "20");
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), QString(prefix) + "58.984%");
    type(field("EF_SizeOfAmplifiedRegion")->editor(), "");  // no size
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), QString(prefix) + ".000%");

    // The check box only shows the enzyme's property.
    QTest::mouseClick(window().control<QCheckBox>("CB_Polymerase_adds_terminal_A"),
                      Qt::LeftButton);
    EXPECT_TRUE(terminalA());
}

// A negative size or cycle count gives no percentage but says what it needs; a
// key the fields cannot take changes nothing and is shown refused.
TEST_F(FidelityWindow, ImpossibleInputsSayWhatTheyNeed)
{
    window().showWindow();
    const QString prefix = "% clones with mutations after amplification: ";
    const struct {
        const char* field;
        const char* keys;
        QString text, result;
    } rows[] = {
        {"EF_NumberOfCycles", "-5", "-5", prefix + "needs 0 cycles or more"},
        {"EF_NumberOfCycles", "20", "20", prefix + "58.984%"},
        {"EF_SizeOfAmplifiedRegion", "-1", "-1", prefix + "needs a size of 0 bp or more"},
        {"EF_SizeOfAmplifiedRegion", "4,", "4", prefix + ".091%"},  // whole base pairs only
        {"EF_SizeOfAmplifiedRegion", "4e", "4", prefix + ".091%"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        NumberField* f = field(row.field);
        f->editor()->setFocus();
        QTest::keyClick(f->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->editor(), row.keys);
        EXPECT_EQ(f->Text(), row.text);
        EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), row.result);
    }
    EXPECT_EQ(QToolTip::text(), field("EF_SizeOfAmplifiedRegion")->InputHint());
}

TEST_F(FidelityWindow, HelpLineEmptiesAndReopeningStartsAgain)
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(popup(), &enter);
    EXPECT_EQ(label("ST_PreferencesHelpText"), "");

    popup()->setCurrentText("Pfu");
    type(field("EF_NumberOfCycles")->editor(), "35");
    window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(popup()->currentText(), "Taq");
    EXPECT_EQ(field("EF_NumberOfCycles")->Text(), "20");
    EXPECT_EQ(label("ST_PreferencesHelpText"), "Helptext will appear here");
}

TEST_F(FidelityWindow, OpensBeforeAnyCurrentPolymeraseExists)
{
    Bio_Module::Polymerase_used.reset();
    EXPECT_EQ(popup()->currentText(), "Taq");
    EXPECT_EQ(label("ST_ErrorRate"), "error rate per million bp:  22.8");
}

}  // namespace
