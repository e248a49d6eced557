#pragma once
// The twenty amino acids with their codes, constants and structure pictures.
#include "framework/window.h"

class Window_Info_AminoAcidCode : public fw::WindowClass<Window_Info_AminoAcidCode> {
public:
    QString className() const override { return QStringLiteral("Window_Info_AminoAcidCode"); }

protected:
    void Layout() override;
};
