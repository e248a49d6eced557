// The preferences window's life: built hidden from the settings, "Ok" copying every
// control back and saving, "Cancel" writing nothing, the tab and geometry kept, and
// the help line.
#include <QAction>
#include <QTabBar>
#include <QTabWidget>

#include <QFontInfo>
#include <QPointer>

#include <filesystem>
#include <utility>
#include <vector>

#include "framework/fonts.h"
#include "editor/window_oligo.h"
#include "menubar_resources/menu_item_accessors.h"
#include "plist/plist_document.h"
#include "preferences/window_adjust_lists.h"
#include "preferences_window_fixture.h"
#include "science/dna_chemistry.h"
#include "science/dna_text.h"

namespace {

using namespace prefstest;
namespace B = Bio_Module;

class PreferencesWindow : public PreferencesWindowTest {
protected:
    void SetUp() override
    {
        PreferencesWindowTest::SetUp();
        GP::Load_last_used_oligo_database_on_start = true;
        GP::Load_last_used_template_sequence_on_start = false;
        GP::Show_tips = true;
        B::AllowedDNAcharacters = "IUPAC";
        B::AutoCalculate_MW = true;
        B::DNA_ladder_used = "NEB 100 bp ladder";
        GP::Window_Preferences_LastOpenTab = 3;
    }
};

TEST_F(PreferencesWindow, IsBuiltHiddenShowingTheStoredSettings)
{
    Window_Preferences& window = prefs();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Preferences");

    EXPECT_TRUE(box("CB_load_last_oligo_database_on_start")->isChecked());
    EXPECT_FALSE(box("CB_load_last_template_sequence_on_start")->isChecked());
    EXPECT_TRUE(box("CB_Show_Tips")->isChecked());
    EXPECT_FALSE(window.AllowedCharactersMember(0)->isChecked());
    EXPECT_TRUE(window.AllowedCharactersMember(1)->isChecked());
    EXPECT_FALSE(window.AllowedCharactersMember(2)->isChecked());
    EXPECT_EQ(window.AllowedCharactersMember(1)->text(), "Use IUPAC codes");
    // Only MW is set; the six boxes and the two RNA boxes only show.
    for (const char* name : {"CB_AutoCalculate_MW", "CB_AutoCalculate_Extinction_Coefficient",
                             "CB_AutoCalculate_TM_1M_NaCl", "CB_AutoCalculate_TM_50mM_NaCl",
                             "CB_AutoCalculate_PercentGC", "CB_AutoCalculate_Length",
                             "CB_SupportRNAoligos", "CB_SupportRNAoligos1"}) {
        EXPECT_EQ(box(name)->isChecked(), std::string(name) == "CB_AutoCalculate_MW") << name;
        EXPECT_FALSE(box(name)->isEnabled()) << name;
    }
    EXPECT_EQ(popup("Popup_DNA_ladder_used")->currentText(), "NEB 100 bp ladder");
    EXPECT_EQ(find<QTabWidget>("TabPanel1")->currentIndex(), 3);
    EXPECT_EQ(text("ST_PreferencesHelpText"), "Helptext will appear here");

    // The Markers page shows its fixed example whatever marker is chosen.
    auto* fragments = find<Listbox>("LB_DNA_ladder_fragments");
    EXPECT_EQ(fragments->Heading(1), "bp");
    ASSERT_GE(fragments->ListCount(), 1);
    EXPECT_EQ(fragments->Cell(0, 1), "10000");
    EXPECT_EQ(window.controls().size(), 59u);
}

TEST_F(PreferencesWindow, OkStoresEveryControlSavesTheFileAndCloses)
{
    Window_Preferences& window = prefs();
    box("CB_load_last_oligo_database_on_start")->setChecked(false);
    box("CB_load_last_template_sequence_on_start")->setChecked(true);
    box("CB_Show_Tips")->setChecked(false);
    window.AllowedCharactersMember(0)->setChecked(true);
    choose("Popup_DNA_ladder_used", "select Marker");
    choose("Popup_Polymerase_Used", "Taq");
    choose("Popup_FontSize_StaticTexts", "14");
    find<QTabWidget>("TabPanel1")->setCurrentIndex(2);
    Adjust_ShowTips()->setChecked(true);

    press("PB_Preferences_Ok");
    EXPECT_EQ(Window_Preferences::existing(), nullptr);
    EXPECT_FALSE(Adjust_ShowTips()->isChecked());
    EXPECT_EQ(B::Polymerase_used->Name, "Taq");
    EXPECT_TRUE(B::Polymerase_used->AddsTerminalA);  // refilled from the table

    reloadSettingsFromFile();
    EXPECT_FALSE(GP::Load_last_used_oligo_database_on_start);
    EXPECT_TRUE(GP::Load_last_used_template_sequence_on_start);
    EXPECT_FALSE(GP::Show_tips);
    EXPECT_EQ(B::AllowedDNAcharacters, "GATC");
    EXPECT_EQ(B::DNA_ladder_used, "select Marker");
    EXPECT_EQ(B::Polymerase_used->Name, "Taq");
    EXPECT_EQ(GP::FontSize_StaticTexts, 14);
    EXPECT_TRUE(B::AutoCalculate_MW);
    EXPECT_FALSE(B::AutoCalculate_Length);
    // The tab is kept on closing, after the save: in memory now, in the file later.
    EXPECT_EQ(GP::Window_Preferences_LastOpenTab, 3);
    EXPECT_TRUE(script.messages().empty());
}

// Ok writes a value only where the user changed what decides it: an alphabet in
// another letter case stays as stored, and so does the primer-pair list's height,
// which only a new list-box size decides.
TEST_F(PreferencesWindow, OkWithoutChangesKeepsEverySetting)
{
    const struct {
        const char* alphabet;  // stored before, and expected after "Ok"
        int height;
    } rows[] = {{"extendedIUPAC", 300}, {"RNA", 50} /* no member selected: it stays */,
                {"", 1},               {"iupac", 60},
                {"gatc", 42}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.alphabet);
        B::AllowedDNAcharacters = row.alphabet;
        GP::FontSize_Listboxes = 12;
        GP::Height_LB_selected_primers = row.height;
        prefs();
        press("PB_Preferences_Ok");
        EXPECT_EQ(B::AllowedDNAcharacters, row.alphabet);
        EXPECT_EQ(GP::FontSize_Listboxes, 12);
        EXPECT_EQ(GP::Height_LB_selected_primers, row.height);
        EXPECT_TRUE(GP::Load_last_used_oligo_database_on_start);
        plist saved{std::filesystem::path(GP::PreferenceFile)};
        EXPECT_EQ(saved.root().StringIfHeld("AllowedDNAcharacters"), row.alphabet);
        EXPECT_EQ(saved.root().IntegerIfHeld("Height_LB_selected_primers"), row.height);
    }
}

// A new list-box size decides the primer-pair list's height: Ok stores the height
// that fits its heading and both rows in that size.
TEST_F(PreferencesWindow, ANewListBoxSizeStoresThePrimerListsFittedHeight)
{
    GP::Height_LB_selected_primers = 300;
    prefs();
    choose("Popup_FontSize_Listboxes", "14");
    press("PB_Preferences_Ok");
    EXPECT_EQ(GP::Height_LB_selected_primers, primerRowsHeight());
    EXPECT_EQ(selectedPrimersHeight(), primerRowsHeight());
}

// A stored value as the preferences file holds it: a pop-up, its key, the entry's
// text, whether it is an <integer>, and what the pop-up shows for it.
struct StoredChoice {
    const char* popup;
    const char* key;
    std::string text;
    bool number;
    QString shown;
};

class StoredChoices : public PreferencesWindow {
protected:
    // A preferences file holding these entries alone, read as a new start reads it.
    void startWith(const std::vector<StoredChoice>& stored)
    {
        std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                           "<dict>\n";
        for (const StoredChoice& s : stored)
            file += std::string("\t<key>") + s.key + "</key>\n\t" + entry(s) + "\n";
        settingstest::writeFile(GP::PreferenceFile, file + "</dict>\n</plist>\n");
        reloadSettingsFromFile();
    }
    static std::string entry(const StoredChoice& s)
    {
        return s.number ? "<integer>" + s.text + "</integer>" : "<string>" + s.text + "</string>";
    }
    // Each entry as the file now holds it.
    static void expectFileHolds(const std::vector<StoredChoice>& stored)
    {
        plist saved{std::filesystem::path(GP::PreferenceFile)};
        for (const StoredChoice& s : stored) {
            SCOPED_TRACE(s.key);
            if (s.number)
                EXPECT_EQ(saved.root().IntegerIfHeld(s.key), std::stoi(s.text));
            else
                EXPECT_EQ(saved.root().StringIfHeld(s.key), s.text);
        }
    }
};

// Every pop-up shows its stored value, also one it has no row for (a size the six
// rows do not offer, a font not installed, a marker not listed: each as a row of
// its own), and "Ok" without a choice writes every one back as the file held it; a
// value the pop-up shows in another letter case stays as stored. (An enzyme the
// table does not know is Taq's, preferences_polymerase_test.)
TEST_F(StoredChoices, OkWritesBackWhatTheUserDidNotTouch)
{
    const std::string lowerFont = QString::fromStdString(fw::installedFonts().at(0))
                                      .toLower().toStdString();
    const std::vector<StoredChoice> rounds[] = {
        {
            {"Popup_FontSize_StaticTexts", "FontSize_StaticTexts", "16", true, "16"},
            {"Popup_FontSize_Editfields", "FontSize_EditFields", "11", true, "11"},
            {"Popup_FontSize_Listboxes", "FontSize_Listboxes", "13", true, "13"},
            {"Popup_FontSize_Tabpanels", "FontSize_TabPanels", "18", true, "18"},
            {"Popup_FontSize_PushButton", "FontSize_PushButtons", "24", true, "24"},
            {"Popup_FontSize_CheckBoxes", "FontSize_CheckBoxes", "72", true, "72"},
            {"Popup_Font_StaticTexts", "Font_StaticTexts", "No Such Font", false, "No Such Font"},
            {"Popup_Font_EditFields", "Font_EditFields", "Gone Mono", false, "Gone Mono"},
            {"Popup_Font_Listboxes", "Font_Listboxes", "Gone Sans", false, "Gone Sans"},
            {"Popup_Font_Tabpanels", "Font_TabPanels", "Gone Serif", false, "Gone Serif"},
            {"Popup_Font_PushButton", "Font_PushButtons", "Gone", false, "Gone"},
            {"Popup_Font_CheckBoxes", "Font_CheckBoxes", "Gone Too", false, "Gone Too"},
            {"Popup_DNA_ladder_used", "DNA_ladder_used", "Homemade 50 bp ladder", false,
             "Homemade 50 bp ladder"},
        },
        {
            // No marker chosen yet shows the prompt; no font the system's.
            {"Popup_DNA_ladder_used", "DNA_ladder_used", "", false, "select Marker"},
            {"Popup_Font_CheckBoxes", "Font_CheckBoxes", "", false, ""},
            {"Popup_Font_Listboxes", "Font_Listboxes", lowerFont, false,
             QString::fromStdString(fw::installedFonts().at(0))},
            {"Popup_Polymerase_Used", "Polymerase_used", "pfu", false, "Pfu"},
            {"Popup_FontSize_Listboxes", "FontSize_Listboxes", "0", true, ""},
        },
        {
            {"Popup_DNA_ladder_used", "DNA_ladder_used", "neb pcr marker", false,
             "NEB PCR marker"},
            {"Popup_Polymerase_Used", "Polymerase_used", "Vent / Tli", false, "Vent / Tli"},
        },
    };
    for (const auto& stored : rounds) {
        SCOPED_TRACE(stored.front().text);
        startWith(stored);
        for (const StoredChoice& s : stored)
            EXPECT_EQ(popup(s.popup)->currentText(), s.shown) << s.popup;
        press("PB_Preferences_Ok");
        expectFileHolds(stored);
    }
}

// A row chosen over a stored value without a row of its own is stored; the other
// stored values stay, and the next window offers them again.
TEST_F(StoredChoices, AChosenRowIsStoredOverAValueWithoutARow)
{
    const QString font = QString::fromStdString(fw::installedFonts().at(0));
    const std::vector<StoredChoice> stored = {
        {"Popup_FontSize_Editfields", "FontSize_EditFields", "16", true, "16"},
        {"Popup_FontSize_Listboxes", "FontSize_Listboxes", "13", true, "13"},
        {"Popup_Font_Listboxes", "Font_Listboxes", "No Such Font", false, "No Such Font"},
        {"Popup_Polymerase_Used", "Polymerase_used", "KOD Xtreme Hot Start", false, ""},
        {"Popup_DNA_ladder_used", "DNA_ladder_used", "Homemade 50 bp ladder", false, ""},
    };
    startWith(stored);
    choose("Popup_FontSize_Editfields", "12");
    choose("Popup_Font_Listboxes", font);
    choose("Popup_Polymerase_Used", "Pfu");
    choose("Popup_DNA_ladder_used", "NEB 100 bp ladder");
    press("PB_Preferences_Ok");
    expectFileHolds({
        {"", "FontSize_EditFields", "12", true, ""},
        {"", "FontSize_Listboxes", "13", true, ""},
        {"", "Font_Listboxes", font.toStdString(), false, ""},
        {"", "Polymerase_used", "Pfu", false, ""},
        {"", "DNA_ladder_used", "NEB 100 bp ladder", false, ""},
    });
    EXPECT_FALSE(B::Polymerase_used->AddsTerminalA);  // filled as Pfu

    // The marker chosen back from its own row is stored by its name again.
    startWith(stored);
    choose("Popup_Polymerase_Used", "Pfu");
    choose("Popup_DNA_ladder_used", "NEB 100 bp ladder");
    choose("Popup_DNA_ladder_used", "Homemade 50 bp ladder");
    press("PB_Preferences_Ok");
    expectFileHolds({stored[4]});
}

TEST_F(PreferencesWindow, CancelWritesNothingAndAStoredSizeWinsAgain)
{
    const std::filesystem::path file = GP::PreferenceFile;
    const std::string before = settingstest::readFile(file);
    GP::FontSize_Listboxes = 10;
    GP::FontSize_TabPanels = 0;
    GP::Height_LB_selected_primers = 80;
    Window_Preferences& window = prefs();
    box("CB_Show_Tips")->setChecked(false);
    window.AllowedCharactersMember(2)->setChecked(true);
    choose("Popup_Polymerase_Used", "Phusion");
    choose("Popup_FontSize_Listboxes", "14");
    choose("Popup_FontSize_Tabpanels", "12");
    EXPECT_EQ(mainControl("LB_Oligos")->font().pixelSize(), 14);
    EXPECT_EQ(selectedPrimersHeight(), mainList("LB_Selected_Primers")->HeightShowingRows(2));
    find<QTabWidget>("TabPanel1")->setCurrentIndex(1);

    press("PB_Preferences_Cancel");
    EXPECT_EQ(Window_Preferences::existing(), nullptr);
    EXPECT_TRUE(GP::Show_tips);
    EXPECT_EQ(B::AllowedDNAcharacters, "IUPAC");
    EXPECT_EQ(B::Polymerase_used->Name, "Pfu");
    EXPECT_EQ(GP::FontSize_Listboxes, 10);
    // The stored list-box size applies again, and the stored height wins over it.
    EXPECT_EQ(mainControl("LB_Oligos")->font().pixelSize(), 10);
    EXPECT_EQ(selectedPrimersHeight(), 80);
    // A stored size 0 has no row, and still the system's size comes back.
    EXPECT_EQ(Window_AdjustLists::instance().control<QTabWidget>("TabPanel1")->tabBar()->font()
                  .pixelSize(), fw::kSystemTextSize);
    EXPECT_EQ(GP::Window_Preferences_LastOpenTab, 1);
    EXPECT_EQ(settingstest::readFile(file), before);

    // A new window shows the settings as they stand.
    EXPECT_TRUE(box("CB_Show_Tips")->isChecked());
    EXPECT_EQ(popup("Popup_Polymerase_Used")->currentText(), "Pfu");
    EXPECT_EQ(find<QTabWidget>("TabPanel1")->currentIndex(), 1);
}

// Cancel with nothing chosen changes no font anywhere: not the template field's
// fixed-width one, and not by applying a stored font that is not installed.
TEST_F(PreferencesWindow, CancelWithNothingChosenChangesNoFont)
{
    GP::Font_StaticTexts = "No Such Font";
    GP::Font_EditFields = "System";
    Window_Strandwright& main = Window_Strandwright::instance();
    std::vector<std::pair<QPointer<QWidget>, QFont>> before;
    for (QWidget* control : main.controls()) before.emplace_back(control, control->font());
    ASSERT_TRUE(QFontInfo(mainControl("EF_Sequence")->font()).fixedPitch());

    prefs().showWindow();
    press("PB_Preferences_Cancel");
    for (const auto& [control, font] : before) {
        ASSERT_TRUE(control);
        EXPECT_EQ(control->font(), font) << control->objectName().toStdString();
    }
}

// Every window open when Ok is pressed shows what Ok stores, also one closed and
// made again while the window held a size the user had chosen but not confirmed.
TEST_F(PreferencesWindow, OkGivesEveryOpenWindowWhatItStores)
{
    const auto editorFieldSize = [] {
        return Window_Oligo::instance().control(QStringLiteral("EF_OligoName"))->font()
            .pixelSize();
    };
    GP::FontSize_EditFields = 10;
    Window_Oligo::instance();
    prefs().showWindow();
    choose("Popup_FontSize_Editfields", "14");
    EXPECT_EQ(editorFieldSize(), 14);
    delete &Window_Oligo::instance();  // closed, and made again at the stored size
    EXPECT_EQ(editorFieldSize(), 10);

    press("PB_Preferences_Ok");
    EXPECT_EQ(GP::FontSize_EditFields, 14);
    EXPECT_EQ(editorFieldSize(), 14);
    EXPECT_EQ(mainControl("EF_Sequence")->font().pixelSize(), 14);
}

TEST_F(PreferencesWindow, ThePrimerListShowsBothRowsAgainWhenTheSizesFallBack)
{
    const char* sizes[] = {"Popup_FontSize_StaticTexts", "Popup_FontSize_Editfields",
                           "Popup_FontSize_Listboxes",   "Popup_FontSize_Tabpanels",
                           "Popup_FontSize_PushButton",  "Popup_FontSize_CheckBoxes"};
    Listbox* primers = mainList("LB_Selected_Primers");
    const auto bothRowsShow = [&](const char* when) {
        EXPECT_GE(selectedPrimersHeight(), primers->HeightShowingRows(2)) << when;
        EXPECT_GE(primers->height(), primers->HeightShowingRows(2)) << when;
    };
    // Back by hand, and back by "revert to default", each time with Ok.
    for (const bool byRevert : {false, true}) {
        for (const char* size : sizes) choose(size, "14");
        press("PB_Preferences_Ok");
        bothRowsShow("at 14");
        if (byRevert) {
            press("PB_RevertToDefault");
        } else {
            for (const char* size : sizes)
                choose(size, std::string(size) == "Popup_FontSize_PushButton" ? "12" : "10");
        }
        press("PB_Preferences_Ok");
        EXPECT_EQ(primers->font().pixelSize(), 10);
        bothRowsShow(byRevert ? "reverted" : "back at the first-run sizes");
    }
}

TEST_F(PreferencesWindow, GeometryIsRestoredOnOpenAndStoredOnClose)
{
    prefs();
    plistDict& root = GP::prefs->root();
    ASSERT_EQ(root.GetType("Window_Preferences"), "dict");
    // Built but never shown, the window has no place of its own to store yet.
    EXPECT_FALSE(root.child("Window_Preferences")->Exists("WindowPos"));
    prefs().showWindow();
    prefs().setBounds(QRect(120, 130, 530, 544));
    press("PB_Preferences_Cancel");
    plistDict* pos = root.child("Window_Preferences")->child("WindowPos");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->GetInteger("left"), 120);
    EXPECT_EQ(pos->GetInteger("top"), 130);
    EXPECT_EQ(prefs().bounds().topLeft(), QPoint(120, 130));
}

TEST_F(PreferencesWindow, OkSwitchesTheMenuMarkAndTheMainWindowsHelpTags)
{
    Window_Strandwright& main = Window_Strandwright::instance();
    for (bool show : {false, true, false}) {
        SCOPED_TRACE(show);
        if (show) main.DeactivateHelpTags();
        else main.ActivateHelpTags();
        Adjust_ShowTips()->setChecked(!show);
        box("CB_Show_Tips")->setChecked(show);
        press("PB_Preferences_Ok");
        EXPECT_EQ(GP::Show_tips, show);
        EXPECT_EQ(Adjust_ShowTips()->isChecked(), show);
        EXPECT_EQ(main.helpTag(mainControl("LB_Oligos")).isEmpty(), !show);
    }
    // Cancel switches nothing.
    box("CB_Show_Tips")->setChecked(true);
    press("PB_Preferences_Cancel");
    EXPECT_FALSE(GP::Show_tips);
    EXPECT_TRUE(main.helpTag(mainControl("LB_Oligos")).isEmpty());
}

TEST_F(PreferencesWindow, ShowTipsFromTheMainWindowReachesTheHiddenWindowsBox)
{
    prefs();
    Window_Strandwright::instance().Adjust_ShowTips_Action();
    EXPECT_FALSE(GP::Show_tips);
    EXPECT_FALSE(box("CB_Show_Tips")->isChecked());
    press("PB_Preferences_Ok");
    EXPECT_FALSE(GP::Show_tips);
}

TEST_F(PreferencesWindow, AutomaticCalculationFlagsAreWrittenAtOnce)
{
    QCheckBox* length = box("CB_AutoCalculate_Length");
    length->setChecked(true);
    EXPECT_TRUE(B::AutoCalculate_Length);
    press("PB_Preferences_Cancel");
    EXPECT_TRUE(B::AutoCalculate_Length);  // Cancel does not put it back
}

TEST_F(PreferencesWindow, HelpLineFollowsThePointer)
{
    QLabel* help = find<QLabel>("ST_PreferencesHelpText");
    const struct {
        const char* control;
        const char* text;
    } rows[] = {
        {"PB_Preferences_Ok", "Press OK to accept any changes you made."},
        {"PB_Preferences_Cancel",
         "Press cancel to discard any changes you made and reset to the previous settings."},
        {"Popup_Font_Listboxes", "If no font is selected then the system font is being used."},
        {"PB_RevertToDefault", "Revert to the default settings. No font selection means that "
                               "the system font will be used."},
        {"Popup_FontSize_Listboxes", ""},
        {"CB_Show_Tips", ""},
        {"Popup_Polymerase_Used", ""},
        {"IW_GelMarkers", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        help->setText(QStringLiteral("before"));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(find(row.control), &enter);
        EXPECT_EQ(help->text(), row.text);
        help->setText(QStringLiteral("before"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(find(row.control), &leave);
        EXPECT_EQ(help->text(), "");
    }
    help->setText(QStringLiteral("before"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(help, &leave);
    EXPECT_EQ(help->text(), "");
}

// A size chosen with the keyboard and confirmed with Return is kept: Return
// presses Ok from a field; on a focused Cancel it presses Cancel, as Space does.
TEST_F(PreferencesWindow, ReturnPressesOkAndKeepsWhatWasChosen)
{
    const struct {
        const char* focus;
        int size;
        bool showTips;
    } cases[] = {
        {"Popup_FontSize_Editfields", 12, false},
        {"PB_Preferences_Cancel", 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        GP::FontSize_EditFields = 10;
        Window_Preferences& window = prefs();
        window.showWindow();
        QApplication::setActiveWindow(&window);
        box("CB_Show_Tips")->setChecked(false);
        QComboBox* size = popup("Popup_FontSize_Editfields");
        size->setFocus();
        QTest::keyClick(size, Qt::Key_Down);
        ASSERT_EQ(size->currentText(), "12");
        find(c.focus)->setFocus();
        QTest::keyClick(find(c.focus), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Window_Preferences::existing(), nullptr);
        EXPECT_EQ(GP::FontSize_EditFields, c.size);
        EXPECT_EQ(GP::Show_tips, c.showTips);
        GP::Show_tips = true;
    }
}

}  // namespace
