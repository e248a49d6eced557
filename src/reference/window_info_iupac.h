#pragma once
// The table of the IUPAC codes for DNA letters.
#include "framework/window.h"

class Window_Info_IUPAC : public fw::WindowClass<Window_Info_IUPAC> {
public:
    QString className() const override { return QStringLiteral("Window_Info_IUPAC"); }

protected:
    void Layout() override;
};
