#pragma once
// The application started under a real window manager with a preferences file left
// by a real run (text sizes changed, the main window stored wider than its layout),
// its main window placed by the window manager before a test begins.
#include <QFile>
#include <QTemporaryDir>

#include "app_fixture.h"
#include "support/x11_windows.h"

namespace apptest {

struct StoredLayoutApp : LaunchedApp {
    QTemporaryDir prefsFolder;

    void SetUp() override
    {
        qputenv("STRANDWRIGHT_PREFS_DIR", prefsFolder.path().toUtf8());
        ASSERT_TRUE(QFile::copy(QStringLiteral(SW_TEST_DATA_DIR "/annealing-click-prefs.plist"),
                                prefsFolder.filePath(QStringLiteral("Strandwright3Prefs.plist"))));
        LaunchedApp::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(x11test::waitPlaced(main));
    }
};

}  // namespace apptest
