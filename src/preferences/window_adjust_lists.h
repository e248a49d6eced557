#pragma once
// The lists window: the eight pick lists edited as plain text, one tab each, and
// on a ninth tab the often-used sequences that fill the Sequences menu.
#include <QString>

#include <cstddef>
#include <vector>

#include "framework/window.h"
#include "settings/localization.h"

class LinkLine;
class Listbox;
class MW_EditField;

class Window_AdjustLists : public fw::WindowClass<Window_AdjustLists> {
public:
    QString className() const override { return QStringLiteral("Window_AdjustLists"); }

    // Something in the window was edited since it opened (a list field's text, the
    // sequence rows or their selection): "Ok" then stores the lists.
    bool InitialValuesHaveChanged = false;
    // The sequence rows changed since the Sequences menu was last built from them;
    // a new window has not built it yet.
    bool SequencesHaveChanged = true;

    // The list fields from the pick lists, as held. Guarded: the main window calls
    // it after merging oligo values into the pick lists.
    void UpdateEditfieldsFromLists();
    // Before an oligo list's values are merged into the pick lists (which replaces
    // the fields' texts): fields holding typing not taken yet bring the window to
    // the front and ask (Save / Don't save / Cancel). Save takes the typing as
    // "Ok" does; Don't save leaves it for the merge to replace. True keeps it, and
    // nothing may be merged (Cancel).
    bool KeepTypingBeforeListsGrow();
    // The window is open with list fields other than the pick lists they showed.
    bool HoldsTypedLists() const;
    // Whether the window is open with changes that "Ok" has not taken yet: a list
    // field's text other than its pick list, or sequence rows saved or deleted.
    bool holdsUnsavedChanges() const;
    // The eight pick lists (not the fields) into the preferences document; the file
    // itself is written at the next save of the preferences.
    void SetPrefsFromLists();
    // When SequencesHaveChanged, replaces the Sequences menu's items by one item per
    // row of the sequences list, in list order. Always clears the flag. Called when
    // the window opens, by "Ok" and at the end of loading the preferences.
    void UpdateSequencesMenu();
    // Brings the tab of one list to the front (0 the first).
    void ShowListTab(int tab);
    // Stores the sequence rows and puts them into the Sequences menu.
    void StoreSequenceRows();
    // The text of each list field of `edited` (indices of editedLists) in
    // pick-list form.
    void CleanUp_EF_Lists(const std::vector<std::size_t>& edited);
    // The pick lists of `edited` from their list fields, as they stand.
    void SetListsFromEF(const std::vector<std::size_t>& edited);
    // The list fields from the pick lists, unguarded (the window's Open).
    void SetEditFieldsFromLists();
    // The help line back to its idle colour and text.
    void Set_HelpTextMouseExit();

    // Control events. "Ok" takes the changes and "Cancel" drops them, each without
    // a question; Escape, the close box and quitting ask first about changes not
    // yet taken (Save, which is "Ok" / Don't save / Cancel).
    void PB_Ok_Action();
    void PB_Cancel_Action();
    // The highlighted row changed, by a click or the keyboard.
    void LB_Often_used_sequences_Change();
    void LB_Often_used_sequences_DoubleClick();
    void PB_New_Sequence_Action();
    void PB_delete_sequence_Action();
    // Opens the highlighted row's link, the one the link line shows.
    bool ST_Link_MouseDown(int x, int y);

    // The sequence editor opened on `row` of the sequences list (a double-click on it).
    void EditSequenceRow(int row);

    // The question before changes not taken with "Ok" are dropped.
    SW_LOCALIZED_TEXT(Window_AdjustLists, k_SaveChangesQuestion,
                      "Do you want to save the changes to your lists before closing?")
    // The question before an oligo list's values replace the fields' texts.
    SW_LOCALIZED_TEXT(Window_AdjustLists, k_SaveBeforeListsGrowQuestion,
                      "Do you want to save the changes to your lists before the values of "
                      "the oligo list are added to them?")

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Close() override;

private:
    MW_EditField* listField(const char* name) const;
    Listbox& sequences() const;
    LinkLine& linkLine() const;
    // The link line shows the highlighted row's link; nothing when none is.
    void showHighlightedLink();
    // Shows `text` in the help line when the pointer enters `control`.
    void addHelp(QWidget* control, QString (*text)());
    // Stores the sequence rows in the preferences document (replacing the entry).
    void storeSequences();
    // What "Ok" does before the window closes: the edited lists and the sequence
    // rows into the settings and the Sequences menu.
    void takeChanges();

    // The list fields' texts, and as they last showed the pick lists.
    std::vector<QString> listTexts() const;
    void rememberListTexts();
    // The list fields whose text is no longer what they showed of their pick
    // lists, by index in the order of SetEditFieldsFromLists.
    std::vector<std::size_t> editedLists() const;

    std::vector<QString> listsAsHeld_;
    bool closeUnasked_ = false;  // "Ok" or "Cancel" closes
};
