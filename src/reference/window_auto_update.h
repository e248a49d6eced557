#pragma once
// The small window that shows a running update download: the update's name, a
// progress bar, the megabytes received, and Cancel.
#include <memory>

#include "framework/window.h"

class cAutoUpdate;

class wAutoUpdate : public fw::WindowClass<wAutoUpdate> {
public:
    QString className() const override { return QStringLiteral("wAutoUpdate"); }

    // The updater whose download the window shows; the window keeps it alive.
    std::shared_ptr<cAutoUpdate> Updater;

    // Takes `updater` over, letting go of the one held before (which ends its download).
    void Associate(std::shared_ptr<cAutoUpdate> updater);
    // Empties the progress bar and the megabyte text for a new download.
    void ResetProgress();

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override {}

private:
    void CreateControls0();
    void btnCancel_Action();
};
