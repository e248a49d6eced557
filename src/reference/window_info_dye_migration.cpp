#include "reference/window_info_dye_migration.h"

#include "settings/localization.h"

void Window_Info_DyeMigration::Layout()
{
    setWindowTitle(Localization::kWin_Info_DyeMigration());
    setDesignSize(QSize(340, 485));
}
