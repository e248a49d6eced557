#include "reference/window_info_modifications.h"

#include "settings/localization.h"

void Window_Info_Modifications::Layout()
{
    setWindowTitle(Localization::kWin_Info_Modifications());
    setDesignSize(QSize(285, 350));
}
