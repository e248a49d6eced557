#pragma once
// The calculator of what every single-base substitution of a coding sequence
// does to the protein.
#include "framework/window.h"

class Window_CalculateEffectOfSingleBaseMutations : public fw::WindowClass<Window_CalculateEffectOfSingleBaseMutations> {
public:
    QString className() const override { return QStringLiteral("Window_CalculateEffectOfSingleBaseMutations"); }

protected:
    void Layout() override;
};
