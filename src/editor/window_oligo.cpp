#include "editor/window_oligo.h"

#include "settings/localization.h"

void Window_Oligo::Layout()
{
    setWindowTitle(Localization::kWin_Oligo());
}
