#pragma once
// How far the loading dyes run in agarose and polyacrylamide gels.
#include <QPointer>

#include "reference/info_window.h"

class Listbox;
class QLabel;

class Window_Info_DyeMigration : public InfoWindow<Window_Info_DyeMigration> {
public:
    QString className() const override { return QStringLiteral("Window_Info_DyeMigration"); }

    // The copy target: the table that last had the keyboard focus, and its caption.
    QPointer<Listbox> LastActiveListbox;
    QPointer<QLabel> LastActiveStaticText;

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

private:
    void DyeMigrationCopyButton_Action();

    Listbox* denaturing_ = nullptr;
    QLabel* denaturingCaption_ = nullptr;
};
