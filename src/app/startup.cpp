#include "app/startup.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>

#include "app/app.h"
#include "app/file_types.h"
#include "framework/ask_in_front.h"
#include "framework/bring_to_front.h"
#include "framework/clipboard_serving.h"
#include "framework/convert.h"
#include "framework/focus_style.h"
#include "framework/one_copy/instance_lock.h"
#include "framework/keyboard_rules.h"
#include "framework/folders.h"
#include "framework/fonts.h"
#include "framework/qt_dialogs.h"
#include "mainwindow/settings_windows_wiring.h"
#include "mainwindow/window_strandwright.h"
#include "menubar_resources/app_resources.h"
#include "science/amino_acids.h"
#include "science/polymerase.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/preferences_file.h"

namespace Startup {

namespace {

Hooks realWork()
{
    Hooks h;
    h.DeclareFileTypes = FileTypes::Declare;
    h.InitialiseAminoAcids = Bio_Module::InitialiseAminoAcids;
    // A record with its declared defaults; the preferences give it its name.
    h.CreatePolymerase = [] { Bio_Module::Polymerase_used = std::make_shared<Polymerase>(); };
    h.LoadAppPreferences = GlobalPreferences::LoadAppPreferences;
    h.InitiateValues = GlobalPreferences::InitiateValues;
    return h;
}

// QT_LOGGING_RULES="strandwright.startup.info=true" reports the end of the start
// with what the main window shows, so a test of the built program can see it.
Q_LOGGING_CATEGORY(startupLog, "strandwright.startup", QtWarningMsg)

void reportStarted()
{
    const Window_Strandwright* main = Window_Strandwright::existing();
    if (!main || !main->isVisible()) {
        qCInfo(startupLog, "started: no main window shown");
        return;
    }
    const auto shown = [main](const char* name) {
        const auto* label = qobject_cast<const QLabel*>(main->findControl(QLatin1String(name)));
        return label ? label->text() : QString();
    };
    qCInfo(startupLog).noquote()
        << QStringLiteral("started: main window \"%1\" shown; %2; template %3")
               .arg(main->windowTitle(), shown("ST_Oligos_in_List"),
                    shown("ST_Length_of_Sequence_to_check"));
}

// A later start on the same preferences folder asked for this copy: its main window
// comes to the user's workspace and to the front, back from minimized; a question
// or message waiting for the user stays in front of it, and every window it is
// about comes with it. `startupId` is the later start's startup notification id.
void comeToFront(const QByteArray& startupId)
{
    qCInfo(startupLog, "brought to the front by a later start");
    Window_Strandwright* main = Window_Strandwright::existing();
    if (main && !main->isVisible()) main = nullptr;
    // The question waiting, and the windows it is about, from the farthest to the
    // nearest: the one it asks for (a window asking about its unsaved typing) and
    // those it belongs to.
    QWidget* modal = QApplication::activeModalWidget();
    QList<QWidget*> about;
    for (QWidget* w = modal ? modal->parentWidget() : nullptr; w; w = w->parentWidget()) {
        w = w->window();
        if (w != main && w->isVisible() && !about.contains(w)) about.prepend(w);
    }
    if (QWidget* asking = fw::askingWindow();
        modal && asking && asking != main && asking->isVisible() && !about.contains(asking))
        about.append(asking);
    // All on the user's workspace before any is activated: a manager may follow a
    // window it activates to its workspace, or give the focus to its question there.
    if (main) fw::moveToCurrentWorkspace(*main);
    for (QWidget* window : about) fw::moveToCurrentWorkspace(*window);
    if (modal) fw::moveToCurrentWorkspace(*modal);
    if (main) {
        // Activated only where no question waits: a request for a window a question
        // blocks goes to the question, more requests than the one below.
        main->comeToUser(startupId, !modal);
        fw::endStartupFeedback(*main, startupId);
    }
    for (QWidget* window : about) {
        if (window->isMinimized()) window->showNormal();
        window->raise();
    }
    if (!modal) return;
    modal->raise();
    fw::activateForStart(*modal, startupId);
}

}  // namespace

QString RunningCopyNotReachedText(const fw::SingleInstance& instance)
{
    return instance.words().text(Localization::Text);
}

namespace {

// A copy that runs but cannot listen: a later start would find the folder held and
// could not bring this copy forward, so the start says why.
void sayLaterStartsCannotReach(const fw::SingleInstance& instance)
{
    Hooks& h = hooks();
    h.LoadAppPreferences = [load = h.LoadAppPreferences, why = instance.listenFailure()] {
        fw::MsgBox(fw::fromQt(
            Localization::Text("Startup.k_CannotListen",
                               "A later start of the program cannot bring this copy to the "
                               "front: %1. It will say so instead. Remove what stands in the "
                               "way; the program listens again as soon as it can.")
                .arg(why)));
        run(load);
    };
}

// A start that could make no lock file runs, but another copy could run on the same
// folder unnoticed and write back what it read: every save of the settings in this
// run is held back from its first moment (a first run's too), naming what stands in
// the way, and the start says so before the preferences load.
void holdBackSavesWithoutALock(const fw::SingleInstance& instance)
{
    const QString file = instance.lockFile();
    const QString why = instance.lockFailure();
    // Another user's lock file that may be held: only its owner, or the folder's,
    // may remove it, and only once no copy runs.
    const QString remedy =
        instance.lockOwner().isEmpty()
            ? Localization::Text("Startup.k_LockNotMadeRemedy",
                                 "Remove what stands at that place (or let the folder be "
                                 "written) and start the program again.")
            : Localization::Text("Startup.k_OtherUsersLockRemedy",
                                 "Once no copy of the program runs on the folder, the user %1 "
                                 "(or the folder's owner) can remove it; then start the program "
                                 "again.")
                  .arg(instance.lockOwner());
    GlobalPreferences::HoldBackSaves(fw::fromQt(
        Localization::Text("Startup.k_LockNotMadeNotSavedReason",
                           "the lock file %1 could not be made "
                           "(%2). %3")
            .arg(file, why, remedy)));
    Hooks& h = hooks();
    h.LoadAppPreferences = [load = h.LoadAppPreferences, file, why, remedy] {
        fw::MsgBox(fw::fromQt(
            Localization::Text("Startup.k_LockNotMade",
                               "The lock file %1 could not be made: %2. Another copy of the "
                               "program could run on the same preferences folder unnoticed, so "
                               "the settings are not saved in this run. %3")
                .arg(file, why, remedy)));
        run(load);
    };
}

// Another copy's lock file took the place of this one's: this copy writes no
// settings from now on (they would overwrite that copy's), and says so once.
void holdBackSavesOfALostFolder(const fw::FolderLoss& loss, const QString& folder)
{
    const fw::LostFolderWords words = fw::wordsOfALostFolder(loss, folder, Localization::Text);
    GlobalPreferences::HoldBackSaves(fw::fromQt(words.reason));
    fw::MsgBox(fw::fromQt(words.message));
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

void Launch()
{
    // Only the user ends the program (File > Quit, or closing the main window).
    // Qt's own rule would end it when the splash closes before the main window
    // shows, at the next turn of any event loop of the start (a message, a yield).
    QApplication::setQuitOnLastWindowClosed(false);
    fw::applyFocusStyle(*qApp);
    fw::installKeyboardRules();
    fw::installClipboardServing();
    MainWindowWiring::RegisterSettingsWindows();
    run(hooks().DeclareFileTypes);
    App::Create();
    App()->AddMenuHandlers();
    // The main window is there from now on; its Open reads the preferences, so it
    // waits for the application's Open to load them. It shows once its Open has put
    // it at its stored place and size, so it appears where it was left.
    Window_Strandwright::instanceHoldingOpen();
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (class App* app = App()) app->Event_Open();
        // Reported at the next turn of the event loop after the main window showed
        // (its first show may wait for the window manager to tell its frame), after
        // whatever the start left waiting there.
        const auto report = [] { QTimer::singleShot(0, QCoreApplication::instance(), reportStarted); };
        Window_Strandwright* main = Window_Strandwright::existing();
        if (!main) return report();
        main->raiseOpen();
        main->showWindow();
        if (main->isVisible()) return report();
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(main, &fw::Window::shown, [once, report] {
            QObject::disconnect(*once);
            report();
        });
    });
}

int Run(int argc, char** argv)
{
    // Before any thread: whether this copy was stopped is read by its lock in order.
    fw::InstanceLock::holdContinues();
    // Qt's X11 platform takes the startup notification id out of the environment.
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strandwright"));
    QApplication::setApplicationDisplayName(QStringLiteral("Strandwright"));
    QApplication::setOrganizationName(QStringLiteral("Strandwright"));
    // Before anything reads the preferences: a copy already running on the same
    // folder comes to the front, and this one ends with nothing read or written.
    const QString folder = fw::toQt(fw::preferencesFolder());
    fw::SingleInstance instance(folder);
    instance.setStartupId(startupId);
    const fw::SingleInstance::Claim claim = instance.claim();
    if (claim == fw::SingleInstance::Claim::Answered) return 0;
    QObject::connect(&instance, &fw::SingleInstance::frontRequested, comeToFront);
    QObject::connect(&instance, &fw::SingleInstance::folderTaken,
                     [folder](const fw::FolderLoss& loss) {
                         holdBackSavesOfALostFolder(loss, folder);
                     });
    fw::installQtServices();
    fw::installProgramFont();
    Localization::LoadTranslation();
    if (claim != fw::SingleInstance::Claim::Runs && claim != fw::SingleInstance::Claim::Unguarded) {
        fw::MsgBox(fw::fromQt(RunningCopyNotReachedText(instance)));
        return 1;
    }
    if (claim == fw::SingleInstance::Claim::Unguarded) holdBackSavesWithoutALock(instance);
    if (!instance.listenFailure().isEmpty()) sayLaterStartsCannotReach(instance);

    Launch();
    // The quit is decided once the main window closes (its questions answered, so
    // nothing cancels it any more): a start from then on waits for this copy to end
    // and runs, rather than asking a copy that is going to the front.
    if (Window_Strandwright* main = Window_Strandwright::existing())
        QObject::connect(main, &fw::Window::closing, &instance, &fw::SingleInstance::quitBegins);
    const int code = QApplication::exec();
    instance.quitBegins();  // whatever road ended the event loop

    // Pictures go before the GUI they belong to.
    Resources::ReleaseAll();
    return code;
}

}  // namespace Startup
