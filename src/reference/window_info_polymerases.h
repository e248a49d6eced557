#pragma once
// The commonly used thermostable DNA polymerases and their properties.
#include "reference/info_window.h"

class Listbox;

class Window_Info_Polymerases : public InfoWindow<Window_Info_Polymerases> {
public:
    QString className() const override { return QStringLiteral("Window_Info_Polymerases"); }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void LB_Polymerases_Open();
    void IUPACCopyButton_Action();

    Listbox* list_ = nullptr;
};
