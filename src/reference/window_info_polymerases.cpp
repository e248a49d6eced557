#include "reference/window_info_polymerases.h"

#include "settings/localization.h"

void Window_Info_Polymerases::Layout()
{
    setWindowTitle(Localization::kWin_Info_Polymerases());
    setDesignSize(QSize(610, 560));
}
