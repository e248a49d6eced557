#pragma once
// How far the loading dyes run in agarose and polyacrylamide gels.
#include "framework/window.h"

class Window_Info_DyeMigration : public fw::WindowClass<Window_Info_DyeMigration> {
public:
    QString className() const override { return QStringLiteral("Window_Info_DyeMigration"); }

protected:
    void Layout() override;
};
