#include "reference/window_info_amino_acid_code.h"

#include "settings/localization.h"

void Window_Info_AminoAcidCode::Layout()
{
    setWindowTitle(Localization::kWin_Info_AminoAcids());
    setDesignSize(QSize(500, 360));
}
