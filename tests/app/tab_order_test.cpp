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

    // Every page of every tab panel in turn.
    static void expectReadingOrderOnEveryPage(QWidget& window, std::set<std::string>& faults)
    {
        const std::string title = window.windowTitle().toStdString();
        expectReadingOrder(window, title, faults);
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            const int front = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                expectReadingOrder(window, title + " / " + tabs->tabText(i).toStdString(), faults);
            }
            tabs->setCurrentIndex(front);
        }
    }
};

TEST_F(TabOrderTest, EveryWindowIsWalkedInReadingOrder)
{
    std::set<std::string> faults;
    expectReadingOrderOnEveryPage(*main, faults);
    for (const char* item : apptest::kWindowMenuItems) {
        fw::runMenuCommand(item);
        if (fw::Window* w = fw::frontWindow(); w && w != main) {
            expectReadingOrderOnEveryPage(*w, faults);
            w->close();
        }
    }
    Window_Sequences::instance().showWindow();
    expectReadingOrderOnEveryPage(Window_Sequences::instance(), faults);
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
