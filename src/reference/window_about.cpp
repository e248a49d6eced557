/*
 * Builds the fixed-size About window: a canvas that draws the program picture, the bold program
 * name and a version line. Layout sets the frame, and CreateControls adds the controls. The
 * picture and the version text are filled in only by the open handlers, so both stay empty until
 * the window opens.
 */
#include "reference/window_about.h"

#include <QLabel>
#include <QPainter>

#include "controls/canvas.h"
#include "framework/fonts.h"
#include "menubar_resources/app_resources.h"
#include "menubar_resources/program_version.h"
#include "reference/frame_style.h"
#include "settings/localization.h"

void Window_About::Layout()
{
    setWindowTitle(Localization::kWindow_About());
    const QSize size(541, 276);
    setDesignSize(size);
    FrameStyle::FixSize(*this, size);
    FrameStyle::CloseAndMinimiseOnly(*this);
    FrameStyle::WhiteBackground(*this);
    FrameStyle::CloseOnEscape(*this);
}

void Window_About::CreateControls() { CreateControls0(); }

void Window_About::CreateControls0()
{
    auto* canvas = addControl(new Canvas, QStringLiteral("Canvas1"), QRect(30, 10, 256, 256),
                              fw::LockNone, fw::ControlKind::Canvas);
    canvas->setAutoFillBackground(false);  // the window's white shows around the picture
    // Paints whatever pixmap is held, which stays empty until Canvas1_Open loads it.
    canvas->onPaint([this](QPainter& g) { g.drawPixmap(0, 0, canvas1Backdrop_); });
    onOpen(canvas, [this] { Canvas1_Open(); });

    auto* name = addControl(new QLabel(QStringLiteral("Strandwright")),
                            QStringLiteral("ST_ProgramName"), QRect(313, 61, 200, 27),
                            fw::LockNone, fw::ControlKind::StaticText);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);

    auto* version = addControl(new QLabel(QStringLiteral("version")), QStringLiteral("ST_version"),
                               QRect(313, 86, 200, 20), fw::LockNone,
                               fw::ControlKind::StaticText);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fw::setTextSize(version, 10);
    onOpen(version, [this] { ST_version_Open(); });
}

void Window_About::Canvas1_Open()
{
    canvas1Backdrop_ = Oligo256pict();
    // Requests a repaint so the newly loaded picture replaces the empty first paint.
    control(QStringLiteral("Canvas1"))->update();
}

void Window_About::ST_version_Open()
{
    // The version is read when the control opens, not when the controls are built.
    control<QLabel>(QStringLiteral("ST_version"))
        ->setText(QStringLiteral("version ") + ProgramVersion::LongVersion());
}
