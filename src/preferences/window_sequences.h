#pragma once
// The editor of one often-used sequence: a new one, which Save appends to the lists
// window's sequences, or the row the user double-clicked there, which Save rewrites.
#include <QPointer>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/listbox.h"
#include "framework/window.h"

class Window_Sequences : public fw::WindowClass<Window_Sequences> {
public:
    QString className() const override { return QStringLiteral("Window_Sequences"); }

    // What Save puts in front of the typed link; the label before the field ends in it.
    static constexpr std::string_view kLinkPrefix = "http://www.";

    // True: Save rewrites the row DoubleclickedRow; false: it appends a row. Only the
    // lists window sets it, when it opens the editor on a row.
    bool DoubleClicked = false;
    int DoubleclickedRow = 0;

    // Edit mode on `row` of `list`: the five fields from its cells, the link without
    // its first 11 characters (the prefix Save puts back). Save finds the row again
    // by its identity, so deleting rows above it meanwhile does not move the target;
    // once that list is gone (its window closed), by the row's cells as they were.
    void EditRow(const Listbox& list, int row);

    void PB_Save_Action();
    void PB_Cancel_Action();
    void EF_Link_MouseEnter();
    void EF_Link_MouseExit();

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    // The row Save writes into, or -1 to append one.
    int targetRow(const Listbox& list) const;

    QPointer<const Listbox> editedList_;
    std::uint32_t editedRowID_ = 0;
    std::vector<std::string> editedCells_;  // the row's cells when it was opened
};
