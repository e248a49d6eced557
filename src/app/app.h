#pragma once
// The application object: its Open event (the start-up after the event loop has
// begun), its menu-enabling event and the menu commands that belong to no window.
// Those commands work whichever window is in front; they are bound by item name.
#include <QString>

#include <span>

class App {
public:
    // One row of the binding table: an item name and the handler bound to it.
    struct Binding {
        const char* item;
        bool (App::*handler)();
    };

    App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Makes a new application object the running one (start-up step 4): it is
    // given the menu bar, built on this first request. A running one is replaced.
    static App& Create();

    // Binds every command of bindings() to its item name, in the table's order,
    // and the enabling event (start-up step 5).
    void AddMenuHandlers();
    // The thirty-seven commands, in binding order.
    static std::span<const Binding> bindings();

    // The program's version, from the build.
    int MajorVersion() const;
    int MinorVersion() const;
    int BugVersion() const;
    QString LongVersion() const;

    // The first event of the event loop: the splash while the amino-acid table
    // is built, then the current polymerase, the preferences and the text sizes.
    void Event_Open();
    // Preferences and Check for Updates are available whatever window is in front.
    void Event_EnableMenuItems();

    // The commands. Each answers whether it handled the command: the answers,
    // mostly false, let the menu routing go on to other handlers of the same item.
    bool AppPreferences_Action();
    bool Extras_ReadMe_Action();
    bool Menu_About_Action();
    bool Website_Primer3_Action();
    bool Website_Primer3download_Action();
    bool Website_Amplify_Action();
    bool Website_AnnHyb_Action();
    bool Extras_EmailSuggestion_Action();
    bool Extras_JobSearch_Action();
    bool Extras_MoreScientificSoftware_Action();  // no menu item carries this name
    bool Info_IUPAC_CodesForDNA_Action();
    bool Info_GeneticCode_Action();
    bool Info_AminooAcidCode_Action();
    bool Info_Polymerases_Action();
    bool Calculations_MeasureOligoConcentration_Action();
    bool Adjust_OrderedByList_Action();
    bool Adjust_PurityList_Action();
    bool Adjust_ModificationsList_Action();
    bool Adjust_ScaleList_Action();
    bool Adjust_SuppliersList_Action();
    bool Adjust_InstituteList_Action();
    bool Adjust_MadeUpInList_Action();
    bool Info_OligoModifications_Action();
    bool Websites_APE_Action();
    bool Info_Nucleotides_Action();
    bool Adjust_OftenUsedSequencesList_Action();
    bool Calculations_EffectOfSingleBaseMutations_Action();
    bool Info_NucleicAcidData_Action();
    bool Websites_XPlasMap_Action();
    bool File_Close_Action();
    bool CheckForUpdates_Action();
    bool Calculations_PercentCorrectPCR_Action();
    bool Info_DyeMigration_Action();
    bool Calculations_Mix_Action();
    bool Website_AmplifX_Action();
    bool Extras_InformMeAboutNewReleases_Action();
    bool Calculations_RadioactiveDecay_Action();
};

// The running application object, or nullptr before start-up step 4. (The
// function hides the class name; write `class App` where the type is needed.)
class App* App();
