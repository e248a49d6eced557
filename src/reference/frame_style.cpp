/*
 * Shared frame settings for the fixed-size reference windows, each applied to an fw::Window by a
 * free function. CloseOnEscape attaches an event filter object that the window owns, so it lives
 * exactly as long as the window.
 */
#include "reference/frame_style.h"

#include <QKeyEvent>
#include <QPalette>

#include "framework/window.h"

namespace FrameStyle {

void FixSize(fw::Window& window, QSize size)
{
    window.setMinimumSize(size);
    window.setMaximumSize(size);
}

void WhiteBackground(fw::Window& window)
{
    QWidget* content = window.contentArea();
    // The palette's Window colour is painted only when the widget fills its own background.
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
}

void CloseAndMinimiseOnly(fw::Window& window)
{
    // CustomizeWindowHint drops the default decorations, so only the title, close and minimise
    // hints listed here appear.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

namespace {

// Closes its window on an Escape that no control of the window took for itself.
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        // The filter is installed only on the window, so watched is that window; Escape with any
        // modifier passes on untouched.
        static_cast<QWidget*>(watched)->close();
        return true;
    }
};

}  // namespace

void CloseOnEscape(fw::Window& window) { new EscapeCloses(&window); }

}  // namespace FrameStyle
