/*
 * Keeps a control's kind and multi-line flag as dynamic Qt properties on the widget itself, so any
 * code holding the widget can read them back. Mouse enter and exit handlers live in a HoverEvents
 * child object that filters its parent's events. The first onMouseEnter or onMouseExit on a
 * control creates that object, and later calls find it again by object name. dropMouseHandlers
 * empties every such list under a widget but leaves the filters installed.
 */
#include "framework/controls_base.h"

#include <QEvent>
#include <QHash>
#include <QLineEdit>

#include <limits>

namespace fw {

namespace {

const char* const kKindProperty = "fwControlKind";
const char* const kMultiLineProperty = "fwMultiLine";

// One filter object per control, parented to it so it goes with the control.
class HoverEvents : public QObject {
public:
    static constexpr const char* kName = "fwHoverEvents";
    explicit HoverEvents(QWidget* control) : QObject(control)
    {
        setObjectName(QString::fromLatin1(kName));
        control->installEventFilter(this);
    }
    std::vector<std::function<void()>> enter, exit;

    static HoverEvents* of(QWidget* control)
    {
        // Found by name: this class has no meta-object for findChild<> to tell it apart.
        if (auto* found = control->findChild<QObject*>(QString::fromLatin1(kName),
                                                       Qt::FindDirectChildrenOnly))
            return static_cast<HoverEvents*>(found);
        return new HoverEvents(control);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the parent's own events run handlers. Returning false lets every event, Enter and
        // Leave included, go on to the control as usual.
        if (watched == parent()) {
            if (event->type() == QEvent::Enter)
                for (const auto& f : enter) f();
            else if (event->type() == QEvent::Leave)
                for (const auto& f : exit) f();
        }
        return false;
    }
};

}  // namespace

ControlKind controlKind(const QWidget* control)
{
    if (!control) return ControlKind::Other;
    const QVariant v = control->property(kKindProperty);
    // A control that setControlKind was never called on reads as Other.
    return v.isValid() ? static_cast<ControlKind>(v.toInt()) : ControlKind::Other;
}

void holdTextWhole(QLineEdit* field) { field->setMaxLength(std::numeric_limits<int>::max()); }

void setControlKind(QWidget* control, ControlKind kind)
{
    control->setProperty(kKindProperty, static_cast<int>(kind));
}

bool isMultiLine(const QWidget* control)
{
    return control && control->property(kMultiLineProperty).toBool();
}

void setMultiLine(QWidget* control, bool multiLine)
{
    control->setProperty(kMultiLineProperty, multiLine);
}

bool isOfKindName(const QWidget* control, const QString& kindName)
{
    static const QHash<QString, ControlKind> kinds = {
        {QStringLiteral("statictext"), ControlKind::StaticText},
        {QStringLiteral("editfield"), ControlKind::EditField},
        {QStringLiteral("listbox"), ControlKind::Listbox},
        {QStringLiteral("tabpanel"), ControlKind::TabPanel},
        {QStringLiteral("pushbutton"), ControlKind::PushButton},
        {QStringLiteral("checkbox"), ControlKind::CheckBox},
        {QStringLiteral("popupmenu"), ControlKind::PopupMenu},
        {QStringLiteral("radiobutton"), ControlKind::RadioButton},
        {QStringLiteral("groupbox"), ControlKind::GroupBox},
        {QStringLiteral("canvas"), ControlKind::Canvas},
    };
    // The name is lowercased first, so "EditField" and "editfield" both map to EditField. A name
    // not in the table answers false whatever the control's kind, so no name ever matches Other.
    const auto it = kinds.constFind(kindName.toLower());
    return it != kinds.constEnd() && controlKind(control) == *it;
}

void onMouseEnter(QWidget* control, std::function<void()> handler)
{
    HoverEvents::of(control)->enter.push_back(std::move(handler));
}

void onMouseExit(QWidget* control, std::function<void()> handler)
{
    HoverEvents::of(control)->exit.push_back(std::move(handler));
}

void dropMouseHandlers(QWidget* root)
{
    // findChildren searches recursively, so it finds the filter of root itself and of every nested
    // control. The lists are emptied but the filters stay installed, and a later onMouseEnter
    // reuses the same object.
    for (QObject* found : root->findChildren<QObject*>(QString::fromLatin1(HoverEvents::kName))) {
        auto* hover = static_cast<HoverEvents*>(found);
        hover->enter.clear();
        hover->exit.clear();
    }
}

}  // namespace fw
