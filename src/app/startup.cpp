#include "app/startup.h"

#include <QApplication>
#include <QTimer>

#include <memory>

#include "app/app.h"
#include "app/file_types.h"
#include "editor/window_oligo.h"
#include "framework/fonts.h"
#include "framework/qt_dialogs.h"
#include "mainwindow/window_strandwright.h"
#include "menubar_resources/app_resources.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_preferences.h"
#include "science/amino_acids.h"
#include "science/base_masks.h"
#include "science/polymerase.h"
#include "settings/fonts.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/preferences_file.h"
#include "settings/settings_windows.h"

namespace Startup {

namespace {

Hooks realWork()
{
    Hooks h;
    h.DeclareFileTypes = FileTypes::Declare;
    h.BuildBaseMaskTable = PCR::Activate;
    h.InitialiseAminoAcids = Bio_Module::InitialiseAminoAcids;
    // A record with its declared defaults; the preferences give it its name.
    h.CreatePolymerase = [] { Bio_Module::Polymerase_used = std::make_shared<Polymerase>(); };
    h.LoadAppPreferences = GlobalPreferences::LoadAppPreferences;
    h.InitiateValues = GlobalPreferences::InitiateValues;
    return h;
}

}  // namespace

Hooks& hooks()
{
    static Hooks h = realWork();
    return h;
}

void resetHooks() { hooks() = realWork(); }

void run(const std::function<void()>& hook)
{
    if (hook) hook();
}

template <class W>
SettingsWindows::FontWindow fontWindow()
{
    return {[] () -> fw::Window& { return W::instance(); },
            [] () -> fw::Window* { return W::existing(); }};
}

void RegisterSettingsWindows()
{
    SettingsWindows::Registry& r = SettingsWindows::registry();
    r.fontWindows = {fontWindow<Window_Strandwright>(), fontWindow<Window_Oligo>(),
                     fontWindow<Window_Preferences>(), fontWindow<Window_AdjustLists>()};
    // A window made again (closed and reopened) shows the settings as the first did.
    fw::Window::setBuiltHook(Global_Methods::ApplyStoredTextSettings);
    r.initiated = [] {
        Window_Strandwright::instance().ResetSelectedOligo();
    };
    r.preferencesLoaded = [] { Window_AdjustLists::instance().UpdateSequencesMenu(); };
}

void Launch()
{
    RegisterSettingsWindows();
    run(hooks().DeclareFileTypes);
    App::Create();
    App()->AddMenuHandlers();
    // The main window is there, with its frame, from now on; its Open reads the
    // preferences, so it waits for the application's Open to load them.
    Window_Strandwright::instanceHoldingOpen().showWindow();
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (class App* app = App()) app->Event_Open();
        if (Window_Strandwright* main = Window_Strandwright::existing()) main->raiseOpen();
    });
}

int Run(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strandwright"));
    QApplication::setApplicationDisplayName(QStringLiteral("Strandwright"));
    QApplication::setOrganizationName(QStringLiteral("Strandwright"));
    fw::installQtServices();
    fw::installProgramFont();
    Localization::LoadTranslation();

    Launch();
    const int code = QApplication::exec();

    // Pictures go before the GUI they belong to.
    Resources::ReleaseAll();
    return code;
}

}  // namespace Startup
