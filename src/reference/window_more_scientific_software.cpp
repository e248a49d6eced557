#include "reference/window_more_scientific_software.h"

#include "settings/localization.h"

void Window_More_Scientific_Software::Layout()
{
    setWindowTitle(Localization::kWin_MoreScientificSoftwareForTheLab());
    setDesignSize(QSize(470, 336));
}
