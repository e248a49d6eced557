/*
 * Builds the pieces that the information windows share. Each Add function creates a control,
 * registers it with the window through addControl under a name, rectangle and lock set, then
 * styles it. SetFrame sets the title, size limits and optional background, and makes Escape close
 * the window. The remaining helpers route pointer and focus events to callbacks, join text lines
 * with the preferences' line end, and hand a list's model to the clipboard copier.
 */
#include "reference/info_window.h"

#include "framework/default_button.h"

#include <QEvent>
#include <QFrame>
#include <QKeySequence>
#include <QPalette>

#include "controls/listbox.h"
#include "framework/convert.h"
#include "framework/fonts.h"
#include "reference/frame_style.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/table_copy.h"

namespace InfoWindows {

namespace {

// Builds the font from the system font each time, so a font the control had before does not carry
// over.
void applyStyle(QWidget* control, int points, bool bold, bool italic)
{
    control->setFont(fw::withTextSize(fw::systemFont(), points, bold, italic));
}

void setColour(QWidget* control, QPalette::ColorRole role, const QColor& colour)
{
    // Works on a copy of the palette because setPalette replaces the whole palette; the other
    // roles keep their values.
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

// Runs a handler on each FocusIn of its control; being parented to the control, it is deleted
// along with it.
class FocusEvents : public QObject {
public:
    FocusEvents(QWidget* control, std::function<void()> handler)
        : QObject(control), handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::FocusIn) handler_();
        // Returning false lets the focus event go on to the control as usual.
        return false;
    }

private:
    std::function<void()> handler_;
};

}  // namespace

void SetFrame(fw::Window& window, const QString& title, QSize design, QSize minimum,
              QSize maximum, std::optional<unsigned> background)
{
    window.setWindowTitle(title);
    // The limits are set before the resize so the design size is clamped into them; equal limits
    // give a fixed window.
    window.setMinimumSize(minimum);
    window.setMaximumSize(maximum);
    if (background) {
        window.contentArea()->setAutoFillBackground(true);
        // QColor::fromRgb ignores the top byte, so a value such as 0xFFF0EB gives an opaque colour
        // with red FF, green F0 and blue EB.
        setColour(window.contentArea(), QPalette::Window, QColor::fromRgb(*background));
    }
    window.resize(design);
    window.contentArea()->resize(design);
    FrameStyle::CloseOnEscape(window);  // the information windows hold no input
}

QLabel* AddStaticText(fw::Window& window, const QString& name, QRect rect, fw::Locks locks,
                      const QString& text, const TextStyle& style)
{
    auto* label = window.addControl(new QLabel(text), name, rect, locks,
                                    fw::ControlKind::StaticText);
    applyStyle(label, style.points, style.bold, style.italic);
    label->setAlignment(style.alignment);
    label->setWordWrap(style.multiLine);
    setColour(label, QPalette::WindowText, style.colour);
    return label;
}

QPushButton* AddCopyButton(fw::Window& window, const QString& name, QRect rect,
                           fw::Locks locks, std::function<void()> action)
{
    auto* button = window.addControl(new QPushButton(Localization::kPB_Copy_Caption()), name,
                                     rect, locks, fw::ControlKind::PushButton);
    applyStyle(button, 12, false, false);
    // The button is the connection's context, so the action stops being called once the button is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, button, std::move(action));
    return button;
}

QPushButton* AddCloseButton(fw::Window& window, const QString& name, QRect rect,
                            fw::Locks locks)
{
    auto* button = window.addControl(new QPushButton(Localization::kPB_Close_Caption()), name,
                                     rect, locks, fw::ControlKind::PushButton);
    applyStyle(button, 12, true, false);
    QObject::connect(button, &QPushButton::clicked, &window, &QWidget::close);
    fw::setDefaultButton(window, button);
    return button;
}

Listbox* AddList(fw::Window& window, const QString& name, QRect rect, fw::Locks locks,
                 int columns, std::string_view widths, bool heading, int points)
{
    auto* list = window.addControl(new Listbox(columns), name, rect, locks,
                                   fw::ControlKind::Listbox);
    applyStyle(list, points, false, false);
    list->SetHasHeading(heading);
    list->SetColumnWidths(widths);
    list->SetColumnsResizable(false);
    return list;
}

void AddLine(fw::Window& window, const QString& name, QPoint from, QPoint to)
{
    // Points with equal y give a horizontal rule and any others a vertical one; for example,
    // (20,100) to (320,100) gives QRect(20,100,300,1).
    const bool horizontal = from.y() == to.y();
    auto* line = new QFrame;
    line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    setColour(line, QPalette::WindowText, Qt::black);
    // One pixel across: a rectangle of no height would leave the rule hidden.
    const QRect rect = horizontal ? QRect(from.x(), from.y(), to.x() - from.x(), 1)
                                  : QRect(from.x(), from.y(), 1, to.y() - from.y());
    window.addControl(line, name, rect, fw::LockNone, fw::ControlKind::Other);
}

void SetHelpText(QLabel* helpLine, QWidget* control, const QString& enter, const QString& exit)
{
    if (!enter.isNull()) fw::onMouseEnter(control, [helpLine, enter] { helpLine->setText(enter); });
    // The exit handler is installed even for a null exit text, so leaving the control then empties
    // the help line.
    fw::onMouseExit(control, [helpLine, exit] { helpLine->setText(exit); });
}

void OnGotFocus(QWidget* control, std::function<void()> handler)
{
    // The control owns the filter object, so no handle is kept or returned.
    new FocusEvents(control, std::move(handler));
}

QString Lines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    bool first = true;
    for (std::string_view line : lines) {
        // The separator goes before every line but the first: {"a","b"} becomes a, CR, b, and an
        // empty list gives an empty string.
        if (!first) text += GlobalPreferences::CR();
        text += line;
        first = false;
    }
    return fw::toQt(text);
}

void CopyList(std::string_view title, const Listbox& list)
{
    // Passes the list's model and whether its heading row is shown; the title names the copied
    // table.
    Global_Methods::CopyListboxToClipboard(title, list.listModel(), list.HasHeading());
}

}  // namespace InfoWindows
