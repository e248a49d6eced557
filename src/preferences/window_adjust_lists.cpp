#include "preferences/window_adjust_lists.h"

#include <QTabWidget>

#include "settings/localization.h"

void Window_AdjustLists::Layout()
{
    setWindowTitle(Localization::kWin_AdjustLists());
    setDesignSize(QSize(720, 350));
}

void Window_AdjustLists::CreateControls()
{
    namespace L = Localization;
    // Tab 0 ordered by, 1 purity, 2 modifications, 3 scale, 4 suppliers, 5 quality,
    // 6 institutes, 7 made up in, 8 often-used sequences: the Lists menu picks by index.
    auto* tabs = addControl(new QTabWidget, QStringLiteral("TabPanel1"), QRect(5, 5, 710, 280),
                            fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom,
                            fw::ControlKind::TabPanel);
    for (const QString& caption :
         {L::kTab_OrderedBy(), L::kTab_Purity(), L::kTab_Modifications(), L::kTab_Scale(),
          L::kTab_Suppliers(), L::kTab_Quality(), L::kTab_Institute(), L::kTab_MadeUpIn(),
          L::kTab_Sequences()})
        tabs->addTab(new QWidget, caption);
}
