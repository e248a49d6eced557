#pragma once
// The main window: the open oligo database, the template sequence and the results.
#include "framework/window.h"

class Window_Strandwright : public fw::WindowClass<Window_Strandwright> {
public:
    QString className() const override { return QStringLiteral("Window_Strandwright"); }

    // The 0-based row of the oligo list that the user clicked last; 0 at start-up.
    int Strandwright_OligoListBox_Selected_Row = 0;

protected:
    void Layout() override;
    void CreateControls() override;
};
