#pragma once
// The oligo end modifications with their descriptions.
#include "framework/window.h"

class Window_Info_Modifications : public fw::WindowClass<Window_Info_Modifications> {
public:
    QString className() const override { return QStringLiteral("Window_Info_Modifications"); }

protected:
    void Layout() override;
};
