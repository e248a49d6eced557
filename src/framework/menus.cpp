#include "framework/menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <optional>

#include "framework/clipboard.h"
#include "framework/core/unhandled.h"
#include "framework/keys_for_gone_windows.h"
#include "framework/paste.h"
#include "framework/window.h"
#include "framework/window_placement.h"

namespace fw {

namespace {

MenuBar* theBar = nullptr;

struct Registry {
    QHash<QString, MenuHandler> app;
    std::function<void()> appEnable;
    QHash<const QWidget*, QHash<QString, MenuHandler>> controls;
    QHash<const QWidget*, std::function<void()>> controlEnable;
};

Registry& registry()
{
    static Registry r;
    return r;
}

void forgetControlWhenDestroyed(QWidget* control)
{
    static QSet<const QWidget*> watched;
    if (watched.contains(control)) return;
    watched.insert(control);
    QObject::connect(control, &QObject::destroyed, [control] {
        watched.remove(control);
        registry().controls.remove(control);
        registry().controlEnable.remove(control);
    });
}

// The focused control and its parents up to its window: a command goes to the
// first of them that has a handler.
QList<QWidget*> focusChain()
{
    QList<QWidget*> chain;
    for (QWidget* w = focusedControl(); w; w = w->parentWidget()) {
        if (qobject_cast<Window*>(w)) break;
        chain.append(w);
    }
    return chain;
}

// The framework's own handling of the standard editing items on the focused
// text widget. The Qt text widgets are asked for their state, so an item is
// offered only when it can act (Copy with a selection, Paste into an editable
// field with text on the clipboard); another widget takes part when it has the
// slot of the same name ("undo", "cut", "copy", "paste", "del").
enum class EditCommand { None, Undo, Cut, Copy, Paste, Clear };
const char* const slotNames[] = {nullptr, "undo", "cut", "copy", "paste", "del"};

EditCommand editCommand(const QString& item)
{
    static const QHash<QString, EditCommand> commands = {
        {QStringLiteral("editundo"), EditCommand::Undo},
        {QStringLiteral("editcut"), EditCommand::Cut},
        {QStringLiteral("editcopy"), EditCommand::Copy},
        {QStringLiteral("editpaste"), EditCommand::Paste},
        {QStringLiteral("editclear"), EditCommand::Clear},
    };
    return commands.value(item.toLower(), EditCommand::None);
}

bool hasSlot(QObject* o, const char* slot)
{
    return o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(
               (QByteArray(slot) + "()").constData())) >= 0;
}

// What a Qt text widget can do now; nothing for any other widget.
struct TextState {
    bool selected = false;
    bool writable = false;
    bool undo = false;
    bool paste = false;
    bool copyable = true;  // a password field gives nothing away
};

template <class Edit>
TextState documentState(const Edit* t, bool offered)
{
    return {t->textCursor().hasSelection(), !t->isReadOnly(), t->document()->isUndoAvailable(),
            offered};
}

// The clipboard's offer is asked about for Paste alone: another program that stopped
// answering holds each question up for seconds.
std::optional<TextState> textState(const QWidget* f, EditCommand command)
{
    const auto offered = [command] {
        return command == EditCommand::Paste && clipboardOffersText();
    };
    if (auto* e = qobject_cast<const QLineEdit*>(f))
        return TextState{e->hasSelectedText(), !e->isReadOnly(), e->isUndoAvailable(), offered(),
                         e->echoMode() == QLineEdit::Normal};
    if (auto* t = qobject_cast<const QTextEdit*>(f)) return documentState(t, offered());
    if (auto* t = qobject_cast<const QPlainTextEdit*>(f)) return documentState(t, offered());
    return std::nullopt;
}

bool allowed(EditCommand command, const TextState& s)
{
    switch (command) {
    case EditCommand::Undo: return s.writable && s.undo;
    case EditCommand::Cut: return s.writable && s.selected && s.copyable;
    case EditCommand::Copy: return s.selected && s.copyable;
    case EditCommand::Paste: return s.writable && s.paste;
    case EditCommand::Clear: return s.writable && s.selected;
    case EditCommand::None: return false;
    }
    return false;
}

// Whether `command` can act on `f` now; `run` carries it out as well.
bool editOn(QWidget* f, EditCommand command, bool run)
{
    if (QLineEdit* inner = lineEditTakingKeysOf(f)) f = inner;  // a spin box's, a pop-up's
    const char* slot = slotNames[static_cast<int>(command)];
    const std::optional<TextState> state = textState(f, command);
    if (!state) {
        // A widget that says it is read-only takes nothing that would change its text.
        if (command != EditCommand::Copy && f->property("readOnly").toBool()) return false;
        return slot && hasSlot(f, slot) && (!run || QMetaObject::invokeMethod(f, slot));
    }
    if (!allowed(command, *state)) return false;
    if (!run) return true;
    if (command == EditCommand::Clear) {
        // Delete removes the selection only (del() would also take a letter without one).
        if (auto* e = qobject_cast<QLineEdit*>(f)) e->del();
        else if (auto* t = qobject_cast<QTextEdit*>(f)) t->textCursor().removeSelectedText();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(f)) t->textCursor().removeSelectedText();
        return true;
    }
    if (command == EditCommand::Paste) return pasteInto(f);  // the framework's paste rule
    return QMetaObject::invokeMethod(f, slot);
}

bool isQuit(const QString& item)
{
    return theBar && theBar->role(theBar->item(item)) == MenuRole::Quit;
}

bool builtinInReach(const QString& item)
{
    if (isQuit(item)) return true;
    QWidget* f = focusedControl();
    return f && editOn(f, editCommand(item), false);
}

bool runBuiltin(const QString& item)
{
    if (isQuit(item)) {
        Window::setAppQuitting(true);
        // The main window first: its closing asks about everything unsaved, in the
        // order that suits the program, and ends it.
        if (Window* main = mainWindow(); main && main->isVisible() && !main->close()) {
            Window::setAppQuitting(false);
            return true;
        }
        QApplication::closeAllWindows();
        if (openWindows().empty()) QApplication::quit();
        else Window::setAppQuitting(false);  // a window refused to close
        return true;
    }
    QWidget* f = focusedControl();
    return f && editOn(f, editCommand(item), true);
}

bool controlHandlerInReach(const QString& item)
{
    const QString key = item.toLower();
    for (QWidget* c : focusChain())
        if (registry().controls.value(c).contains(key)) return true;
    return false;
}

// Runs the enabling pass before Qt looks up a shortcut, so a shortcut finds
// its item in the state the menu would show. A text widget claims its standard
// keys (Ctrl+V) for itself; where the focused control has its own handler for
// the item (a number field's Paste), the widget is not asked, so the item fires
// and the control's handler runs first.
class ShortcutEnabler : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && theBar) {
            if (QAction* a = itemOf(*static_cast<QKeyEvent*>(event))) {
                theBar->update();
                return a->isEnabled() && controlHandlerInReach(a->objectName());
            }
        }
        return QObject::eventFilter(watched, event);
    }

public:
    static QAction* itemOf(const QKeyEvent& key)
    {
        const QKeySequence pressed(key.keyCombination());
        for (QAction* menu : theBar->menus())
            for (QAction* a : theBar->items(menu->objectName()))
                if (!a->shortcut().isEmpty() && a->shortcut() == pressed) return a;
        return nullptr;
    }
};

}  // namespace

MenuBar::MenuBar(QObject* parent) : QObject(parent)
{
    static ShortcutEnabler* enabler = nullptr;
    if (!enabler && qApp) {
        enabler = new ShortcutEnabler(qApp);
        qApp->installEventFilter(enabler);
        // A key for a window that went, while no window holds the keyboard: Qt
        // tries the shortcuts only in the window holding it, so the menu's answers,
        // as in any window with a menu bar.
        keepKeysForGoneWindows([](const QKeyEvent& key) {
            QAction* a = theBar ? ShortcutEnabler::itemOf(key) : nullptr;
            if (!a) return;
            theBar->update();
            if (a->isEnabled()) a->trigger();
        });
    }
}

MenuBar::~MenuBar()
{
    if (theBar == this) theBar = nullptr;
}

QString MenuBar::shortcutText(const QString& notation)
{
    QStringList parts = notation.split(QLatin1Char('+'));
    // "Cmd+;" splits into "Cmd" and ";"; a lone "+" key would split into empties.
    for (QString& p : parts) {
        if (p.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0) p = QStringLiteral("Ctrl");
        else if (p.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0) p = QStringLiteral("Alt");
    }
    return parts.join(QLatin1Char('+'));
}

QAction* MenuBar::addMenu(const QString& name, const QString& text)
{
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    a->setMenuRole(QAction::NoRole);
    menus_.append(a);
    menuItems_.insert(a, {});
    autoEnable_.insert(a, true);
    roles_.insert(a, MenuRole::Normal);
    rebuildMenus();
    return a;
}

QAction* MenuBar::addItem(const QString& menuName, const QString& name, const QString& text,
                          const QString& shortcut, bool autoEnable, MenuRole role)
{
    QAction* menu = child(menuName);
    if (!menu) return nullptr;
    auto* a = new QAction(text == QLatin1String("-") ? QString() : text, this);
    a->setObjectName(name);
    if (text == QLatin1String("-")) {
        a->setSeparator(true);
    } else {
        if (!shortcut.isEmpty())
            a->setShortcut(QKeySequence(shortcutText(shortcut), QKeySequence::PortableText));
        // One menu bar serves the whole program, as on the Mac: a shortcut works in
        // every window, also in one that shows no menu bar of its own.
        a->setShortcutContext(Qt::ApplicationShortcut);
        static const QAction::MenuRole qtRoles[] = {QAction::NoRole, QAction::QuitRole,
                                                    QAction::PreferencesRole,
                                                    QAction::ApplicationSpecificRole};
        a->setMenuRole(qtRoles[static_cast<int>(role)]);
        connect(a, &QAction::triggered, this, [this, a] { onTriggered(a); });
    }
    autoEnable_.insert(a, autoEnable);
    roles_.insert(a, role);
    menuItems_[menu].append(a);
    rebuildMenus();
    return a;
}

QAction* MenuBar::child(const QString& menuName) const
{
    for (QAction* m : menus_)
        if (m->objectName().compare(menuName, Qt::CaseInsensitive) == 0) return m;
    return nullptr;
}

QAction* MenuBar::item(const QString& name) const
{
    for (QAction* m : menus_) {
        if (m->objectName().compare(name, Qt::CaseInsensitive) == 0) return m;
        for (QAction* a : menuItems_.value(m))
            if (a->objectName().compare(name, Qt::CaseInsensitive) == 0) return a;
    }
    return nullptr;
}

QList<QAction*> MenuBar::items(const QString& menuName) const
{
    QAction* m = child(menuName);
    return m ? menuItems_.value(m) : QList<QAction*>();
}

bool MenuBar::autoEnable(const QAction* item) const { return autoEnable_.value(item, true); }

MenuRole MenuBar::role(const QAction* item) const
{
    return item ? roles_.value(item, MenuRole::Normal) : MenuRole::Normal;
}

void MenuBar::setItems(const QString& menuName, const QList<QAction*>& items)
{
    QAction* menu = child(menuName);
    if (!menu) return;
    for (QAction* old : menuItems_.value(menu))
        if (!items.contains(old) && old->parent() == this) old->deleteLater();
    for (QAction* a : items) {
        if (!autoEnable_.contains(a)) {
            autoEnable_.insert(a, true);
            roles_.insert(a, MenuRole::Normal);
        }
    }
    menuItems_[menu] = items;
    rebuildMenus();
}

void MenuBar::installOn(Window* window)
{
    if (!window || windows_.contains(window)) return;
    windows_.append(window);
    rebuildMenus();
}

void MenuBar::rebuildMenus()
{
    windows_.removeAll(nullptr);
    for (const QPointer<Window>& w : windows_) {
        auto* bar = new QMenuBar(w);
        for (QAction* m : menus_) {
            QMenu* menu = bar->addMenu(m->text());
            menu->setObjectName(m->objectName());
            menu->addActions(menuItems_.value(m));
            connect(menu, &QMenu::aboutToShow, this, &MenuBar::update);
            // Items act as shortcuts in every window, menu bar shown or not.
            w->addActions(menuItems_.value(m));
        }
        w->setMenuBar(bar);  // replaces and deletes the old bar
        // Qt shows a bar added to a visible window only later, from a queued call;
        // until then the content area covers the bar's place and a stored bounds
        // rectangle would be off by the bar's height.
        if (w->isVisible()) bar->show();
    }
}

void MenuBar::update()
{
    for (QAction* m : menus_)
        for (QAction* a : menuItems_.value(m)) {
            if (a->isSeparator()) continue;
            a->setEnabled(autoEnable(a) && menuHandlerInReach(a->objectName()));
        }
    if (registry().appEnable) registry().appEnable();
    if (Window* w = frontWindow()) w->Event_EnableMenuItems();
    for (QWidget* c : focusChain()) {
        const auto it = registry().controlEnable.constFind(c);
        if (it != registry().controlEnable.constEnd()) (*it)();
    }
}

void MenuBar::onTriggered(QAction* action)
{
    // Qt flips a checkable item before telling us; the handler sets the mark itself.
    if (action->isCheckable()) {
        const QSignalBlocker block(action);
        action->setChecked(!action->isChecked());
    }
    try {
        runMenuCommand(action->objectName());
    } catch (...) {
        ReportUnhandled(action->objectName().toStdString());
    }
}

MenuBar* menuBar() { return theBar; }
void setMenuBar(MenuBar* bar) { theBar = bar; }

QAction* menuItem(const QString& name) { return theBar ? theBar->item(name) : nullptr; }

QAction* quitItem()
{
    if (!theBar) return nullptr;
    for (const QAction* menu : theBar->menus())
        for (QAction* item : theBar->items(menu->objectName()))
            if (theBar->role(item) == MenuRole::Quit) return item;
    return nullptr;
}

void addApplicationMenuHandler(const QString& item, MenuHandler handler)
{
    registry().app.insert(item.toLower(), std::move(handler));
}

void setApplicationEnableMenuItems(std::function<void()> handler)
{
    registry().appEnable = std::move(handler);
}

void addControlMenuHandler(QWidget* control, const QString& item, MenuHandler handler)
{
    forgetControlWhenDestroyed(control);
    registry().controls[control].insert(item.toLower(), std::move(handler));
}

void setControlEnableMenuItems(QWidget* control, std::function<void()> handler)
{
    forgetControlWhenDestroyed(control);
    registry().controlEnable.insert(control, std::move(handler));
}

bool menuHandlerInReach(const QString& item)
{
    if (controlHandlerInReach(item)) return true;
    if (Window* w = frontWindow(); w && w->hasMenuHandler(item)) return true;
    if (registry().app.contains(item.toLower())) return true;
    return builtinInReach(item);
}

bool runMenuCommand(const QString& item)
{
    const QString key = item.toLower();
    for (QWidget* c : focusChain()) {
        const auto handlers = registry().controls.value(c);
        const auto it = handlers.constFind(key);
        if (it != handlers.constEnd() && (*it)()) return true;
    }
    if (Window* w = frontWindow(); w && w->runMenuHandler(item)) return true;
    const auto it = registry().app.constFind(key);
    if (it != registry().app.constEnd()) {
        const MenuHandler handler = *it;
        if (handler()) return true;
    }
    return runBuiltin(item);
}

}  // namespace fw
