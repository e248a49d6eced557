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

// While it lives, `window` is shown in front and the dialogs shown belong to it.
class InFront {
public:
    explicit InFront(Window& window)
    {
        window.showWindow();
        previous_ = asking();
        // The dialog would otherwise belong to the window active before (the one
        // that was clicked): the window manager keeps a dialog's own window right
        // under it, and would raise that one over the window asking.
        asking() = &window;
    }
    ~InFront() { asking() = previous_; }
    InFront(const InFront&) = delete;
    InFront& operator=(const InFront&) = delete;

private:
    QPointer<QWidget> previous_;
};

}  // namespace

bool KeepUnsavedWorkInFront(Window& window, const MessageDialog& question,
                            const std::function<bool()>& save,
                            const std::function<void()>& discard)
{
    const InFront inFront(window);
    return KeepUnsavedWork(question, save, discard);
}

DialogAnswer AskInFront(Window& window, const MessageDialog& question)
{
    const InFront inFront(window);
    return dialogs().messageDialog(question);
}

QWidget* askingWindow() { return asking().data(); }

}  // namespace fw
