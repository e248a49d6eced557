#pragma once
// The editor of the eight pick lists and of the often-used sequences, one tab each.
#include "framework/window.h"

class Window_AdjustLists : public fw::WindowClass<Window_AdjustLists> {
public:
    QString className() const override { return QStringLiteral("Window_AdjustLists"); }

    // Set when the often-used sequences have changed since the Sequences menu was
    // last built; a new window has not built it yet.
    bool SequencesHaveChanged = true;
    // When SequencesHaveChanged, replaces the Sequences menu's items by one item per
    // often-used sequence stored in the preferences, in their order: its name as
    // the text, its bases in the property "Sequence". Always clears the flag.
    void UpdateSequencesMenu();

protected:
    void Layout() override;
    void CreateControls() override;
};
