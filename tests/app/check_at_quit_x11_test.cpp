// Quit, the main window's close box and Escape reach a running check under a
// window manager, as the user gives them: the close box as the manager sends it,
// Ctrl+Q and Escape typed through the X server. A quit or a close cancels the
// check and goes on as without one, its questions about unsaved work included;
// a minimized progress window leaves Escape to the main window.
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include "app_fixture.h"
#include "checks/template_checks.h"
#include "checks/window_progress.h"
#include "controls/dna_sequence_field.h"
#include "oligolist/document_rows.h"
#include "support/x11_input.h"
#include "support/x11_windows.h"

namespace {

constexpr unsigned kControl = 0xffe3, kEscape = 0xff1b, kQ = 'q';

xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// A request to the window manager about `w`, as a pager or taskbar sends it.
void askTheManager(const QWidget& w, const char* type, uint32_t first, uint32_t second)
{
    xcb_connection_t* c = connection();
    xcb_intern_atom_reply_t* name =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(type), type), nullptr);
    ASSERT_NE(name, nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(w.winId());
    event.type = name->atom;
    std::free(name);
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    xcb_send_event(c, 0, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

struct CheckAtQuitX11 : apptest::LaunchedApp {
    std::atomic<bool> reached{false};

    // A check clicked with the mouse, held at its second row until it is cancelled,
    // its progress window framed by the manager; the list holds unsaved work.
    void startAHeldCheck()
    {
        std::string t;
        for (int i = 0; i < 400; ++i) t += "ACGGTCATTGCA"[(i * 7 + i / 3) % 12];
        main->control<EF_DNA_Sequence>("EF_Sequence")->setText(QString::fromStdString(t));
        for (int i = 0; i < 4; ++i) {
            const std::string number = std::to_string(i);
            oligolisttest::addRow(main->OligoList(),
                                  {number, "", number, t.substr(static_cast<std::size_t>(40 * i), 20)});
        }
        checks::SetRowStartHook([this](std::size_t row, const fw::CancelToken& cancel) {
            if (row < 1) return;
            reached = true;
            while (!cancel.cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        ASSERT_TRUE(x11test::waitPlaced(main));
        auto* button = main->control<QPushButton>("PB_Check_GATC");
        ASSERT_TRUE(x11test::clickAt(button->mapToGlobal(button->rect().center())));
        ASSERT_TRUE(apptest::waitFor([this] { return reached.load(); }));
        Window_Progress* progress = Window_Progress::existing();
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(x11test::waitPlaced(progress));
    }
    void TearDown() override
    {
        if (Window_Strandwright* w = Window_Strandwright::existing()) w->templateCheck().drop();
        checks::SetRowStartHook(nullptr);
        LaunchedApp::TearDown();
    }
};

TEST_F(CheckAtQuitX11, TheCloseBoxAndQuitCancelTheCheckAskAboutTheListAndEnd)
{
    const struct {
        const char* way;
        std::function<void(Window_Strandwright&)> close;
    } ways[] = {
        {"the main window's close box",
         [](Window_Strandwright& w) { askTheManager(w, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2); }},
        {"Ctrl+Q", [](Window_Strandwright&) { x11test::typeKey(kQ, kControl); }},
    };
    bool first = true;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        if (!first) startAgain();
        first = false;
        reached = false;
        ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
        main->OligoList().setChanged(true);
        dialogs.answers = {fw::DialogAnswer::Cancel};  // the question keeps the program
        dialogs.shown.clear();
        way.close(*main);
        ASSERT_TRUE(apptest::waitFor([this] { return !dialogs.shown.empty(); }));
        EXPECT_FALSE(main->templateCheck().running());  // cancelled before the question
        EXPECT_EQ(Window_Progress::existing(), nullptr);
        EXPECT_EQ(main->control<QLabel>("ST_Oligos_suitable_for_PCR")->text(),
                  "Oligos suitable for PCR:");
        EXPECT_TRUE(main->isVisible());

        dialogs.answers = {fw::DialogAnswer::Alternate};  // Don't save
        way.close(*main);
        EXPECT_TRUE(apptest::waitFor([] { return Window_Strandwright::existing() == nullptr; }));
    }
}

TEST_F(CheckAtQuitX11, EscapeReachesTheCheckWhileItsProgressWindowIsMinimized)
{
    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    Window_Progress* progress = Window_Progress::existing();
    askTheManager(*progress, "WM_CHANGE_STATE", 3, 0);  // iconic
    ASSERT_TRUE(apptest::waitFor([progress] { return progress->isMinimized(); }));
    // The main window has the keyboard, as after a click on its frame.
    askTheManager(*main, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME);
    ASSERT_TRUE(apptest::waitFor(
        [this] { return QGuiApplication::focusWindow() == main->windowHandle(); }));
    x11test::typeKey(kEscape);
    ASSERT_TRUE(apptest::waitFor([this] { return !main->templateCheck().running(); }));
    EXPECT_TRUE(main->control<QLabel>("ST_Oligos_suitable_for_PCR")
                    ->text()
                    .contains("(stopped after 1 of 4 oligos)"))
        << main->control<QLabel>("ST_Oligos_suitable_for_PCR")->text().toStdString();
    EXPECT_EQ(Window_Progress::existing(), nullptr);
}

}  // namespace
