#include "reference/window_info_nucleotides.h"

#include "settings/localization.h"

void Window_Info_Nucleotides::Layout()
{
    setWindowTitle(Localization::kWin_Info_NucleotideData());
    setDesignSize(QSize(430, 360));
}
