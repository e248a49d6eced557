// main() of the GUI test programs: a QApplication on the offscreen platform, and
// a preferences folder of its own so no test touches the user's files.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "framework/fonts.h"
#include "framework/keyboard_rules.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir prefsDir;
    setenv("STRANDWRIGHT_PREFS_DIR", prefsDir.path().toUtf8().constData(), 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strandwright"));
    fw::installProgramFont();
    fw::installKeyboardRules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
