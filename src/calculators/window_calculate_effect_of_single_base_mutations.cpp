#include "calculators/window_calculate_effect_of_single_base_mutations.h"

#include "settings/localization.h"

void Window_CalculateEffectOfSingleBaseMutations::Layout()
{
    setWindowTitle(Localization::kWin_CalculateEffectOfSingleBaseMutations());
    setDesignSize(QSize(600, 500));
}
