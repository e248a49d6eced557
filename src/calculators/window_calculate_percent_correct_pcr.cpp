#include "calculators/window_calculate_percent_correct_pcr.h"

#include "settings/localization.h"

void Window_CalculatePercentCorrectPCR::Layout()
{
    setWindowTitle(Localization::kWin_CalculatePercentCorrectPCR());
    setDesignSize(QSize(450, 330));
}
