#pragma once
// The clean-up window, for replacing one value of a pick list throughout the oligo
// database: choose a list, the value to replace and its replacement. Its pop-ups
// are not filled and "do replace" does nothing; the replacement itself is
// DoReplace, which no control calls. Only the help line follows the pointer.
#include <string_view>

#include "framework/window.h"

class MW_EditField;
class OligoListDocument;

class Window_CleanUp : public fw::WindowClass<Window_CleanUp> {
public:
    QString className() const override { return QStringLiteral("Window_CleanUp"); }

    // In `column` of the oligo list, every cell equal to the find
    // pop-up's text becomes the replacement pop-up's text; the old value's line
    // (with its end-of-line) leaves the pick list in `field`, whose new text is
    // stored under `key` in the preferences. Marks nothing changed and saves no
    // file. With no old value chosen, or a column the list does not have, nothing
    // changes: an empty find text would otherwise fill every empty cell.
    void DoReplace(OligoListDocument& oligos, int column, MW_EditField& field,
                   std::string_view key);

    // The help line's idle state: the idle colour, then the idle text.
    void Set_HelpTextMouseExit();

protected:
    void Layout() override;
    void CreateControls() override;
};
