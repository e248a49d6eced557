#pragma once
// The read-me text of the program.
#include "framework/window.h"

class Window_ReadMe : public fw::WindowClass<Window_ReadMe> {
public:
    QString className() const override { return QStringLiteral("Window_ReadMe"); }

protected:
    void Layout() override;
};
