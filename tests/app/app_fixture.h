#pragma once
// What the application tests share: a URL opener that records instead of opening,
// scripted dialogs, and a clean slate of windows, hooks and resources afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "framework/core/dialogs.h"
#include "framework/url_opener.h"
#include "framework/window.h"
#include "mainwindow/window_strandwright.h"
#include "menubar_resources/app_resources.h"
#include "settings/global_preferences.h"
#include "support/gui_fixtures.h"
#include "support/run_events.h"

namespace apptest {

using testsupport::RecordingOpener;

// Lets events run until `done` holds or `ms` have passed; answers whether it held.
// The minute is for a machine busy with other test programs, where the start and
// its splash once took over 10 s; a wait that holds ends as soon as it holds.
inline bool waitFor(const std::function<bool()>& done, int ms = 60000)
{
    return fw::RunEventsUntil(done, ms);
}

using testsupport::destroyAllWindows;

// Shown, in front and active, as a click on it would leave it.
inline void toFront(fw::Window& w)
{
    w.showWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
}

struct AppFixture : ::testing::Test {
    RecordingOpener opener;
    fw::ScriptedDialogs dialogs;

    void TearDown() override
    {
        destroyAllWindows();
        Startup::resetHooks();
        Resources::setResourceStore(nullptr);
        Resources::ReleaseAll();
        // A window made by the next test reads no place or title a window of this one
        // stored.
        GlobalPreferences::prefs.reset();
        fw::Window::setAppQuitting(false);  // a Quit that ended the program leaves it set
        fw::Window::setModalLoopsDisabled(false);  // the next test in this program shows them
    }
};

// The program started as a user starts it: its main window open, Open events run.
struct LaunchedApp : AppFixture {
    Window_Strandwright* main = nullptr;

    void SetUp() override
    {
        fw::Window::setModalLoopsDisabled(true);
        Startup::hooks().SplashPeriodMs = 20;
        Startup::Launch();
        main = Window_Strandwright::existing();
        ASSERT_NE(main, nullptr);
        bool opened = false;
        QObject::connect(main, &fw::Window::opened, [&] { opened = true; });
        ASSERT_TRUE(waitFor([&] { return opened; }));
    }
    // The program started again in this process: its windows built anew, its
    // preferences read from their file.
    void startAgain()
    {
        destroyAllWindows();
        LaunchedApp::SetUp();
    }
};

}  // namespace apptest
