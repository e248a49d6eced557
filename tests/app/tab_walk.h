#pragma once
// Walking a window with the Tab key as a user does: its stops in the order Tab
// visits them, the control each stop belongs to, and the check that Tab and
// Shift+Tab go round the whole ring.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QStackedWidget>
#include <QTest>
#include <QWidget>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

// Boxes that overlap by no more than this are read as apart.
constexpr int kSlack = 2;

inline std::string widgetName(const QWidget* w)
{
    return w->objectName().isEmpty() ? w->metaObject()->className()
                                     : w->objectName().toStdString();
}

// What a stop belongs to: the control placed on a page, in a group box or in the
// window's content area (a field's inner editor stands for its field, a tab
// bar for its panel), and its group: that place, or the smallest group box
// drawn around the control there.
inline std::pair<QWidget*, QWidget*> controlAndPlace(QWidget* stop)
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
inline std::vector<QWidget*> stops(QWidget& window)
{
    std::vector<QWidget*> list;
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
            w->isVisibleTo(&window) && w->isEnabled())
            list.push_back(w);
    return list;
}

// The name of the control a stop belongs to.
inline std::string controlName(QWidget* stop) { return widgetName(controlAndPlace(stop).first); }

// Tab from `start` as a user presses it, following the focus: answers the
// controls it rests on, `count` presses long.
inline std::vector<QWidget*> walk(QWidget* start, bool forward, std::size_t count)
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
inline void expectRing(QWidget& window, const std::string& where,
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
                              controlName(ring[start]) + ", press " + std::to_string(step) +
                              ", went to " + (got ? controlName(got) : "nothing") + " for " +
                              controlName(expected));
                break;
            }
        }
    }
}

}  // namespace apptest
