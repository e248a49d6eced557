#include "reference/window_read_me.h"

#include "settings/localization.h"

void Window_ReadMe::Layout()
{
    setWindowTitle(Localization::kWin_ReadMe());
    setDesignSize(QSize(600, 500));
}
