#pragma once
// A notice window: the author is looking for a job.
#include "framework/window.h"

class Window_Job : public fw::WindowClass<Window_Job> {
public:
    QString className() const override { return QStringLiteral("Window_Job"); }

protected:
    void Layout() override;
};
