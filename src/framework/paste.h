#pragma once
// Pastes into Qt's own text widgets (line edits, text edits, plain text edits) take
// the clipboard's text through textToPaste(), as the sequence view's do: one rule
// for every field, so a paste whose text never arrived from another program leaves
// the field as it was and says so.
#include <QClipboard>

#include <functional>

class QLineEdit;
class QObject;
class QString;
class QWidget;

namespace fw {

// Pastes the clipboard's (or X11 selection's) text into `field` as Qt's own paste
// would, as one undo step. False, with nothing done, where `field` is no line
// edit, text edit or plain text edit, or is read-only.
bool pasteInto(QWidget* field, QClipboard::Mode mode = QClipboard::Clipboard);

// The line edit whose keys `widget` takes and hands on to it directly, past every
// event filter (a spin box's, an editable pop-up's); nullptr for any other widget.
QLineEdit* lineEditTakingKeysOf(QObject* widget);

// A field that takes only some texts: a refused text is not pasted.
void setPasteCheck(QWidget* field, std::function<bool(const QString&)> accepts);

// Keeps the rule for every Qt text widget of the application, whichever way the
// paste comes (its key, its context menu's item, a middle click on X11), also for
// the line edit of a spin box or an editable pop-up, which takes its keys through
// that widget. Done once; later calls do nothing.
void routePastesThroughTheClipboardService();

}  // namespace fw
