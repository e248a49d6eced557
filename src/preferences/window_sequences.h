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
#include "framework/shown_values.h"
#include "framework/window.h"
#include "settings/localization.h"

class Window_Sequences : public fw::WindowClass<Window_Sequences> {
public:
    QString className() const override { return QStringLiteral("Window_Sequences"); }

    // What Save puts in front of a typed link that is no whole address.
    static constexpr std::string_view kLinkPrefix = "http://www.";
    // The link field's text for a stored link: without the prefix where it begins
    // with it, else whole (another tool's address, an https one).
    static QString ShownLink(const std::string& stored);
    // A typed link as stored, without what no stored text holds (StorableText):
    // empty stays empty; one starting with http:// or https:// is kept as typed, one
    // starting with www. gets http:// in front, any other text the prefix. (A field
    // left as it was shown stores its cell again.)
    static std::string StoredLink(const QString& typed);

    // True: Save rewrites the row DoubleclickedRow; false: it appends a row. Only the
    // lists window sets it, when it opens the editor on a row.
    bool DoubleClicked = false;
    int DoubleclickedRow = 0;

    // Edit mode on `row` of `list`: the five fields from its cells, the link as
    // ShownLink shows it. A field Save finds as it was filled writes its cell back
    // byte for byte. Save finds the row again by its identity, so deleting rows
    // above it meanwhile does not move the target; once that list is gone (its
    // window closed), by the row's cells as they were. Input not saved is asked
    // about first (Save / Don't save / Cancel); false when the form was kept as it
    // is (Cancel, a Save not done, or the row being edited opened again).
    bool EditRow(const Listbox& list, int row);
    // The row of `list` the form edits (where Save writes), or -1: a new sequence,
    // or a row of another list.
    int EditedRow(const Listbox& list) const { return targetRow(list); }

    // Save writes the row and closes the editor; Cancel closes it and writes
    // nothing, without a question. Escape, the close box and quitting ask first
    // when the fields hold input not saved (Save / Don't save / Cancel).
    void PB_Save_Action();
    void PB_Cancel_Action();
    // Whether the fields differ from what the editor was opened with (empty, or the
    // edited row): what Escape, the close box and quitting ask about.
    bool holdsUnsavedInput() const { return fieldTexts() != openedWith_; }
    void EF_Link_MouseEnter();
    void EF_Link_MouseExit();

    // The question before typed input is dropped.
    SW_LOCALIZED_TEXT(Window_Sequences, k_SaveChangesQuestion,
                      "Do you want to save the changes to this sequence before closing?")
    // The question before another row fills the form.
    SW_LOCALIZED_TEXT(Window_Sequences, k_SaveBeforeAnotherQuestion,
                      "Do you want to save the changes to this sequence before another one "
                      "is opened?")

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

    // The row Save writes into, or -1 to append one.
    int targetRow(const Listbox& list) const;
    // What Save writes into `cell` for the field's `text`.
    std::string cellToStore(int cell, const QString& text) const;
    // The link's label ends in what Save puts before the link field's text.
    void showLinkPrefix();

    QPointer<const Listbox> editedList_;
    std::uint32_t editedRowID_ = 0;
    std::vector<std::string> editedCells_;  // the row's cells when it was opened
    std::vector<QString> openedWith_;
    fw::ShownValues<int> shown_;  // by cell
    bool closeUnasked_ = false;  // Save or Cancel closes
};
