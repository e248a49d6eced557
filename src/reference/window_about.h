#pragma once
// The program's name, version and picture.
#include "framework/window.h"

class Window_About : public fw::WindowClass<Window_About> {
public:
    QString className() const override { return QStringLiteral("Window_About"); }

protected:
    void Layout() override;
};
