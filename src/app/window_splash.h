#pragma once
// The first window the user sees: the program's picture and version, shown
// modally while its one-shot timer builds the amino-acid table that every later
// start-up step needs. The timer then closes it, which lets start-up go on.
#include "framework/window.h"

class Window_Splash : public fw::WindowClass<Window_Splash> {
public:
    QString className() const override { return QStringLiteral("Window_Splash"); }

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

private:
    void Timer_SplashScreen_Action();
    void ST_version_Open();
};
