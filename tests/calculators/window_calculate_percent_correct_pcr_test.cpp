/*
 * Tests for the % correct PCR window. It shows a polymerase's error rate and the share of clones
 * carrying a mutation, computed from the amplified size and the number of cycles, and it
 * recomputes on every keystroke. Before each test the fixture installs a Taq record as
 * Bio_Module::Polymerase_used and resets it afterwards, so the window opens on Taq. Choosing an
 * enzyme in the popup changes Bio_Module::PolymeraseToCalculate and leaves Polymerase_used alone.
 * The tests cover defaults, fit for every popup row, how typed sizes and cycle counts are read,
 * the help line and reopening.
 */
#include <QCheckBox>
#include <QComboBox>

#include "calculator_window_fixture.h"
#include "calculators/window_calculate_percent_correct_pcr.h"
#include "controls/edit_field.h"
#include "framework/convert.h"
#include "science/polymerase.h"
#include "support/window_fit.h"

namespace {

using calculatortest::CalculatorWindowTest;

struct FidelityWindow : CalculatorWindowTest {
    // SetPolymeraseProperties fills the new record's properties for the name "Taq" before any
    // window is requested.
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
        // Cleared after the base teardown, so no later test finds this Taq record.
        Bio_Module::Polymerase_used.reset();
    }
    // Every accessor calls instance() anew, so after a close the same helpers reach the newly
    // built window.
    static Window_CalculatePercentCorrectPCR& window()
    {
        return Window_CalculatePercentCorrectPCR::instance();
    }
    static QString label(const char* name) { return CalculatorWindowTest::label(window(), name); }
    static QComboBox* popup() { return window().control<QComboBox>("Popup_Polymerase_Used"); }
    static MW_EditField* field(const char* name) { return window().control<MW_EditField>(name); }
    static bool terminalA()
    {
        return window().control<QCheckBox>("CB_Polymerase_adds_terminal_A")->isChecked();
    }
};

TEST_F(FidelityWindow, OpensOnTheProgramsPolymeraseWithTheDefaultFields)
{
    EXPECT_EQ(window().windowTitle(), "Calculate % correct PCR product");
    // 22 rows, with an empty row at index 0.
    EXPECT_EQ(popup()->count(), 22);
    EXPECT_EQ(popup()->currentText(), "Taq");
    EXPECT_EQ(field("EF_SizeOfAmplifiedRegion")->Text(), "4000");
    EXPECT_EQ(field("EF_NumberOfCycles")->Text(), "20");
    // With Taq's 22.8 errors per million bp, 4000 bp and 20 cycles, the window shows 58.984 %.
    EXPECT_EQ(label("ST_ErrorRate"), "error rate per million bp:  22.8");
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"),
              "% clones with mutations after amplification: 58.984%");
    EXPECT_TRUE(terminalA());
    // The box only reflects whether the enzyme adds a terminal A, so the user cannot change it.
    EXPECT_FALSE(window().control<QCheckBox>("CB_Polymerase_adds_terminal_A")->isEnabled());
    // Builds a separate Taq record, so that the expected info text does not come from the window's
    // own record.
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
    // Choosing an enzyme by its text recomputes at once. Pfu adds no terminal A.
    popup()->setCurrentText("Pfu");
    EXPECT_EQ(label("ST_ErrorRate"), "error rate per million bp:  1.3");
    EXPECT_FALSE(terminalA());
    // The choice goes to PolymeraseToCalculate; the program's current polymerase stays Taq.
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

// Every key typed into a field updates the result line at once, without any button.
TEST_F(FidelityWindow, EveryKeystrokeRecomputes)
{
    const char* prefix = "% clones with mutations after amplification: ";
    MW_EditField* cycles = field("EF_NumberOfCycles");
    type(cycles->editor(), "1");
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), QString(prefix) + "4.358%");
    // Backspace empties the field, leaving no cycle count.
    QTest::keyClick(cycles->editor(), Qt::Key_Backspace);  // no cycles given: no figure
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"),
              QString(prefix) + "needs a whole number of cycles");
    QTest::keyClicks(cycles->editor(), "0");
    // Zero cycles give ".000%", with no digit before the point.
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), QString(prefix) + ".000%");
    // type() replaces the text, so the field now holds 20 and the result is back to the default
    // figure.
    type(cycles->editor(), "20");
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), QString(prefix) + "58.984%");
    type(field("EF_SizeOfAmplifiedRegion")->editor(), "");  // no size
    EXPECT_EQ(label("ST_PercentOfClonesWithMutation"),
              QString(prefix) + "needs a whole number of bp");

    // The check box only shows the enzyme's property.
    QTest::mouseClick(window().control<QCheckBox>("CB_Polymerase_adds_terminal_A"),
                      Qt::LeftButton);
    EXPECT_TRUE(terminalA());
}

// The fields keep every character typed. Only a whole number of 0 or more gives
// a percentage: any other text says beside its field what is wrong and on the
// result line what it needs, and no figure comes from another number ("10,5" is
// never 105, "1e9" never 19, letters never 0).
TEST_F(FidelityWindow, EveryTypingGivesItsOwnNumberOrSaysWhatItNeeds)
{
    // Each row starts from 4000 bp and 20 cycles, types into one field, and checks the field's
    // text, its hint and the result line.
    window().showWindow();
    const QString prefix = "% clones with mutations after amplification: ";
    const QString bp = prefix + "needs a whole number of bp";
    const QString cycles = prefix + "needs a whole number of cycles";
    const QString range = prefix + "out of range";
    const struct {
        const char* field;
        const char* keys;
        QString hint;  // beside the field; empty: none shown
        QString result;
    } rows[] = {
        {"EF_SizeOfAmplifiedRegion", "4e3", "", prefix + "58.984%"},
        {"EF_SizeOfAmplifiedRegion", " 4000 ", "", prefix + "58.984%"},
        {"EF_SizeOfAmplifiedRegion", "10,5", "not a whole number", bp},
        {"EF_SizeOfAmplifiedRegion", "10.5", "not a whole number", bp},
        {"EF_SizeOfAmplifiedRegion", "1e309", "out of range", range},
        {"EF_SizeOfAmplifiedRegion", "abc", "not a number", bp},
        {"EF_SizeOfAmplifiedRegion", "4e", "not a number", bp},
        {"EF_SizeOfAmplifiedRegion", "4000 bp", "not a number", bp},
        {"EF_SizeOfAmplifiedRegion", "inf", "not a number", bp},
        {"EF_SizeOfAmplifiedRegion", "-1", "below 0", prefix + "needs a size of 0 bp or more"},
        // A text that reads as two numbers needs one, as the line beside it says.
        {"EF_SizeOfAmplifiedRegion", "1,000", "could be 1 or 1000",
         prefix + "needs one number of bp"},
        {"EF_NumberOfCycles", "2,500", "could be 2.5 or 2500",
         prefix + "needs one number of cycles"},
        {"EF_NumberOfCycles", "-5", "below 0", prefix + "needs 0 cycles or more"},
        {"EF_NumberOfCycles", "1e9", "", prefix + "100.000%"},
        {"EF_NumberOfCycles", "1e10", "", range},
        {"EF_NumberOfCycles", "20.5", "not a whole number", cycles},
        {"EF_NumberOfCycles", "twenty", "not a number", cycles},
        {"EF_NumberOfCycles", "", "", cycles},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " " + row.keys);
        // setText resets both fields each row, so a bad value from the previous row cannot carry
        // over.
        field("EF_SizeOfAmplifiedRegion")->setText("4000");
        field("EF_NumberOfCycles")->setText("20");
        MW_EditField* f = field(row.field);
        type(f->editor(), row.keys);
        // The field keeps every key typed, even when the text is refused.
        EXPECT_EQ(f->Text(), row.keys);  // every key kept
        const QWidget* hint = window().control(QString(row.field) + "_Hint");
        // The hint's text counts only while the hint is visible.
        EXPECT_EQ(hint->isVisibleTo(&window()) ? label((QString(row.field) + "_Hint").toUtf8())
                                               : QString(),
                  row.hint);
        EXPECT_EQ(label("ST_PercentOfClonesWithMutation"), row.result);
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window()), std::vector<std::string>{});
    }
}

TEST_F(FidelityWindow, HelpLineEmptiesAndReopeningStartsAgain)
{
    // Entering the popup clears the help line, replacing its idle text.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(popup(), &enter);
    EXPECT_EQ(label("ST_PreferencesHelpText"), "");

    popup()->setCurrentText("Pfu");
    type(field("EF_NumberOfCycles")->editor(), "35");
    window().close();
    // After the deferred delete, popup() and field() reach a new window, which shows Taq, 20
    // cycles and the idle help text again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(popup()->currentText(), "Taq");
    EXPECT_EQ(field("EF_NumberOfCycles")->Text(), "20");
    EXPECT_EQ(label("ST_PreferencesHelpText"), "Helptext will appear here");
}

// The window is first requested only after the current polymerase is cleared, so it must open on
// Taq without one.
TEST_F(FidelityWindow, OpensBeforeAnyCurrentPolymeraseExists)
{
    Bio_Module::Polymerase_used.reset();
    EXPECT_EQ(popup()->currentText(), "Taq");
    EXPECT_EQ(label("ST_ErrorRate"), "error rate per million bp:  22.8");
}

}  // namespace
