#include "framework/ask_in_front.h"

#include <QPointer>

#include "framework/window.h"

namespace fw {

namespace {

QPointer<QWidget>& asking()
{
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

bool KeepUnsavedWorkInFront(Window& window, const MessageDialog& question,
                            const std::function<bool()>& save,
                            const std::function<void()>& discard)
{
    window.showWindow();
    // The dialog would otherwise belong to the window active before (the one that
    // was clicked): the window manager keeps a dialog's own window right under it,
    // and would raise that one over the window asking.
    QPointer<QWidget> before = asking();
    asking() = &window;
    struct Restore {
        QPointer<QWidget> previous;
        ~Restore() { asking() = previous; }
    } restore{before};
    return KeepUnsavedWork(question, save, discard);
}

QWidget* askingWindow() { return asking().data(); }

}  // namespace fw
