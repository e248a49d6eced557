#pragma once
// The menu model: one set of named QActions shown by every window's menu bar.
// Commands are bound by item name at three levels and tried in this order: the
// focused control, the front window, the application; then the framework's own
// editing commands on a focused text widget. Enabling runs before a menu opens
// and before a shortcut fires.
#include <QAction>
#include <QList>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace fw {

class Window;
using MenuHandler = std::function<bool()>;

enum class MenuRole { Normal, Quit, Preferences, Application };

class MenuBar : public QObject {
    Q_OBJECT

public:
    explicit MenuBar(QObject* parent = nullptr);
    ~MenuBar() override;

    // Appends a menu to the bar; answers its action (the menu's title item).
    QAction* addMenu(const QString& name, const QString& text);
    // Appends an item to the named menu. The text "-" makes a separator.
    // `shortcut` uses the "Cmd+Shift+O" notation; Cmd is Ctrl here.
    QAction* addItem(const QString& menuName, const QString& name, const QString& text,
                     const QString& shortcut = QString(), bool autoEnable = true,
                     MenuRole role = MenuRole::Normal);

    // The first item (or menu) with this name anywhere in the bar, or nullptr.
    QAction* item(const QString& name) const;
    // The menu with this name among the bar's menus, or nullptr.
    QAction* child(const QString& menuName) const;
    QList<QAction*> menus() const { return menus_; }
    QList<QAction*> items(const QString& menuName) const;
    bool autoEnable(const QAction* item) const;
    MenuRole role(const QAction* item) const;

    // Replaces every item of a menu at run time (the Sequences menu).
    void setItems(const QString& menuName, const QList<QAction*>& items);

    // Gives a window a menu bar showing these menus.
    void installOn(Window* window);

    // The enabling pass: all items off, then on where a handler is in reach and
    // the item enables itself, then the enabling events of the application, the
    // front window and the focused control.
    void update();

    static QString shortcutText(const QString& notation);

private:
    void rebuildMenus();
    void onTriggered(QAction* action);

    QList<QAction*> menus_;
    QHash<QAction*, QList<QAction*>> menuItems_;
    QHash<const QAction*, bool> autoEnable_;
    QHash<const QAction*, MenuRole> roles_;
    QList<QPointer<Window>> windows_;
};

// The application's menu bar (set once at start-up).
MenuBar* menuBar();
void setMenuBar(MenuBar* bar);
// The item with this name in the application's menu bar, or nullptr.
QAction* menuItem(const QString& name);
// The application's Quit item, or nullptr.
QAction* quitItem();

// Application-level handlers and enabling event.
void addApplicationMenuHandler(const QString& item, MenuHandler handler);
void setApplicationEnableMenuItems(std::function<void()> handler);
// Control-level handlers (registered per control instance) and enabling event.
void addControlMenuHandler(QWidget* control, const QString& item, MenuHandler handler);
void setControlEnableMenuItems(QWidget* control, std::function<void()> handler);

// Whether a handler for `item` is in reach now (focused control, front window, app).
bool menuHandlerInReach(const QString& item);
// Runs the command `item` as if chosen from the menu; true when it was handled.
bool runMenuCommand(const QString& item);

}  // namespace fw
