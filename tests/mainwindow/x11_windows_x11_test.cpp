// The X-server tests' wait for a maximize or a restore: a window manager may tell
// the new frame before it gives the new size (openbox restoring moves the frame and
// tells the normal one while the window still has its maximized size; maximizing
// from the title bar, it tells the thinner frame at the normal size). A wait that
// took the frame for the end let a test drag the divider of a window that had yet
// to shrink. Here the manager is held (its requests wait behind the test's hold of
// the X server) after telling only the frame: the wait must not report it done.
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/x11_windows.h"

namespace {

xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// While it lives, the X server carries out the requests of this program alone: the
// window manager's wait behind them, as if it had not come to them yet.
struct ManagerHeld {
    ManagerHeld()
    {
        xcb_grab_server(connection());
        xcb_flush(connection());
    }
    ~ManagerHeld()
    {
        xcb_ungrab_server(connection());
        xcb_flush(connection());
    }
    ManagerHeld(const ManagerHeld&) = delete;
    ManagerHeld& operator=(const ManagerHeld&) = delete;
};

// Tells the frame `m` round `w` as a window manager does (_NET_FRAME_EXTENTS).
void tellFrame(const QWidget* w, const QMargins& m)
{
    xcb_connection_t* c = connection();
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    ASSERT_TRUE(atom);
    const std::uint32_t extents[] = {std::uint32_t(m.left()), std::uint32_t(m.right()),
                                     std::uint32_t(m.top()), std::uint32_t(m.bottom())};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w->winId()),
                        atom->atom, XCB_ATOM_CARDINAL, 32, 4, extents);
    xcb_flush(c);
    std::free(atom);
}

TEST(X11WindowWaits, AMaximizeOrARestoreIsDoneOnlyAtItsNewSize)
{
    // What never comes is waited for briefly, on a quiet machine or a busy one.
    constexpr int kShortMs = 1000;
    for (const bool maximize : {true, false}) {
        SCOPED_TRACE(maximize ? "maximized" : "restored");
        QWidget w;
        w.setGeometry(QRect(QPoint(100, 100), QSize(400, 300)));
        w.show();
        ASSERT_TRUE(x11test::waitPlaced(&w));
        const QMargins normal = w.windowHandle()->frameMargins();
        if (!maximize) {
            ASSERT_TRUE(x11test::showMaximized(&w, true));
        }
        // The frame the manager tells first: the thinner one of a maximized window,
        // or the normal one.
        const QMargins first = maximize ? QMargins(0, normal.top(), 0, 0) : normal;
        const QSize before = w.size();
        {
            const ManagerHeld held;
            QTimer::singleShot(0, &w, [&] { tellFrame(&w, first); });
            const ::testing::AssertionResult done = x11test::showMaximized(&w, maximize, kShortMs);
            EXPECT_FALSE(done) << "told done at " << x11test::text(w.geometry());
            EXPECT_EQ(w.size(), before);
            EXPECT_EQ(w.windowHandle()->frameMargins(), first) << "the frame told never came";
        }
        // Let go, the manager carries the change out.
        EXPECT_TRUE(x11test::waitPlaced(&w, [&] { return w.size() != before; }));
    }
}

}  // namespace
