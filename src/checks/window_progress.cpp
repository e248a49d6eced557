#include "checks/window_progress.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

#include "framework/fonts.h"
#include "framework/menus.h"
#include "settings/localization.h"

namespace {

QString kProgressText() { return QStringLiteral("Oligo being analysed: "); }

QLabel* label(QWidget* control, int points, bool boldItalic)
{
    auto* l = static_cast<QLabel*>(control);
    fw::setTextStyle(l, points, boldItalic, boldItalic);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

}  // namespace

QString Window_Progress::CancelHint()
{
    return QStringLiteral("Press Escape or Ctrl+. to cancel");
}

void Window_Progress::Layout()
{
    setWindowTitle(Localization::kWin_Progress());
    setDesignSize(QSize(411, 120));
    resize(411, 120);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
}

void Window_Progress::CreateControls() { CreateControls0(); }

void Window_Progress::CreateControls0()
{
    auto* bar = addControl(new QProgressBar, QStringLiteral("ProgressBar1"), {27, 48, 326, 25},
                           fw::LockNone, fw::ControlKind::ProgressBar);
    bar->setRange(0, 100);
    bar->setValue(0);
    label(addControl(new QLabel(kProgressText()), QStringLiteral("ST_Window_Progress_Text"),
                     {27, 14, 307, 20}, fw::LockNone, fw::ControlKind::StaticText),
          10, false);
    auto* hint = label(addControl(new QLabel(QStringLiteral("Cancel Info")),
                                  QStringLiteral("ST_Window_Progress_HelpText"), {27, 85, 343, 26},
                                  fw::LockNone, fw::ControlKind::StaticText),
                       10, true);
    onOpen(hint, [this] { ST_Window_Progress_HelpText_Open(); });
}

void Window_Progress::ST_Window_Progress_HelpText_Open()
{
    control<QLabel>(QStringLiteral("ST_Window_Progress_HelpText"))->setText(CancelHint());
}

namespace {

// Escape, or Ctrl+. (Cmd+. on a Mac keyboard).
bool isCancelKey(const QKeyEvent& event)
{
    const bool period = event.key() == Qt::Key_Period &&
                        (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    return event.key() == Qt::Key_Escape || period;
}

}  // namespace

void Window_Progress::cancelCheck()
{
    if (cancel_) cancel_();
}

bool Window_Progress::Event_CancelClose(bool)
{
    // The close box while a check runs does what Escape does: the check stops,
    // and the window closes as it ends.
    if (!cancel_) return false;
    cancelCheck();
    return true;
}

void Window_Progress::keyPressEvent(QKeyEvent* event)
{
    if (isCancelKey(*event)) {
        cancelCheck();
        return;
    }
    fw::Window::keyPressEvent(event);
}

namespace checks {

namespace {

// While the progress window blocks the window of the check, what Qt lets through
// to it is kept out here too: drops and input methods' text, and the shortcuts Qt
// tries before it keeps a key out, but for Escape and Ctrl+. (they cancel) and
// Quit's.
class BlockedWindowInput : public QObject {
public:
    BlockedWindowInput(Window_Progress& progress, QWidget& blocked, std::function<void()> cancel)
        : QObject(&progress), blocked_(&blocked), cancel_(std::move(cancel))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !blocked_ || widget->window() != blocked_) return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            event->ignore();
            return true;
        case QEvent::InputMethod:
            return true;
        case QEvent::ShortcutOverride:
            break;
        default:
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const QAction* quit = fw::quitItem();
        if (quit && !quit->shortcut().isEmpty() &&
            quit->shortcut() == QKeySequence(key->keyCombination()))
            return false;
        if (isCancelKey(*key)) cancel_();
        // Claimed for the blocked window, which Qt then keeps it out of.
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> blocked_;
    std::function<void()> cancel_;
};

}  // namespace

CheckProgress::CheckProgress(QWidget* command, int lastIndex, std::function<void()> cancel)
    : lastIndex_(lastIndex)
{
    Window_Progress& w = Window_Progress::instance();
    w.setCancel(cancel);
    w.setWindowTitle(QStringLiteral("Checking Oligos"));
    // An empty list gives -1: the bar then simply shows nothing done. A range of
    // one value would be Qt's busy indicator: the bar starts one below, so a list of
    // one oligo shows it full at once.
    w.control<QProgressBar>(QStringLiteral("ProgressBar1"))
        ->setRange(std::min(0, lastIndex - 1), lastIndex);
    setRow(0);
    if (QWidget* blocked = command ? command->window() : nullptr) {
        w.setParent(blocked, Qt::Dialog);
        w.setWindowModality(Qt::WindowModal);
        // A click or key on that window brings the progress window back to the user,
        // wherever the manager let them send it.
        blocked_ = std::make_unique<fw::BlockedWindow>(*blocked, w, [&w] {
            QApplication::beep();
            w.comeToUser({});
        });
        blockedWindowInput_ = new BlockedWindowInput(w, *blocked, cancel);
    }
    // Quit's key works here as in every window with a menu bar.
    if (QAction* quit = fw::quitItem()) w.addAction(quit);
    w.showWindow();
}

CheckProgress::~CheckProgress()
{
    blocked_.reset();
    delete blockedWindowInput_.data();
    if (Window_Progress* w = Window_Progress::existing()) {
        w->setCancel(nullptr);
        w->close();
    }
}

void CheckProgress::setRow(int index)
{
    index = std::min(index, lastIndex_);
    if (index < 0) return;  // no rows
    Window_Progress* w = Window_Progress::existing();
    if (!w) return;
    w->control<QProgressBar>(QStringLiteral("ProgressBar1"))->setValue(index);
    w->control<QLabel>(QStringLiteral("ST_Window_Progress_Text"))
        ->setText(kProgressText() + QString::number(index));
}

}  // namespace checks
