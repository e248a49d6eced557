#include "reference/window_info_iupac.h"

#include "settings/localization.h"

void Window_Info_IUPAC::Layout()
{
    setWindowTitle(Localization::kWin_Info_IUPAC_CodesForDNA());
    setDesignSize(QSize(400, 400));
}
