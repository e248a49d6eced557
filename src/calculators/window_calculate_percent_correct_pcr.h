#pragma once
// The calculator of the share of PCR clones that carry a mutation, for a chosen
// polymerase.
#include "framework/window.h"

class Window_CalculatePercentCorrectPCR : public fw::WindowClass<Window_CalculatePercentCorrectPCR> {
public:
    QString className() const override { return QStringLiteral("Window_CalculatePercentCorrectPCR"); }

protected:
    void Layout() override;
};
