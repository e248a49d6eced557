/*
 * Builds the fixed-size download window and links it to one shared updater. CreateControls lays
 * out the title, a 0 to 100 progress bar with no percentage text, a progress label and Cancel.
 * ResetProgress returns the bar and the label to empty. Cancel asks the held updater, if there is
 * one, to close before closing the window.
 */
#include "reference/window_auto_update.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "framework/fonts.h"
#include "reference/auto_update.h"
#include "reference/frame_style.h"

namespace {

constexpr QSize kSize(500, 121);

}  // namespace

void wAutoUpdate::Associate(std::shared_ptr<cAutoUpdate> updater)
{
    // Moving into Updater releases the previous pointer; passing an empty pointer leaves the
    // window with no updater.
    Updater = std::move(updater);
}

void wAutoUpdate::ResetProgress()
{
    auto* bar = control<QProgressBar>(QStringLiteral("pbDownload"));
    bar->setMaximum(100);
    // The maximum is set again together with the value, so the bar reads empty against a range of
    // 100.
    bar->setValue(0);
    control<QLabel>(QStringLiteral("stProgress"))->clear();
}

void wAutoUpdate::Layout()
{
    setWindowTitle(QStringLiteral("Untitled"));
    setDesignSize(kSize);
    FrameStyle::FixSize(*this, kSize);
    FrameStyle::CloseAndMinimiseOnly(*this);
}

void wAutoUpdate::CreateControls() { CreateControls0(); }

void wAutoUpdate::CreateControls0()
{
    auto* bar = addControl(new QProgressBar, QStringLiteral("pbDownload"), QRect(20, 49, 460, 20),
                           fw::LockNone, fw::ControlKind::ProgressBar);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);

    auto* title = addControl(new QLabel, QStringLiteral("stTitle"), QRect(20, 17, 460, 20),
                             fw::LockNone, fw::ControlKind::StaticText);
    title->setTextFormat(Qt::PlainText);  // the update's name comes from the web page
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    auto* progress = addControl(new QLabel, QStringLiteral("stProgress"), QRect(20, 70, 253, 20),
                                fw::LockNone, fw::ControlKind::StaticText);
    fw::setTextSize(progress, 10);

    auto* cancel = addControl(new QPushButton(QStringLiteral("Cancel")),
                              QStringLiteral("btnCancel"), QRect(400, 81, 80, 20), fw::LockNone,
                              fw::ControlKind::PushButton);
    connect(cancel, &QPushButton::clicked, this, [this] { btnCancel_Action(); });
}

void wAutoUpdate::btnCancel_Action()
{
    // With no associated updater, Cancel only closes the window.
    if (Updater) Updater->Close();
    close();
}
