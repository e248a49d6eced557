/*
 * Carries out the application object's start-up events and the menu commands that belong to no
 * window, and keeps the running object in one process-wide slot. Create fills the slot and
 * requests the menu bar. AddMenuHandlers then registers each row of the bindings table with the
 * framework as a callback; at each call it looks up the running object and invokes the row's
 * member pointer. Most commands run their work inside Module_Errors::Guard under a location name,
 * and each either shows a window's single instance, opens a web address, brings a tab of the lists
 * window forward or composes a mailto link. Each answer goes back to the menu routing, which reads
 * true as handled.
 */
#include "app/app.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <string_view>

#include "app/startup.h"
#include "app/window_splash.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "calculators/window_calculate_mix.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "calculators/window_calculate_percent_correct_pcr.h"
#include "calculators/window_calculate_radioactive_decay.h"
#include "controls/edit_field.h"
#include "framework/convert.h"
#include "framework/event_loop.h"
#include "framework/menus.h"
#include "mainwindow/window_strandwright.h"
#include "menubar_resources/menu_item_accessors.h"
#include "menubar_resources/menubar1.h"
#include "menubar_resources/program_version.h"
#include "menubar_resources/web_addresses.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_preferences.h"
#include "reference/auto_update.h"
#include "reference/window_about.h"
#include "reference/window_info_amino_acid_code.h"
#include "reference/window_info_dye_migration.h"
#include "reference/window_info_genetic_code.h"
#include "reference/window_info_iupac.h"
#include "reference/window_info_modifications.h"
#include "reference/window_info_nucleic_acid_data.h"
#include "reference/window_info_nucleotides.h"
#include "reference/window_info_polymerases.h"
#include "reference/window_job.h"
#include "reference/window_more_scientific_software.h"
#include "reference/window_read_me.h"
#include "settings/module_errors.h"
#include "settings/open_links.h"

namespace {

// The slot that owns the running application object. A function-local static is built on its first
// call, so any caller can use it whatever the order of static initialization; it stays empty until
// Create and releases the object at program exit.
std::unique_ptr<class App>& running()
{
    static std::unique_ptr<class App> app;
    return app;
}

// Requests the window's single instance (made on first request) and shows it.
template <class W>
void show()
{
    W::instance().showWindow();
}

// The guarded commands that show a window all answer false.
template <class W>
bool showGuarded(std::string_view location)
{
    // The location names this command to the guard. The names are written out per command and do
    // not always match the method name (About uses "Menue_about", job search "Job_for_me"), so
    // search for them as written.
    return Module_Errors::Guard(location, [] {
        show<W>();
        return false;
    });
}

bool openGuarded(std::string_view location, const char* address)
{
    // Only the pointer is captured, so address must outlive the call; every caller passes a
    // WebAddresses constant.
    return Module_Errors::Guard(location, [address] {
        Global_Methods::OpenLink(address);
        return false;
    });
}

// The lists window with the tab of one list in front; a second command while it
// is open switches the tab of the same window.
bool showListsTab(std::string_view location, int tab)
{
    return Module_Errors::Guard(location, [tab] {
        // Showing comes first, so the tab call below acts on the instance that is on screen;
        // Adjust_ScaleList, for example, passes 3 and the window ends up with tab 3 in front.
        show<Window_AdjustLists>();
        Window_AdjustLists::instance().ShowListTab(tab);
        return false;
    });
}

// A pre-addressed mail. Subject and body are percent-encoded, so a mail program
// reads them whole whatever characters they hold.
bool composeMail(std::string_view location, const QString& subject, const QString& body)
{
    return Module_Errors::Guard(location, [&] {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("Subject"), subject);
        query.addQueryItem(QStringLiteral("Body"), body);
        QUrl link;
        link.setScheme(QStringLiteral("mailto"));
        // The contact address becomes the path of a mailto URL and the two items its query. With
        // FullyEncoded a space turns into %20, so the suggestion subject travels as
        // Subject=Suggestion%20for%20Strandwright and a mail program reads it back whole.
        link.setPath(QString::fromLatin1(WebAddresses::kContactMail));
        link.setQuery(query);
        Global_Methods::OpenLink(fw::fromQt(link.toString(QUrl::FullyEncoded)));
        return false;
    });
}

}  // namespace

// Non-owning: the slot keeps the object, and a later Create destroys the one this pointed to, so
// callers look it up again rather than keep the pointer.
class App* App() { return running().get(); }

class App& App::Create()
{
    // make_unique builds the new object before the assignment destroys the old one; the menu bar
    // is requested only once the slot holds the new object.
    running() = std::make_unique<class App>();
    MenuBar1();
    return *running();
}

std::span<const App::Binding> App::bindings()
{
    // Rows are matched to menu items by their text, so each item string must equal the item's name
    // exactly, odd spellings such as Info_AminooAcidCode included. The 37 rows are bound in this
    // order.
    static const Binding table[] = {
        {"AppPreferences", &App::AppPreferences_Action},
        {"Extras_ReadMe", &App::Extras_ReadMe_Action},
        {"Menu_About", &App::Menu_About_Action},
        {"Website_Primer3", &App::Website_Primer3_Action},
        {"Website_Primer3download", &App::Website_Primer3download_Action},
        {"Website_Amplify", &App::Website_Amplify_Action},
        {"Website_AnnHyb", &App::Website_AnnHyb_Action},
        {"Extras_EmailSuggestion", &App::Extras_EmailSuggestion_Action},
        {"Extras_JobSearch", &App::Extras_JobSearch_Action},
        {"Extras_MoreScientificSoftware", &App::Extras_MoreScientificSoftware_Action},
        {"Info_IUPAC_CodesForDNA", &App::Info_IUPAC_CodesForDNA_Action},
        {"Info_GeneticCode", &App::Info_GeneticCode_Action},
        {"Info_AminooAcidCode", &App::Info_AminooAcidCode_Action},
        {"Info_Polymerases", &App::Info_Polymerases_Action},
        {"Calculations_MeasureOligoConcentration",
         &App::Calculations_MeasureOligoConcentration_Action},
        {"Adjust_OrderedByList", &App::Adjust_OrderedByList_Action},
        {"Adjust_PurityList", &App::Adjust_PurityList_Action},
        {"Adjust_ModificationsList", &App::Adjust_ModificationsList_Action},
        {"Adjust_ScaleList", &App::Adjust_ScaleList_Action},
        {"Adjust_SuppliersList", &App::Adjust_SuppliersList_Action},
        {"Adjust_InstituteList", &App::Adjust_InstituteList_Action},
        {"Adjust_MadeUpInList", &App::Adjust_MadeUpInList_Action},
        {"Info_OligoModifications", &App::Info_OligoModifications_Action},
        {"Websites_APE", &App::Websites_APE_Action},
        {"Info_Nucleotides", &App::Info_Nucleotides_Action},
        {"Adjust_OftenUsedSequencesList", &App::Adjust_OftenUsedSequencesList_Action},
        {"Calculations_EffectOfSingleBaseMutations",
         &App::Calculations_EffectOfSingleBaseMutations_Action},
        {"Info_NucleicAcidData", &App::Info_NucleicAcidData_Action},
        {"Websites_XPlasMap", &App::Websites_XPlasMap_Action},
        {"File_Close", &App::File_Close_Action},
        {"CheckForUpdates", &App::CheckForUpdates_Action},
        {"Calculations_PercentCorrectPCR", &App::Calculations_PercentCorrectPCR_Action},
        {"Info_DyeMigration", &App::Info_DyeMigration_Action},
        {"Calculations_Mix", &App::Calculations_Mix_Action},
        {"Website_AmplifX", &App::Website_AmplifX_Action},
        {"Extras_InformMeAboutNewReleases", &App::Extras_InformMeAboutNewReleases_Action},
        {"Calculations_RadioactiveDecay", &App::Calculations_RadioactiveDecay_Action},
    };
    // The array is static, so the 37-row span returned here stays valid after the call.
    return table;
}

void App::AddMenuHandlers()
{
    // The handlers reach the application object afresh at every call, so a
    // replaced object takes the commands over.
    for (const Binding& b : bindings()) {
        // The lambda captures only the member pointer, no App.
        const auto handler = b.handler;
        fw::addApplicationMenuHandler(QString::fromLatin1(b.item), [handler] {
            class App* app = ::App();
            // With no running object the handler answers false and leaves the item to other
            // handlers. Otherwise ->* calls the row's member on it: the File_Close row, for
            // example, calls File_Close_Action and answers true.
            return app && (app->*handler)();
        });
    }
    // The enabling callback likewise does nothing while the slot is empty.
    fw::setApplicationEnableMenuItems([] {
        if (class App* app = ::App()) app->Event_EnableMenuItems();
    });
}

// The version accessors keep no state of their own and answer ProgramVersion's values each time.
int App::MajorVersion() const { return ProgramVersion::Major(); }
int App::MinorVersion() const { return ProgramVersion::Minor(); }
int App::BugVersion() const { return ProgramVersion::Bug(); }
QString App::LongVersion() const { return ProgramVersion::LongVersion(); }

void App::Event_Open()
{
    // Order matters here: the splash first, then the polymerase record, then the preferences that
    // fill it in, then InitiateValues, which applies what the preferences loaded. Each step goes
    // through run, so a test that empties a hook skips just that step.
    Module_Errors::Guard("App.EventHandlers.Open", [] {
        // The splash builds the amino-acid table while it shows; it closes itself.
        Window_Splash& splash = Window_Splash::instance();
        // The splash's timer is set to fire once, so the work its tick does is not repeated while
        // the splash shows.
        fw::Timer::find(&splash, QStringLiteral("Timer_SplashScreen"))
            .setMode(fw::Timer::Mode::Single);
        splash.showModal();

        Startup::run(Startup::hooks().CreatePolymerase);
        Startup::run(Startup::hooks().LoadAppPreferences);
        Startup::run(Startup::hooks().InitiateValues);
    });
}

void App::Event_EnableMenuItems()
{
    Module_Errors::Guard("App.EventHandlers.EnableMenuItems", [] {
        // Only these two items are enabled here, whatever window is in front; the text passed to
        // fw::checked names the item it is given.
        fw::checked(AppPreferences(), "menu item AppPreferences")->setEnabled(true);
        fw::checked(CheckForUpdates(), "menu item CheckForUpdates")->setEnabled(true);
    });
}

bool App::AppPreferences_Action()
{
    return showGuarded<Window_Preferences>("App.MenuHandlers.AppPreferences");
}

bool App::Extras_ReadMe_Action()
{
    return showGuarded<Window_ReadMe>("App.MenuHandlers.Extras_ReadMe");
}

bool App::Menu_About_Action() { return showGuarded<Window_About>("App.MenuHandlers.Menue_about"); }

bool App::Website_Primer3_Action()
{
    return openGuarded("App.MenuHandlers.Websites_Primer3", WebAddresses::kPrimer3);
}

bool App::Website_Primer3download_Action()
{
    return openGuarded("App.MenuHandlers.Websites_Primer3download",
                       WebAddresses::kPrimer3Download);
}

bool App::Website_Amplify_Action()
{
    return openGuarded("App.MenuHandlers.Websites_Amplify", WebAddresses::kAmplify);
}

bool App::Website_AnnHyb_Action()
{
    return openGuarded("App.MenuHandlers.Websites_AnnHyb", WebAddresses::kAnnHyb);
}

bool App::Extras_EmailSuggestion_Action()
{
    // Subject and body are fixed texts, percent-encoded by composeMail before the mail program
    // sees them.
    return composeMail("App.MenuHandlers.Suggestion", QStringLiteral("Suggestion for Strandwright"),
                       QStringLiteral("Hello Strandwright team, my suggestion is:"));
}

bool App::Extras_JobSearch_Action()
{
    return showGuarded<Window_Job>("App.MenuHandlers.Job_for_me");
}

bool App::Extras_MoreScientificSoftware_Action()
{
    return showGuarded<Window_More_Scientific_Software>(
        "App.MenuHandlers.ExtrasOtherScientificSoftware");
}

bool App::Info_IUPAC_CodesForDNA_Action()
{
    return showGuarded<Window_Info_IUPAC>("App.MenuHandlers.InfoIUPAC");
}

bool App::Info_GeneticCode_Action()
{
    return showGuarded<Window_Info_GeneticCode>("App.MenuHandlers.InfoGeneticCode");
}

bool App::Info_AminooAcidCode_Action()
{
    return showGuarded<Window_Info_AminoAcidCode>("App.MenuHandlers.InfoAminoAcidCode");
}

bool App::Info_Polymerases_Action()
{
    return showGuarded<Window_Info_Polymerases>("App.MenuHandlers.InfoPolymerases");
}

bool App::Calculations_MeasureOligoConcentration_Action()
{
    return Module_Errors::Guard("App.MenuHandlers.OligoMeasureConcentration", [] {
        auto& calculator = Window_CalculateOligoConcentration::instance();
        calculator.setVisible(true);
        // The calculator's single instance is made visible and then shown, so a second command
        // brings back the same window. When no row is selected, SelectedOligoSequence answers
        // nothing and the calculator keeps the sequence it already held.
        calculator.showWindow();

        // The row the user clicked last is copied while it is still selected.
        if (const auto sequence = Window_Strandwright::instance().SelectedOligoSequence())
            calculator.SetSequence(fw::toQt(*sequence));
        return false;
    });
}

bool App::Adjust_OrderedByList_Action()
{
    // Each list's tab index: 0 ordered-by, 1 purity, 2 modifications, 3 scale, 4 suppliers, 6
    // institute, 7 made-up-in, 8 often-used sequences. The numbers have to follow the tab order of
    // the lists window.
    return showListsTab("App.MenuHandlers.Adjust_OrderedByList", 0);
}

bool App::Adjust_PurityList_Action()
{
    return showListsTab("App.MenuHandlers.Adjust_PurityList", 1);
}

bool App::Adjust_ModificationsList_Action()
{
    return showListsTab("App.MenuHandlers.Adjust_ModificationsList", 2);
}

bool App::Adjust_ScaleList_Action() { return showListsTab("App.MenuHandlers.Adjust_ScaleList", 3); }

bool App::Adjust_SuppliersList_Action()
{
    return showListsTab("App.MenuHandlers.Adjust_SuppliersList", 4);
}

// Tab 5, the quality list, has no command of its own.
bool App::Adjust_InstituteList_Action()
{
    return showListsTab("App.MenuHandlers.Adjust_InstituteList", 6);
}

bool App::Adjust_MadeUpInList_Action()
{
    return showListsTab("App.MenuHandlers.Adjust_MadeUpInList", 7);
}

bool App::Info_OligoModifications_Action()
{
    return showGuarded<Window_Info_Modifications>("App.MenuHandlers.InfoOligoModifications");
}

bool App::Websites_APE_Action()
{
    return openGuarded("App.MenuHandlers.Websites_APE", WebAddresses::kAPE);
}

bool App::Info_Nucleotides_Action()
{
    // This and several commands below call show directly, outside Module_Errors::Guard, and answer
    // a fixed value. Those answering true end the routing for their item; the others let it go on.
    show<Window_Info_Nucleotides>();
    return false;
}

bool App::Adjust_OftenUsedSequencesList_Action()
{
    return showListsTab("App.MenuHandlers.Adjust_OftenUsedSequencesList", 8);
}

bool App::Calculations_EffectOfSingleBaseMutations_Action()
{
    show<Window_CalculateEffectOfSingleBaseMutations>();
    return false;
}

bool App::Info_NucleicAcidData_Action()
{
    show<Window_Info_NucleicAcidData>();
    // Answers true, unlike most info windows, so other handlers of this item are not tried.
    return true;
}

bool App::Websites_XPlasMap_Action()
{
    Global_Methods::OpenLink(WebAddresses::kXPlasMap);
    return true;
}

bool App::File_Close_Action()
{
    // Whichever window is in front; the main window's own closing ends the program.
    if (fw::Window* front = fw::frontWindow()) front->close();
    return true;
}

bool App::CheckForUpdates_Action()
{
    // A new updater for every check. Once its download starts, the progress window
    // holds it until the download ends; otherwise it goes when the check is over.
    std::make_shared<cAutoUpdate>()->CheckVersion();
    return true;
}

bool App::Calculations_PercentCorrectPCR_Action()
{
    show<Window_CalculatePercentCorrectPCR>();
    return true;
}

bool App::Info_DyeMigration_Action()
{
    show<Window_Info_DyeMigration>();
    return false;
}

bool App::Calculations_Mix_Action()
{
    show<Window_CalculateMix>();
    return false;
}

bool App::Website_AmplifX_Action()
{
    Global_Methods::OpenLink(WebAddresses::kAmplifX);
    // Answers false, while the XPlasMap link above answers true.
    return false;
}

bool App::Extras_InformMeAboutNewReleases_Action()
{
    // Reuses the suggestion command's location, so the guard reports both commands under the same
    // name.
    return composeMail("App.MenuHandlers.Suggestion",
                       QStringLiteral("Please inform me about new Strandwright releases"),
                       QStringLiteral("Thanks"));
}

bool App::Calculations_RadioactiveDecay_Action()
{
    // Like the other calculators shown directly, this answers false.
    show<Window_CalculateRadioactiveDecay>();
    return false;
}
