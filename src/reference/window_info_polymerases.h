#pragma once
// The commonly used thermostable DNA polymerases and their properties.
#include "framework/window.h"

class Window_Info_Polymerases : public fw::WindowClass<Window_Info_Polymerases> {
public:
    QString className() const override { return QStringLiteral("Window_Info_Polymerases"); }

protected:
    void Layout() override;
};
