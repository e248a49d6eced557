#include "mainwindow/window_strandwright.h"

#include "app/menubar1.h"
#include "settings/localization.h"

void Window_Strandwright::Layout()
{
    setWindowTitle(Localization::kWin_Strandwright());
    setDesignSize(QSize(785, 540));
    MenuBar1()->installOn(this);
}
