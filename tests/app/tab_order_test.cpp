// The Tab key in every window: it reaches every control a click reaches and walks
// them in reading order (top to bottom, left to right within a row; the left side
// of a splitter before its right side), on every page of every tab panel. In a
// group of choices Tab stops at the chosen one and the arrow keys choose.
#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "x11_windows.h"
#include "framework/controls_base.h"
#include "framework/menus.h"
#include "preferences/window_preferences.h"
#include "preferences/window_sequences.h"

namespace {

// Boxes that overlap by no more than this are read as apart.
constexpr int kSlack = 2;

struct TabOrderTest : apptest::LaunchedApp {
    static std::string name(const QWidget* w)
    {
        return w->objectName().isEmpty() ? w->metaObject()->className()
                                         : w->objectName().toStdString();
    }

    // What a stop belongs to: the control placed on a page, in a group box or in the
    // window's content area (a field's inner editor stands for its field, a tab
    // bar for its panel), and its group: that place, or the smallest group box
    // drawn around the control there.
    static std::pair<QWidget*, QWidget*> controlAndPlace(QWidget* stop)
    {
        QWidget* control = stop;
        QWidget* place = nullptr;
        for (QWidget* p = stop->parentWidget(); p; control = p, p = p->parentWidget()) {
            const bool page = p->parentWidget() && qobject_cast<QStackedWidget*>(p->parentWidget());
            if (page || qobject_cast<QGroupBox*>(p) || p->objectName() == "fwContentArea") {
                place = p;
                break;
            }
        }
        if (!place) return {stop, nullptr};
        QWidget* group = place;
        for (QWidget* box : place->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            if (box != control &&
                box->geometry().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(
                    control->geometry()) &&
                (group == place || box->width() * box->height() < group->width() * group->height()))
                group = box;
        return {control, group};
    }

    // The Tab stops of the window as it stands, in the order Tab visits them.
    static std::vector<QWidget*> stops(QWidget& window)
    {
        std::vector<QWidget*> list;
        for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
                w->isVisibleTo(&window) && w->isEnabled())
                list.push_back(w);
        return list;
    }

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
                faults.insert(where + ": " + name(controlAndPlace(list[i - 1]).first) + " -> " +
                              name(controlAndPlace(list[i]).first));
        // A control that takes a click takes Tab as well.
        for (QWidget* w : window.findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::ClickFocus) && !(w->focusPolicy() & Qt::TabFocus) &&
                !qobject_cast<QRadioButton*>(w) && w->isVisibleTo(&window) && w->isEnabled())
                faults.insert(where + ": " + name(w) + " takes a click but not Tab");
    }

    static std::string control(QWidget* stop) { return name(controlAndPlace(stop).first); }

    // Tab from `start` as a user presses it, following the focus: answers the
    // controls it rests on, `count` presses long.
    static std::vector<QWidget*> walk(QWidget* start, bool forward, std::size_t count)
    {
        std::vector<QWidget*> visited;
        start->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 0; i < count; ++i) {
            QWidget* at = QApplication::focusWidget();
            if (!at) break;
            QTest::keyClick(at, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            visited.push_back(QApplication::focusWidget());
        }
        return visited;
    }

    // Tab from each of several controls, forward and back, visits every stop once
    // in the chain's order and comes back to where it started.
    static void expectRing(QWidget& window, const std::string& where,
                           std::set<std::string>& faults)
    {
        const std::vector<QWidget*> ring = stops(window);
        const std::size_t n = ring.size();
        if (n == 0) return;
        for (std::size_t start : {std::size_t{0}, n / 2, n - 1}) {
            for (bool forward : {true, false}) {
                const std::vector<QWidget*> visited = walk(ring[start], forward, n);
                for (std::size_t i = 0; i < n; ++i) {
                    const std::size_t step = i + 1;
                    QWidget* expected = ring[forward ? (start + step) % n
                                                     : (start + n - step % n) % n];
                    QWidget* got = i < visited.size() ? visited[i] : nullptr;
                    if (got == expected) continue;
                    faults.insert(where + ": " + (forward ? "Tab" : "Shift+Tab") + " from " +
                                  control(ring[start]) + ", press " + std::to_string(step) +
                                  ", went to " + (got ? control(got) : "nothing") + " for " +
                                  control(expected));
                    break;
                }
            }
        }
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
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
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
        onEveryPage(w, [&](const std::string& where) { expectRing(w, where, faults); });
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prefs));
    radios.front()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), radios.front());
    QTest::keyClick(radios.front(), Qt::Key_Down);
    EXPECT_TRUE(next->isChecked());
}

}  // namespace
