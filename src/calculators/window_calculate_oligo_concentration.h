#pragma once
// The calculator of an oligo's concentration from its OD260 and sequence.
#include "framework/window.h"

class Window_CalculateOligoConcentration
    : public fw::WindowClass<Window_CalculateOligoConcentration> {
public:
    QString className() const override
    {
        return QStringLiteral("Window_CalculateOligoConcentration");
    }

protected:
    void Layout() override;
    void CreateControls() override;
};
