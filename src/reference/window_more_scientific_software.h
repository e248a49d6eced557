#pragma once
// A notice window: more scientific software for the lab is on its way.
#include "framework/window.h"

class Window_More_Scientific_Software : public fw::WindowClass<Window_More_Scientific_Software> {
public:
    QString className() const override
    {
        return QStringLiteral("Window_More_Scientific_Software");
    }

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override {}
    void Event_Close() override;

private:
    void CreateControls0();
    void PB_Close_Action();
    void StaticText1_Close();
    void StaticText1_Open();
};
