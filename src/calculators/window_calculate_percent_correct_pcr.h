#pragma once
// The calculator of the share of PCR clones that carry a mutation, for a chosen
// polymerase, fragment size and number of cycles. Every change recomputes at once.
// It works on a polymerase record of its own (Bio_Module::PolymeraseToCalculate),
// so its choice changes nothing else in the program.
#include "framework/window.h"

class Window_CalculatePercentCorrectPCR
    : public fw::WindowClass<Window_CalculatePercentCorrectPCR> {
public:
    // Makes the window's record from the program's current polymerase, before any
    // control exists.
    Window_CalculatePercentCorrectPCR();

    QString className() const override
    {
        return QStringLiteral("Window_CalculatePercentCorrectPCR");
    }

    // Rewrites the error-rate line and the result line from the record and fields.
    void SetPercentageOfMutationsInfoText();

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void Popup_Polymerase_Used_Open();
    void Popup_Polymerase_Used_Change();
    // The check box, the description and the result, from the record.
    void ShowPolymerase();
    void ClearHelpLine();
};
