#pragma once
// The oligo editor: one oligo of the main window's list, made new or edited.
#include "framework/window.h"

class Window_Oligo : public fw::WindowClass<Window_Oligo> {
public:
    QString className() const override { return QStringLiteral("Window_Oligo"); }

protected:
    void Layout() override;
};
