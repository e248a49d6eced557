#pragma once
// The calculator for mixing two solutions to a wanted concentration.
#include "framework/window.h"

class Window_CalculateMix : public fw::WindowClass<Window_CalculateMix> {
public:
    QString className() const override { return QStringLiteral("Window_CalculateMix"); }

protected:
    void Layout() override;
};
