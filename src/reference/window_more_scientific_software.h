#pragma once
// A notice window: more scientific software for the lab.
#include "framework/window.h"

class Window_More_Scientific_Software : public fw::WindowClass<Window_More_Scientific_Software> {
public:
    QString className() const override { return QStringLiteral("Window_More_Scientific_Software"); }

protected:
    void Layout() override;
};
