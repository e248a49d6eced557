#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <memory>

#include "app/app.h"
#include "app/window_splash.h"
#include "app_fixture.h"
#include "controls/listbox.h"
#include "framework/core/exceptions.h"
#include "framework/event_loop.h"
#include "framework/qt_dialogs.h"
#include "mainwindow/window_strandwright.h"
#include "menubar_resources/menubar1.h"
#include "science/amino_acids.h"
#include "science/dna_text.h"
#include "science/polymerase.h"
#include "settings/alphabet_changes.h"
#include "support/modal_steps.h"

namespace {

const char* const kMainWindowOpens = "main window opens";

// Start-up with every hook wrapped: each records its name (and whether the
// splash is up and modal at that moment), then does the real work.
struct StartupTest : apptest::AppFixture {
    std::vector<std::string> steps;
    std::shared_ptr<Polymerase> polymeraseWhenPreferencesLoad;

    void SetUp() override
    {
        Startup::Hooks& h = Startup::hooks();
        h.SplashPeriodMs = 20;
        wrap(h.DeclareFileTypes, "DeclareFileTypes");
        wrap(h.InitialiseAminoAcids, "InitialiseAminoAcids");
        wrap(h.CreatePolymerase, "CreatePolymerase");
        wrap(h.InitiateValues, "InitiateValues");
        // The preferences file has tests of its own; here only its place in the
        // order counts, and what exists when it runs.
        h.LoadAppPreferences = [this] {
            steps.push_back("LoadAppPreferences");
            polymeraseWhenPreferencesLoad = Bio_Module::Polymerase_used;
        };
    }

    void wrap(std::function<void()>& hook, const std::string& name)
    {
        hook = [this, real = hook, name] {
            const Window_Splash* splash = Window_Splash::existing();
            const bool up = splash && splash->isVisible() && splash->isModalShowing();
            steps.push_back(name + (up ? " (splash up)" : ""));
            Startup::run(real);
        };
    }

    // Launches and lets the event loop run until the main window has opened.
    void launchAndWait()
    {
        Startup::Launch();
        Window_Strandwright* main = Window_Strandwright::existing();
        ASSERT_NE(main, nullptr);
        QObject::connect(main, &fw::Window::opened,
                         [this] { steps.push_back(kMainWindowOpens); });
        ASSERT_TRUE(apptest::waitFor([this] {
            return std::count(steps.begin(), steps.end(), kMainWindowOpens) > 0;
        }));
    }
};

TEST_F(StartupTest, RunsInOrderWithTheSplashUpWhileTheAminoAcidTableIsBuilt)
{
    Bio_Module::Polymerase_used.reset();
    Bio_Module::Alanine.reset();

    Startup::Launch();
    // Before the event loop: the file types, the application object with the
    // menu bar and the main window, whose Open waits.
    EXPECT_EQ(steps, std::vector<std::string>{"DeclareFileTypes"});
    ASSERT_NE(App(), nullptr);
    EXPECT_EQ(fw::menuBar(), MenuBar1());
    Window_Strandwright* main = Window_Strandwright::existing();
    ASSERT_NE(main, nullptr);
    bool opened = false;
    QObject::connect(main, &fw::Window::opened, [&] {
        opened = true;
        steps.push_back(kMainWindowOpens);
    });
    EXPECT_FALSE(opened);

    ASSERT_TRUE(apptest::waitFor([&] { return opened; }));
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "DeclareFileTypes", "InitialiseAminoAcids (splash up)",
                         "CreatePolymerase", "LoadAppPreferences", "InitiateValues",
                         kMainWindowOpens}));
    EXPECT_EQ(Window_Splash::existing(), nullptr);  // closed and gone
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->contentArea()->size(), QSize(785, 540));  // below its menu bar
    EXPECT_EQ(main->menuBar()->actions().size(), 12);  // MenuBar1 shown on it
    EXPECT_TRUE(dialogs.messages().empty());

    // The real work was done: the amino acids exist, and the polymerase record
    // existed with its declared defaults before the preferences were read.
    EXPECT_NE(Bio_Module::Alanine, nullptr);
    ASSERT_NE(polymeraseWhenPreferencesLoad, nullptr);
    EXPECT_TRUE(polymeraseWhenPreferencesLoad->AddsTerminalA);
    EXPECT_EQ(polymeraseWhenPreferencesLoad->Speed, "unknown");
    EXPECT_EQ(polymeraseWhenPreferencesLoad->Name, "");
}

TEST_F(StartupTest, AFailingPreferencesLoadIsReportedOnceAndSkipsTheTextSizes)
{
    Startup::hooks().LoadAppPreferences = [this] {
        steps.push_back("LoadAppPreferences");
        throw fw::NilObjectException("prefs");
    };
    launchAndWait();
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "DeclareFileTypes", "InitialiseAminoAcids (splash up)",
                         "CreatePolymerase", "LoadAppPreferences", kMainWindowOpens}));
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"NilObjectException in App.EventHandlers.Open"});
}

// An alphabet other than the first one, stored in the preferences, is read
// before the main window opens: the window then has nothing read to drop, and
// opens with the primer-pair list as a new window has it.
TEST_F(StartupTest, AStoredAlphabetReadBeforeTheMainWindowOpensLeavesItAsNew)
{
    struct Restored {
        ~Restored() { Bio_Module::AllowedDNAcharacters = "GATC"; }
    } restored;
    Startup::hooks().LoadAppPreferences = [this] {
        steps.push_back("LoadAppPreferences");
        // As reading the preferences file sets it.
        GlobalPreferences::ChangeAlphabet([] { Bio_Module::AllowedDNAcharacters = "IUPAC"; });
    };
    launchAndWait();
    const Listbox* primers =
        Window_Strandwright::existing()->control<Listbox>(QStringLiteral("LB_Selected_Primers"));
    ASSERT_EQ(primers->ListCount(), 2);
    EXPECT_EQ(primers->Cell(0, 0), "upper:");
    EXPECT_EQ(primers->Cell(1, 0), "lower:");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(StartupTest, AFailureInTheSplashTimerIsReportedAndTheSplashStillCloses)
{
    Startup::hooks().InitialiseAminoAcids = [this] {
        steps.push_back("InitialiseAminoAcids");
        throw fw::OutOfBoundsException("table");
    };
    launchAndWait();
    EXPECT_EQ(steps, (std::vector<std::string>{"DeclareFileTypes", "InitialiseAminoAcids",
                                               "CreatePolymerase", "LoadAppPreferences",
                                               "InitiateValues", kMainWindowOpens}));
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{
                  "OutOfBoundsException in Window_Splash.Controls.Timer_SplashScreen.Action"});
    EXPECT_EQ(Window_Splash::existing(), nullptr);
}

TEST_F(StartupTest, SplashShowsPictureAndVersionAndItsTimerFiresOnce)
{
    App::Create();
    Window_Splash& splash = Window_Splash::instance();
    EXPECT_EQ(splash.windowTitle().toStdString(), "Welcome to Strandwright");
    EXPECT_EQ(splash.contentArea()->size(), QSize(457, 206));
    EXPECT_EQ(splash.control<QLabel>("ST_version")->text(),
              QStringLiteral("version ") + App()->LongVersion());
    EXPECT_FALSE(App()->LongVersion().startsWith(QLatin1Char(' ')));
    EXPECT_FALSE(splash.contentArea()->palette().brush(QPalette::Window).texture().isNull());
    EXPECT_FALSE(splash.isVisible());  // shown only by the modal display

    fw::Timer& timer = fw::Timer::find(&splash, "Timer_SplashScreen");
    EXPECT_EQ(timer.mode(), fw::Timer::Mode::Off);
    timer.setMode(fw::Timer::Mode::Single);
    splash.showModal();  // returns once the timer has closed the splash

    EXPECT_EQ(Window_Splash::existing(), nullptr);
    // Once: nothing more by the time the period has passed three times more.
    ASSERT_TRUE(testsupport::letTimersFallDue(3 * Startup::hooks().SplashPeriodMs));
    EXPECT_EQ(steps, (std::vector<std::string>{"InitialiseAminoAcids (splash up)"}));
}

// A message shown while the splash is up (a copy told, as its start runs, that
// another copy took its folder) stands on while the splash closes itself under it:
// the user reads and answers it, and the start goes on.
TEST_F(StartupTest, AMessageShownOverTheSplashOutlivesItAndTheStartGoesOn)
{
    using testsupport::shownModal;
    App::Create();
    QPointer<Window_Splash> splash = &Window_Splash::instance();
    fw::QtDialogs real;
    fw::setDialogProvider(&real);
    bool told = false;
    testsupport::ModalSteps meanwhile;
    meanwhile
        .then("the splash is the active window",
              [&] { return splash && QApplication::activeWindow() == splash; },
              [&] {
                  QTimer::singleShot(0, [&] {
                      fw::MsgBox("Another copy took the preferences folder.");
                      told = true;
                  });
              })
        .then("the message shows over the splash",
              [&] {
                  const QMessageBox* box = shownModal<QMessageBox>();
                  return box && splash &&
                         box->windowHandle()->transientParent() == splash->windowHandle();
              },
              [&] {
                  fw::Timer::find(splash, "Timer_SplashScreen").setMode(fw::Timer::Mode::Single);
              })
        .then("the message stands once the splash is gone",
              [&] { return !splash && shownModal<QMessageBox>(); },
              [&] { shownModal<QMessageBox>()->button(QMessageBox::Ok)->click(); })
        .start();
    splash->showModal();  // returns once the splash has closed and the message is answered
    fw::setDialogProvider(&dialogs);

    EXPECT_EQ(meanwhile.missed(), "");
    EXPECT_TRUE(told);
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(steps, (std::vector<std::string>{"InitialiseAminoAcids (splash up)"}));
}

}  // namespace
