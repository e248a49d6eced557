#pragma once
// The calculator of an oligo's stock concentration from its sequence and the OD260
// of a diluted sample. It calculates only on "calculate" and when the main
// window's oligo list hands it an oligo while "auto update" is checked.
#include "framework/window.h"

class Window_CalculateOligoConcentration
    : public fw::WindowClass<Window_CalculateOligoConcentration> {
public:
    QString className() const override
    {
        return QStringLiteral("Window_CalculateOligoConcentration");
    }

    // Reads the five inputs and writes the six result lines.
    void DoCalculation();
    // An oligo the user clicked: while this window is visible with CB_AutoUpdate
    // checked, its name (ST_OligoName) and sequence (EF_Sequence) come in and the
    // calculation runs; otherwise nothing changes.
    void FollowClickedOligo(const QString& name, const QString& sequence);
    // The sequence field takes this text (the oligo list's selected row).
    void SetSequence(const QString& sequence);

    void Event_EnableMenuItems() override;

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    // A label of the window (10 point, left-aligned unless told otherwise).
    class QLabel* AddLabel(const QString& name, const QString& text, QRect rect,
                           Qt::Alignment alignment = Qt::AlignLeft);
    // One of the four value fields, given its default text when the window opens,
    // with the line under it that says why its text gives no number.
    void AddValueField(const QString& name, QRect rect, const QString& defaultText);
    // Entering the control shows `text` on the help line, leaving it empties the line.
    void SetHelp(QWidget* control, const QString& text);
    void PB_Calculate_Action();
};
