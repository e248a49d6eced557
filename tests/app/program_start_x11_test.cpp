// The start a user makes, under a window manager, answered and ended through the
// built program's own windows as a user does: a start that shows a message (a first
// run, a list to reload that cannot be read) goes on once the user has closed it,
// keeps running with its main window shown, and ends when the user closes the main
// window, writing its preferences.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtGui/qguiapplication_platform.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "program_windows_x11.h"
#include "support/x11_input.h"
#include "support/run_events.h"

namespace {

using namespace programtest;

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

// What clients ask of the window manager and tell each other on the root, heard on
// a connection of the test's own: the requests for the focus, and the messages of
// the startup notification protocol by which a program tells a launcher that a
// start is done.
class RootWatch {
public:
    RootWatch() : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_)) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        // Qt sends its requests for the focus to those who hear the root's structure,
        // a manager's to those who hear its children's; the startup messages go to
        // those who hear its properties.
        const uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                  XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                  XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &rootMask);
        window_ = xcb_generate_id(c_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, 0, window_, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        activate_ = atomOn("_NET_ACTIVE_WINDOW");
        begin_ = atomOn("_NET_STARTUP_INFO_BEGIN");
        info_ = atomOn("_NET_STARTUP_INFO");
        protocols_ = atomOn("WM_PROTOCOLS");
        ping_ = atomOn("_NET_WM_PING");
        xcb_flush(c_);
    }
    ~RootWatch() { xcb_disconnect(c_); }
    RootWatch(const RootWatch&) = delete;
    RootWatch& operator=(const RootWatch&) = delete;

    // The X server's time now: that of a property change on the watch's own window.
    uint32_t serverTime()
    {
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                            8, 0, nullptr);
        xcb_flush(c_);
        uint32_t time = XCB_CURRENT_TIME;
        while (xcb_generic_event_t* event = xcb_wait_for_event(c_)) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            const bool stamped = (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY &&
                                 notify->window == window_;
            if (stamped) time = notify->time;
            take(event);
            if (stamped) break;
        }
        return time;
    }

    // Whether an application has asked for the focus of `window`.
    bool heardFocusAsked(xcb_window_t window)
    {
        read();
        return std::find(focusAsked_.begin(), focusAsked_.end(), window) != focusAsked_.end();
    }

    // How many times an application has asked for the focus of `window`.
    long focusAskedTimes(xcb_window_t window)
    {
        read();
        return std::count(focusAsked_.begin(), focusAsked_.end(), window);
    }

    // Whether a program has told a launcher `message` ("remove: ID=…").
    bool heardStartupMessage(const std::string& message)
    {
        read();
        return std::find(messages_.begin(), messages_.end(), message) != messages_.end();
    }

    // Pings the program of `window` as a manager does (_NET_WM_PING) and waits for
    // its answer: the program has then handled every event that came before, the
    // focus changes a manager made included, and sent whatever they made it ask
    // (Qt asks the focus for a modal window again as a window it blocks gains or
    // loses the focus); what it asked reaches the manager before anything sent
    // from here after.
    bool caughtUp(xcb_window_t window)
    {
        const uint32_t stamp = ++pings_;
        xcb_client_message_event_t ping{};
        ping.response_type = XCB_CLIENT_MESSAGE;
        ping.format = 32;
        ping.window = window;
        ping.type = protocols_;
        ping.data.data32[0] = ping_;
        ping.data.data32[1] = stamp;
        ping.data.data32[2] = window;
        xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
        xcb_flush(c_);
        return fw::RunEventsUntil(
            [&] {
                read();
                return std::find(pongs_.begin(), pongs_.end(), stamp) != pongs_.end();
            },
            programtest::kDeadlineMs);
    }

private:
    xcb_atom_t atomOn(const char* name)
    {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    void read()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) take(event);
    }

    // A startup message comes in pieces of 20 bytes, the first of the type BEGIN,
    // and ends at its first NUL; pieces from several senders may interleave.
    void take(xcb_generic_event_t* event)
    {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) {
        } else if (message->type == activate_ && message->format == 32 &&
                   message->data.data32[0] == 1) {
            focusAsked_.push_back(message->window);
        } else if (message->type == protocols_ && message->format == 32 &&
                   message->data.data32[0] == ping_) {
            pongs_.push_back(message->data.data32[1]);
        } else if (message->format == 8 && (message->type == begin_ || message->type == info_)) {
            std::string& text = partial_[message->window];
            if (message->type == begin_) text.clear();
            const char* bytes = reinterpret_cast<const char*>(message->data.data8);
            const char* end = std::find(bytes, bytes + 20, '\0');
            text.append(bytes, end);
            if (end != bytes + 20) {
                messages_.push_back(text);
                partial_.erase(message->window);
            }
        }
        std::free(event);
    }

    xcb_connection_t* c_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t activate_ = XCB_ATOM_NONE;
    xcb_atom_t begin_ = XCB_ATOM_NONE;
    xcb_atom_t info_ = XCB_ATOM_NONE;
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t ping_ = XCB_ATOM_NONE;
    uint32_t pings_ = 0;
    std::vector<uint32_t> pongs_;
    std::vector<xcb_window_t> focusAsked_;
    std::map<xcb_window_t, std::string> partial_;
    std::vector<std::string> messages_;
};

// DESKTOP_STARTUP_ID in the environment of the programs started while it lives.
class StartupId {
public:
    explicit StartupId(const QByteArray& id) { qputenv("DESKTOP_STARTUP_ID", id); }
    ~StartupId() { qunsetenv("DESKTOP_STARTUP_ID"); }
    StartupId(const StartupId&) = delete;
    StartupId& operator=(const StartupId&) = delete;
};

// The copy of the program a second start finds running, on a preferences folder
// of its own, its main window shown.
struct RunningCopy {
    QTemporaryDir home;
    RootWatch root;
    std::optional<programtest::Program> program;
    Client main;
};

// `asking`: the copy's start waits for the user at its first run's message, the
// only window it shows (copy.main).
void startRunningCopy(RunningCopy& copy, bool asking = false)
{
    ASSERT_TRUE(copy.home.isValid());
    if (!asking) programtest::writePreferences(copy.home.path(), {});
    copy.program.emplace(copy.home.path(), QStringLiteral("xcb"));
    copy.program->start();
    if (!asking) {
        ASSERT_TRUE(copy.program->waitStarted()) << copy.program->said();
    }
    ASSERT_TRUE(waitOnlyWindow(*copy.program, "Strandwright", copy.main))
        << copy.program->said();
    // The program's own request for the focus at its start, which Qt sends once the
    // window is mapped, has come before anything the test asks next (a manager
    // switches to the workspace of a window it activates, or brings the window to
    // the current one, and un-minimizes it).
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            return copy.root.heardFocusAsked(copy.main.window) &&
                   activeWindow() == copy.main.window;
        },
        programtest::kDeadlineMs))
        << "active window " << activeWindow() << " (the main window " << copy.main.window << ")";
}

// Minimizes the window as the user does, and waits until the manager has.
::testing::AssertionResult minimize(xcb_window_t window)
{
    minimizeAsTheUserDoes(window);
    if (fw::RunEventsUntil([&] { return wmState(window) == kIconicState; },
                           programtest::kDeadlineMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not minimized: state " << wmState(window);
}

// A second start on the same preferences folder, as a second click on the
// program's icon makes it: the running copy's main window, minimized, comes back
// and is given the focus; the second start ends without a window of its own.
TEST(ProgramSecondStartX11, BringsTheMinimizedMainWindowBackToTheFront)
{
    RunningCopy running;
    ASSERT_NO_FATAL_FAILURE(startRunningCopy(running));
    programtest::Program& first = *running.program;
    const Client& main = running.main;
    ASSERT_TRUE(minimize(main.window));

    programtest::Program second(running.home.path(), QStringLiteral("xcb"));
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
// the user has closed that message, and writes no preferences file in the whole run:
// neither a first run's new file (after its own message) nor the save at quit,
// which says why; what was stored stays as it was.
TEST(ProgramLockX11, ALockThatCannotBeMadeIsNamedAndHoldsTheSavesBack)
{
    for (const bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun ? "a first run" : "stored preferences");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        if (!firstRun) programtest::writePreferences(home.path(), {});
        const QString preferences =
            QDir(home.path()).filePath(QStringLiteral("Strandwright3Prefs.plist"));
        const QByteArray before = programtest::contents(preferences);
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
        if (firstRun) {
            const xcb_window_t gone = message.window;
            ASSERT_TRUE(waitOnlyWindow(program, "Strandwright", message, gone)) << program.said();
            EXPECT_TRUE(program.waitSaid("message: No preference file could be found."))
                << program.said();
            closeAsTheUserDoes(message.window);
        }
        ASSERT_TRUE(program.waitStarted()) << program.said();
        Client main;
        ASSERT_TRUE(waitOnlyWindow(program, "Strandwright", main, message.window))
            << program.said();
        EXPECT_EQ(programtest::contents(preferences), before);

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
        EXPECT_EQ(programtest::contents(preferences), before);
        EXPECT_TRUE(QFileInfo(lock).isDir());
    }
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

// A copy stopped while its lock file is removed, and a second start taking the
// folder meanwhile: let go, the first says once which copy holds the folder now,
// and its quit writes nothing (the quit's message says why) while the second runs.
TEST(ProgramLockX11, ACopyThatLostItsLockSaysSoAndSavesNothing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    programtest::writePreferences(home.path(), {});
    const QString preferences = QDir(home.path()).filePath(QStringLiteral("Strandwright3Prefs.plist"));
    const QByteArray before = programtest::contents(preferences);
    programtest::Program first(home.path(), QStringLiteral("xcb"));
    first.start();
    ASSERT_TRUE(first.waitStarted()) << first.said();
    Client main;
    ASSERT_TRUE(waitOnlyWindow(first, "Strandwright", main)) << first.said();

    ASSERT_EQ(::kill(static_cast<pid_t>(first.pid()), SIGSTOP), 0);
    // Stopped before the lock goes: until then it would make the lock again.
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(first.pid()));
            const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
            return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
        },
        programtest::kDeadlineMs));
    ASSERT_TRUE(QFile::remove(QDir(home.path()).filePath(QStringLiteral("Strandwright.lock"))));
    programtest::Program second(home.path());
    second.start();
    ASSERT_TRUE(second.waitStarted()) << second.said();
    ASSERT_EQ(::kill(static_cast<pid_t>(first.pid()), SIGCONT), 0);

    const QByteArray other = "another copy of the program (process " +
                             QByteArray::number(second.pid()) + " on " +
                             QSysInfo::machineHostName().toUtf8() + ")";
    const QByteArray folder = QFileInfo(home.path()).canonicalFilePath().toUtf8();
    EXPECT_TRUE(first.waitSaid("message: A" + other.mid(1) + " took the preferences folder " +
                               folder + " while this copy was stopped"))
        << first.said();
    Client taken;
    ASSERT_TRUE(waitWindowBeside(first, main.window, taken)) << first.said();
    closeAsTheUserDoes(taken.window);
    closeAsTheUserDoes(main.window);
    const QByteArray notSaved = "message: The settings were not saved: " + other +
                                " holds the preferences folder " + folder + ".";
    ASSERT_TRUE(first.waitSaid(notSaved)) << first.said();
    Client message;
    ASSERT_TRUE(waitWindowBeside(first, main.window, message, taken.window)) << first.said();
    closeAsTheUserDoes(message.window);
    EXPECT_EQ(first.waitEnded(), 0) << first.said();
    EXPECT_EQ(first.said().find("message: A" + other.mid(1)),
              first.said().rfind("message: A" + other.mid(1)))
        << "said more than once: " << first.said();
    EXPECT_EQ(programtest::contents(preferences), before);
    EXPECT_TRUE(second.endsOnlyWhenEnded()) << second.said();
}

// A cardinal property of `window` (a desktop's number), `otherwise` when it has none.
uint32_t cardinal(xcb_window_t window, const char* name, uint32_t otherwise)
{
    const auto value = property(window, name, XCB_ATOM_CARDINAL);
    if (!value || xcb_get_property_value_length(value.get()) != 4) return otherwise;
    return *static_cast<const uint32_t*>(xcb_get_property_value(value.get()));
}

constexpr uint32_t kNoDesktop = 0xFFFFFFFE;

uint32_t currentDesktop() { return cardinal(rootWindow(), "_NET_CURRENT_DESKTOP", kNoDesktop); }
uint32_t desktopOf(xcb_window_t window) { return cardinal(window, "_NET_WM_DESKTOP", kNoDesktop); }

// Whether the X server shows the window (it and its frame are mapped).
bool viewable(xcb_window_t window)
{
    xcb_connection_t* c = connection();
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Whether the window manager tells the window in the state `name`
// (_NET_WM_STATE_HIDDEN: minimized or shaded away).
bool inState(xcb_window_t window, const char* name)
{
    const auto states = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    if (!states || states->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(states.get()));
    const int count = xcb_get_property_value_length(states.get()) / 4;
    return std::find(atoms, atoms + count, atom(name)) != atoms + count;
}

// The user's switch to another workspace, taken back when the test ends.
class OnAnotherWorkspace {
public:
    // Switches from the workspace `window` is on to another; the test fails unless
    // the manager keeps two workspaces.
    explicit OnAnotherWorkspace(xcb_window_t window) : theirs_(desktopOf(window))
    {
        if (cardinal(rootWindow(), "_NET_NUMBER_OF_DESKTOPS", 0) < 2)
            askTheManager(rootWindow(), "_NET_NUMBER_OF_DESKTOPS", 2, 0);
        users_ = theirs_ == 0 ? 1 : 0;
        askTheManager(rootWindow(), "_NET_CURRENT_DESKTOP", users_, XCB_CURRENT_TIME);
    }
    ~OnAnotherWorkspace()
    {
        askTheManager(rootWindow(), "_NET_CURRENT_DESKTOP", theirs_, XCB_CURRENT_TIME);
        fw::RunEventsUntil([&] { return currentDesktop() == theirs_; }, programtest::kDeadlineMs);
    }
    uint32_t theirs() const { return theirs_; }
    uint32_t users() const { return users_; }

private:
    uint32_t theirs_;
    uint32_t users_ = 0;
};

struct ElsewhereCase {
    const char* name;
    bool minimized;
    // The start is made by a launcher that stamps it with a startup id.
    bool launched;
    // The running copy waits for the user at a message, its main window not yet
    // shown: the message comes to the user.
    bool asking;
};

const ElsewhereCase kElsewhereCases[] = {
    {"Shown", false, false, false},
    {"Minimized", true, false, false},
    {"ShownByALauncher", false, true, false},
    {"MinimizedByALauncher", true, true, false},
    {"AskingAtItsStart", false, false, true},
};

void PrintTo(const ElsewhereCase& c, std::ostream* os) { *os << c.name; }

class ProgramSecondStartElsewhereX11 : public ::testing::TestWithParam<ElsewhereCase> {};

// The running copy's main window left on one workspace (shown or minimized), or
// its message waiting for the user there, the user on another: a second start
// brings the window to the user's workspace, shown, and gives it the focus; the
// user stays where they are.
TEST_P(ProgramSecondStartElsewhereX11, BringsTheMainWindowToTheUsersWorkspace)
{
    RunningCopy running;
    ASSERT_NO_FATAL_FAILURE(startRunningCopy(running, GetParam().asking));
    programtest::Program& first = *running.program;
    const Client& main = running.main;
    ASSERT_TRUE(fw::RunEventsUntil([&] { return desktopOf(main.window) != kNoDesktop; },
                                   programtest::kDeadlineMs));
    if (GetParam().minimized) {
        ASSERT_TRUE(minimize(main.window));
    }
    const OnAnotherWorkspace workspace(main.window);
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return currentDesktop() == workspace.users() && !viewable(main.window); },
        programtest::kDeadlineMs))
        << "on workspace " << currentDesktop() << ", the window on " << desktopOf(main.window);

    // A launcher, as a desktop's menu or panel is one, stamps the start it makes
    // with a startup notification id that bears the X server's time of the user's
    // click, and shows the start as busy until a program tells it done.
    const QByteArray id = GetParam().launched
                              ? "launcher-1-test_TIME" + QByteArray::number(running.root.serverTime())
                              : QByteArray();
    std::optional<StartupId> stamped;
    if (!id.isEmpty()) stamped.emplace(id);
    programtest::Program second(running.home.path(), QStringLiteral("xcb"));
    second.start();
    stamped.reset();
    EXPECT_EQ(second.waitEnded(), 0) << second.said();
    if (!id.isEmpty()) {
        EXPECT_TRUE(fw::RunEventsUntil(
            [&] { return running.root.heardStartupMessage("remove: ID=" + id.toStdString()); },
            programtest::kDeadlineMs));
    }
    const auto arrived = [&] {
        return currentDesktop() == workspace.users() &&
               desktopOf(main.window) == workspace.users() && viewable(main.window) &&
               wmState(main.window) == kNormalState &&
               !inState(main.window, "_NET_WM_STATE_HIDDEN") &&
               !inState(main.window, "_NET_WM_STATE_DEMANDS_ATTENTION") &&
               activeWindow() == main.window;
    };
    EXPECT_TRUE(fw::RunEventsUntil(arrived, programtest::kDeadlineMs))
        << "the user on workspace " << currentDesktop() << " (their own: " << workspace.users()
        << "), the window on " << desktopOf(main.window) << (viewable(main.window) ? ", " : ", not ")
        << "viewable, state " << wmState(main.window)
        << (inState(main.window, "_NET_WM_STATE_HIDDEN") ? ", hidden" : "")
        << (inState(main.window, "_NET_WM_STATE_DEMANDS_ATTENTION") ? ", demands attention" : "")
        << ", active window " << activeWindow() << " (the copy's window " << main.window << ")\n"
        << first.said();
    EXPECT_EQ(clientsOf(first.pid()).size(), 1u);
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

// The copy asks at its quit about the oligo editor's typing, and the user has gone
// to another workspace: a second start brings the question, the editor it is about
// and the main window to the user's workspace, the question in front.
TEST(ProgramSecondStartX11, BringsTheQuitQuestionWithTheWindowItIsAbout)
{
    RunningCopy running;
    ASSERT_NO_FATAL_FAILURE(startRunningCopy(running));
    programtest::Program& first = *running.program;
    const Client main = running.main;
    // A window of the copy's other than `known`, shown and active once the copy's own
    // request for its focus has come (a manager may follow a later one to its
    // workspace).
    const auto newActiveWindow = [&](std::vector<xcb_window_t> known, Client& found) {
        return fw::RunEventsUntil(
            [&] {
                for (const Client& client : clientsOf(first.pid()))
                    if (std::find(known.cbegin(), known.cend(), client.window) == known.cend() &&
                        viewable(client.window) && activeWindow() == client.window &&
                        running.root.heardFocusAsked(client.window))
                        found = client;
                return found.window != XCB_WINDOW_NONE;
            },
            programtest::kDeadlineMs);
    };
    // New Oligo (Ctrl+N) opens the oligo editor with the focus in its first field,
    // which takes some typing.
    constexpr unsigned kControl = 0xffe3;
    x11test::typeKey('n', kControl);
    Client editor{XCB_WINDOW_NONE, {}};
    ASSERT_TRUE(newActiveWindow({main.window}, editor)) << first.said();
    x11test::typeText(QStringLiteral("abc"));
    closeAsTheUserDoes(main.window);
    Client question{XCB_WINDOW_NONE, {}};
    ASSERT_TRUE(newActiveWindow({main.window, editor.window}, question)) << first.said();
    // The user goes elsewhere once the copy has asked all it asks for the question.
    ASSERT_TRUE(running.root.caughtUp(question.window)) << first.said();

    const long asked = running.root.focusAskedTimes(question.window);
    const OnAnotherWorkspace workspace(question.window);
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return currentDesktop() == workspace.users() && !viewable(question.window); },
        programtest::kDeadlineMs))
        << "the user on workspace " << currentDesktop() << " (asked for " << workspace.users()
        << "), the question on " << desktopOf(question.window)
        << (viewable(question.window) ? ", viewable" : "") << ", its focus asked " << asked
        << " times before the switch, " << running.root.focusAskedTimes(question.window)
        << " now; active window " << activeWindow() << "\n"
        << first.said();
    const long askedAtTheStart = running.root.focusAskedTimes(question.window);
    const uint32_t desktopAtTheStart = currentDesktop();
    programtest::Program second(running.home.path(), QStringLiteral("xcb"));
    second.start();
    EXPECT_EQ(second.waitEnded(), 0) << second.said();
    const auto onTheUsersWorkspace = [&](const Client& window) {
        return desktopOf(window.window) == workspace.users() && viewable(window.window);
    };
    EXPECT_TRUE(fw::RunEventsUntil(
        [&] {
            return onTheUsersWorkspace(main) && onTheUsersWorkspace(editor) &&
                   onTheUsersWorkspace(question) && activeWindow() == question.window;
        },
        programtest::kDeadlineMs))
        << "the user on workspace " << workspace.users() << "; the main window on "
        << desktopOf(main.window) << ", the editor on " << desktopOf(editor.window)
        << (viewable(editor.window) ? "" : " (not viewable)") << ", the question on "
        << desktopOf(question.window) << "; active window " << activeWindow() << " (the question "
        << question.window << "); the question's focus asked " << asked << " times before the switch, "
        << askedAtTheStart << " at the second start (the user then on " << desktopAtTheStart << "), "
        << running.root.focusAskedTimes(question.window) << " in all, the editor's "
        << running.root.focusAskedTimes(editor.window) << ", the main window's "
        << running.root.focusAskedTimes(main.window) << "\n"
        << first.said();
    EXPECT_TRUE(first.endsOnlyWhenEnded()) << first.said();
}

INSTANTIATE_TEST_SUITE_P(Workspaces, ProgramSecondStartElsewhereX11,
                         ::testing::ValuesIn(kElsewhereCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
