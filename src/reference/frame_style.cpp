#include "reference/frame_style.h"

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
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
}

void CloseAndMinimiseOnly(fw::Window& window)
{
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

}  // namespace FrameStyle
