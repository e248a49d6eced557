#pragma once
// The calculator of the radioactive decay of a chosen isotope.
#include "framework/window.h"

class Window_CalculateRadioactiveDecay : public fw::WindowClass<Window_CalculateRadioactiveDecay> {
public:
    QString className() const override { return QStringLiteral("Window_CalculateRadioactiveDecay"); }

protected:
    void Layout() override;
};
