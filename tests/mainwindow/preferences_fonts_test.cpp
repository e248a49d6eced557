// The fonts tab: the stored fonts and sizes selected when the window is built,
// every choice applied at once to the four windows, and "revert to default".
#include <QTabBar>
#include <QTabWidget>

#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/fonts.h"
#include "preferences/preferences_fonts.h"
#include "preferences/window_adjust_lists.h"
#include "preferences_window_fixture.h"

namespace {

using namespace prefstest;

// Tests that set GP values do so before calling prefs(), so the pop-ups are checked against those
// stored values.
class FontSettings : public PreferencesWindowTest {
protected:
    // The index-th installed font other than the system font.
    static QString installedFont(int index)
    {
        // The && short-circuits, so the system font never counts down index; with fonts [system,
        // A, B] and index 1, A turns index to 0 and B is returned.
        for (const std::string& name : fw::installedFonts()) {
            const QString font = QString::fromStdString(name);
            if (font != fw::systemFont().family() && index-- == 0) return font;
        }
        // When the list runs out, the test is marked failed but goes on with an empty QString, so
        // later comparisons fail instead of crashing.
        ADD_FAILURE() << "too few fonts installed";
        return {};
    }
};

TEST_F(FontSettings, PopUpsOpenOnTheStoredSettingsAndApplyThem)
{
    GP::Font_StaticTexts = "System";  // no installed font has that name
    GP::Font_Listboxes = installedFont(0).toStdString();
    GP::FontSize_Listboxes = 12;
    GP::FontSize_TabPanels = 10;
    GP::FontSize_PushButtons = 12;
    // Size 0 has no row in its pop-up, so the table below expects empty text for it, just as for
    // "System".
    GP::FontSize_CheckBoxes = 0;
    prefs();
    const struct {
        const char* popup;
        QString shown;
    } rows[] = {
        {"Popup_Font_StaticTexts", ""},
        {"Popup_Font_Listboxes", installedFont(0)},
        {"Popup_FontSize_Listboxes", "12"},
        {"Popup_FontSize_Tabpanels", "10"},
        {"Popup_FontSize_PushButton", "12"},
        {"Popup_FontSize_CheckBoxes", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(popup(row.popup)->currentText(), row.shown) << row.popup;
    // The count equals the installed fonts exactly, so "System" gets no row of its own in this
    // pop-up.
    EXPECT_EQ(popup("Popup_Font_Listboxes")->count(), int(fw::installedFonts().size()));

    // Applied to the four windows as soon as the pop-ups opened.
    QWidget* oligos = mainControl("LB_Oligos");
    // These checks run without pressing "Ok": opening the window has already applied the stored
    // list-box font and size to the main window.
    EXPECT_EQ(oligos->font().pixelSize(), 12);
    EXPECT_EQ(oligos->font().family(), installedFont(0));
    // The primer-pair list is sized to exactly its two rows at the stored list-box size.
    EXPECT_EQ(selectedPrimersHeight(), primerRowsHeight());
    EXPECT_EQ(find("PB_Preferences_Ok")->font().pixelSize(), 12);
    EXPECT_EQ(find("PB_RevertToDefault")->font().pixelSize(), 12);
    // A stored "System" leaves static texts in the system font's family.
    EXPECT_EQ(find("ST_ErrorRate")->font().family(), fw::systemFont().family());
}

TEST_F(FontSettings, AChoiceReachesItsKindAtOnceAndNothingElse)
{
    // The second non-system font, which the fixture's own settings are not expected to use.
    const QString font = installedFont(1);
    choose("Popup_Font_StaticTexts", font);
    for (const char* label : {"ST_ErrorRate", "ST_Info_Polymerase", "ST_PreferencesHelpText",
                              "ST_Default_Font3"})
        EXPECT_EQ(find(label)->font().family(), font) << label;
    // One control each of other kinds (pop-up, group box, check box, button) must keep a different
    // family.
    for (const char* other : {"Popup_Polymerase_Used", "GB_GeneticCodeToUse", "CB_Show_Tips",
                              "PB_Preferences_Ok"})
        EXPECT_NE(find(other)->font().family(), font) << other;
    EXPECT_NE(prefs().AllowedCharactersMember(0)->font().family(), font);

    // The primer-pair list grows and shrinks with the size, showing both rows.
    int last = 0;
    // Sizes rise, so each step must make the primer list strictly taller; last starts at 0, so the
    // first step only needs a positive height.
    for (const char* size : {"7", "10", "14"}) {
        choose("Popup_FontSize_Listboxes", size);
        EXPECT_EQ(mainControl("LB_Oligos")->font().pixelSize(), QString(size).toInt());
        EXPECT_EQ(selectedPrimersHeight(), primerRowsHeight()) << size;
        EXPECT_GT(selectedPrimersHeight(), last) << size;
        last = selectedPrimersHeight();
    }
    // The list-box font changes no height.
    choose("Popup_Font_Listboxes", font);
    EXPECT_EQ(mainControl("LB_Oligos")->font().family(), font);
    EXPECT_EQ(selectedPrimersHeight(), last);
    // Nothing is stored before "Ok".
    EXPECT_EQ(GP::Font_StaticTexts, "System");
    // This test never set FontSize_Listboxes, so 10 is the fixture's stored value, still untouched
    // after three size choices.
    EXPECT_EQ(GP::FontSize_Listboxes, 10);
}

// Cancel discards every font and size chosen since the window opened, also where
// the stored setting has no row of its own ("System", size 0).
TEST_F(FontSettings, CancelPutsEveryFontAndSizeBackAsItWas)
{
    GP::Font_StaticTexts = "System";
    GP::FontSize_StaticTexts = 0;
    GP::Font_Listboxes = installedFont(0).toStdString();
    GP::FontSize_Listboxes = 12;
    // prefs() comes after the GP values so the window opens on them, including the rowless
    // "System" and size 0.
    prefs();
    QWidget* label = mainControl("ST_Oligos_in_List");
    QWidget* list = mainControl("LB_Oligos");
    const QFont labelBefore = label->font();
    const QFont listBefore = list->font();
    // Captured before any choice, so Cancel can be compared with what the user saw.
    const int primersBefore = selectedPrimersHeight();

    choose("Popup_Font_StaticTexts", installedFont(1));
    choose("Popup_FontSize_StaticTexts", "14");
    choose("Popup_Font_Listboxes", installedFont(1));
    choose("Popup_FontSize_Listboxes", "7");
    // Confirms the choice really reached the label, so the restore check below proves something.
    ASSERT_EQ(label->font().family(), installedFont(1));
    press("PB_Preferences_Cancel");

    // Only family and pixel size are compared, the two things the fonts tab sets.
    for (const auto& [control, before] : {std::pair{label, labelBefore}, {list, listBefore}}) {
        EXPECT_EQ(control->font().family(), before.family()) << control->objectName().toStdString();
        EXPECT_EQ(control->font().pixelSize(), before.pixelSize())
            << control->objectName().toStdString();
    }
    EXPECT_EQ(selectedPrimersHeight(), primersBefore);
    // A new window shows the stored choices: "System" as no selection, said so.
    EXPECT_EQ(popup("Popup_Font_StaticTexts")->currentIndex(), -1);
    EXPECT_EQ(popup("Popup_Font_StaticTexts")->placeholderText(), "System");
    EXPECT_EQ(popup("Popup_Font_Listboxes")->currentText(), installedFont(0));
}

// Cancel puts back what every control of the other three windows the fonts tab
// reaches shows, the text inside the template and editor fields included.
TEST_F(FontSettings, CancelRestoresEveryControlOfTheWindowsTheFontsReach)
{
    prefs().showWindow();  // as the user has it
    // Each edit field contributes two entries, its own font and its inner editor's, so a restore
    // that misses the typed text is caught.
    const auto shownFonts = [] {
        std::vector<std::pair<std::string, QFont>> fonts;
        for (fw::Window* window : std::initializer_list<fw::Window*>{
                 &Window_Strandwright::instance(), &Window_Oligo::instance(),
                 &Window_AdjustLists::instance()})
            for (QWidget* control : window->controls()) {
                const std::string name = control->objectName().toStdString();
                fonts.emplace_back(name, control->font());
                if (auto* field = qobject_cast<MW_EditField*>(control))
                    fonts.emplace_back(name + " text", field->editor()->font());
            }
        return fonts;
    };
    const auto before = shownFonts();
    // Every font kind gets the same font and size 14, so each reachable control changes before
    // Cancel.
    for (const PreferencesFontKind& kind : PreferencesFontKinds()) {
        choose(kind.fontPopup, installedFont(1));
        choose(kind.sizePopup, "14");
    }
    press("PB_Preferences_Cancel");
    const auto after = shownFonts();
    // Both passes walk the same windows and controls in the same order, so entries pair up by
    // index once the sizes match.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].second.family(), before[i].second.family()) << before[i].first;
        EXPECT_EQ(after[i].second.pixelSize(), before[i].second.pixelSize()) << before[i].first;
    }
}

TEST_F(FontSettings, RevertChoosesTheDefaultsWithoutStoringThem)
{
    choose("Popup_Font_StaticTexts", installedFont(0));
    choose("Popup_FontSize_PushButton", "7");
    choose("Popup_FontSize_Listboxes", "14");
    // The edit-field font shown before Revert, expected back when Courier is not installed.
    const QString editFont = popup("Popup_Font_EditFields")->currentText();
    const bool courier = popup("Popup_Font_EditFields")->findText("Courier") >= 0;

    QTest::mouseClick(find<QPushButton>("PB_RevertToDefault"), Qt::LeftButton);
    EXPECT_EQ(popup("Popup_Font_StaticTexts")->currentIndex(), -1);
    EXPECT_EQ(popup("Popup_Font_EditFields")->currentText(), courier ? "Courier" : editFont);
    // Every default size is 10 except push buttons at 12.
    for (const auto& [name, size] :
         {std::pair{"Popup_FontSize_StaticTexts", "10"}, {"Popup_FontSize_Editfields", "10"},
          {"Popup_FontSize_Listboxes", "10"}, {"Popup_FontSize_Tabpanels", "10"},
          {"Popup_FontSize_PushButton", "12"}, {"Popup_FontSize_CheckBoxes", "10"}})
        EXPECT_EQ(popup(name)->currentText(), size) << name;
    EXPECT_EQ(find("ST_ErrorRate")->font().family(), fw::systemFont().family());
    EXPECT_EQ(find("PB_Preferences_Cancel")->font().pixelSize(), 12);
    EXPECT_EQ(selectedPrimersHeight(), primerRowsHeight());
    EXPECT_EQ(GP::FontSize_PushButtons, 0);  // stored only by "Ok"

    // "Ok" stores the reverted values; the static-text font, shown as no selection, is stored as
    // "System".
    press("PB_Preferences_Ok");
    EXPECT_EQ(GP::FontSize_PushButtons, 12);
    EXPECT_EQ(GP::FontSize_CheckBoxes, 10);
    EXPECT_EQ(GP::Font_StaticTexts, "System");
}

}  // namespace

namespace {

using namespace prefstest;

TEST_F(PreferencesWindowTest, FontsStayAppliedWhenTheWindowGoes)
{
    choose("Popup_FontSize_Listboxes", "14");
    choose("Popup_FontSize_StaticTexts", "7");
    press("PB_Preferences_Ok");  // the window is deleted here
    EXPECT_EQ(Window_Preferences::existing(), nullptr);
    // The list keeps size 14 after the window is gone, so applied fonts do not depend on the
    // window's lifetime.
    EXPECT_EQ(mainControl("LB_Oligos")->font().pixelSize(), 14);
    EXPECT_EQ(selectedPrimersHeight(), primerRowsHeight());
    // An "Ok" that only changed fonts leaves the polymerase at Pfu.
    EXPECT_EQ(Bio_Module::PolymerasePreferences->Name, "Pfu");
}

}  // namespace
