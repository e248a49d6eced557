#include "checks/window_progress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

#include "framework/fonts.h"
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

// Keeps the user's input from the other windows while a check runs, as a modal
// window would, but lets through what must always reach the check or the
// program: Escape and Ctrl+. (they cancel), the menus (Quit) and, being no
// input, every close box and the session's end.
class InputGuard : public QObject {
public:
    InputGuard(std::function<void()> cancel) : cancel_(std::move(cancel))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || dynamic_cast<Window_Progress*>(widget->window())) return false;
        if (widget->inherits("QMenuBar") || widget->inherits("QMenu")) return false;
        if (event->type() == QEvent::KeyPress && isCancelKey(*static_cast<QKeyEvent*>(event)))
            cancel_();
        return true;
    }

private:
    std::function<void()> cancel_;
};

}  // namespace

CheckProgress::CheckProgress(int lastIndex, std::function<void()> cancel)
    : lastIndex_(lastIndex), inputGuard_(std::make_unique<InputGuard>(cancel))
{
    Window_Progress& w = Window_Progress::instance();
    w.setCancel(std::move(cancel));
    w.setWindowTitle(QStringLiteral("Checking Oligos"));
    // An empty list gives -1: the bar then simply shows nothing done. A range of
    // one value would be Qt's busy indicator: the bar starts one below, so a list of
    // one oligo shows it full at once.
    w.control<QProgressBar>(QStringLiteral("ProgressBar1"))
        ->setRange(std::min(0, lastIndex - 1), lastIndex);
    setRow(0);
    w.showWindow();
}

CheckProgress::~CheckProgress()
{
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
