#include "calculators/window_calculate_mix.h"

#include "settings/localization.h"

void Window_CalculateMix::Layout()
{
    setWindowTitle(Localization::kWin_Mix());
    setDesignSize(QSize(450, 330));
}
