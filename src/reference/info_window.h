#pragma once
// What the read-only information windows share: their frame, their static texts,
// lists and Copy/Close buttons, the help line, and the title, position and size
// each keeps in the preferences under its class name.
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "framework/window.h"
#include "guistate/stored_geometry.h"

class Listbox;

namespace InfoWindows {

// The look of a control's text. Size 0 is the system's default size.
struct TextStyle {
    int points = 0;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool multiLine = false;
    QColor colour = Qt::black;
};

// Title, design size, size limits (equal limits fix the size) and, when given,
// the window's own background colour (&hRRGGBB).
void SetFrame(fw::Window& window, const QString& title, QSize design, QSize minimum,
              QSize maximum, std::optional<unsigned> background = std::nullopt);

QLabel* AddStaticText(fw::Window& window, const QString& name, QRect rect, fw::Locks locks,
                      const QString& text, const TextStyle& style);
// The Copy button ("Copy", 12 points) running `action` when pressed.
QPushButton* AddCopyButton(fw::Window& window, const QString& name, QRect rect,
                           fw::Locks locks, std::function<void()> action);
// The Close button ("Close", 12 points bold): the window's default button, which
// Return and Enter press, and which closes the window as its close box does.
QPushButton* AddCloseButton(fw::Window& window, const QString& name, QRect rect,
                            fw::Locks locks);
// A list of fixed texts: `columns` columns, the column-width text, a heading row
// or none, its text size; every column's sorting left to the caller.
Listbox* AddList(fw::Window& window, const QString& name, QRect rect, fw::Locks locks,
                 int columns, std::string_view widths, bool heading, int points);
// A horizontal or vertical rule, one pixel wide and black.
void AddLine(fw::Window& window, const QString& name, QPoint from, QPoint to);

// The help line follows the pointer: entering `control` shows `enter` (unless
// `enter` is null), leaving it shows `exit`.
void SetHelpText(QLabel* helpLine, QWidget* control, const QString& enter, const QString& exit);
// Runs `handler` whenever `control` receives the keyboard focus.
void OnGotFocus(QWidget* control, std::function<void()> handler);

// The lines joined by the end-of-line, none after the last.
QString Lines(std::initializer_list<std::string_view> lines);

// The list's whole table (headings when it shows them) on the clipboard under `title`.
void CopyList(std::string_view title, const Listbox& list);

}  // namespace InfoWindows

// The base of the information windows: one shared instance, and the geometry
// restored when the window opens and stored when it closes.
template <class W>
class InfoWindow : public fw::WindowClass<W> {
protected:
    void Event_Open() override { StoredGeometry::Restore(*this); }
    void Event_Close() override { StoredGeometry::Store(*this); }
};
