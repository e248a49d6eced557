/*
 * Sets only the window's title and its design size.
 */
#include "reference/window_info_nucleic_acid_data.h"

#include "settings/localization.h"

void Window_Info_NucleicAcidData::Layout()
{
    setWindowTitle(Localization::kWin_Info_NucleicAcidData());
    setDesignSize(QSize(450, 400));
}
