#include "framework/modal_dialog.h"

#include <QApplication>
#include <QWindow>

#include "framework/ask_in_front.h"

namespace fw {

namespace {

// A question about a window's work belongs to that window; any other dialog to the
// window the user works in.
QWidget* dialogParent()
{
    if (QWidget* asking = askingWindow(); asking && asking->isVisible()) return asking;
    return QApplication::activeWindow();
}

}  // namespace

bool runModal(QDialog& dialog)
{
    const QPointer<QDialog> alive(&dialog);
    // Transient for the window, not its child: the window manager keeps the dialog
    // over it and Qt centres it there, yet the window's end leaves it standing (the
    // window's platform window is held weakly).
    QWidget* over = dialogParent();
    QWindow* overWindow = over && over != &dialog ? over->window()->windowHandle() : nullptr;
    (void)dialog.winId();
    dialog.windowHandle()->setTransientParent(overWindow);
    dialog.exec();
    return !alive.isNull();
}

}  // namespace fw
