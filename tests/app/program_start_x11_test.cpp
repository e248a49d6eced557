// The start a user makes, under a window manager, answered and ended through the
// built program's own windows as a user does: a start that shows a message (a first
// run, a list to reload that cannot be read) goes on once the user has closed it,
// keeps running with its main window shown, and ends when the user closes the main
// window, writing its preferences.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtGui/qguiapplication_platform.h>

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "program_process.h"
#include "support/run_events.h"

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

xcb_atom_t atom(const char* name)
{
    xcb_connection_t* c = connection();
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Reply<xcb_get_property_reply_t> property(xcb_window_t window, const char* name, xcb_atom_t type)
{
    xcb_connection_t* c = connection();
    return {xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, atom(name), type, 0, 4096), nullptr),
            &std::free};
}

struct Client {
    xcb_window_t window;
    std::string title;
};

// The windows of the process `pid` that the window manager manages (shown ones).
std::vector<Client> clientsOf(qint64 pid)
{
    std::vector<Client> clients;
    const auto list = property(rootWindow(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
    if (!list || list->format != 32) return clients;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / 4;
    for (int i = 0; i < count; ++i) {
        const auto owner = property(windows[i], "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (!owner || xcb_get_property_value_length(owner.get()) != 4 ||
            *static_cast<const uint32_t*>(xcb_get_property_value(owner.get())) != pid)
            continue;
        const auto name = property(windows[i], "_NET_WM_NAME", atom("UTF8_STRING"));
        std::string title;
        if (name)
            title.assign(static_cast<const char*>(xcb_get_property_value(name.get())),
                         xcb_get_property_value_length(name.get()));
        clients.push_back({windows[i], title});
    }
    return clients;
}

// A request to the window manager about `window`, as a pager or taskbar sends it.
void askTheManager(xcb_window_t window, const char* type, uint32_t first, uint32_t second)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    xcb_send_event(connection(), 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection());
}

// The window manager's close button: the manager asks the window to close (2: asked
// for by the user's tools).
void closeAsTheUserDoes(xcb_window_t window)
{
    askTheManager(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2);
}

// The window's state as the window manager keeps it (ICCCM's WM_STATE).
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;  // minimized

// The frame's minimize button: the ICCCM request to make the window iconic.
void minimizeAsTheUserDoes(xcb_window_t window)
{
    askTheManager(window, "WM_CHANGE_STATE", kIconicState, 0);
}

uint32_t wmState(xcb_window_t window)
{
    const auto state = property(window, "WM_STATE", atom("WM_STATE"));
    if (!state || xcb_get_property_value_length(state.get()) < 4) return 0;
    return *static_cast<const uint32_t*>(xcb_get_property_value(state.get()));
}

// The window the manager has given the focus.
xcb_window_t activeWindow()
{
    const auto active = property(rootWindow(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (!active || xcb_get_property_value_length(active.get()) != 4) return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(active.get()));
}

// The one window the process shows, once it shows exactly one, titled `title`, and
// that one is not `gone` (a window on its way out).
bool waitOnlyWindow(programtest::Program& program, const std::string& title, Client& found,
                    xcb_window_t gone = XCB_WINDOW_NONE)
{
    return fw::RunEventsUntil(
        [&] {
            const std::vector<Client> clients = clientsOf(program.pid());
            if (clients.size() != 1 || clients.front().title != title ||
                clients.front().window == gone)
                return false;
            found = clients.front();
            return true;
        },
        programtest::kDeadlineMs);
}

// Starts that wait for the user at a message before the main window shows.
struct AskingStart {
    const char* name;
    // Leaves what the start finds in the preferences folder `home`.
    void (*prepare)(const QString& home);
};

const AskingStart kAskingStarts[] = {
    // No preferences file: the first run's message.
    {"FirstRun", [](const QString&) {}},
    // The list to reload is a folder now: the message that it cannot be opened.
    {"ListUnreadable",
     [](const QString& home) {
         const QString list = QDir(home).filePath(QStringLiteral("one.txt"));
         QDir().mkpath(list);
         programtest::writePreferences(
             home, {programtest::key("Last_used_oligo_database", list),
                    programtest::key("Load_last_used_oligo_database_on_start", true)});
     }},
};

void PrintTo(const AskingStart& start, std::ostream* os) { *os << start.name; }

class ProgramStartX11 : public ::testing::TestWithParam<AskingStart> {};

TEST_P(ProgramStartX11, GoesOnPastItsMessageAndEndsWhenTheMainWindowCloses)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    GetParam().prepare(home.path());
    programtest::Program program(home.path(), QStringLiteral("xcb"));
    program.start();

    // The message, alone on the screen: the start waits for the user.
    Client message;
    ASSERT_TRUE(waitOnlyWindow(program, "Strandwright", message)) << program.said();
    EXPECT_TRUE(program.startedReport().empty());
    closeAsTheUserDoes(message.window);

    ASSERT_TRUE(program.waitStarted()) << program.said();
    EXPECT_EQ(program.startedReport(),
              "main window \"Strandwright\" shown; Oligos in list: ; template Length");
    Client main;
    ASSERT_TRUE(waitOnlyWindow(program, "Strandwright", main, message.window))
        << program.said();
    ASSERT_TRUE(program.running()) << program.said();

    closeAsTheUserDoes(main.window);
    EXPECT_EQ(program.waitEnded(), 0) << program.said();
    QFile stored(QDir(home.path()).filePath(QStringLiteral("Strandwright3Prefs.plist")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray text = stored.readAll();
    EXPECT_TRUE(text.contains("<key>Window_Strandwright</key>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<key>WindowPos</key>")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Messages, ProgramStartX11, ::testing::ValuesIn(kAskingStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// A second start on the same preferences folder, as a second click on the
// program's icon makes it: the running copy's main window, minimized, comes back
// and is given the focus; the second start ends without a window of its own.
TEST(ProgramSecondStartX11, BringsTheMinimizedMainWindowBackToTheFront)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    programtest::writePreferences(home.path(), {});
    programtest::Program first(home.path(), QStringLiteral("xcb"));
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    Client main;
    ASSERT_TRUE(waitOnlyWindow(first, "Strandwright", main)) << first.said();
    minimizeAsTheUserDoes(main.window);
    ASSERT_TRUE(fw::RunEventsUntil([&] { return wmState(main.window) == kIconicState; },
                                   programtest::kDeadlineMs))
        << "state " << wmState(main.window);

    programtest::Program second(home.path(), QStringLiteral("xcb"));
    second.start();
    EXPECT_EQ(second.waitEnded(), 0) << second.said();
    EXPECT_TRUE(fw::RunEventsUntil(
        [&] { return wmState(main.window) == kNormalState && activeWindow() == main.window; },
        programtest::kDeadlineMs))
        << "state " << wmState(main.window) << ", active window " << activeWindow()
        << " (the main window " << main.window << ")\n" << first.said();
    EXPECT_EQ(clientsOf(first.pid()).size(), 1u);
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// A start that can make no lock file (a folder in its place) names it, runs once
// the user has closed that message, and holds back the save at quit, saying why; the
// preferences file stays as it was.
TEST(ProgramLockX11, ALockThatCannotBeMadeIsNamedAndHoldsTheSavesBack)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    programtest::writePreferences(home.path(), {});
    const QString preferences = QDir(home.path()).filePath(QStringLiteral("Strandwright3Prefs.plist"));
    QFile stored(preferences);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();
    const QString lock = QDir(home.path()).filePath(QStringLiteral("Strandwright.lock"));
    ASSERT_TRUE(QDir().mkpath(lock));
    programtest::Program program(home.path(), QStringLiteral("xcb"));
    program.start();

    Client message;
    ASSERT_TRUE(waitOnlyWindow(program, "Strandwright", message)) << program.said();
    EXPECT_TRUE(program.waitSaid("message: The lock file " + lock.toUtf8() +
                                 " could not be made: a folder stands at its place."))
        << program.said();
    closeAsTheUserDoes(message.window);
    ASSERT_TRUE(program.waitStarted()) << program.said();
    Client main;
    ASSERT_TRUE(waitOnlyWindow(program, "Strandwright", main, message.window)) << program.said();

    closeAsTheUserDoes(main.window);
    // The quit's message, over the main window as it closes.
    Client notSaved{XCB_WINDOW_NONE, {}};
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            for (const Client& client : clientsOf(program.pid()))
                if (client.window != main.window) notSaved = client;
            return notSaved.window != XCB_WINDOW_NONE;
        },
        programtest::kDeadlineMs))
        << program.said();
    EXPECT_EQ(notSaved.title, "Strandwright");
    EXPECT_TRUE(program.waitSaid("message: The settings were not saved: the lock file " +
                                 lock.toUtf8() +
                                 " could not be made (a folder stands at its place)."))
        << program.said();
    closeAsTheUserDoes(notSaved.window);
    EXPECT_EQ(program.waitEnded(), 0) << program.said();
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    EXPECT_TRUE(QFileInfo(lock).isDir());
}

// A second start whose running copy does not answer (stopped) tells the user so in
// a message and, once it is closed, ends with a failure.
TEST(ProgramLockX11, ASecondStartTheRunningCopyDoesNotAnswerSaysSoAndFails)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    programtest::writePreferences(home.path(), {});
    programtest::Program first(home.path());
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    ASSERT_EQ(::kill(static_cast<pid_t>(first.pid()), SIGSTOP), 0);

    programtest::Program second(home.path(), QStringLiteral("xcb"));
    second.start();
    Client message;
    ASSERT_TRUE(waitOnlyWindow(second, "Strandwright", message)) << second.said();
    EXPECT_TRUE(second.waitSaid(" (process " + QByteArray::number(first.pid()) +
                                "), but it does not answer."))
        << second.said();
    closeAsTheUserDoes(message.window);
    EXPECT_EQ(second.waitEnded(), 1) << second.said();
    EXPECT_EQ(second.startedReport(), "") << second.said();

    ::kill(static_cast<pid_t>(first.pid()), SIGCONT);
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

}  // namespace
