// The Tab key in every window: it reaches every control a click reaches and walks
// them in reading order (top to bottom, left to right within a row; the left side
// of a splitter before its right side), on every page of every tab panel. In a
// group of choices Tab stops at the chosen one and the arrow keys choose. Return
// and Enter press the focused button, the one button drawn as the default.
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "tab_walk.h"
#include "x11_windows.h"
#include "framework/controls_base.h"
#include "framework/default_button.h"
#include "framework/menus.h"
#include "preferences/window_preferences.h"
#include "preferences/window_sequences.h"

namespace {

using apptest::controlAndPlace;
using apptest::controlName;
using apptest::kSlack;
using apptest::stops;
using apptest::widgetName;

struct TabOrderTest : apptest::LaunchedApp {
    // `b` may follow `a`: below it, or to its right in the same row, or across
    // a splitter from its left side.
    static bool follows(QWidget& window, QWidget* a, QWidget* b)
    {
        const auto [ca, placeA] = controlAndPlace(a);
        const auto [cb, placeB] = controlAndPlace(b);
        if (placeA != placeB || ca == cb) return true;  // into or out of a page or box
        const QRect ra(ca->mapTo(&window, QPoint(0, 0)), ca->size());
        const QRect rb(cb->mapTo(&window, QPoint(0, 0)), cb->size());
        for (QWidget* s : placeA->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (fw::controlKind(s) == fw::ControlKind::Splitter) {
                const int x = s->mapTo(&window, s->rect().center()).x();
                if (ra.center().x() < x && rb.center().x() > x) return true;
                if ((ra.center().x() < x) != (rb.center().x() < x)) return false;
            }
        if (rb.top() >= ra.bottom() - kSlack) return true;
        const bool sameRow = rb.top() < ra.bottom() - kSlack && ra.top() < rb.bottom() - kSlack;
        return sameRow && rb.left() >= ra.right() - kSlack;
    }

    static void expectReadingOrder(QWidget& window, const std::string& where,
                                   std::set<std::string>& faults)
    {
        const std::vector<QWidget*> list = stops(window);
        for (std::size_t i = 1; i < list.size(); ++i)
            if (!follows(window, list[i - 1], list[i]))
                faults.insert(where + ": " + controlName(list[i - 1]) + " -> " +
                              controlName(list[i]));
        // A control that takes a click takes Tab as well.
        for (QWidget* w : window.findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::ClickFocus) && !(w->focusPolicy() & Qt::TabFocus) &&
                !qobject_cast<QRadioButton*>(w) && w->isVisibleTo(&window) && w->isEnabled())
                faults.insert(where + ": " + widgetName(w) + " takes a click but not Tab");
    }

    // `check` on every page of every tab panel in turn, named by window and page.
    template <class Check>
    static void onEveryPage(QWidget& window, const Check& check)
    {
        const std::string title = window.windowTitle().toStdString();
        check(title);
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            const int front = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                check(title + " / " + tabs->tabText(i).toStdString());
            }
            tabs->setCurrentIndex(front);
        }
    }

    static void expectReadingOrderOnEveryPage(QWidget& window, std::set<std::string>& faults)
    {
        onEveryPage(window, [&](const std::string& where) {
            expectReadingOrder(window, where, faults);
        });
    }

    // Every window the menus open, the main window first and the sequence editor
    // last, each shown and in front while `check` looks at it.
    template <class Check>
    void forEveryWindow(const Check& check)
    {
        const auto inFront = [&](fw::Window& w) {
            w.showWindow();
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
            check(w);
        };
        inFront(*main);
        for (const char* item : apptest::kWindowMenuItems) {
            fw::runMenuCommand(item);
            if (fw::Window* w = fw::frontWindow(); w && w != main) {
                inFront(*w);
                w->close();
            }
        }
        inFront(Window_Sequences::instance());
    }
};

TEST_F(TabOrderTest, EveryWindowIsWalkedInReadingOrder)
{
    std::set<std::string> faults;
    forEveryWindow([&](fw::Window& w) { expectReadingOrderOnEveryPage(w, faults); });
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// Tab from the last control goes to the first and Shift+Tab from the first to the
// last: walked from the first, a middle and the last control, both ways, Tab
// visits every stop once before it comes back, on every page of every window.
TEST_F(TabOrderTest, TabAndShiftTabGoRoundEveryWindowFromAnyControl)
{
    std::set<std::string> faults;
    forEveryWindow([&](fw::Window& w) {
        onEveryPage(w, [&](const std::string& where) { apptest::expectRing(w, where, faults); });
    });
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// Every window opens with the focus in its first field in reading order: a tab
// bar only chooses its page, so the field is the chosen page's first control; a
// fold only shows or hides fields. Where that would be a push button other than
// the window's default, the focus is on the default, which Return then presses.
TEST_F(TabOrderTest, EveryWindowOpensWithTheFocusInItsFirstField)
{
    std::vector<const char*> items(std::begin(apptest::kWindowMenuItems),
                                   std::end(apptest::kWindowMenuItems));
    // Each list of the lists window opens on its own tab.
    for (const char* list : {"Adjust_PurityList", "Adjust_ModificationsList", "Adjust_ScaleList",
                             "Adjust_SuppliersList", "Adjust_InstituteList",
                             "Adjust_MadeUpInList", "Adjust_OftenUsedSequencesList"})
        items.push_back(list);
    for (const char* item : items) {
        fw::runMenuCommand(item);
        fw::Window* w = fw::frontWindow();
        if (!w || w == main) continue;
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, 10000)) << item;
        QWidget* first = nullptr;
        for (QWidget* stop : stops(*w))
            if (!qobject_cast<QTabBar*>(stop) && !qobject_cast<QTabBar*>(stop->parentWidget()) &&
                fw::controlKind(stop) != fw::ControlKind::DisclosureTriangle) {
                first = stop;
                break;
            }
        if (QPushButton* mainDefault = fw::defaultButton(w);
            qobject_cast<QPushButton*>(first) && mainDefault)
            first = mainDefault;
        QWidget* focused = QApplication::focusWidget();
        if (first) {
            EXPECT_EQ(focused, first) << item << ": the focus is in "
                                      << (focused ? controlName(focused) : "nothing")
                                      << ", the first field is " << controlName(first);
        }
        w->close();
    }
}

// Return and Enter press the focused push button, as Space does, in every window
// and on every page: also where a default button takes Return in a field. The
// buttons' own actions are taken off, so that each press only counts.
TEST_F(TabOrderTest, ReturnAndEnterPressTheFocusedButtonInEveryWindow)
{
    std::set<std::string> faults;
    forEveryWindow([&](fw::Window& w) {
        for (QPushButton* button : w.findChildren<QPushButton*>())
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        onEveryPage(w, [&](const std::string& where) {
            for (QWidget* stop : stops(w)) {
                auto* button = qobject_cast<QPushButton*>(stop);
                if (!button || !button->isEnabled()) continue;
                QSignalSpy pressed(button, &QPushButton::clicked);
                for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                    button->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(w.windowHandle(), key,
                                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                }
                if (pressed.count() != 2)
                    faults.insert(where + ": " + controlName(button) + " pressed " +
                                  std::to_string(pressed.count()) + " times of 2");
            }
        });
    });
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// One button at a time is drawn as the default, in every window and on every
// page: the focused push button while one has the focus, the window's default
// while any other control has it.
TEST_F(TabOrderTest, OneButtonAtATimeIsDrawnAsTheDefaultInEveryWindow)
{
    std::set<std::string> faults;
    forEveryWindow([&](fw::Window& w) {
        QPushButton* mainDefault = fw::defaultButton(&w);
        onEveryPage(w, [&](const std::string& where) {
            for (QWidget* stop : stops(w)) {
                if (!stop->isEnabled()) continue;
                stop->setFocus(Qt::TabFocusReason);
                auto* button = qobject_cast<QPushButton*>(stop);
                QPushButton* expected = button ? button : mainDefault;
                std::string marked;
                for (QPushButton* b : w.findChildren<QPushButton*>())
                    if (b->isDefault() && b != expected) marked.append(" ").append(controlName(b));
                if (expected && !expected->isDefault())
                    marked.append(" not ").append(controlName(expected));
                if (!marked.empty())
                    faults.insert(where + ", the focus on " + controlName(stop) + ":" + marked);
            }
        });
    });
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

TEST_F(TabOrderTest, TabStopsAtTheChosenAlphabetAndTheArrowsChoose)
{
    fw::runMenuCommand("AppPreferences");
    Window_Preferences& prefs = Window_Preferences::instance();
    auto* group = prefs.control<QGroupBox>(QStringLiteral("GB_GeneticCodeToUse"));
    std::vector<QRadioButton*> radios;
    for (QWidget* w : stops(prefs))
        if (auto* r = qobject_cast<QRadioButton*>(w)) radios.push_back(r);
    ASSERT_EQ(radios.size(), 1u) << "one stop for the group";
    EXPECT_TRUE(radios.front()->isChecked());
    // The choices read top to bottom; Down chooses the one below.
    QList<QRadioButton*> members = group->findChildren<QRadioButton*>();
    std::sort(members.begin(), members.end(),
              [](QRadioButton* a, QRadioButton* b) { return a->y() < b->y(); });
    const auto at = std::find(members.begin(), members.end(), radios.front());
    ASSERT_NE(at, members.end());
    QRadioButton* next = at + 1 != members.end() ? *(at + 1) : members.front();
    // On its page, in the active window, with the focus.
    for (QTabWidget* tabs : prefs.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(group)) tabs->setCurrentIndex(i);
    prefs.showWindow();
    QApplication::setActiveWindow(&prefs);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prefs, 10000));
    radios.front()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), radios.front());
    QTest::keyClick(radios.front(), Qt::Key_Down);
    EXPECT_TRUE(next->isChecked());
}

}  // namespace
