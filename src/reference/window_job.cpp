#include "reference/window_job.h"

#include "settings/localization.h"

void Window_Job::Layout()
{
    setWindowTitle(Localization::kWin_JobWanted());
    setDesignSize(QSize(493, 420));
}
