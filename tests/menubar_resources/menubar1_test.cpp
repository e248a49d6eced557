/*
 * Checks MenuBar1 against the full English layout in expectedMenus: menu order, item names, shown
 * texts and shortcuts, totals, menu roles, auto-enable and check marks, which texts go through
 * translation, and which items enable once a window with handlers shows the bar. Most tests build
 * their own const MenuBar1, so nothing they do reaches the shared one; the first and last use the
 * bar MenuBar1() returns, which must also be fw::menuBar(). The one table serves both as the
 * layout and as the English text the untranslated entries must keep.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTranslator>

#include <vector>

#include "framework/window.h"
#include "menubar_resources/menubar1.h"
#include "support/qt_print.h"

namespace {

struct Item {
    const char* name;
    const char* text;  // "-" for a separator
    // Left empty for an item with no shortcut, which is what an empty QKeySequence prints.
    const char* shortcut = "";
};

struct Menu {
    const char* name;
    const char* text;
    std::vector<Item> items;
};

// The whole menu bar as the user sees it in English, shortcuts as Qt writes them.
const std::vector<Menu>& expectedMenus()
{
    // Built once as a function-local static so every test reads the same table. Object names need
    // only be unique within a menu: UntitledItem is in both the Lists and the Info menus.
    static const std::vector<Menu> menus = {
        {"FileMenu", "&File",
         {{"File_OpenOligoList", "Open Oligo List \u2026", "Ctrl+O"},
          {"File_ImportOligoList", "Import into Oligo List \u2026"},
          {"File_Close", "Close", "Ctrl+W"},
          {"Separator1", "-"},
          {"File_SaveOligoList", "Save Oligo List", "Ctrl+S"},
          {"File_SaveOligoListAs", "Save Oligo List as \u2026"},
          {"Separator2", "-"},
          {"File_OpenTemplateSequence", "Open Template Sequence \u2026", "Ctrl+Shift+O"},
          {"Separator4", "-"},
          {"File_Quit", "&Quit", "Ctrl+Q"},
          {"AppPreferences", "Preferences", "Ctrl+;"}}},
        {"EditMenu", "&Edit",
         {{"EditUndo", "&Undo", "Ctrl+Z"},
          {"Separator5", "-"},
          {"EditCut", "Cu&t", "Ctrl+X"},
          {"EditCopy", "&Copy", "Ctrl+C"},
          {"EditPaste", "&Paste", "Ctrl+V"},
          {"EditClear", "&Delete"},
          {"Separator6", "-"},
          {"Edit_SelectAll", "Select &All", "Ctrl+A"},
          {"Separator7", "-"},
          {"Edit_AllLowerCase", "All Lower Case"},
          {"Edit_AllUpperCase", "All UPPERCASE"},
          {"Separator8", "-"},
          {"Edit_KeepOnlyGATC", "Keep Only GATC in Selected Text"},
          {"Edit_KeepOnlyIUPACcodes", "Keep Only IUPAC Codes in Selected Text"},
          {"Edit_KeepOnlyExtendedIUPACCodes",
           "Keep Only Extended IUPAC Codes (includes 4,5,6) in Selected Text"},
          {"Separator9", "-"},
          {"Edit_InvertSelectedSequence", "Invert Selected Sequence (GGAAT -> ATTCC)"},
          {"Edit_RevertSelectedSequence", "Revert selected sequence (GGAAT -> TAAGG)"},
          {"Edit_ComplementSelectedSequence", "Complement selected sequence (GGAAT -> CCTTA)"},
          {"Separator10", "-"},
          {"Edit_SpeakOnEntry", "Speak on Entry"},
          {"Edit_ReadBack", "Read Back"}}},
        {"AdjustListsMenu", "&Lists",
         {{"Adjust_OrderedByList", "Ordered by"},
          {"Adjust_PurityList", "Purity"},
          {"Adjust_ModificationsList", "Modifications"},
          {"Adjust_ScaleList", "Scale"},
          {"Adjust_SuppliersList", "Suppliers"},
          {"Adjust_InstituteList", "Institutes"},
          {"Adjust_MadeUpInList", "Made up in"},
          {"Adjust_OftenUsedSequencesList", "Often Used Sequences"},
          {"UntitledItem", "-"},
          {"Adjust_RestrictionEnzymesList", "Restriction Enzymes"},
          {"UntitledSeparator0", "-"},
          {"Adjust_CleanUp", "Clean Up Oligo Data and Lists"}}},
        {"OligoMenu", "&Oligo",
         {{"Oligo_NewOligo", "New Oligo", "Ctrl+N"}, {"Oligo_Delete", "Delete Oligo"}}},
        {"SequencesMenu", "&Sequences", {}},
        {"ImportMenu", "&Import",
         {{"Import_AmplifyOligoList", "Import Amplify Oligo List"},
          {"Import_Amplify3OligoList", "Import Amplify 3 (MacOS X) Oligo List"}}},
        {"ExportMenu", "E&xport",
         {{"Export_OligoListForAmplify", "Full Oligo List for Amplify"},
          {"Export_OligoListForAmplify3", "Full Oligo List for Amplify 3 (MacOS X)"},
          {"Separator12", "-"},
          {"File_ExportSuitableOligos",
           "Export Suitable Oligos as Tab Delimited File (e.g. Excel) \u2026"},
          {"Separator3", "-"},
          {"Export_SuitablePrimersForAmplify", "Suitable Primers for Amplify"},
          {"Export_SuitablePrimersForAmplify3", "Suitable Primers for Amplify 3"}}},
        {"CalculationsMenu", "&Calculations",
         {{"Calculations_MeasureOligoConcentration", "Measure Oligo Concentration"},
          {"Calculations_PercentCorrectPCR", "Calculate % Correct PCR Product"},
          {"Calculations_EffectOfSingleBaseMutations", "Effect of Single Base Mutations"},
          {"UntitledSeparator1", "-"},
          {"Calculations_Mix", "Mixing of two solutions"},
          {"Calculations_RadioactiveDecay", "Radioactive Decay"}}},
        {"InfoMenu", "I&nfo",
         {{"Info_IUPAC_CodesForDNA", "IUPAC Codes for DNA"},
          {"Info_GeneticCode", "Genetic Code"},
          {"Info_AminooAcidCode", "Amino Acid Code"},
          {"Info_NucleicAcidData", "Nucleic Acid Data"},
          {"Info_Nucleotides", "Nucleotides"},
          {"Info_OligoModifications", "Oligo Modifications"},
          {"Info_Polymerases", "Polymerases"},
          {"Info_DyeMigration", "Dye Migration"},
          {"UntitledItem", "-"},
          {"Adjust_ShowTips", "Show Tips"},
          {"Menu_About", "About Strandwright"}}},
        {"SoftwareMenu", "Soft&ware",
         {{"Website_Primer3", "Primer3"},
          {"Website_Primer3download", "Primer3 download"},
          {"UntitledMenu3", "-"},
          {"Website_Amplify", "Amplify (Mac only)"},
          {"UntitledSeparator2", "-"},
          {"Website_AmplifX", "AmplifX"},
          {"UntitledMenu2", "-"},
          {"Website_AnnHyb", "AnnHyb (PC only)"},
          {"Websites_APE", "APE (A Plasmid Editor)"},
          {"UntitledSeparator", "-"},
          {"Websites_XPlasMap", "XPlasMap"}}},
        {"CompaniesMenu", "Com&panies",
         {{"Website_GIBCO", "GIBCO"},
          {"Website_Invitrogen", "Invitrogen"},
          {"Website_MWG", "MWG-Biotech"},
          {"Website_OSWEL", "OSWEL"},
          {"Website_Sigma", "Sigma"}}},
        {"ExtrasMenu", "Ext&ras",
         {{"Extras_ReadMe", "Read Me"},
          {"Extras_EmailSuggestion", "Email Suggestion"},
          {"Extras_InformMeAboutNewReleases", "Email \"Inform me about new versions\""},
          {"Separator15", "-"},
          {"Separator16", "-"},
          {"Extras_JobSearch", "Job Search"},
          {"CheckForUpdates", "Check for updates \u2026"}}},
    };
    return menus;
}

QString shownText(const QAction* a)
{
    // A separator is compared as "-", the table's marker, whatever text Qt gives it.
    return a->isSeparator() ? QStringLiteral("-") : a->text();
}

TEST(MenuBar1, OneInstanceIsTheApplicationsMenuBar)
{
    class MenuBar1* bar = MenuBar1();
    EXPECT_EQ(bar, MenuBar1());
    EXPECT_EQ(fw::menuBar(), bar);
}

TEST(MenuBar1, TwelveMenusInOrderWithTheirItems)
{
    const class MenuBar1 bar;
    const QList<QAction*> menus = bar.menus();
    // Sizes are asserted first so menus[m] and got[i] below stay in range.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(expectedMenus().size()));
    int items = 0, separators = 0;
    for (std::size_t m = 0; m < expectedMenus().size(); ++m) {
        const Menu& want = expectedMenus()[m];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(menus[m]->objectName(), want.name);
        EXPECT_EQ(menus[m]->text(), QString::fromUtf8(want.text));
        EXPECT_EQ(bar.child(want.name), menus[m]);
        const QList<QAction*> got = bar.items(want.name);
        ASSERT_EQ(got.size(), static_cast<qsizetype>(want.items.size()));
        for (std::size_t i = 0; i < want.items.size(); ++i) {
            const Item& w = want.items[i];
            SCOPED_TRACE(w.name);
            EXPECT_EQ(got[i]->objectName(), w.name);
            EXPECT_EQ(shownText(got[i]), QString::fromUtf8(w.text));
            // PortableText writes modifiers the same on every platform, so the table's "Ctrl+O"
            // compares directly.
            EXPECT_EQ(got[i]->shortcut().toString(QKeySequence::PortableText), w.shortcut);
            ++items;
            separators += got[i]->isSeparator() ? 1 : 0;
        }
    }
    EXPECT_EQ(items, 96);
    // Totals over all twelve menus, e.g. File gives 11 entries with 3 separators; both numbers
    // must change along with the table.
    EXPECT_EQ(separators, 21);
}

TEST(MenuBar1, SpecialKindsAutoEnableAndCheckMarks)
{
    const class MenuBar1 bar;
    // The only items with a Qt menu role; every other item and every menu must have NoRole.
    const QHash<QString, QAction::MenuRole> special = {
        {"File_Quit", QAction::QuitRole},
        {"AppPreferences", QAction::PreferencesRole},
        {"Menu_About", QAction::ApplicationSpecificRole},
        {"CheckForUpdates", QAction::ApplicationSpecificRole},
    };
    const QSet<QString> checkable = {"Adjust_ShowTips", "Edit_SpeakOnEntry"};
    for (QAction* menu : bar.menus()) {
        EXPECT_TRUE(bar.autoEnable(menu));
        // No role for the rest, so no platform moves an item by guessing from its text.
        EXPECT_EQ(menu->menuRole(), QAction::NoRole) << menu->objectName().toStdString();
        for (QAction* a : bar.items(menu->objectName())) {
            const QString name = a->objectName();
            SCOPED_TRACE(name.toStdString());
            // Every menu and every item but Oligo_Delete auto-enables, which the last test relies
            // on.
            EXPECT_EQ(bar.autoEnable(a), name != "Oligo_Delete");
            if (!a->isSeparator()) {
                // Separators are left out of the role check.
                EXPECT_EQ(a->menuRole(), special.value(name, QAction::NoRole));
            }
            EXPECT_EQ(a->isCheckable(), checkable.contains(name));
            // Nothing starts checked, the two checkable items included.
            EXPECT_FALSE(a->isChecked());
        }
    }
    // role() maps the same items onto fw::MenuRole; About and CheckForUpdates both map to
    // Application, as both carry ApplicationSpecificRole.
    EXPECT_EQ(bar.role(bar.item("File_Quit")), fw::MenuRole::Quit);
    EXPECT_EQ(bar.role(bar.item("AppPreferences")), fw::MenuRole::Preferences);
    EXPECT_EQ(bar.role(bar.item("Menu_About")), fw::MenuRole::Application);
    EXPECT_EQ(bar.role(bar.item("CheckForUpdates")), fw::MenuRole::Application);
}

// Answers every lookup, so each text read from the localized constants shows.
class MarkingTranslator : public QTranslator {
public:
    // Not empty, so Qt does not pass over it when translating; each answer is the source text
    // behind "xx ", which shows which texts went through translation and from what key.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QStringLiteral("xx ") + QString::fromUtf8(source);
    }
};

TEST(MenuBar1, TextsAreLocalizedWhenBuiltExceptTheFixedOnes)
{
    const QSet<QString> fixed = {
        "OligoMenu", "InfoMenu", "ExtrasMenu", "AppPreferences",
        "Edit_RevertSelectedSequence", "Edit_ComplementSelectedSequence",
        "Website_Primer3", "Website_Primer3download", "Website_Amplify", "Website_AmplifX",
        "Website_AnnHyb", "Websites_APE", "Websites_XPlasMap", "Website_GIBCO",
        "Website_Invitrogen", "Website_MWG", "Website_OSWEL", "Website_Sigma",
    };
    QHash<QString, QString> english;
    for (const Menu& m : expectedMenus()) {
        english.insert(m.name, QString::fromUtf8(m.text));
        for (const Item& i : m.items) english.insert(i.name, QString::fromUtf8(i.text));
    }

    MarkingTranslator translator;
    // Installed only while the bar is built: a text still marked "xx " afterwards was translated
    // at construction.
    QCoreApplication::installTranslator(&translator);
    const class MenuBar1 bar;
    QCoreApplication::removeTranslator(&translator);

    for (QAction* menu : bar.menus()) {
        QList<QAction*> all = bar.items(menu->objectName());
        // The menu's own title is checked along with its items.
        all.prepend(menu);
        for (QAction* a : all) {
            if (a->isSeparator()) continue;
            const QString name = a->objectName();
            SCOPED_TRACE(name.toStdString());
            if (fixed.contains(name)) {
                // A fixed text skips translation and stays the table's English.
                EXPECT_EQ(a->text(), english.value(name));
            } else {
                // A translated text's source is a Localization.kMenu_ constant: File_Quit's text
                // is built from Localization.kMenu_File_Quit and comes back as "xx
                // Localization.kMenu_File_Quit".
                EXPECT_TRUE(a->text().startsWith("xx Localization.kMenu_"));
            }
        }
    }
    EXPECT_EQ(bar.item("File_Quit")->text(), "xx Localization.kMenu_File_Quit");
}

// A small window whose menu handlers cover only File_OpenOligoList and Oligo_Delete, both
// returning true.
class Window_MenuTest : public fw::WindowClass<Window_MenuTest> {
public:
    QString className() const override { return QStringLiteral("Window_MenuTest"); }

protected:
    void Layout() override { setDesignSize({300, 200}); }
    void AddMenuHandlers() override
    {
        addMenuHandler("File_OpenOligoList", [] { return true; });
        addMenuHandler("Oligo_Delete", [] { return true; });
    }
};

TEST(MenuBar1, ItemsWaitForAHandlerInReachAndOligoDeleteForItsEnabler)
{
    class MenuBar1* bar = MenuBar1();
    // update() works out each item's enabled state from the handlers it can reach now.
    bar->update();
    EXPECT_FALSE(bar->item("File_OpenOligoList")->isEnabled());  // no main window yet
    EXPECT_TRUE(bar->item("File_Quit")->isEnabled());  // the framework's own quit

    Window_MenuTest& w = Window_MenuTest::instance();
    // Puts the bar's menus into the window's own QMenuBar, whose titles are compared below.
    bar->installOn(&w);
    w.showWindow();
    // Lets the showing take effect before update() looks again for handlers in reach.
    QApplication::processEvents();
    bar->update();
    EXPECT_TRUE(bar->item("File_OpenOligoList")->isEnabled());
    EXPECT_FALSE(bar->item("Oligo_Delete")->isEnabled());  // handler in reach, AutoEnable off
    // These have no handler in this window, so they stay disabled although they auto-enable.
    for (const char* never : {"Adjust_RestrictionEnzymesList", "Website_GIBCO", "Website_Sigma",
                              "File_SaveOligoList"})
        EXPECT_FALSE(bar->item(never)->isEnabled()) << never;

    QStringList titles;
    for (QAction* m : w.menuBar()->actions()) titles << m->text();
    QStringList expected;
    for (const Menu& m : expectedMenus()) expected << QString::fromUtf8(m.text);
    // Titles keep their & mnemonics, as written in the table.
    EXPECT_EQ(titles, expected);
    w.close();
    // The window is closed and its events run so no window is left for later tests.
    QApplication::processEvents();
}

}  // namespace
