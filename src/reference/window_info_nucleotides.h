#pragma once
// The nucleotides with their data and structure pictures.
#include "framework/window.h"

class Window_Info_Nucleotides : public fw::WindowClass<Window_Info_Nucleotides> {
public:
    QString className() const override { return QStringLiteral("Window_Info_Nucleotides"); }

protected:
    void Layout() override;
};
