#include "app/window_splash.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>

#include "app/app.h"
#include "app/startup.h"
#include "framework/event_loop.h"
#include "framework/fonts.h"
#include "menubar_resources/app_resources.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

namespace {

constexpr QSize kSize(457, 206);

}  // namespace

void Window_Splash::Layout()
{
    setWindowTitle(Localization::kWin_Splash());
    setDesignSize(kSize);
    setMinimumSize(kSize);
    setMaximumSize(kSize);
    // A plain modal dialog: nothing on it for the user to act on, not even a
    // close button, since closing is the timer's work.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    contentArea()->setAutoFillBackground(true);
    QPalette palette = contentArea()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    contentArea()->setPalette(palette);
}

void Window_Splash::CreateControls()
{
    auto* timer = new fw::Timer(this, QStringLiteral("Timer_SplashScreen"),
                                Startup::hooks().SplashPeriodMs, fw::Timer::Mode::Off);
    timer->setAction([this] { Timer_SplashScreen_Action(); });

    auto* version = addControl(new QLabel(QStringLiteral("version")), QStringLiteral("ST_version"),
                               QRect(226, 177, 206, 20), fw::LockNone,
                               fw::ControlKind::StaticText);
    fw::setTextFont(version, fw::kSystemFontName);
    fw::setTextSize(version, 10);
    onOpen(version, [this] { ST_version_Open(); });
}

void Window_Splash::ST_version_Open()
{
    control<QLabel>(QStringLiteral("ST_version"))
        ->setText(QStringLiteral("version ") + fw::checked(App(), "App")->LongVersion());
}

void Window_Splash::Event_Open()
{
    // The backdrop: the picture scaled into the window whole, the margins in the
    // colour of its corner so that it reaches from edge to edge.
    const QPixmap picture = SplashMac();
    if (picture.isNull()) return;
    QPixmap backdrop(kSize);
    backdrop.fill(picture.toImage().pixelColor(0, 0));
    const QPixmap scaled = picture.scaled(kSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter(&backdrop).drawPixmap((kSize.width() - scaled.width()) / 2, 0, scaled);
    QPalette palette = contentArea()->palette();
    palette.setBrush(QPalette::Window, backdrop);
    contentArea()->setPalette(palette);
}

void Window_Splash::Timer_SplashScreen_Action()
{
    // A failure here is reported, and the splash closes all the same: nothing
    // else would ever close it, and start-up waits for it.
    Module_Errors::Guard("Window_Splash.Controls.Timer_SplashScreen.Action", [] {
        Startup::run(Startup::hooks().InitialiseAminoAcids);
    });
    close();
}
