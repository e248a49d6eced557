#include "preferences/window_preferences.h"

#include "settings/localization.h"

void Window_Preferences::Layout()
{
    setWindowTitle(Localization::kWin_Preferences());
    setDesignSize(QSize(530, 544));
}
