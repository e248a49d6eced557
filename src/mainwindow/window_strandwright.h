#pragma once
// The main window: the open oligo database (the document of the oligo list, which
// it shows and asks to open, import and save), the template sequence and the
// results of the template checks, and the help line. The windows below it reach
// what they need of it through named operations it fills in when it is made
// (preferences/main_window_port.h, the mutation calculator's FromMainWindow).
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checks/template_checks.h"
#include "framework/window.h"
#include "mainwindow/main_window_menu_items.h"
#include "oligolist/oligo_list_document.h"
#include "science/oligo_columns.h"
#include "settings/localization.h"

class QAction;
class QPainter;
class EF_DNA_Sequence;
class Listbox;
class OligoListbox;
class Window_Strandwright : public fw::WindowClass<Window_Strandwright> {
public:
    QString className() const override { return QStringLiteral("Window_Strandwright"); }

    // The open oligo list: its rows, file, changed mark and edit lock. The list
    // control shows its rows; the oligo editor is opened on it.
    OligoListDocument& OligoList() const { return *document_; }

    // The current row of each list is its highlighted row: every command on "the
    // selected oligo" (Return, a double-click, Measure, Delete, a primer picked)
    // takes that row, and making a row current highlights it. The highlight keeps
    // to its row through sorts and removals of other rows, so no row number is
    // remembered.
    // The oligo list's highlighted row (0-based), -1 when none is; setting a row
    // the list lacks leaves none highlighted.
    int Strandwright_OligoListBox_Selected_Row() const;
    void SetStrandwright_OligoListBox_Selected_Row(int row);
    // Start-up: no oligo is current until the user picks one.
    void ResetSelectedOligo() { SetStrandwright_OligoListBox_Selected_Row(-1); }
    // The highlighted oligo's sequence; nothing when no oligo is highlighted.
    std::optional<std::string> SelectedOligoSequence() const;
    // The same for the suitable oligos: the row a double-click (or Return) makes a
    // primer.
    int Strandwright_ResultBox_Selected_Row() const;
    void SetStrandwright_ResultBox_Selected_Row(int row);
    // The oligo editor's mode: true edits a row, false makes a new oligo.
    bool Strandwright_OligoBox_DoubleClicked() const;
    bool OligoListChanged() const;
    // The list whose highlight is current: the focused one of the oligo list and
    // the suitable oligos, or the oligo list when neither has the focus. Oligo >
    // Delete acts on its highlighted row (-1: none) and is enabled by the same rule.
    Listbox* Selected_Listbox() const;
    int Selected_Row() const;
    // The identity of that row; 0 when none.
    std::uint32_t Selected_RowID() const;
    // The open oligo database file (absolute path); empty while there is none.
    QString CurrentOligoDataBase() const;

    // The window's own texts.
    SW_LOCALIZED_TEXT(Window_Strandwright, kPB_New_Oligo, "New Oligo")
    SW_LOCALIZED_TEXT(Window_Strandwright, kST_Oligos_in_List, "Oligos in list: ")
    SW_LOCALIZED_TEXT(Window_Strandwright, kST_TemplateSequence, "Template sequence:")
    SW_LOCALIZED_TEXT(Window_Strandwright, kLB_Oligos_HelpTag,
                      "Import your oligos into this field using the menu or by dropping the "
                      "oligo list onto this field. Double click an oligo to edit it (will open "
                      "in new window). Click on the column headers to sort the list ascending "
                      "or descending. You can export the result for use in Amplify.")
    SW_LOCALIZED_TEXT(Window_Strandwright, kEF_Sequence_HelpTag,
                      "Paste or drop your sequence here or open one via the file menu. Note "
                      "that non-DNA characters are not counted!")
    SW_LOCALIZED_TEXT(Window_Strandwright, kCB_Circular, "circular")
    SW_LOCALIZED_TEXT(Window_Strandwright, kST_Length, "Length")
    SW_LOCALIZED_TEXT(Window_Strandwright, kST_CursorPosition, "Cursor at: ")
    SW_LOCALIZED_TEXT(Window_Strandwright, kST_Oligos_suitable_for_PCR,
                      "Oligos suitable for PCR:")
    SW_LOCALIZED_TEXT(Window_Strandwright, kLB_Oligos_in_List_InitialValue,
                      "Number\tQ\tOligo Name\tSequence\tordered by\tInstitute\tdate\t"
                      "internal PO number\tSupplier\tscale\tPurity \tModification \t"
                      "order number\tprimer # \tdescription \tcomments \tOD \t\xC2\xB5g\tMW\t"
                      "nmol\tExt Coeff\tCoupling efficiency\tTM (1 M Na+) \tTM (50 mM Na+) \t"
                      "%GC\tmade up in \tconc (\xC2\xB5M) \t5' modification\t3' modification")
    SW_LOCALIZED_TEXT(Window_Strandwright, kLB_Oligos_suitable_for_PCR_InitialValue,
                      "Number\tQ\tSequence\tOligo name\tStrand\tPosition\tStrength [%]\tTm\tHits")
    SW_LOCALIZED_TEXT(Window_Strandwright, kST_Primers_For_PCR, "Primers selected for PCR:")
    SW_LOCALIZED_TEXT(Window_Strandwright, kLB_Selected_Primers_HelpTag,
                      "Upstream and downstream primers are selected by double-clicking the "
                      "desired oligo in the result box.")
    SW_LOCALIZED_TEXT(Window_Strandwright, kLB_Selected_Primers_InitialValue,
                      " \tNumber\tQuality\tSequence\tName\tPosition\tMatchLength\tTm")
    // An export aimed at the open list's own file: %1 the file's name; in the second,
    // %1 the name chosen (a link or another spelling) and %2 the list's file.
    SW_LOCALIZED_TEXT(Window_Strandwright, k_ExportOverOpenList,
                      "\u201C%1\u201D is the open oligo list, which an export never replaces.")
    SW_LOCALIZED_TEXT(Window_Strandwright, k_ExportOverOpenListAs,
                      "\u201C%1\u201D leads to the open oligo list \u201C%2\u201D, which an "
                      "export never replaces.")
    // A Save onto the list's own file after someone else wrote or removed it: %1 the
    // file's name.
    SW_LOCALIZED_TEXT(Window_Strandwright, k_ListFileChanged,
                      "\u201C%1\u201D was changed on disk since the oligo list was opened or "
                      "saved. Do you want to replace it with the oligo list?")
    SW_LOCALIZED_TEXT(Window_Strandwright, k_ListFileChangedExplanation,
                      "Replacing it loses what was saved there meanwhile. Save As keeps it and "
                      "saves the oligo list under another name.")
    SW_LOCALIZED_TEXT(Window_Strandwright, k_ListFileRemoved,
                      "\u201C%1\u201D was removed from disk since the oligo list was opened or "
                      "saved. Do you want to save the oligo list there again?")
    SW_LOCALIZED_TEXT(Window_Strandwright, k_ListFileRemovedExplanation,
                      "Save As saves it under another name instead.")
    SW_LOCALIZED_TEXT(Window_Strandwright, kPB_Replace_Caption, "Replace")
    SW_LOCALIZED_TEXT(Window_Strandwright, kPB_SaveAs_Caption, "Save As\u2026")

    // Menu-item accessors, one per item of the menu bar, named like the item.
#define SW_DECLARE_MENU_ACCESSOR(Name) QAction* Name() const;
    SW_MAIN_WINDOW_MENU_ITEMS(SW_DECLARE_MENU_ACCESSOR)
#undef SW_DECLARE_MENU_ACCESSOR

    // The oligo list's events.
    void LB_Oligos_Open();
    bool LB_Oligos_HeaderPressed(int column);
    bool LB_Oligos_CellClick(int row, int column, int x, int y);
    void LB_Oligos_DoubleClick();
    bool LB_Oligos_DragRow(int row) { (void)row; return false; }
    void LB_Oligos_MouseEnter();
    void LB_Oligos_DropObject(const std::vector<std::string>& files);

    // Oligo commands.
    void PB_New_Oligo_Action();
    bool Oligo_NewOligo_Action();
    bool Oligo_Delete_Action();

    // Asks the document to write the list into the file (empty: a cancelled
    // dialog), with a message naming the file and the reason when it could not;
    // afterwards the file is the current database. The list's own file, changed or
    // removed on disk since the list read or wrote it, is written only when the
    // user chooses to (Replace); Save As asks for another file instead. True when
    // it was written.
    bool SaveOligoList(const QString& file);
    // The window is titled after the file.
    void SetCurrentDatabaseAndWindowName(const QString& file);
    // Ask first asks whether to open or import. An open over a list with unsaved
    // changes first asks, as closing does, whether to save them. `fields` and
    // `columns` map a line's fields to columns (empty: the database's whole-line
    // layout). True when the file's rows went into the list; false when it was
    // cancelled or the file could not be read, and then nothing changed.
    bool OpenOrImportOligoList(const QString& file, OligoListDocument::OpenMode mode, bool merge,
                               const std::vector<int>& fields = {},
                               const std::vector<int>& columns = {});
    // Open or Import as the user answers; nothing when cancelled.
    std::optional<OligoListDocument::OpenMode> AskOpenOrImport();
    // True when at least one of the files was opened. A list with unsaved changes
    // is offered for saving once, before the first file.
    bool ImportDroppedOligoList(const std::vector<std::string>& files);
    // Each answers true when the list was written.
    bool FileSave();
    // Asks for a file and saves there; `suggested` (a path) is offered in the dialog,
    // "Oligo database.text" when empty.
    bool FileSaveOligoListAs(const QString& suggested = QString());
    bool File_OpenOligoList_Action();
    bool File_ImportOligoList_Action();
    bool File_SaveOligoList_Action();
    bool File_SaveOligoListAs_Action();
    bool File_ExportSuitableOligos_Action();

    // Amplify exchange files.
    bool Export_OligoListForAmplify_Action();
    bool Export_OligoListForAmplify3_Action();
    bool Export_SuitablePrimersForAmplify_Action();
    bool Export_SuitablePrimersForAmplify3_Action();
    bool Import_AmplifyOligoList_Action();
    bool Import_Amplify3OligoList_Action();
    void ExportSuitableOligosToAmplify(int format);

    // Pick lists take in the values of the oligo list.
    void UpdatePreferencesLists();
    void ImportIntoPreferencesList(std::string& list, int column);
    bool Adjust_CleanUp_Action();

    // Help line and help tags.
    void Set_HelpTextMouseExit();
    void SetHelpText(const QString& text);  // a control's help, in the hover colour
    void ActivateHelpTags();
    void DeactivateHelpTags();
    bool Adjust_ShowTips_Action();

    // The splitter attaches the left column's labels and buttons when it opens.
    void SmartSplitter1_Open();

    // Clears the results of the last template check.
    void Reset_Data();

    // The template field and its file commands.
    void EF_Sequence_TextChange();
    void EF_Sequence_SelChange();
    void EF_Sequence_DropObject(const QStringList& files);
    bool File_OpenTemplateSequence_Action();

    // The template checks and the suitable-oligo list.
    void PB_Check_GATC_Action();
    void PB_Check_Degenerate_Action();
    bool LB_Suitable_Oligos_CompareRows(int row1, int row2, int column, int& result);
    void LB_Suitable_Oligos_DoubleClick();

    // The primer pair and the result fields.
    void LB_Selected_Primers_Open();
    // The primer-pair list's height (nothing without the list), and setting it:
    // never lower than its heading and both rows need in its text size.
    std::optional<int> primerListHeight() const;
    void setPrimerListHeight(int height);
    void TabPanel_results_Change();
    void CB_Circular_Action();

    // The analysis panel's pictures.
    void Canvas_PCR_Paint(QPainter& g);
    void MW_Canvas_RestrictionSites_Paint(QPainter& g);
    void Canvas_Gel_Paint(QPainter& g);

    // The running template check, if any (one at a time).
    checks::TemplateCheck& templateCheck() { return check_; }

    // Window events.
    void Event_EnableMenuItems() override;
    void Event_Open() override;
    void Event_Activate() override;
    // Drops a running check, closes the oligo editor (which asks about its
    // changes), then asks to save an unsaved list; true keeps the window open.
    bool Event_CancelClose(bool appQuitting) override;
    // Closes every other open window, stores this one and writes the settings, then
    // quits the program.
    void Event_Close() override;
    // Both lay the splitter and its controls out again for the new size.
    void Event_Resizing() override;
    void Event_Resized() override;

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OligoListDocument* document_ = new OligoListDocument(this);
    checks::TemplateCheck check_;
    // The oligo each suitable row and primer was found for.
    checks::ResultTies resultTies_;
    // How the check whose rows the suitable list shows went; none while it shows none.
    std::optional<checks::CheckRun> suitableRun_;
    // The template text was just read from a file: its next change is no edit.
    bool newSequenceDroppedOrOpened_ = false;

    // The document's signals: an edit by the oligo editor, its lock, a row it
    // asks to show; and every change of its rows, which the results follow.
    void observeOligoList();
    // Rows `first` to `last` of the oligo list changed cells or are `leaving` it:
    // the results of their oligos follow them (resultTies_), a pair that lost its
    // oligo goes, and the count line says what is left.
    void followOligoList(int first, int last, bool leaving);
    void oligoRowShown(std::uint32_t id);
    // After the rows changed: the list's sort arrow and its rows agree again.
    // `opened`: the rows are a file opened in place of the list.
    void keepOligoListOrder(bool opened);
    // Opens the oligo editor on the list and a row (0: a new oligo), locking the
    // list against sorting unless `lock` is false.
    void openEditor(std::uint32_t rowId, bool lock = true);
    void CreateControls0();
    void CreateControls1();
    void CreateAnalysisTabControls(QWidget* tabPanel);
    // The controls that show the oligo list's rows and the suitable oligos.
    OligoListbox& oligoListView() const;
    Listbox& suitableListView() const;
    // The oligo list's column widths for as many columns as it has now.
    void fitOligoColumnWidths();
    // "Oligos in list: N", with "   (longest oligo: L nts)" when asked.
    void writeCountLine(bool withLongest);
    // Before the list is replaced by `file`: the oligo editor's unsaved changes,
    // then the list's, get the question (Save / Don't save / Cancel). Go: nothing
    // to save, or not saved; Cancelled: either question kept its work.
    enum class ReplaceAnswer { Go, Cancelled, Saved };
    ReplaceAnswer askBeforeReplacingList(const QString& file);
    // OpenOrImportOligoList once the file's rows are read.
    bool openOrImportRows(OligoListDocument::FileRows rows, OligoListDocument::OpenMode mode,
                          bool merge,
                          const std::vector<int>& fields, const std::vector<int>& columns);
    // Unsaved changes: asks `question` (Save / Don't save / Cancel). NotSaved also
    // when there is nothing to save; Kept: Cancel, or a Save that wrote nothing.
    enum class ListAnswer { NotSaved, Saved, Kept };
    ListAnswer askToSaveList(const QString& question);
    // Asked by a save of the list just before its new file replaces the old one,
    // when that is the list's own file changed or removed on disk since the list
    // read or wrote it (`state`), or would not keep who may read and write it.
    OligoListDocument::SaveAnswer askBeforeSavingOver(OligoListDocument::OnDisk state,
                                                      const fw::SafeSave& save);
    // True keeps them (Kept).
    bool keepUnsavedList(const QString& question);
    // Closes `window` when it is open and holds unsaved work; true when it stayed
    // (its question cancelled).
    static bool closeKeeps(fw::Window* window, bool holdsUnsavedWork);
    // As the program ends: closes every other open window, running its Close.
    void closeOtherWindows();
    // Every export ends here: `text` becomes the whole of `file`, unless that is the
    // open list's own file, which is then left alone with a message; a message names
    // the file and the reason when it could not be written.
    void writeExport(const QString& file, const std::string& text);
    void exportWholeListToAmplify(int format, const char* location);
    void importAmplifyList(int format, const char* location);
    void reloadTemplateSequence();
    EF_DNA_Sequence& templateField() const;
    // The file's text; nothing after a message when it cannot be read or holds no
    // text.
    std::optional<std::string> readTemplateFile(const std::string& file);
    // The template becomes the text of `file` (the next text change is no edit).
    void putTemplateText(const std::string& file, const std::string& text);
    // Reads `file` as the template, its lines joined, and remembers it.
    void openTemplateFile(const std::string& file);
    // A check's rows in the suitable list, sorted in the order the user chose for
    // it, and their count.
    void showCheckResults(checks::CheckResult&& run);
    // The suitable list empty and its count line as for no check: so it stays
    // while a check runs and after one that was dropped or could not start.
    void showNoCheckResults();
    // The count line above the suitable list, for the rows it holds now.
    void writeSuitableCount();
    // The primer pair blank and the product, inverted product, Alignment and Info
    // empty, as after a change of the template.
    void clearPrimerPair();
    // The length label and the ruler for the template's sequence under the
    // alphabet in use, which it remembers.
    void showTemplateLength();
    // The template's length under the alphabet in use; none while it is counted.
    std::optional<int> knownTemplateLength() const;
    // The length label's box: as drawn, widened only as far as its text needs, so
    // the divider hides it only once it reaches the text.
    void fitTemplateLengthBox();
    static constexpr int kLengthBoxWidth = 50;  // as drawn, room for "Length"
    // Reads the template anew when the alphabet in use changed since.
    void templateAlphabetCheck();
    // Reads the template under the alphabet now in use, and drops every result
    // (a running check's too) read under the one before.
    void readTemplateUnderNewAlphabet();
    // The alphabet the template was last read with; none before its first change.
    std::optional<unsigned> templateLetters_;
    // Guarded help-line handlers of a control: its text on entering, the idle
    // line on leaving.
    void addHelpLine(QWidget* control, const QString& name, const QString& text);
};
