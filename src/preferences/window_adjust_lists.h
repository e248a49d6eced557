#pragma once
// The editor of the eight pick lists and of the often-used sequences, one tab each.
#include "framework/window.h"

class Window_AdjustLists : public fw::WindowClass<Window_AdjustLists> {
public:
    QString className() const override { return QStringLiteral("Window_AdjustLists"); }

protected:
    void Layout() override;
    void CreateControls() override;
};
