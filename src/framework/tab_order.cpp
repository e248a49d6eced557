#include "framework/tab_order.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "framework/controls_base.h"
#include "framework/default_button.h"

namespace fw {

namespace {

// Boxes that overlap by no more than this are read as apart (a label's box and
// the field beside it often share a pixel or two).
constexpr double kSlack = 2;

using RectOf = std::function<QRectF(const QWidget*)>;

struct Unit {
    QWidget* widget;
    QRectF rect;
};

// A control the focus can rest on (a compound one hands it to a part of itself).
bool takesFocus(const QWidget* w) { return w->focusPolicy() != Qt::NoFocus && !w->focusProxy(); }

bool holdsFocusable(const QWidget* w)
{
    if (w->isWindow()) return false;
    if (takesFocus(w)) return true;
    for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (holdsFocusable(c)) return true;
    return false;
}

// Splits `units` into runs along one axis wherever no box spans the gap; one run
// when there is no such gap.
template <class Start, class End>
std::vector<std::vector<Unit>> cut(std::vector<Unit> units, Start start, End end)
{
    std::stable_sort(units.begin(), units.end(),
                     [&](const Unit& a, const Unit& b) { return start(a.rect) < start(b.rect); });
    std::vector<std::vector<Unit>> runs{{units.front()}};
    double reach = end(units.front().rect);
    for (std::size_t i = 1; i < units.size(); ++i) {
        if (start(units[i].rect) >= reach - kSlack) runs.emplace_back();
        runs.back().push_back(units[i]);
        reach = std::max(reach, end(units[i].rect));
    }
    return runs;
}

// Reading order by recursive cuts: rows first (top to bottom), then columns
// (left to right) within a row; boxes that neither cut separates go by their top
// left corner.
void readingOrder(std::vector<Unit> units, std::vector<Unit>& out)
{
    if (units.size() <= 1) {
        out.insert(out.end(), units.begin(), units.end());
        return;
    }
    const auto top = [](const QRectF& r) { return r.top(); };
    const auto bottom = [](const QRectF& r) { return r.bottom(); };
    const auto left = [](const QRectF& r) { return r.left(); };
    const auto right = [](const QRectF& r) { return r.right(); };
    for (auto runs : {cut(units, top, bottom), cut(units, left, right)}) {
        if (runs.size() < 2) continue;
        for (auto& run : runs) readingOrder(std::move(run), out);
        return;
    }
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top()
                                            : a.rect.left() < b.rect.left();
    });
    out.insert(out.end(), units.begin(), units.end());
}

void collect(QWidget* container, const RectOf& rectOf, std::vector<QWidget*>& chain);

bool isBox(const QWidget* w) { return qobject_cast<const QGroupBox*>(w) != nullptr; }

// A group box drawn around controls that are not its children still makes them
// one group: each unit goes with the smallest box around it, and a box is read as
// one unit, followed by its members in their own reading order.
void orderGroup(const std::vector<Unit>& units, const RectOf& rectOf, std::vector<QWidget*>& chain)
{
    const auto around = [&](const Unit& u) -> int {
        int best = -1;
        for (int i = 0; i < static_cast<int>(units.size()); ++i) {
            const QRectF& b = units[i].rect;
            if (!isBox(units[i].widget) || units[i].widget == u.widget ||
                !b.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(u.rect))
                continue;
            const QRectF& was = best < 0 ? b : units[best].rect;
            if (best < 0 || b.width() * b.height() < was.width() * was.height()) best = i;
        }
        return best;
    };
    std::vector<std::vector<Unit>> held(units.size() + 1);  // the last: held by no box
    for (const Unit& u : units) {
        const int box = around(u);
        held[box < 0 ? units.size() : static_cast<std::size_t>(box)].push_back(u);
    }
    std::function<void(std::vector<Unit>)> readIn = [&](std::vector<Unit> items) {
        std::vector<Unit> ordered;
        readingOrder(std::move(items), ordered);
        for (const Unit& u : ordered) {
            collect(u.widget, rectOf, chain);
            const auto it = std::find_if(units.begin(), units.end(),
                                         [&](const Unit& x) { return x.widget == u.widget; });
            if (isBox(u.widget)) readIn(held[it - units.begin()]);
        }
    };
    readIn(held.back());
}

void collect(QWidget* container, const RectOf& rectOf, std::vector<QWidget*>& chain)
{
    if (takesFocus(container)) chain.push_back(container);
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        collect(tabs->tabBar(), rectOf, chain);
        for (int i = 0; i < tabs->count(); ++i) collect(tabs->widget(i), rectOf, chain);
        return;
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(container)) {
        for (int i = 0; i < stack->count(); ++i) collect(stack->widget(i), rectOf, chain);
        return;
    }
    std::vector<Unit> units;
    std::vector<QRectF> splitters;
    for (QWidget* c : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow()) continue;
        if (controlKind(c) == ControlKind::Splitter) splitters.push_back(rectOf(c));
        else if (isBox(c) || holdsFocusable(c)) units.push_back({c, rectOf(c)});
    }
    // Each side of a splitter is a group of its own, the left one first.
    std::vector<std::vector<Unit>> groups{units};
    for (const QRectF& s : splitters) {
        std::vector<std::vector<Unit>> split;
        for (auto& group : groups) {
            std::vector<Unit> before, after;
            for (const Unit& u : group)
                (u.rect.center().x() < s.center().x() ? before : after).push_back(u);
            for (auto* side : {&before, &after})
                if (!side->empty()) split.push_back(std::move(*side));
        }
        groups = std::move(split);
    }
    for (const auto& group : groups) orderGroup(group, rectOf, chain);
}

}  // namespace

void focusFirstField(QWidget* window)
{
    QWidget* first = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isEnabled() ||
            !w->isVisibleTo(window) || w->window() != window)
            continue;
        // A tab bar, one of its scroll arrows, or a fold only shows or hides fields.
        if (!qobject_cast<QTabBar*>(w) && !qobject_cast<QTabBar*>(w->parentWidget()) &&
            controlKind(w) != ControlKind::DisclosureTriangle) {
            // Return presses the focused button: where that would be a button other
            // than the window's default, the default takes the focus, as in a dialog.
            QPushButton* mainDefault = defaultButton(window);
            if (qobject_cast<QPushButton*>(w) && mainDefault && mainDefault->isEnabled() &&
                mainDefault->isVisibleTo(window))
                w = mainDefault;
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!first) first = w;
    }
    // Only tab bars: the first of them.
    if (first) first->setFocus(Qt::OtherFocusReason);
}

void keepOneTabStop(QRadioButton* choice)
{
    // Qt does this itself once a choice has had the focus; until then Tab would
    // stop at every one.
    const auto fix = [choice] {
        QWidget* group = choice->parentWidget();
        if (!group || !choice->autoExclusive()) return;
        const QList<QRadioButton*> all =
            group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        const bool chosen = std::any_of(all.begin(), all.end(),
                                        [](const QRadioButton* r) { return r->isChecked(); });
        for (QRadioButton* r : all) {
            if (!r->autoExclusive()) continue;
            const Qt::FocusPolicy p = r->focusPolicy();
            r->setFocusPolicy(!chosen || r->isChecked()
                                  ? Qt::FocusPolicy(p | Qt::TabFocus)
                                  : Qt::FocusPolicy(p & ~Qt::TabFocus));
        }
    };
    QObject::connect(choice, &QRadioButton::toggled, choice, fix);
    fix();
}

void orderTabChain(QWidget* root, const std::function<QRectF(const QWidget*)>& rectOf)
{
    std::vector<QWidget*> stops;
    collect(root, rectOf, stops);
    if (stops.empty()) return;
    // Qt's Tab also visits a control that hands the focus on to another (a tab
    // panel to its tab bar, a field to its editor, a list's viewport to the list)
    // and sends the focus to that one from wherever the control lies in the chain.
    // Such a control therefore sits right before the stop it hands on to: left
    // where it was made, Tab past the last stop came back to it and went round a
    // part of the window for ever.
    std::vector<QWidget*> chain;
    std::vector<std::pair<QWidget*, QWidget*>> handing;  // control, its proxy
    for (QWidget* stop : stops) {
        std::vector<QWidget*> before;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            QWidget* to = w->focusProxy();
            while (to && to->focusProxy()) to = to->focusProxy();
            if (to == stop) before.push_back(w);
        }
        // The outer control first (a panel before a field on its page).
        std::stable_sort(before.begin(), before.end(),
                         [](const QWidget* a, const QWidget* b) { return a->isAncestorOf(b); });
        for (QWidget* w : before) {
            handing.emplace_back(w, w->focusProxy());
            chain.push_back(w);
        }
        chain.push_back(stop);
    }
    // Qt moves a control that hands on as one block with its parts, which assumes
    // they are already together: while linking, each is a plain stop of its own.
    std::vector<Qt::FocusPolicy> policies;
    for (const auto& [w, proxy] : handing) {
        policies.push_back(w->focusPolicy());
        w->setFocusProxy(nullptr);
        w->setFocusPolicy(Qt::TabFocus);
    }
    // The first control read is the first the window's Tab reaches (Qt links only
    // widgets that take the focus, so the window does for a moment).
    QWidget* window = root->window();
    const Qt::FocusPolicy policy = window->focusPolicy();
    window->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(window, chain.front());
    window->setFocusPolicy(policy);
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    for (std::size_t i = 0; i < handing.size(); ++i) {
        handing[i].first->setFocusPolicy(policies[i]);
        handing[i].first->setFocusProxy(handing[i].second);
    }
}

}  // namespace fw
