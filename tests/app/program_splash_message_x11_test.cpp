// The built program told, while its splash shows, that it lost its preferences
// folder: the splash closes itself under the message, and the start goes on once
// the user has closed the message.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include "program_windows_x11.h"
#include "support/lock_from_afar.h"

namespace {

using namespace programtest;

bool shows(Program& program, xcb_window_t window)
{
    for (const Client& client : clientsOf(program.pid()))
        if (client.window == window) return true;
    return false;
}

// A dialog window of `program` other than `gone`, once it shows one.
bool waitDialog(Program& program, Client& found, xcb_window_t gone)
{
    const xcb_atom_t dialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    found = {XCB_WINDOW_NONE, {}};
    return fw::RunEventsUntil(
        [&] {
            for (const Client& client : clientsOf(program.pid())) {
                const auto type = property(client.window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
                if (client.window == gone || !type ||
                    xcb_get_property_value_length(type.get()) < 4 ||
                    *static_cast<const xcb_atom_t*>(xcb_get_property_value(type.get())) != dialog)
                    continue;
                found = client;
                return true;
            }
            return !program.running();
        },
        kDeadlineMs) &&
           found.window != XCB_WINDOW_NONE;
}

// A computer elsewhere puts a lock file of its own, held, in the place of the
// copy's while the copy's splash shows. The copy says which copy took the folder;
// its splash closes itself meanwhile, the message standing; once the user closes
// the message the start goes on to the main window. (Should the copy see the loss
// only after its splash has gone, the message stands over the main window: the same
// answers hold.)
TEST(SplashMessageX11, ACopyThatLosesItsFolderWhileItsSplashShowsGoesOnPastTheMessage)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    writePreferences(home.path(), {});  // no first run's message: the splash shows
    Program copy(home.path(), QStringLiteral("xcb"));
    copy.start();
    Client splash;
    ASSERT_TRUE(waitOnlyWindow(copy, "Welcome to Strandwright", splash)) << copy.said();

    // In one step, as a save does: written beside it, locked, renamed over it.
    const QString lock = QDir(home.path()).filePath(QStringLiteral("Strandwright.lock"));
    const QString beside = lock + QStringLiteral(".elsewhere");
    writeFile(beside, "pid=4242\nhost=elsewhere.example\n\n");
    const int held = ::open(QFile::encodeName(beside).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_TRUE(testsupport::lockFromAfar(held));
    ASSERT_EQ(std::rename(QFile::encodeName(beside).constData(),
                          QFile::encodeName(lock).constData()),
              0);

    const QByteArray folder = QFileInfo(home.path()).canonicalFilePath().toUtf8();
    EXPECT_TRUE(copy.waitSaid("strandwright.dialogs: message: Another copy of the program "
                              "(process 4242 on elsewhere.example) took the preferences "
                              "folder " + folder + ": "))
        << copy.said();
    ASSERT_TRUE(fw::RunEventsUntil([&] { return !shows(copy, splash.window); }, kDeadlineMs))
        << copy.said();
    Client message;
    ASSERT_TRUE(waitDialog(copy, message, splash.window)) << copy.said();
    closeAsTheUserDoes(message.window);

    ASSERT_TRUE(copy.waitStarted()) << copy.said();
    EXPECT_TRUE(copy.endsOnlyWhenEnded()) << copy.said();
    ::close(held);
}

}  // namespace
