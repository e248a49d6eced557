#pragma once
// The Tab key's path through a window: its controls in reading order.
#include <QRectF>

#include <functional>

class QRadioButton;
class QWidget;

namespace fw {

// Links the Tab chain of every control under `root` in reading order: top to
// bottom, and left to right within a row; controls on either side of a splitter
// form two groups, the left one first. A tab panel's tabs come before its pages'
// controls, each page in turn. `rectOf` gives where a control stands (any one
// coordinate system shared by the children of one parent).
void orderTabChain(QWidget* root, const std::function<QRectF(const QWidget*)>& rectOf);

// Gives the focus to the first field of `window` in reading order: the first
// control Tab reaches that shows, passing over tab bars (which only choose the
// page: the chosen page's first control is the field) and folds. Where that is a
// push button other than the window's default button, the default takes it, so
// that Return presses the default. Nothing happens when the window has no such
// control.
void focusFirstField(QWidget* window);

// Of a group of choices that exclude each other, Tab stops at the chosen one only
// (at each while none is chosen); the arrow keys choose among them.
void keepOneTabStop(QRadioButton* choice);

}  // namespace fw
