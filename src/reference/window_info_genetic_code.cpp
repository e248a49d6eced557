#include "reference/window_info_genetic_code.h"

#include "settings/localization.h"

void Window_Info_GeneticCode::Layout()
{
    setWindowTitle(Localization::kWin_Info_GeneticCode());
    setDesignSize(QSize(340, 360));
}
