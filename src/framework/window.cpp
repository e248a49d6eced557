#include "framework/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QHideEvent>
#include <QResizeEvent>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "framework/bring_to_front.h"
#include "framework/convert.h"
#include "framework/fonts.h"
#include "framework/tab_order.h"
#include "framework/window_placement.h"

namespace fw {

namespace {

bool modalLoopsDisabled = false;
bool quitting = false;

std::function<void(Window&)>& builtHook()
{
    static std::function<void(Window&)> hook;
    return hook;
}

// Windows in the order they were last brought to the front, frontmost first.
std::vector<QPointer<Window>>& stacking()
{
    static std::vector<QPointer<Window>> windows;
    return windows;
}

void bringToFront(Window* w)
{
    auto& s = stacking();
    s.erase(std::remove_if(s.begin(), s.end(),
                           [w](const QPointer<Window>& p) { return p.isNull() || p == w; }),
            s.end());
    s.insert(s.begin(), w);
}

void forget(Window* w)
{
    auto& s = stacking();
    s.erase(std::remove_if(s.begin(), s.end(),
                           [w](const QPointer<Window>& p) { return p.isNull() || p == w; }),
            s.end());
}

// The control that had the focus when the menu bar took it (Alt+letter, F10):
// the menus serve that control until the bar gives the focus back.
QPointer<QWidget>& focusBeforeMenuBar()
{
    static QPointer<QWidget> control;
    return control;
}

void watchMenuBarFocus()
{
    static QPointer<QApplication> watching;
    if (watching == qApp || !qApp) return;
    watching = qApp;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (qobject_cast<QMenuBar*>(now) && old && !qobject_cast<QMenuBar*>(old))
            focusBeforeMenuBar() = old;
    });
}

}  // namespace

Window::Window(QWidget* parent) : QMainWindow(parent)
{
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("fwContentArea"));
    setCentralWidget(content_);
    watchMenuBarFocus();
    placement_ = new WindowPlacement(*this);
}

Window::~Window()
{
    // A window going away lays out nothing more and raises no events (its class's
    // part is gone already).
    built_ = false;
    // The placement watches no more: the window's own part is gone already.
    delete placement_;
    placement_ = nullptr;
    dropMouseHandlers(this);
    forget(this);
    if (modalLoop_) modalLoop_->quit();
    // Controls go first, while the tables their destroyed() handlers touch still exist.
    delete content_;
    content_ = nullptr;
}

void Window::build(bool holdOpen)
{
    if (built_) return;
    built_ = true;
    Layout();
    CreateControls();
    AddMenuHandlers();
    relayout();
    if (layoutSize_.isEmpty()) layoutSize_ = QSizeF(content_->size()) / scale_;
    if (const auto& hook = builtHook()) hook(*this);
    // Tab walks the controls as they are read, whatever order they were made in;
    // ordered before the window first shows, which gives the first of them the focus
    // (also where the window shows before its Open, as the main window does).
    orderTabChain(content_, [this](const QWidget* c) {
        const auto it = placements_.constFind(c);
        if (it != placements_.constEnd()) return QRectF(lockedRect(*it));
        return QRectF(QRect(c->mapTo(content_, QPoint(0, 0)), c->size()));
    });
    openPending_ = true;
    if (!holdOpen) raiseOpen();
}

void Window::raiseOpen()
{
    if (!openPending_) return;
    openPending_ = false;
    // Controls open in creation order, then the window itself.
    const auto created = order_;
    for (const auto& c : created) {
        if (!c) continue;
        const auto it = placements_.find(c.data());
        if (it == placements_.end()) continue;
        const auto handlers = it->open;
        for (const auto& h : handlers) h();
    }
    Event_Open();
    emit opened();
}

void Window::setDesignSize(const QSize& size)
{
    // A menu bar sits above the content area: the window grows by its height.
    const QWidget* bar = menuWidget();
    resize(size + QSize(0, bar ? bar->sizeHint().height() : 0));
    content_->resize(size);
    layoutSize_ = QSizeF(size) / scale_;
}

void Window::setBuiltHook(std::function<void(Window&)> hook) { builtHook() = std::move(hook); }

void Window::placeControl(QWidget* control, const QString& name, QRect rect, Locks locks,
                          ControlKind kind, QWidget* page)
{
    control->setParent(page ? page : content_);
    control->setObjectName(name);
    setControlKind(control, kind);
    if (auto* field = qobject_cast<QLineEdit*>(control)) holdTextWhole(field);
    // Return and Enter press the focused button, as Space does (Qt does so only in a
    // dialog); the window's default button (default_button.h) takes them elsewhere.
    if (auto* button = qobject_cast<QPushButton*>(control)) button->setAutoDefault(true);
    Placement p;
    p.rect = drawn(rect);
    p.baseSize = QSizeF(content_->size()) / scale_;
    p.locks = locks;
    placements_.insert(control, p);
    order_.emplace_back(control);
    byName_.insert(name.toLower(), control);
    if (page) page->installEventFilter(this);  // a page is laid out later: place again then
    QObject::connect(control, &QObject::destroyed, this, [this, control] {
        placements_.remove(control);
        helpTags_.remove(control);
    });
    applyGeometry(control);
    if (auto* choice = qobject_cast<QRadioButton*>(control)) keepOneTabStop(choice);
}

QWidget* Window::findControl(const QString& name) const
{
    const auto it = byName_.constFind(name.toLower());
    return it == byName_.constEnd() ? nullptr : it->data();
}

QWidget* Window::control(const QString& name) const
{
    QWidget* c = findControl(name);
    if (!c) throw NilObjectException("no control " + name.toStdString() + " in " +
                                     className().toStdString());
    return c;
}

QRect Window::lockedRect(const Placement& p) const
{
    // Edges are scaled, not sizes, so boxes that meet as drawn still meet.
    const auto px = [this](double drawnPixels) {
        return static_cast<int>(std::lround(drawnPixels * scale_));
    };
    const int left = px(p.rect.x());
    const int top = px(p.rect.y());
    QRect r(left, top, px(p.rect.x() + p.rect.width()) - left,
            px(p.rect.y() + p.rect.height()) - top);
    const int dw = content_->width() - px(p.baseSize.width());
    const int dh = content_->height() - px(p.baseSize.height());
    // Locked to both opposite edges: stretch; to the far edge only: move.
    if ((p.locks & LockLeft) && (p.locks & LockRight)) r.setWidth(r.width() + dw);
    else if (p.locks & LockRight) r.translate(dw, 0);
    if ((p.locks & LockTop) && (p.locks & LockBottom)) r.setHeight(r.height() + dh);
    else if (p.locks & LockBottom) r.translate(0, dh);
    return r;
}

QRectF Window::drawn(const QRect& pixels) const
{
    return QRectF(pixels.x() / scale_, pixels.y() / scale_, pixels.width() / scale_,
                  pixels.height() / scale_);
}

QRect Window::controlRect(const QWidget* control) const
{
    const auto it = placements_.constFind(control);
    if (it == placements_.constEnd()) return control ? control->geometry() : QRect();
    return lockedRect(*it);
}

void Window::setControlRect(QWidget* control, const QRect& rect)
{
    auto it = placements_.find(control);
    if (it == placements_.end()) return;
    it->rect = drawn(rect);
    it->baseSize = QSizeF(content_->size()) / scale_;
    applyGeometry(control);
}

Locks Window::controlLocks(const QWidget* control) const
{
    const auto it = placements_.constFind(control);
    return it == placements_.constEnd() ? LockNone : it->locks;
}

void Window::setControlLocks(QWidget* control, Locks locks)
{
    auto it = placements_.find(control);
    if (it == placements_.end()) return;
    it->rect = drawn(lockedRect(*it));
    it->baseSize = QSizeF(content_->size()) / scale_;
    it->locks = locks;
}

void Window::setControlVisible(QWidget* control, bool visible)
{
    auto it = placements_.find(control);
    if (it == placements_.end()) {
        control->setVisible(visible);
        return;
    }
    it->wantVisible = visible;
    applyGeometry(control);
}

bool Window::controlVisible(const QWidget* control) const
{
    const auto it = placements_.constFind(control);
    return it == placements_.constEnd() ? control->isVisibleTo(this) : it->wantVisible;
}

void Window::applyGeometry(QWidget* control)
{
    const auto it = placements_.constFind(control);
    if (it == placements_.constEnd()) return;
    const QRect r = lockedRect(*it);
    QWidget* parent = control->parentWidget();
    // Rectangles are in window coordinates; a control on a page is placed relative to it.
    const QPoint origin =
        (parent && parent != content_) ? parent->mapTo(content_, QPoint(0, 0)) : QPoint(0, 0);
    const bool room = r.width() > 0 && r.height() > 0;
    if (room) control->setGeometry(r.translated(-origin));
    control->setVisible(it->wantVisible && room);
}

void Window::relayout()
{
    for (const auto& c : order_)
        if (c) applyGeometry(c.data());
}

int Window::scaled(int drawnPixels) const
{
    return static_cast<int>(std::lround(drawnPixels * scale_));
}

QSize Window::scaled(const QSize& drawnSize) const
{
    return {scaled(drawnSize.width()), scaled(drawnSize.height())};
}

// Text sizes larger than those a layout was drawn for: the whole layout grows by
// one factor, the largest ratio of a control's text size to the size its box was
// drawn for, never below 1. Boxes, the gaps between them and the window with its
// size limits grow alike, so every text keeps the room it had at its drawn size
// and nothing overlaps; controls still follow their edge locks, and at the drawn
// sizes the layout is exactly as drawn.
void Window::fitLayoutToTextSizes(const std::function<int(const QWidget*)>& drawnFor)
{
    double factor = 1;
    for (const auto& c : order_) {
        if (!c) continue;
        const int drawnSize = drawnFor(c.data());
        if (drawnSize <= 0) continue;
        // A tab panel's text is that of its tabs.
        const QWidget* text = c.data();
        if (const auto* tabs = qobject_cast<const QTabWidget*>(text)) text = tabs->tabBar();
        factor = std::max(factor, static_cast<double>(textSize(text->font())) / drawnSize);
    }
    setLayoutScale(factor);
}

// The layout grows no further than its whole frame fits the available area of
// the window's screen (never below the drawn layout): texts keep the size chosen,
// and every control stays inside a window that stays on the screen. A window at
// its layout's size (or smaller) grows with the layout; one the user has made
// larger keeps its size where the grown layout still fits it, and only its
// minimum grows.
void Window::setLayoutScale(double wanted)
{
    if (!(wanted > 0)) return;
    if (layout()) layout()->activate();
    const QSize extra = size() - content_->size();
    QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // for the content
    if (screenBoundsWindows()) {
        // A maximized window grows for the day it is restored (the placement says
        // which frame counts).
        const QMargins frame = placement_->frameForRoom();
        const QRect area = availableAreaFor(geometry().marginsAdded(frame));
        if (!area.isEmpty())
            room = area.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()) -
                   extra;
    }
    const double fits = std::min(room.width() / layoutSize_.width(),
                                 room.height() / layoutSize_.height());
    const double scale = std::min(wanted, std::max(1.0, fits));
    if (scale == scale_) return;
    const double factor = scale / scale_;
    const auto grow = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    const double before = scale_;
    const auto length = [&](int now, double layoutLength, int roomLength) {
        const bool madeLarger = now / before > layoutLength + 0.5;
        const int grown = madeLarger
                              ? std::max(now, static_cast<int>(std::lround(layoutLength * scale)))
                              : grow(now);
        return std::min(grown, roomLength);
    };
    scale_ = scale;
    // A size limit holds the content and the frame around it; no limit stays none.
    const auto growLimit = [&](int limit, int frame) {
        return limit - frame <= 0 || limit >= QWIDGETSIZE_MAX ? limit : grow(limit - frame) + frame;
    };
    const auto [minimum, maximum] = placement_->limits();
    const PlacementMachine::Limits limits{
        {growLimit(minimum.width(), extra.width()), growLimit(minimum.height(), extra.height())},
        {growLimit(maximum.width(), extra.width()), growLimit(maximum.height(), extra.height())}};
    // A maximized window grows from the size it comes back at when restored.
    const QSize now = placement_->sizeWhenRestored().value_or(size()) - extra;
    const QSize content(length(now.width(), layoutSize_.width(), room.width()),
                        length(now.height(), layoutSize_.height(), room.height()));
    // (The placement holds the limits while the window is maximized.)
    placement_->layoutResized(QRect(geometry().topLeft(), content + extra), limits);
    relayout();
    if (isVisible()) keepOnScreen();
}

void Window::setFixedContentSize(const QSize& content)
{
    if (layout()) layout()->activate();
    const QSize client = content + (size() - content_->size());
    placement_->layoutResized(QRect(geometry().topLeft(), client), {client, client});
    relayout();
    if (isVisible()) keepOnScreen();
}

void Window::keepOnScreen()
{
    if (placement_) placement_->keepOnScreen();
}

void Window::onOpen(QWidget* control, std::function<void()> handler)
{
    auto it = placements_.find(control);
    if (it != placements_.end()) it->open.push_back(std::move(handler));
}

void Window::addMenuHandler(const QString& item, MenuHandler handler)
{
    menuHandlers_.insert(item.toLower(), std::move(handler));
}

bool Window::hasMenuHandler(const QString& item) const
{
    return menuHandlers_.contains(item.toLower());
}

bool Window::runMenuHandler(const QString& item)
{
    const auto it = menuHandlers_.constFind(item.toLower());
    if (it == menuHandlers_.constEnd()) return false;
    const MenuHandler handler = *it;  // the handler may rebind or close the window
    return handler();
}

void Window::setHelpTag(QWidget* control, const QString& text)
{
    helpTags_.insert(control, text);
    if (helpTagsActive_) control->setToolTip(text);
}

QString Window::helpTag(const QWidget* control) const { return helpTags_.value(control); }

void Window::setHelpTagsActive(bool active)
{
    helpTagsActive_ = active;
    for (auto it = helpTags_.constBegin(); it != helpTags_.constEnd(); ++it)
        const_cast<QWidget*>(it.key())->setToolTip(active ? it.value() : QString());
}

void Window::showWindow()
{
    // The first show of the main window waits for the window manager to tell its
    // frame, where it can, so that the window maps once at its place.
    QPointer<Window> self(this);
    if (placement_->showOnceFrameKnown([self] {
            if (self) self->showWindow();
        }))
        return;
    placement_->broughtToFront();  // back from minimized first
    show();
    raise();
    activateWindow();
    bringToFront(this);
}

void Window::comeToUser(const QByteArray& startupId, bool activate)
{
    // Moved first: a window manager un-minimizes a window on its own workspace.
    moveToCurrentWorkspace(*this);
    if (!activate) {
        placement_->broughtToFront();
        show();
        raise();
        return;
    }
    showWindow();
    activateForStart(*this, startupId);
}

void Window::setModalLoopsDisabled(bool disabled) { modalLoopsDisabled = disabled; }

void Window::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    showWindow();
    if (modalLoopsDisabled || modalLoop_) return;
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<Window> guard(this);
    loop.exec(QEventLoop::DialogExec);
    if (guard) {
        modalLoop_ = nullptr;
        setWindowModality(Qt::NonModal);
    }
}

QRect Window::bounds() const
{
    // A menu bar just built or a window not laid out yet leaves the content area
    // over the whole client area until the layout runs: lay it out first, so the
    // rectangle stored is the one setBounds() takes back.
    if (layout()) layout()->activate();
    return QRect(mapToGlobal(content_->pos()), content_->size());
}

QRect Window::clientFor(const QRect& b)
{
    // The content area may sit below a menu bar: size the window around it. A
    // window not shown yet has not laid out its menu bar: do that first.
    if (layout()) layout()->activate();
    const QSize extra = size() - content_->size();
    return QRect(b.topLeft() - content_->pos(), b.size() + extra);
}

void Window::setBounds(const QRect& b) { placement_->placedAt(clientFor(b)); }

void Window::setClient(const QRect& client, bool move, bool fixed)
{
    const QSize extra = size() - content_->size();
    if (fixed) setFixedSize(client.size());
    // setGeometry places the client area (move() would place the frame, and a stored
    // position would creep by the frame's width at every reopening).
    if (move) setGeometry(client);
    else resize(client.size());
    // A hidden window hears of its new size only when shown: the content follows
    // now (to the size the window's limits allowed), so the next bounds() and
    // setBounds() measure it.
    content_->resize(size() - extra);
}

WindowGeometry Window::windowGeometry() const
{
    const QRect b = bounds();
    return {fromQt(windowTitle()), b.left(), b.top(), b.width(), b.height()};
}

void Window::setWindowGeometry(const WindowGeometry& g)
{
    setWindowTitle(toQt(g.title));
    placement_->storedPlace(clientFor(QRect(g.left, g.top, g.width, g.height)));
}

void Window::setStoredTitle(const std::string& title) { setWindowTitle(toQt(title)); }

bool Window::appQuitting() { return quitting; }
void Window::setAppQuitting(bool q) { quitting = q; }

void Window::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!built_) return;
    content_->resize(centralWidget()->size());
    relayout();
    Event_Resizing();
    Event_Resized();
    emit resized();
}

void Window::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    bringToFront(this);
    if (event->spontaneous()) return;
    // A window opens with the focus in its first field, unless it chose one itself
    // (left alone, Qt gives it to the first stop, often a tab bar, where typing
    // lands nowhere).
    if (QWidget* focused = focusWidget(); !focused || !focused->isVisibleTo(this))
        focusFirstField(this);
    // The placement placed the window as it showed (it watches the window's events).
    shownOnce_ = true;
    emit shown();
}

void Window::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // Hiding ends a modal display as closing does (a minimised window is not hidden).
    if (modalLoop_ && !event->spontaneous()) modalLoop_->quit();
}

void Window::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose(quitting)) {
        event->ignore();
        return;
    }
    emit closing();
    Event_Close();
    event->accept();
    forget(this);
    if (modalLoop_) {
        modalLoop_->quit();
        modalLoop_ = nullptr;
    }
    forgetInstance();
    // Closing ends the window: the next use makes a new one, with fresh controls.
    deleteLater();
}

void Window::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) {
        bringToFront(this);
        Event_Activate();
    } else {
        Event_Deactivate();
    }
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    // A tab page got its real size or position: place its controls again.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
        event->type() == QEvent::Show) {
        for (const auto& c : order_)
            if (c && c->parentWidget() == watched) applyGeometry(c.data());
    }
    return QMainWindow::eventFilter(watched, event);
}

Window* frontWindow()
{
    for (const auto& w : stacking())
        if (w && w->isVisible()) return w.data();
    return nullptr;
}

std::vector<Window*> openWindows()
{
    std::vector<Window*> list;
    for (const auto& w : stacking())
        if (w && w->isVisible()) list.push_back(w.data());
    return list;
}

int windowCount() { return static_cast<int>(openWindows().size()); }

std::string frontWindowTitle()
{
    const Window* w = frontWindow();
    return w ? fromQt(w->windowTitle()) : std::string();
}

QWidget* focusedControl()
{
    QWidget* f = nullptr;
    if (Window* w = frontWindow()) f = w->focusWidget();
    if (!f) f = QApplication::focusWidget();
    if (qobject_cast<QMenuBar*>(f)) {
        QWidget* before = focusBeforeMenuBar();
        f = before && before->window() == f->window() ? before : nullptr;
    }
    // A control out of sight (on a page not shown) takes no command.
    return f && f->isVisible() ? f : nullptr;
}

}  // namespace fw
