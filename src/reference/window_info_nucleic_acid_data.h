/*
 * Declares the nucleic-acid reference window: its class name, its layout and control hooks, and a
 * copy handler.
 */
#pragma once
// Reference data on nucleic acids.
#include "reference/info_window.h"

class Window_Info_NucleicAcidData : public InfoWindow<Window_Info_NucleicAcidData> {
public:
    QString className() const override { return QStringLiteral("Window_Info_NucleicAcidData"); }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void IUPACCopyButton_Action();
};
