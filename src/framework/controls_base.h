#pragma once
// What the framework keeps about each control a window places: its kind, its
// rectangle in window coordinates and its edge locks, plus the per-control events
// (open, mouse enter and exit) that the owning window handles.
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace fw {

enum Lock : unsigned {
    LockNone = 0,
    LockLeft = 1,
    LockTop = 2,
    LockRight = 4,
    LockBottom = 8,
};
using Locks = unsigned;

// The kind of control, as code that walks a window's controls asks for it
// (fonts are applied by kind, the splitter treats lists and fields apart).
enum class ControlKind {
    Other,
    StaticText,
    EditField,
    Listbox,
    PopupMenu,
    PushButton,
    BevelButton,
    CheckBox,
    RadioButton,
    TabPanel,
    GroupBox,
    Canvas,
    Splitter,
    ProgressBar,
    UpDownArrows,
    DisclosureTriangle,
};

// The kind stored on a control (Other for a widget no window placed).
ControlKind controlKind(const QWidget* control);
void setControlKind(QWidget* control, ControlKind kind);
// Multi-line edit fields are told apart from single-line ones by this flag.
bool isMultiLine(const QWidget* control);
void setMultiLine(QWidget* control, bool multiLine);

// The kind names used by the settings ("StaticText", "EditField", "Listbox",
// "TabPanel", "PushButton", "CheckBox"); a name matches its kind only.
bool isOfKindName(const QWidget* control, const QString& kindName);

// A single-line field holds its text whole: Qt's default maximum length (32,767
// characters) would cut a longer stored value the moment it is shown.
void holdTextWhole(QLineEdit* field);

// Per-control events. The window runs a control's Open handlers after all of its
// controls exist, in creation order; enter and exit come from the mouse.
void onMouseEnter(QWidget* control, std::function<void()> handler);
void onMouseExit(QWidget* control, std::function<void()> handler);
// Forgets the enter and exit handlers of `root` and every control inside it: a
// window going away calls it first, since deleting a control under the mouse
// sends a last Leave to handlers whose window is already half gone.
void dropMouseHandlers(QWidget* root);

}  // namespace fw
