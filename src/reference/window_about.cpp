#include "reference/window_about.h"

#include "settings/localization.h"

void Window_About::Layout()
{
    setWindowTitle(Localization::kWindow_About());
    setDesignSize(QSize(400, 300));
}
