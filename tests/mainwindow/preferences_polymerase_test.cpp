// The PCR tab: the chosen enzyme's description, error rate and terminal A, chosen
// on a working copy that only "Ok" makes the current polymerase.
#include "framework/convert.h"
#include "preferences_window_fixture.h"
#include "science/polymerase.h"

namespace {

using namespace prefstest;
namespace B = Bio_Module;

class PolymeraseSettings : public PreferencesWindowTest {};

Polymerase fromTable(const std::string& name)
{
    Polymerase p;
    p.Name = name;
    B::SetPolymeraseProperties(p);
    return p;
}

TEST(PolymeraseErrorRate, LineForARatePerBase)
{
    const std::pair<double, const char*> rows[] = {
        {1.0, "error rate per million bp:  unknown"},
        {0.0000013, "error rate per million bp:  1.3"},
        {0.00000125, "error rate per million bp:  1.3"},  // one decimal at most
        {0.000285, "error rate per million bp:  285"},
    };
    for (const auto& [rate, line] : rows)
        EXPECT_EQ(Window_Preferences::SetErrorRateText(rate), line) << rate;
}

TEST_F(PolymeraseSettings, ChoosingAnEnzymeShowsWhatTheTableKnowsOfIt)
{
    EXPECT_EQ(popup("Popup_Polymerase_Used")->currentText(), "Pfu");
    for (const char* name : {"Taq", "Pfu", "Phusion", "Vent / Tli", "Tgo"}) {
        SCOPED_TRACE(name);
        const Polymerase expected = fromTable(name);
        choose("Popup_Polymerase_Used", name);
        EXPECT_EQ(fw::fromQt(text("ST_Info_Polymerase")), B::GetPolymeraseInfoText(expected));
        EXPECT_EQ(fw::fromQt(text("ST_ErrorRate")),
                  Window_Preferences::SetErrorRateText(expected.ErrorRate));
        EXPECT_EQ(box("CB_Polymerase_adds_terminal_A")->isChecked(), expected.AddsTerminalA);
        EXPECT_EQ(B::PolymerasePreferences->Name, name);
    }
    // The empty row names no enzyme: it stays shown, with Taq's properties, and
    // "Ok" makes Taq the current polymerase.
    choose("Popup_Polymerase_Used", "");
    EXPECT_EQ(popup("Popup_Polymerase_Used")->currentText(), "");
    EXPECT_EQ(fw::fromQt(text("ST_Info_Polymerase")), B::GetPolymeraseInfoText(fromTable("Taq")));
    EXPECT_EQ(B::PolymerasePreferences->Name, "Taq");
    EXPECT_EQ(B::Polymerase_used->Name, "Pfu");  // nothing current changes before "Ok"
    press("PB_Preferences_Ok");
    EXPECT_EQ(B::Polymerase_used->Name, "Taq");
    EXPECT_EQ(B::GetPolymeraseInfoText(*B::Polymerase_used),
              B::GetPolymeraseInfoText(fromTable("Taq")));
    EXPECT_TRUE(B::Polymerase_used->AddsTerminalA);
}

TEST_F(PolymeraseSettings, TheTerminalABoxOnlyShows)
{
    QCheckBox* terminalA = box("CB_Polymerase_adds_terminal_A");
    EXPECT_EQ(terminalA->isChecked(), fromTable("Pfu").AddsTerminalA);
    terminalA->setChecked(true);
    choose("Popup_Polymerase_Used", "Pwo");
    EXPECT_EQ(terminalA->isChecked(), fromTable("Pwo").AddsTerminalA);
    terminalA->toggle();
    press("PB_Preferences_Ok");
    EXPECT_EQ(B::Polymerase_used->AddsTerminalA, fromTable("Pwo").AddsTerminalA);
}

TEST_F(PolymeraseSettings, OkLeavesTheSameEnzymeAsItIs)
{
    B::Polymerase_used->Speed = "as the user's lab measured it";
    prefs();
    choose("Popup_Polymerase_Used", "Taq");
    choose("Popup_Polymerase_Used", "Pfu");
    press("PB_Preferences_Ok");
    EXPECT_EQ(B::Polymerase_used->Speed, "as the user's lab measured it");
}

TEST_F(PolymeraseSettings, CancelKeepsTheCurrentEnzymeAndTheNextWindowShowsIt)
{
    choose("Popup_Polymerase_Used", "KOD");
    press("PB_Preferences_Cancel");
    EXPECT_EQ(B::Polymerase_used->Name, "Pfu");
    EXPECT_EQ(popup("Popup_Polymerase_Used")->currentText(), "Pfu");
    EXPECT_EQ(B::PolymerasePreferences->Name, "Pfu");
}

// The window starts from the current polymerase's name as the table knows it: a
// name it does not know (a first run's empty one, another version's enzyme) shows
// as Taq, which "Ok" makes current and a restart reads back; a known name in
// another letter case shows its row and stays as it is.
TEST_F(PolymeraseSettings, ANameTheTableDoesNotKnowBecomesTaq)
{
    const struct {
        const char* current;
        const char* shown;
        const char* table;    // whose properties show
        const char* afterOk;  // the current polymerase, and after a restart
    } rows[] = {
        {"", "Taq", "Taq", "Taq"},
        {"Homemade", "Taq", "Taq", "Taq"},
        {"Phusion", "Phusion", "Phusion", "Phusion"},
        {"pfu", "Pfu", "Pfu", "pfu"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.current);
        B::FillPolymerase(*B::Polymerase_used, row.current);  // as the start reads it
        prefs();
        EXPECT_EQ(popup("Popup_Polymerase_Used")->currentText(), row.shown);
        EXPECT_EQ(fw::fromQt(text("ST_Info_Polymerase")),
                  B::GetPolymeraseInfoText(fromTable(row.table)));
        EXPECT_EQ(box("CB_Polymerase_adds_terminal_A")->isChecked(),
                  fromTable(row.table).AddsTerminalA);
        press("PB_Preferences_Ok");
        EXPECT_EQ(B::Polymerase_used->Name, row.afterOk);
        reloadSettingsFromFile();
        EXPECT_EQ(B::Polymerase_used->Name, row.afterOk);
        EXPECT_EQ(B::GetPolymeraseInfoText(*B::Polymerase_used),
                  B::GetPolymeraseInfoText(fromTable(row.table)));
    }

    // Before the application made a current polymerase, "Ok" makes one.
    B::Polymerase_used.reset();
    EXPECT_EQ(popup("Popup_Polymerase_Used")->currentText(), "Taq");
    press("PB_Preferences_Ok");
    ASSERT_NE(B::Polymerase_used, nullptr);
    EXPECT_EQ(B::Polymerase_used->Name, "Taq");
}

// The start fills the current polymerase from its stored name as a choice in this
// window does: a blunt-ending enzyme adds no A after a restart.
TEST_F(PolymeraseSettings, AStoredEnzymeComesBackWholeAfterARestart)
{
    for (const char* name : {"Pfu", "Phusion", "Taq", "Vent / Tli"}) {
        SCOPED_TRACE(name);
        B::FillPolymerase(*B::Polymerase_used, name);
        prefs();
        press("PB_Preferences_Ok");  // what the file holds, as the window stored it
        reloadSettingsFromFile();
        Polymerase expected;
        B::FillPolymerase(expected, name);
        const Polymerase& used = *B::Polymerase_used;
        EXPECT_EQ(used.Name, name);
        EXPECT_EQ(used.AddsTerminalA, expected.AddsTerminalA);
        EXPECT_EQ(used.ErrorRate, expected.ErrorRate);
        EXPECT_EQ(B::GetPolymeraseInfoText(used), B::GetPolymeraseInfoText(expected));
    }
    EXPECT_FALSE(fromTable("Pfu").AddsTerminalA);
}

}  // namespace
