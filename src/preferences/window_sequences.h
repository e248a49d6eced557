#pragma once
// The editor of one often-used sequence: a new one, which Save appends to the lists
// window's sequences, or the row the user double-clicked there, which Save rewrites.
#include <QPointer>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/listbox.h"
#include "framework/window.h"
#include "settings/localization.h"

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

    // Save writes the row and closes the editor; Cancel closes it and writes
    // nothing, without a question. Escape, the close box and quitting ask first
    // when the fields hold input not saved (Save / Don't save / Cancel).
    void PB_Save_Action();
    void PB_Cancel_Action();
    void EF_Link_MouseEnter();
    void EF_Link_MouseExit();

    // The question before typed input is dropped.
    SW_LOCALIZED_TEXT(Window_Sequences, k_SaveChangesQuestion,
                      "Do you want to save the changes to this sequence before closing?")

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Close() override;

private:
    // Writes the fields into the lists window's sequences; false when the user
    // kept the form instead (the question about left-out characters).
    bool save();
    // The five fields' texts, and whether they differ from what the editor was
    // opened with (empty, or the edited row).
    std::vector<QString> fieldTexts() const;
    bool holdsUnsavedInput() const { return fieldTexts() != openedWith_; }

    // The row Save writes into, or -1 to append one.
    int targetRow(const Listbox& list) const;

    QPointer<const Listbox> editedList_;
    std::uint32_t editedRowID_ = 0;
    std::vector<std::string> editedCells_;  // the row's cells when it was opened
    std::vector<QString> openedWith_;
    bool closeUnasked_ = false;  // Save or Cancel closes
};
