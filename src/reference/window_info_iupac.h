#pragma once
// The table of the IUPAC codes for DNA letters.
#include "reference/info_window.h"

class Window_Info_IUPAC : public InfoWindow<Window_Info_IUPAC> {
public:
    QString className() const override { return QStringLiteral("Window_Info_IUPAC"); }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void IUPACCopyButton_Action();
};
