#pragma once
// A window laid out like the main window's two panes: a vertical splitter bar at
// Left 385 (15 by 535) between a list on the left and a list on the right, in a
// window 785 by 540 whose resize events call the splitter's behave(). Tests may
// lay out their own controls instead, before the window opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "controls/listbox.h"
#include "controls/smart_splitter.h"
#include "framework/core/dialogs.h"
#include "framework/window.h"

class Window_SplitterTest : public fw::WindowClass<Window_SplitterTest> {
public:
    QString className() const override { return QStringLiteral("Window_SplitterTest"); }
    // Places the controls while the window is built, before it opens.
    static inline std::function<void(Window_SplitterTest&)> layout;
    // The window's own Open.
    static inline std::function<void(Window_SplitterTest&)> whenOpened;

protected:
    void Layout() override { setDesignSize({785, 540}); }
    void CreateControls() override
    {
        if (layout) layout(*this);
    }
    void Event_Open() override
    {
        if (whenOpened) whenOpened(*this);
    }
    void Event_Resizing() override { behave(); }
    void Event_Resized() override { behave(); }

private:
    void behave()
    {
        if (auto* s = qobject_cast<SmartSplitter*>(findControl(QStringLiteral("SmartSplitter1"))))
            s->behave();
    }
};

struct SplitterFixture : ::testing::Test {
    fw::ScriptedDialogs dialogs;
    Window_SplitterTest* window = nullptr;
    SmartSplitter* splitter = nullptr;
    Listbox* left = nullptr;
    Listbox* right = nullptr;

    static constexpr fw::Locks kAll = fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom;

    // The standard layout: the splitter finds both lists itself when it opens.
    static void twoLists(Window_SplitterTest& w)
    {
        place(w, new Listbox(1), "LB_Left", {5, 25, 380, 130}, fw::ControlKind::Listbox,
              fw::LockLeft | fw::LockTop | fw::LockBottom);
        place(w, new Listbox(1), "LB_Right", {400, 25, 380, 200}, fw::ControlKind::Listbox, kAll);
        placeSplitter(w);
    }

    static SmartSplitter* placeSplitter(Window_SplitterTest& w, QRect rect = {385, 0, 15, 535})
    {
        return place(w, new SmartSplitter, "SmartSplitter1", rect, fw::ControlKind::Splitter,
                     fw::LockNone);
    }

    template <class T>
    static T* place(Window_SplitterTest& w, T* control, const char* name, QRect rect,
                    fw::ControlKind kind, fw::Locks locks = fw::LockLeft | fw::LockTop,
                    QWidget* page = nullptr)
    {
        return w.addControl(control, QString::fromLatin1(name), rect, locks, kind, page);
    }

    // Builds, opens and shows the window with `layout`.
    void open(std::function<void(Window_SplitterTest&)> layout = twoLists)
    {
        Window_SplitterTest::layout = std::move(layout);
        window = &Window_SplitterTest::instance();
        Window_SplitterTest::layout = nullptr;
        window->showWindow();
        QApplication::processEvents();
        splitter = qobject_cast<SmartSplitter*>(window->findControl("SmartSplitter1"));
        left = qobject_cast<Listbox*>(window->findControl("LB_Left"));
        right = qobject_cast<Listbox*>(window->findControl("LB_Right"));
    }

    void TearDown() override
    {
        if (Window_SplitterTest::existing()) window->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Window_SplitterTest::layout = nullptr;
        Window_SplitterTest::whenOpened = nullptr;
    }

    QRect rectOf(const QWidget* c) const { return window->controlRect(c); }
    bool visible(const QWidget* c) const { return window->controlVisible(c); }

    // Widens or narrows the window's control area by dw pixels.
    void growWindow(int dw, int dh = 0)
    {
        window->resize(window->width() + dw, window->height() + dh);
        QApplication::processEvents();
    }

    // Drags the bar with the mouse by these steps (pixels along its axis).
    void drag(std::initializer_list<int> steps)
    {
        const QPoint grab(7, 100);
        QTest::mousePress(splitter, Qt::LeftButton, {}, grab);
        for (int step : steps) {
            const QPoint to =
                splitter->isVertical ? grab + QPoint(step, 0) : grab + QPoint(0, step);
            QTest::mouseMove(splitter, to);
        }
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, grab);
    }
};
