/*
 * Builds the program's menu bar from named menus and named items. The constructor runs twelve
 * builders. Each one adds a menu under a name and then adds items into it by that name, optionally
 * with a shortcut, a flag and a role. Item names are what other code looks up (menu_item_accessors
 * passes them as literals), so renaming an item here breaks those lookups. Separators are items
 * too: each has its own name, with "-" as its text. The MenuBar1() function builds the bar lazily
 * under the application object and installs it with fw::setMenuBar.
 */
#include "menubar_resources/menubar1.h"

#include <QCoreApplication>
#include <QPointer>

#include "settings/localization.h"

namespace L = Localization;
using fw::MenuRole;

namespace {

// A default-constructed QString fills the shortcut position, so a call can go on to pass the flag
// and the role after it.
const QString kNoShortcut;

}  // namespace

// The order of these calls is the order in which the menus are added.
MenuBar1::MenuBar1(QObject* parent) : fw::MenuBar(parent)
{
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    Untitled6();
    Untitled7();
    Untitled8();
    Untitled9();
    Untitled10();
    Untitled11();
    Untitled12();
}

// Adds an ordinary item whose text is "-", under the given name, so a separator can be found by
// name like any other item.
void MenuBar1::separator(const QString& menuName, const QString& name)
{
    addItem(menuName, name, QStringLiteral("-"));
}

void MenuBar1::Untitled1()
{
    // Each builder first adds its menu, then passes the same name to every addItem so the items
    // land in that menu.
    const QString m = QStringLiteral("FileMenu");
    addMenu(m, L::kMenu_File());
    addItem(m, "File_OpenOligoList", L::kMenu_File_OpenOligoList(), "Cmd+O");
    addItem(m, "File_ImportOligoList", L::kMenu_File_ImportIntoOligoList());
    addItem(m, "File_Close", L::kMenu_File_Close(), "Cmd+W");
    separator(m, "Separator1");
    addItem(m, "File_SaveOligoList", L::kMenu_File_SaveOligoList(), "Cmd+S");
    addItem(m, "File_SaveOligoListAs", L::kMenu_File_SaveOligoListAs());
    separator(m, "Separator2");
    addItem(m, "File_OpenTemplateSequence", L::kMenu_File_OpenTemplateSequence(), "Cmd+Shift+O");
    separator(m, "Separator4");
    addItem(m, "File_Quit", L::kMenu_File_Quit(), "Cmd+Q", true, MenuRole::Quit);
    // Uses a literal label rather than a localized one. The Preferences role here is the one the
    // AppPreferences accessor checks, and that accessor throws IllegalCastException if the role
    // changes.
    addItem(m, "AppPreferences", "Preferences", "Cmd+;", true, MenuRole::Preferences);
}

void MenuBar1::Untitled2()
{
    const QString m = QStringLiteral("EditMenu");
    addMenu(m, L::kMenu_Edit());
    addItem(m, "EditUndo", L::kMenu_Edit_Undo(), "Cmd+Z");
    separator(m, "Separator5");
    addItem(m, "EditCut", L::kMenu_Edit_Cut(), "Cmd+X");
    addItem(m, "EditCopy", L::kMenu_Edit_Copy(), "Cmd+C");
    addItem(m, "EditPaste", L::kMenu_Edit_Paste(), "Cmd+V");
    addItem(m, "EditClear", L::kMenu_Edit_Clear());
    separator(m, "Separator6");
    addItem(m, "Edit_SelectAll", L::kMenu_Edit_SelectAll(), "Cmd+A");
    separator(m, "Separator7");
    addItem(m, "Edit_AllLowerCase", L::kMenu_Edit_AllLowerCase());
    addItem(m, "Edit_AllUpperCase", L::kMenu_Edit_AllUpperCase());
    separator(m, "Separator8");
    addItem(m, "Edit_KeepOnlyGATC", L::kMenu_Edit_KeepOnlyGATC());
    addItem(m, "Edit_KeepOnlyIUPACcodes", L::kMenu_Edit_KeepOnlyIUPACcodes());
    addItem(m, "Edit_KeepOnlyExtendedIUPACCodes", L::kMenu_Edit_KeepOnlyExtendedIUPACCodes());
    separator(m, "Separator9");
    addItem(m, "Edit_InvertSelectedSequence", L::kMenu_Edit_InvertSelectedSequence());
    // Literal labels that carry a worked example. Reversing GGAAT gives TAAGG, and complementing
    // it pairs G with C and A with T, giving CCTTA.
    addItem(m, "Edit_RevertSelectedSequence", "Revert selected sequence (GGAAT -> TAAGG)");
    addItem(m, "Edit_ComplementSelectedSequence",
            "Complement selected sequence (GGAAT -> CCTTA)");
    separator(m, "Separator10");
    // The speaking field speaks typed keys only while this item is checked.
    addItem(m, "Edit_SpeakOnEntry", L::kMenu_Edit_SpeakOnEntry())->setCheckable(true);
    addItem(m, "Edit_ReadBack", L::kMenu_Edit_ReadBack());
}

void MenuBar1::Untitled3()
{
    const QString m = QStringLiteral("AdjustListsMenu");
    addMenu(m, L::kMenu_AdjustLists());
    addItem(m, "Adjust_OrderedByList", L::kMenu_Adjust_OrderedBy());
    addItem(m, "Adjust_PurityList", L::kMenu_Adjust_PurityList());
    addItem(m, "Adjust_ModificationsList", L::kMenu_Adjust_ModificationsList());
    addItem(m, "Adjust_ScaleList", L::kMenu_Adjust_ScaleList());
    addItem(m, "Adjust_SuppliersList", L::kMenu_Adjust_SuppliersList());
    addItem(m, "Adjust_InstituteList", L::kMenu_Adjust_InstituteList());
    addItem(m, "Adjust_MadeUpInList", L::kMenu_Adjust_MadeUpInList());
    addItem(m, "Adjust_OftenUsedSequencesList", L::kMenu_Adjust_OftenUsedSequencesList());
    separator(m, "UntitledItem");
    addItem(m, "Adjust_RestrictionEnzymesList", L::kMenu_Adjust_RestrictionEnzymesList());
    separator(m, "UntitledSeparator0");
    addItem(m, "Adjust_CleanUp", L::kMenu_CleanUp());
}

void MenuBar1::Untitled4()
{
    const QString m = QStringLiteral("OligoMenu");
    // In the literal title, the "&" marks the following letter as the keyboard mnemonic.
    addMenu(m, "&Oligo");
    addItem(m, "Oligo_NewOligo", L::kMenu_Oligo_NewOligo(), "Cmd+N");
    // Enabled only by the oligo list while it has a selected row, never by the
    // mere presence of the main window's handler.
    addItem(m, "Oligo_Delete", L::kMenu_Oligo_Delete(), kNoShortcut, false);
}

void MenuBar1::Untitled5()
{
    // The menu is added with no items. The SequencesMenu accessor finds it by this name.
    addMenu("SequencesMenu", L::kMenu_SequencesMenu());
}

void MenuBar1::Untitled6()
{
    const QString m = QStringLiteral("ImportMenu");
    addMenu(m, L::kMenu_Import());
    addItem(m, "Import_AmplifyOligoList", L::kMenu_Import_AmplifyOligoList());
    addItem(m, "Import_Amplify3OligoList", L::kMenu_Import_Amplify3OligoList());
}

void MenuBar1::Untitled7()
{
    const QString m = QStringLiteral("ExportMenu");
    addMenu(m, L::kMenu_Export());
    addItem(m, "Export_OligoListForAmplify", L::kMenu_Export_OligoListForAmplify());
    addItem(m, "Export_OligoListForAmplify3", L::kMenu_Export_OligoListForAmplify3());
    separator(m, "Separator12");
    // The name keeps a File_ prefix although the item sits in the Export menu. Handlers bind to
    // the name, not to the menu.
    addItem(m, "File_ExportSuitableOligos", L::kMenu_File_ExportSuitableOligos());
    separator(m, "Separator3");
    addItem(m, "Export_SuitablePrimersForAmplify", L::kMenu_Export_SuitablePrimersForAmplify());
    addItem(m, "Export_SuitablePrimersForAmplify3",
            L::kMenu_Export_SuitablePrimersForAmplify3());
}

void MenuBar1::Untitled8()
{
    const QString m = QStringLiteral("CalculationsMenu");
    addMenu(m, L::kMenu_Calculations());
    addItem(m, "Calculations_MeasureOligoConcentration",
            L::kMenu_Calculations_MeasureOligoConcentration());
    addItem(m, "Calculations_PercentCorrectPCR", L::kMenu_Calculations_PercentCorrectPCR());
    addItem(m, "Calculations_EffectOfSingleBaseMutations",
            L::kMenu_Calculations_EffectOfSingleBaseMutations());
    separator(m, "UntitledSeparator1");
    addItem(m, "Calculations_Mix", L::kMenu_CalculateMix());
    addItem(m, "Calculations_RadioactiveDecay", L::kMenu_RadioactiveDecay());
}

void MenuBar1::Untitled9()
{
    const QString m = QStringLiteral("InfoMenu");
    // The "&" makes "n" the mnemonic, since "I" may already serve another menu's title.
    addMenu(m, "I&nfo");
    addItem(m, "Info_IUPAC_CodesForDNA", L::kMenu_Info_IUPAC_CodesForDNA());
    addItem(m, "Info_GeneticCode", L::kMenu_Info_GeneticCode());
    addItem(m, "Info_AminooAcidCode", L::kMenu_Info_AminooAcidCode());
    addItem(m, "Info_NucleicAcidData", L::kMenu_Info_NucleicAcidData());
    addItem(m, "Info_Nucleotides", L::kMenu_Info_Nucleotides());
    addItem(m, "Info_OligoModifications", L::kMenu_Info_OligoModifications());
    addItem(m, "Info_Polymerases", L::kMenu_Info_Polymerases());
    addItem(m, "Info_DyeMigration", L::kMenu_Info_DyeMigration());
    separator(m, "UntitledItem");
    // The check mark shows whether the help tags are on.
    addItem(m, "Adjust_ShowTips", L::kMenu_Adjust_ShowTips())->setCheckable(true);
    // Gets the same Application role as CheckForUpdates in the Extras menu.
    addItem(m, "Menu_About", L::kMenu_About(), kNoShortcut, true, MenuRole::Application);
}

void MenuBar1::Untitled10()
{
    const QString m = QStringLiteral("SoftwareMenu");
    addMenu(m, L::kMenu_Software());
    // The labels in this menu are literal text and are not taken from Localization.
    addItem(m, "Website_Primer3", "Primer3");
    addItem(m, "Website_Primer3download", "Primer3 download");
    separator(m, "UntitledMenu3");
    addItem(m, "Website_Amplify", "Amplify (Mac only)");
    separator(m, "UntitledSeparator2");
    addItem(m, "Website_AmplifX", "AmplifX");
    separator(m, "UntitledMenu2");
    addItem(m, "Website_AnnHyb", "AnnHyb (PC only)");
    // These names use a "Websites_" prefix, unlike the "Website_" items above. Bindings must spell
    // each name exactly as written here.
    addItem(m, "Websites_APE", "APE (A Plasmid Editor)");
    separator(m, "UntitledSeparator");
    addItem(m, "Websites_XPlasMap", "XPlasMap");
}

void MenuBar1::Untitled11()
{
    // No handler is bound to these names, so they stay disabled.
    const QString m = QStringLiteral("CompaniesMenu");
    addMenu(m, L::kMenu_Companies());
    addItem(m, "Website_GIBCO", "GIBCO");
    addItem(m, "Website_Invitrogen", "Invitrogen");
    addItem(m, "Website_MWG", "MWG-Biotech");
    addItem(m, "Website_OSWEL", "OSWEL");
    addItem(m, "Website_Sigma", "Sigma");
}

void MenuBar1::Untitled12()
{
    const QString m = QStringLiteral("ExtrasMenu");
    // The "&" makes "r" the mnemonic for this title.
    addMenu(m, "Ext&ras");
    addItem(m, "Extras_ReadMe", L::kMenu_Extras_ReadMe());
    addItem(m, "Extras_EmailSuggestion", L::kMenu_Extras_EmailSuggestion());
    addItem(m, "Extras_InformMeAboutNewReleases", L::kMenu_Extras_AddMeToMailingList());
    // Two adjacent separators: Qt shows them as one line, but each stays an item
    // that its name finds.
    separator(m, "Separator15");
    separator(m, "Separator16");
    addItem(m, "Extras_JobSearch", L::kMenu_Extras_JobSearch());
    // Gets the Application role, which the CheckForUpdates accessor checks and throws on if it
    // differs.
    addItem(m, "CheckForUpdates", L::kMenu_CheckForUpdates(), kNoShortcut, true,
            MenuRole::Application);
}

// QPointer becomes null once the bar is deleted with the application object, so a later call
// builds and installs a fresh bar.
class MenuBar1* MenuBar1()
{
    // Deleted with the application object, while Qt is still there to take its
    // actions down.
    static QPointer<class MenuBar1> instance;
    if (!instance) {
        instance = new class MenuBar1(QCoreApplication::instance());
        // Runs only when a bar is built, so each bar is installed once.
        fw::setMenuBar(instance);
    }
    return instance;
}
