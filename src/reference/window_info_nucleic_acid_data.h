#pragma once
// Reference data on nucleic acids.
#include "framework/window.h"

class Window_Info_NucleicAcidData : public fw::WindowClass<Window_Info_NucleicAcidData> {
public:
    QString className() const override { return QStringLiteral("Window_Info_NucleicAcidData"); }

protected:
    void Layout() override;
};
