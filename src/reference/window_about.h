/*
 * Declares the About window, which keeps its picture in canvas1Backdrop_ for the canvas to paint.
 */
#pragma once
// The program's name, version and picture.
#include <QPixmap>

#include "framework/window.h"

class Window_About : public fw::WindowClass<Window_About> {
public:
    QString className() const override { return QStringLiteral("Window_About"); }

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override {}

private:
    void CreateControls0();
    void Canvas1_Open();
    void ST_version_Open();

    QPixmap canvas1Backdrop_;
};
