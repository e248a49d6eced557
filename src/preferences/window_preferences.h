#pragma once
// The preferences dialog: start-up options, alphabet, fonts and sizes, automatic
// calculations, polymerase and size marker.
#include "framework/window.h"

class Window_Preferences : public fw::WindowClass<Window_Preferences> {
public:
    QString className() const override { return QStringLiteral("Window_Preferences"); }

protected:
    void Layout() override;
};
