#pragma once
// The oligo editor: one oligo of the oligo list, made new or edited. It is opened
// on the list's document and a row's identity (none for a new oligo). The form
// shows the row's cells and the values derived from its sequence, and writes the
// row back through the document (Save) or appends one (Save as new). The row is
// held by its identity, so clicks, sorting or removals in the list never turn a
// Save into a write over another oligo.
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "framework/shown_values.h"
#include "framework/window.h"
#include "oligolist/oligo_list_document.h"
#include "science/oligo_columns.h"
#include "settings/localization.h"

class QComboBox;
class QKeyEvent;
class QPushButton;


class Window_Oligo : public fw::WindowClass<Window_Oligo> {
public:
    QString className() const override { return QStringLiteral("Window_Oligo"); }

    // The frame: 800 wide with the order information, 615 with it folded away.
    static constexpr int kFullWidth = 800;
    static constexpr int kFoldedWidth = 615;
    static constexpr int kHeight = 550;

    // The sequence field's text filtered by the allowed-characters setting, and its length.
    std::string OligoSequenceCleanedUp;
    int LengthOfOligoSequenceCleanedUp = 0;
    // Opens the editor on the list and the row of this identity, filled from it,
    // in edit mode; 0 opens it in new mode, the form as it was. A form holding
    // unsaved changes asks about them before another row fills it, and stays as
    // it is on Cancel; the row being edited brings the form up unchanged. The list is locked
    // against sorting until the editor closes, unless `lock` is false (a lock set
    // before stays).
    void OpenOn(OligoListDocument& list, std::uint32_t rowId, bool lock = true);
    // Before the list the editor writes into is replaced by a file's rows (an open,
    // a drop, a reload): a form with unsaved changes comes to the front and asks
    // about them (Save / Don't save / Cancel). True keeps them, and the list must
    // stay (Cancel, or a Save not done); Don't save drops nothing yet, so a Cancel
    // at the list's own question still finds the form as it was.
    bool KeepChangesBeforeListIsReplaced();
    // The list was replaced: its oligo gone, the editor closes without a question.
    void ListReplaced();
    // The form holds changes not saved (Save is enabled).
    bool hasUnsavedChanges() const;
    // Edit mode: Save rewrites the edited row; new mode: Save appends one.
    static bool Editing() { return editing_ && document_; }
    // The identity of the row Save rewrites in edit mode; 0 when none.
    static std::uint32_t EditedRowID() { return document_ ? editedRowId_ : 0; }

    // The form's control for a column of an oligo row from the name on; the number
    // is EF_OligoNumber's, the quality has no control.
    struct FormColumn {
        OligoColumn column;
        const char* control;
    };

    // Shows a stored cell in a pop-up: the row holding exactly that text. A value
    // the pop-up has no row for (a pick list changed since the window was made, or
    // a value never in it) gets a row of its own, so that Save writes it back
    // unchanged rather than as the empty text or another value; that row goes
    // again when the pop-up shows another value, so no oligo is offered the value
    // of one shown before. An empty cell
    // selects no row (Save writes the empty text again).
    static void ShowStoredValue(QComboBox& popup, const QString& value);

    // Handlers of the form.
    void MarkChanged();
    void EF_OligoSequence_TextChange();
    void EF_Coupling_Efficiency_TextChange();
    void PB_Clear_Action();
    void PB_Close_Action();
    void PB_SaveOligo_Action();
    void PB_SaveAsNew_Action();
    // Escape closes as the close box does: a form with unsaved changes asks first
    // (Save / Don't save / Cancel), so that nothing typed is dropped unasked.
    void EscapeKey();
    void DT_Order_Info_Open();
    void DT_Order_Info_Action();
    void DT_Order_Info_Close();

    // What a Save stores in the sequence and %GC cells.
    struct StoredSequence {
        std::string sequence;
        std::string percentGC;
    };
    void Empty_Input_Fields();
    void UpdateFieldsAsRequired();
    void CalculatePercentFullLengthOligos();

    // The window's texts.
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_OligoNumber_HelpTag,
                      "Label each oligo with a unique number and for quick access store them "
                      "in numerical order in the freezer.")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_OligoName,
                      "The oligo name should be descriptive - e.g. US-BamHI-mGHR-(-253) "
                      "describes an upstream/forward oligo with a BamHI site which binds 253 bp "
                      "upstream of the mGHR, whereas DS-EcoRI-mGHR-112 has an EcoRI site and "
                      "binds on the reverse strand at position 112 in the mGHR.")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_Percent_GC,
                      "Enter the %GC content as provided by the supplier (in case some specific "
                      "modified base is not accounted for)")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_OD,
                      "Please enter the OD. Note that you should measure the OD yourself and "
                      "also run a sample of the oligo on a gel.")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_Description,
                      "Please enter a short description regarding the purpose of this oligo. "
                      "Remember that other people might have to work with this oligo too. A "
                      "good description as to its purpose will be appreciated by your coworkers "
                      "and collaborators (and yourself if you haven't used it for a while).")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_OligoSequence,
                      "Which characters are treated as bases and which ones are ignored depends "
                      "on the preference setting \"Allowed DNA characters\" (e.g. GATC only, "
                      "IUPAC, etc). Spaces are allowed and are ignored for all calculations "
                      "(e.g. length of oligo).")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_Extinction_Coefficient,
                      "Enter the extinction coefficient as provided by the supplier (in case "
                      "some specific modified base is not accounted for)")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_MW, "Enter the value as provided by the supplier.")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_TM_1M, "Enter the TM as provided by the supplier.")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_µM_concentration,
                      "Specify the final oligo concentration (50 or 100 \xC2\xB5M are commonly "
                      "used stock concentrations).")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Number, "Oligo Number:")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_Coupling_Efficiency,
                      "Enter the coupling efficiency as provided by the supplier. The coupling "
                      "efficiency should be around 99%.")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_TM_50mM, "Enter the TM as provided by the supplier.")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_µg, "Enter the amount as provided by the supplier.")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_ResuspensionVolume,
                      "Enter the value of the volume (in \xC2\xB5l) you resuspended the oligo in.")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_nmoles, "Enter the amount as provided by the supplier.")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_ExtCoeff, "Ext. Coeff [OD/\xC2\xB5mol]:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Comments, "Comments:")
    SW_LOCALIZED_TEXT(Window_Oligo, kGB_Oligo_info, "Oligo Info")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Percent_FullLenght_Oligos_text, "% full length oligos:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Description, "Description:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_3prime_modification, "3' modification:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_MW_accordingToSupplier, "MW [\xC2\xB5g/\xC2\xB5mol]")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_5prime_modification, "5' modification:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Coupling_Efficiency, "Coupling Efficiency:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Delivered_As, "Delivered as:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_to_final_concentration_of,
                      "to final conc. [\xC2\xB5M] of")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Resuspended_in, "Resuspended in ")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Percent_FullLenght_Oligos_text_HelpText,
                      "The % of full length oligo depends on the coupling efficiency and the "
                      "length of the oligo.")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Length, "Length:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_SequenceInfo, "Sequence Info:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Sequence, "Sequence:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Name, "Oligo Name:")
    SW_LOCALIZED_TEXT(Window_Oligo, kGB_Order_Info, "Order Info")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Ordered_by, "Ordered by:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Date, "Order date:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Institute, "Institute:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Internal_PO_Number, "Internal PO number:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_OrderNumber, "Supplier's delivery #:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Purity, "Purity:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Modifications, "Modifications:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Scale, "Scale:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_OligoOrderNumber, "Oligo delivery #:")
    SW_LOCALIZED_TEXT(Window_Oligo, kST_Supplier, "Supplier:")
    SW_LOCALIZED_TEXT(Window_Oligo, kEF_Comments,
                      "Enter comments and warnings here (like \"I gel purified this oligo\")")
    SW_LOCALIZED_TEXT(Window_Oligo, kPB_Clear_HelpTag, "Press clear to empty all the fields.")
    SW_LOCALIZED_TEXT(Window_Oligo, kPU_5prime_modification_HelpTag,
                      "NOTE: THESE SETTINGS ARE CURRENTLY IGNORED FOR MOLECULAR WEIGHT AND MOLAR "
                      "EXTINCTION COEFFICIENT CALCULATIONS.")
    SW_LOCALIZED_TEXT(Window_Oligo, kPU_3prime_modification_HelpTag,
                      "NOTE: THESE SETTINGS ARE CURRENTLY IGNORED FOR MOLECULAR WEIGHT AND MOLAR "
                      "EXTINCTION COEFFICIENT CALCULATIONS.")
    SW_LOCALIZED_TEXT(Window_Oligo, kPU_Modifications_HelpTag,
                      "Please select the modifications you ordered (if any). You can add "
                      "additional items to this popup via the menu LISTS.")
    SW_LOCALIZED_TEXT(Window_Oligo, kPU_OrderedBy_HelpTag,
                      "Please select who ordered the oligo. You can add additional items to "
                      "this popup via the menu LISTS.")
    SW_LOCALIZED_TEXT(Window_Oligo, k_NonAllowedCharsDetected,
                      "Non-allowed chars detected in sequence and ignored for calculation.")
    SW_LOCALIZED_TEXT(Window_Oligo, k_1base, "1 base")
    SW_LOCALIZED_TEXT(Window_Oligo, k_bases, " bases")
    SW_LOCALIZED_TEXT(Window_Oligo, k_CannotCalculate, "Can't calculate")
    // Shown when Save finds the oligo being edited no longer in the list.
    SW_LOCALIZED_TEXT(Window_Oligo, k_EditedOligoGone,
                      "The oligo being edited is no longer in the oligo list, so it was not "
                      "saved. Use \"Save as new\" to add it to the list as a new oligo.")

    // Asked before Save leaves an empty row where a stored oligo was.
    SW_LOCALIZED_TEXT(Window_Oligo, k_EmptyFormQuestion,
                      "Every field of the form is empty. Do you want to save it over the "
                      "stored oligo, leaving an empty row in its place?")
    SW_LOCALIZED_TEXT(Window_Oligo, k_EmptyFormClosingQuestion,
                      "Every field of the form is empty. Do you want to save it over the "
                      "stored oligo before closing, leaving an empty row in its place?")
    SW_LOCALIZED_TEXT(Window_Oligo, k_EmptyFormExplanation,
                      "Cancel keeps the stored oligo and the form as they are.")
    SW_LOCALIZED_TEXT(Window_Oligo, k_EmptyFormClosingExplanation,
                      "If you don't save, the stored oligo stays as it is.")

    // Escape's question about unsaved changes.
    SW_LOCALIZED_TEXT(Window_Oligo, k_SaveChangesQuestion,
                      "Do you want to save the changes to this oligo before closing?")
    // The same question before another oligo fills the form, which stays open,
    // and before another oligo list replaces the one the form writes into.
    SW_LOCALIZED_TEXT(Window_Oligo, k_SaveBeforeAnotherOligoQuestion,
                      "Do you want to save the changes to this oligo before the editor shows "
                      "another one?")
    SW_LOCALIZED_TEXT(Window_Oligo, k_SaveBeforeAnotherListQuestion,
                      "Do you want to save the changes to this oligo before another oligo list "
                      "is opened?")
    SW_LOCALIZED_TEXT(Window_Oligo, k_SaveChangesExplanation,
                      "If you don't save, your changes will be lost. ")

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override {}
    void Event_Open() override;
    // Every way of closing but the Close button itself ("Don't save" when changed)
    // asks about unsaved changes: Escape, the close box, the main window closing.
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Close() override;
    void Event_Resized() override {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Parts of the form (oligo_form.cpp).
    void createOligoGroup();
    void createOligoInfoGroup();
    void createButtons();
    void createOrderInfoGroup();

    // The content area's size as drawn (the layout's scale applies); the window
    // stays fixed at it (no drag resizing).
    void setContentSize(int width, int height);
    // The edited oligo's own cells while the field still holds its stored sequence;
    // else the sequence through the alphabet and its %GC, after asking when that
    // leaves characters out. Nothing when the user chose not to save.
    std::optional<StoredSequence> sequenceToStore(const OligoListDocument& list);
    // The pop-ups whose rows come from a list: the pick lists and, for the two end
    // modifications, the modification catalogue.
    struct ListPopUp {
        const char* control;
        const std::string* list;
    };
    static std::span<const ListPopUp> ListPopUps();
    // Gives each of them the rows of its list as it stands now (a list opened since
    // has merged its values into the pick lists), each keeping the value it shows.
    void refillListPopUps();
    // Fills the form from the row of this identity.
    void showRow(const OligoListDocument& list, std::uint32_t rowId);
    // The form's cells of an oligo row: the number and every column of FormColumns.
    // A field that still shows what it showed when the row was filled in or saved
    // gives that cell back byte for byte (a multi-line field shows a no-break
    // space as a blank, a pop-up has no row for a changed pick list's value).
    OligoCells formCells(const StoredSequence& sequence) const;
    // Notes, for every field, its text and the row's cell it shows.
    void rememberShownCells(const OligoListDocument& list, std::uint32_t rowId);
    // After a Save: the sequence field shows the sequence as stored.
    void showStoredSequence(const StoredSequence& sequence);
    // Save, which asks first when it would empty the stored oligo and
    // `askBeforeEmptying` (the closing question has already asked).
    void saveOligo(bool askBeforeEmptying);
    // Whether Save would write an empty form over a stored oligo that is not empty:
    // every field is empty but what the oligo was delivered as, which Clear leaves.
    bool emptiesStoredOligo() const;
    // Asks about unsaved changes before they would be dropped, in words for what
    // comes next; true keeps them (Cancel, or a Save that did not happen).
    enum class Before { Closing, AnotherOligo, AnotherList };
    bool keepUnsavedChanges(Before before);
    void markUnchanged();
    QString controlText(const char* name) const;
    QPushButton& button(const char* name) const;

    // The list the editor writes into, the identity of the row Save rewrites in
    // edit mode (0 when none; Save in new mode and Save as new set it to the row
    // they append), and the mode. They outlive the window, which closing
    // destroys, and last as long as the list: an editor made again opens in the
    // mode it had.
    static inline QPointer<OligoListDocument> document_;
    static inline std::uint32_t editedRowId_ = 0;
    static inline bool editing_ = false;
    bool closeUnasked_ = false;  // the Close button was pressed
    // Each field's text as last filled from the list, with the cell it came from.
    fw::ShownValues<OligoColumn> shown_;
};
