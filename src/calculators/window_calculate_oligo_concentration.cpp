#include "calculators/window_calculate_oligo_concentration.h"

#include <QPlainTextEdit>

#include "settings/localization.h"

void Window_CalculateOligoConcentration::Layout()
{
    setWindowTitle(Localization::kWin_CalculateOligoConcentration());
    setDesignSize(QSize(380, 500));
}

void Window_CalculateOligoConcentration::CreateControls()
{
    // The sequence: typed, put in from the oligo list or from the Sequences menu.
    auto* sequence = addControl(new QPlainTextEdit, QStringLiteral("EF_Sequence"),
                                QRect(80, 28, 290, 50), fw::LockLeft | fw::LockTop,
                                fw::ControlKind::EditField);
    fw::setMultiLine(sequence, true);
}
