#include "mainwindow/window_strandwright.h"

#include <QMenuBar>

#include "app/menubar1.h"
#include "controls/oligo_listbox.h"
#include "settings/localization.h"

void Window_Strandwright::Layout()
{
    setWindowTitle(Localization::kWin_Strandwright());
    MenuBar1()->installOn(this);
    // The controls are laid out on 785 x 540; the menu bar sits above them.
    setDesignSize(QSize(785, 540));
    resize(785, 540 + menuBar()->sizeHint().height());
}

void Window_Strandwright::CreateControls()
{
    // The oligo list: one row of 31 cells per oligo.
    addControl(new OligoListbox(31), QStringLiteral("LB_Oligos"), QRect(5, 25, 380, 130),
               fw::LockLeft | fw::LockTop | fw::LockBottom, fw::ControlKind::Listbox);
}
