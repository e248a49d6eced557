#pragma once
// The built program's windows under a window manager with a check held at its
// second row, and requests to the manager as a pager or taskbar sends them.
#include <QGuiApplication>
#include <QPushButton>
#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <xcb/xcb.h>

#include "app_fixture.h"
#include "checks/template_checks.h"
#include "checks/window_progress.h"
#include "controls/dna_sequence_field.h"
#include "oligolist/document_rows.h"
#include "support/x11_input.h"
#include "support/x11_windows.h"

namespace apptest {

inline xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// A request to the window manager about `w`, as a pager or taskbar sends it.
inline void askTheManager(const QWidget& w, const char* type, uint32_t first, uint32_t second)
{
    xcb_connection_t* c = connection();
    xcb_intern_atom_reply_t* name = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(type)), type), nullptr);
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

struct HeldCheckX11 : LaunchedApp {
    std::atomic<bool> reached{false};
    std::atomic<bool> released{false};  // the held rows go on

    // A check clicked with the mouse, held at its second row until it is cancelled
    // or released, its progress window framed by the manager.
    void startAHeldCheck()
    {
        holdEveryCheck();
        ASSERT_TRUE(x11test::waitPlaced(main));
        auto* button = main->control<QPushButton>("PB_Check_GATC");
        ASSERT_TRUE(x11test::clickAt(button->mapToGlobal(button->rect().center())));
        ASSERT_TRUE(waitFor([this] { return reached.load(); }));
        Window_Progress* progress = Window_Progress::existing();
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(x11test::waitPlaced(progress));
    }
    // A template and four oligos, and every check from now on held at its second
    // row until it is cancelled or released.
    void holdEveryCheck()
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
            while (!cancel.cancelled() && !released)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    void TearDown() override
    {
        released = true;
        if (Window_Strandwright* w = Window_Strandwright::existing()) {
            w->templateCheck().drop();
            w->templateCheck().wait();
        }
        checks::SetRowStartHook(nullptr);
        LaunchedApp::TearDown();
    }
};

}  // namespace apptest
