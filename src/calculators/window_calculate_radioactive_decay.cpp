#include "calculators/window_calculate_radioactive_decay.h"

#include "settings/localization.h"

void Window_CalculateRadioactiveDecay::Layout()
{
    setWindowTitle(Localization::kWin_Decay());
    setDesignSize(QSize(450, 330));
}
