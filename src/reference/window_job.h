#pragma once
// A notice window: the author is looking for a job, and the reader can answer by
// mail.
#include "framework/window.h"

class Window_Job : public fw::WindowClass<Window_Job> {
public:
    QString className() const override { return QStringLiteral("Window_Job"); }

    // The mail link the "e-mail" button hands to the system.
    static std::string MailLink();

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override {}
    void Event_Close() override;

private:
    void CreateControls0();
    void PB_Close_Action();
    void ImageWell1_Open();
    void StaticText1_Close();
    void StaticText1_Open();
    void PushButton1_Action();
};
