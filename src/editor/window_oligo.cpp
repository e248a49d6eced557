#include "editor/window_oligo.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "calculators/calculator_window.h"
#include "controls/edit_field.h"
#include "editor/derived_values.h"
#include "formats/oligo_database_file.h"
#include "framework/ask_in_front.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/text.h"
#include "framework/core/unhandled.h"
#include "guistate/control_entries.h"
#include "guistate/stored_geometry.h"
#include "oligolist/oligo_list_document.h"
#include "plist/plist_document.h"
#include "science/dna_text.h"
#include "science/modifications.h"
#include "settings/global_preferences.h"
#include "settings/module_errors.h"
#include "settings/pick_lists.h"

namespace GP = GlobalPreferences;

namespace {

// Text colours of the length label: red when the filter left characters out.
const QColor kLeftOutColor(0xFF, 0x00, 0x00);
const QColor kLengthColor(0x00, 0x00, 0x00);

}  // namespace

// The form's control for each column of an oligo row, in column order. The number
// is EF_OligoNumber's; the quality has no control.
using C = OligoColumn;
constexpr Window_Oligo::FormColumn kFormColumns[] = {
    {C::Name, "EF_OligoName"},
    {C::Sequence, "EF_OligoSequence"},
    {C::OrderedBy, "PopUp_OrderedBy"},
    {C::Institute, "PopUp_Institute"},
    {C::Date, "EF_Date"},
    {C::InternalPONumber, "EF_Internal_PO_Number"},
    {C::Supplier, "PopUp_Supplier"},
    {C::Scale, "PopUp_Scale"},
    {C::Purity, "PopUp_Purity"},
    {C::Modifications, "PopUp_Modifications"},
    {C::OrderNumber, "EF_OrderNumber"},
    {C::PrimerOrderNumber, "EF_Primer_Order_Number"},
    {C::Description, "EF_Description"},
    {C::Comments, "EF_Comments"},
    {C::OD, "EF_OD"},
    {C::Micrograms, "EF_\xC2\xB5g"},
    {C::MolecularWeight, "EF_MW"},
    {C::Nanomoles, "EF_nmoles"},
    {C::ExtinctionCoefficient, "EF_Extinction_Coefficient"},
    {C::CouplingEfficiency, "EF_Coupling_Efficiency"},
    {C::Tm1M, "EF_TM_1M"},
    {C::Tm50mM, "EF_TM_50mM"},
    {C::PercentGC, "EF_Percent_GC"},
    {C::MadeUpIn, "PopUp_Made_up_in"},
    {C::MicromolarConcentration, "EF_\xC2\xB5M_concentration"},
    {C::Modification5, "Popup_5prime_modification"},
    {C::Modification3, "Popup_3prime_modification"},
    {C::ResuspensionVolume, "EF_ResuspensionVolume"},
    {C::DeliveredAs, "PopUp_Delivered_As"},
};

std::span<const Window_Oligo::ListPopUp> Window_Oligo::ListPopUps()
{
    static const ListPopUp popups[] = {
        {"PopUp_Made_up_in", &GP::Made_Up_In_List},
        {"Popup_5prime_modification", &Bio_Module::ModificationCatalogue()},
        {"Popup_3prime_modification", &Bio_Module::ModificationCatalogue()},
        {"PopUp_OrderedBy", &GP::OrderedByList},
        {"PopUp_Institute", &GP::InstituteList},
        {"PopUp_Supplier", &GP::SupplierList},
        {"PopUp_Scale", &GP::ScaleList},
        {"PopUp_Purity", &GP::PurityList},
        {"PopUp_Modifications", &GP::ModificationsList},
    };
    return popups;
}

void Window_Oligo::refillListPopUps()
{
    for (const ListPopUp& p : ListPopUps()) {
        auto* popup = control<QComboBox>(QString::fromUtf8(p.control));
        const QString shown = popup->currentIndex() < 0 ? QString() : popup->currentText();
        // The same choice in fresh rows is no change of the user's.
        const QSignalBlocker quiet(popup);
        Global_Methods::PopulatePopUp(popup, *p.list);
        ShowStoredValue(*popup, shown);
    }
}

namespace {

// Marks the row a pop-up got for a shown oligo's own value, so that the next oligo
// shown does not find it offered.
constexpr int kOwnValueRole = Qt::UserRole + 1;

}  // namespace

void Window_Oligo::ShowStoredValue(QComboBox& popup, const QString& value)
{
    // The previous oligo's own value is no choice for this one.
    for (int row = popup.count() - 1; row >= 0; --row)
        if (popup.itemData(row, kOwnValueRole).toBool()) popup.removeItem(row);
    if (value.isEmpty()) {
        popup.setCurrentIndex(-1);
        return;
    }
    // A row that differs only in letter case shows the value; Save writes the stored
    // value back as stored while the pop-up still shows that row (shown_).
    if (Global_Methods::ShowValueInPopup(&popup, fw::fromQt(value)))
        popup.setItemData(popup.count() - 1, true, kOwnValueRole);
}

void Window_Oligo::OpenOn(OligoListDocument& list, std::uint32_t rowId, bool lock)
{
    if (rowId != 0 && isVisible() && hasUnsavedChanges()) {
        // The row being edited again: the form stays as it is, edits and all.
        // Another oligo would fill the form: the unsaved changes are asked about
        // first, and Cancel (or a Save that did not happen) keeps the form on them.
        const bool sameRow = editing_ && document_ == &list && rowId == editedRowId_;
        if (sameRow || keepUnsavedChanges(Before::AnotherOligo)) {
            // The highlight goes back to the oligo the form still edits: a command on
            // the highlighted oligo acts on that one, not on the row clicked.
            if (editing_ && document_ == &list) list.showRow(editedRowId_);
            showWindow();
            return;
        }
    }
    document_ = &list;
    // The editor may have been made before a list merged its values into the pick
    // lists (it is made hidden at start-up): its pop-ups offer them from now on.
    refillListPopUps();
    if (rowId == 0) {
        editing_ = false;
        // The Close button says "Don't save" only while the form holds changes: a
        // form made in the edit mode of an editor closed before holds none.
        if (!hasUnsavedChanges()) markUnchanged();
        showWindow();
        if (lock) list.setEditLocked(true);
        return;
    }
    list.setEditLocked(true);
    showWindow();
    showRow(list, rowId);
    editing_ = true;
    editedRowId_ = rowId;  // Save finds this oligo again by identity
    markUnchanged();
}

namespace {

// Puts a text into whichever kind of text control the form placed.
void setControlText(QWidget* control, const QString& text)
{
    if (auto* field = qobject_cast<MW_EditField*>(control)) field->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control)) line->setText(text);
}

}  // namespace

void Window_Oligo::showRow(const OligoListDocument& list, std::uint32_t rowId)
{
    setControlText(findControl(QStringLiteral("EF_OligoNumber")),
                   fw::toQt(list.cell(rowId, OligoColumn::Number)));
    for (const FormColumn& c : kFormColumns) {
        QWidget* control = findControl(QString::fromUtf8(c.control));
        if (!control) continue;
        const QString cell = fw::toQt(list.cell(rowId, c.column));
        // A pop-up by the value itself: a value its list lacks must come back
        // unchanged on Save.
        if (auto* popup = qobject_cast<QComboBox*>(control)) ShowStoredValue(*popup, cell);
        else setControlText(control, cell);
    }
    rememberShownCells(list, rowId);
}

void Window_Oligo::rememberShownCells(const OligoListDocument& list, std::uint32_t rowId)
{
    shown_.clear();
    shown_.remember(OligoColumn::Number, controlText("EF_OligoNumber"),
                    list.cell(rowId, OligoColumn::Number));
    for (const FormColumn& c : kFormColumns)
        if (findControl(QString::fromUtf8(c.control)))
            shown_.remember(c.column, controlText(c.control), list.cell(rowId, c.column));
}

QString Window_Oligo::controlText(const char* name) const
{
    QWidget* c = control(QString::fromUtf8(name));
    if (auto* field = qobject_cast<MW_EditField*>(c)) return field->Text();
    if (auto* line = qobject_cast<QLineEdit*>(c)) return line->text();
    if (auto* popup = qobject_cast<QComboBox*>(c))
        return popup->currentIndex() < 0 ? QString() : popup->currentText();
    throw fw::IllegalCastException(std::string("control ") + name);
}

QPushButton& Window_Oligo::button(const char* name) const
{
    return *control<QPushButton>(QString::fromUtf8(name));
}

// ---- change mark ---------------------------------------------------------------

void Window_Oligo::MarkChanged()
{
    button("PB_Close").setText(Localization::kPB_DontSave_Caption());
    button("PB_SaveOligo").setEnabled(true);
}

void Window_Oligo::markUnchanged()
{
    button("PB_Close").setText(Localization::kPB_Close_Caption());
    button("PB_SaveOligo").setEnabled(false);
}

// ---- derived values ------------------------------------------------------------

void Window_Oligo::EF_OligoSequence_TextChange()
{
    MarkChanged();
    UpdateFieldsAsRequired();
}

void Window_Oligo::EF_Coupling_Efficiency_TextChange()
{
    MarkChanged();
    // A typed number is read strictly; one that is no number, could be two or is
    // above 100 is named beside the field while the full-length share says it has
    // no figure.
    Calculators::ShowFieldHint(
        *this, control<QLabel>(QStringLiteral("EF_Coupling_Efficiency_Hint")),
        OligoValues::CouplingProblem(fw::fromQt(controlText("EF_Coupling_Efficiency"))));
    CalculatePercentFullLengthOligos();
}

void Window_Oligo::UpdateFieldsAsRequired()
{
    const OligoValues::Derived d =
        OligoValues::FromSequence(fw::fromQt(controlText("EF_OligoSequence")));
    OligoSequenceCleanedUp = d.cleaned;
    LengthOfOligoSequenceCleanedUp = d.length;

    auto* length = control<QLabel>(QStringLiteral("ST_LengthOfOligo"));
    length->setText(d.length == 1 ? k_1base() : QString::number(d.length) + k_bases());
    QPalette palette = length->palette();
    palette.setColor(QPalette::WindowText, d.charsLeftOut ? kLeftOutColor : kLengthColor);
    length->setPalette(palette);
    setHelpTag(length, d.charsLeftOut ? k_NonAllowedCharsDetected() : QString());

    // An empty sequence has no GC share, and shows none rather than an old one.
    control<QLabel>(QStringLiteral("ST_Percent_GC"))
        ->setText(d.percentGC ? fw::toQt(*d.percentGC) : QString());
    control<QLabel>(QStringLiteral("ST_MW_of_NakedDNA"))->setText(fw::toQt(d.molecularWeight));
    control<QLabel>(QStringLiteral("ST_Extinction_Coefficient"))
        ->setText(fw::toQt(d.extinctionCoefficient));
    CalculatePercentFullLengthOligos();
}

void Window_Oligo::CalculatePercentFullLengthOligos()
{
    const auto percent = OligoValues::PercentFullLength(
        LengthOfOligoSequenceCleanedUp, fw::fromQt(controlText("EF_Coupling_Efficiency")));
    control<QLabel>(QStringLiteral("ST_Percent_FullLenght_Oligos"))
        ->setText(percent ? fw::toQt(*percent) : k_CannotCalculate());
}

// ---- writing the form into the oligo list --------------------------------------

std::optional<Window_Oligo::StoredSequence> Window_Oligo::sequenceToStore(
    const OligoListDocument& list)
{
    const std::string typed = fw::fromQt(controlText("EF_OligoSequence"));
    // Untouched, the sequence stays exactly as stored (a degenerate primer under
    // the GATC alphabet, blanks between groups) and so does the supplier's %GC.
    if (list.rowWithId(editedRowId_) >= 0 &&
        list.cell(editedRowId_, OligoColumn::Sequence) == typed)
        return StoredSequence{typed, list.cell(editedRowId_, OligoColumn::PercentGC)};

    // A changed sequence is stored in the alphabet in use, with its own %GC, never
    // a figure left over from the sequence it had before.
    OligoValues::Derived derived = OligoValues::FromSequence(typed);
    if (!derived.leftOut.empty() &&
        fw::dialogs().messageDialog(Localization::CharsLeftOutQuestion(
            Bio_Module::AllowedDNAcharacters, derived.leftOut)) != fw::DialogAnswer::Action)
        return std::nullopt;
    return StoredSequence{std::move(derived.cleaned), derived.percentGC.value_or(std::string())};
}

OligoCells Window_Oligo::formCells(const StoredSequence& sequence) const
{
    const auto cellOf = [this](OligoColumn column, const char* control) {
        // The list shows what the database file will hold: a cell has no TAB and
        // no line break (a multi-line description becomes one line).
        return shown_.storedFor(column, controlText(control), [](const QString& text) {
            return OligoDatabaseFile::StorableCell(fw::fromQt(text));
        });
    };
    OligoCells cells{{OligoColumn::Number, cellOf(OligoColumn::Number, "EF_OligoNumber")}};
    for (const FormColumn& c : kFormColumns) {
        if (c.column == OligoColumn::Sequence)
            cells.emplace_back(c.column, sequence.sequence);
        else if (c.column == OligoColumn::PercentGC)
            cells.emplace_back(c.column, sequence.percentGC);
        else
            cells.emplace_back(c.column, cellOf(c.column, c.control));
    }
    return cells;
}

void Window_Oligo::showStoredSequence(const StoredSequence& sequence)
{
    // The form shows the sequence as stored, so that the next Save finds it
    // untouched rather than asking about letters already left out.
    auto* field = control<MW_EditField>(QStringLiteral("EF_OligoSequence"));
    if (field->Text() != fw::toQt(sequence.sequence)) field->setText(fw::toQt(sequence.sequence));
}

bool Window_Oligo::emptiesStoredOligo() const
{
    if (!editing_ || !document_ || document_->rowWithId(editedRowId_) < 0) return false;
    if (!controlText("EF_OligoNumber").isEmpty()) return false;
    bool stored = !document_->cell(editedRowId_, OligoColumn::Number).empty();
    for (const FormColumn& c : kFormColumns) {
        // The %GC follows the sequence; the delivery form is no oligo of its own.
        if (c.column == OligoColumn::PercentGC || c.column == OligoColumn::DeliveredAs) continue;
        if (!controlText(c.control).isEmpty()) return false;
        stored = stored || !document_->cell(editedRowId_, c.column).empty();
    }
    return stored;
}

void Window_Oligo::PB_SaveOligo_Action() { saveOligo(true); }

void Window_Oligo::saveOligo(bool askBeforeEmptying)
{
    if (!document_) return;
    OligoListDocument& list = *document_;
    // The oligo being edited, wherever sorting has moved it. Gone (deleted, or
    // another list opened): nothing is written over whatever row has its place.
    if (editing_ && list.rowWithId(editedRowId_) < 0) {
        fw::MsgBox(fw::fromQt(k_EditedOligoGone()));
        return;
    }
    // An emptied form (Clear) replaces a stored oligo only when the user says so:
    // Return keeps the oligo.
    if (askBeforeEmptying && emptiesStoredOligo()) {
        fw::MessageDialog question = Localization::SaveChangesQuestion(
            fw::fromQt(k_EmptyFormQuestion()), fw::fromQt(k_EmptyFormExplanation()));
        question.alternateCaption.clear();
        question.cancelIsDefault = true;
        if (fw::dialogs().messageDialog(question) != fw::DialogAnswer::Action) return;
    }
    const std::optional<StoredSequence> sequence = sequenceToStore(list);
    if (!sequence) return;
    if (!editing_) {
        editedRowId_ = list.appendRow(formCells(*sequence));
        list.showRow(editedRowId_);
        editing_ = true;
    } else if (!list.writeRow(editedRowId_, formCells(*sequence))) {
        fw::MsgBox(fw::fromQt(k_EditedOligoGone()));  // went while the question was open
        return;
    }
    showStoredSequence(*sequence);
    rememberShownCells(list, editedRowId_);
    markUnchanged();
}

void Window_Oligo::PB_SaveAsNew_Action()
{
    Module_Errors::Guard("Window_Oligo.Controls.PB_SaveAsNew.Action", [&] {
        if (!document_) return;
        OligoListDocument& list = *document_;
        const std::optional<StoredSequence> sequence = sequenceToStore(list);
        if (!sequence) return;
        editedRowId_ = list.appendRow(formCells(*sequence));
        list.showRow(editedRowId_);
        editing_ = true;
        showStoredSequence(*sequence);
        rememberShownCells(list, editedRowId_);
        button("PB_Close").setText(Localization::kPB_Close_Caption());
        button("PB_SaveOligo").setEnabled(false);
    });
}

void Window_Oligo::Empty_Input_Fields()
{
    // The number, then every control of the form's columns in their order; what the
    // oligo was delivered as stays.
    const auto empty = [this](const char* name) {
        QWidget* c = control(QString::fromUtf8(name));
        if (auto* field = qobject_cast<MW_EditField*>(c)) field->setText(QString());
        else if (auto* line = qobject_cast<QLineEdit*>(c)) line->clear();
        else if (auto* popup = qobject_cast<QComboBox*>(c)) popup->setCurrentIndex(-1);
    };
    empty("EF_OligoNumber");
    for (const FormColumn& c : kFormColumns)
        if (c.column != OligoColumn::DeliveredAs) empty(c.control);
}

void Window_Oligo::PB_Clear_Action() { Empty_Input_Fields(); }

void Window_Oligo::PB_Close_Action()
{
    closeUnasked_ = true;
    close();
}

bool Window_Oligo::hasUnsavedChanges() const { return button("PB_SaveOligo").isEnabled(); }

void Window_Oligo::EscapeKey() { close(); }

bool Window_Oligo::keepUnsavedChanges(Before before)
{
    if (!hasUnsavedChanges()) return false;
    // Saving an emptied form over a stored oligo is never the default answer.
    const bool emptying = emptiesStoredOligo();
    QString ask = k_SaveChangesQuestion();
    if (emptying)
        ask = before == Before::Closing ? k_EmptyFormClosingQuestion() : k_EmptyFormQuestion();
    else if (before == Before::AnotherOligo)
        ask = k_SaveBeforeAnotherOligoQuestion();
    else if (before == Before::AnotherList)
        ask = k_SaveBeforeAnotherListQuestion();
    fw::MessageDialog question = Localization::SaveChangesQuestion(
        fw::fromQt(ask), fw::fromQt(emptying ? k_EmptyFormClosingExplanation()
                                             : k_SaveChangesExplanation()));
    question.cancelIsDefault = emptying;
    // The form asking is the one in front, whatever the user was looking at.
    return fw::KeepUnsavedWorkInFront(*this, question, [this, emptying] {
        // This question has already asked about emptying the oligo.
        saveOligo(!emptying);
        // A Save that was refused or cancelled keeps the form with its changes.
        return !hasUnsavedChanges();
    });
}

bool Window_Oligo::Event_CancelClose(bool)
{
    return Module_Errors::Guard("Window_Oligo.EventHandlers.CancelClose", [&] {
        return !closeUnasked_ && keepUnsavedChanges(Before::Closing);
    });
}

bool Window_Oligo::KeepChangesBeforeListIsReplaced()
{
    bool keep = true;  // an error replaces nothing
    Module_Errors::Guard("Window_Oligo.Methods.KeepChangesBeforeListIsReplaced", [&] {
        keep = isVisible() && keepUnsavedChanges(Before::AnotherList);
    });
    return keep;
}

void Window_Oligo::ListReplaced()
{
    if (!isVisible()) return;
    // The oligo shown went with the list, and the form's input was saved into it
    // or given up when asked: the editor closes without asking again.
    closeUnasked_ = true;
    close();
}

void Window_Oligo::keyPressEvent(QKeyEvent* event)
{
    // Escape typed without modifiers that no control took (a pop-up's open list
    // closes itself first).
    if (event->key() == Qt::Key_Escape &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        try {
            EscapeKey();
        } catch (...) {
            fw::ReportUnhandled("Window_Oligo.EventHandlers.KeyDown");
        }
        return;
    }
    fw::WindowClass<Window_Oligo>::keyPressEvent(event);
}

// ---- window --------------------------------------------------------------------

void Window_Oligo::setContentSize(int width, int height)
{
    // Only the fold changes the width: the window is not resized by dragging.
    setFixedContentSize(scaled(QSize(width, height)));
}

void Window_Oligo::DT_Order_Info_Open()
{
    // Stored under the triangle's name and read as every stored flag is; the
    // triangle starts unfolded.
    auto* fold = control<QToolButton>(QStringLiteral("DT_Order_Info"));
    fold->setChecked(false);
    if (GP::prefs) guistate::GetCheckbox(GP::prefs->root(), *fold);
    DT_Order_Info_Action();
}

void Window_Oligo::DT_Order_Info_Action()
{
    const bool folded = control<QToolButton>(QStringLiteral("DT_Order_Info"))->isChecked();
    setContentSize(folded ? kFoldedWidth : kFullWidth, kHeight);
    // The folded half is hidden, not only cut off by the window's edge: its fields
    // are no Tab stop and take no typing until it unfolds.
    const QRect half = controlRect(control(QStringLiteral("GB_Order_Info")));
    for (const QPointer<QWidget>& c : controls())
        if (c && half.contains(controlRect(c))) setControlVisible(c, !folded);
}

void Window_Oligo::DT_Order_Info_Close()
{
    if (GP::prefs)
        guistate::SetCheckbox(GP::prefs->root(),
                              *control<QToolButton>(QStringLiteral("DT_Order_Info")));
}

void Window_Oligo::Event_Open()
{
    StoredGeometry::Restore(*this);
    // The stored place is kept, but the size is the fold's alone at the layout's
    // scale: a width stored at other text sizes would cut the order half or hide it
    // while the triangle says it is open.
    DT_Order_Info_Action();

    button("PB_Close").setText(Editing() ? Localization::kPB_DontSave_Caption()
                                         : Localization::kPB_Close_Caption());
    control(QStringLiteral("EF_OligoNumber"))->setFocus();
}

void Window_Oligo::Event_Close()
{
    DT_Order_Info_Close();
    StoredGeometry::Store(*this);
    if (document_) document_->setEditLocked(false);
}
