// The template field and its file commands, the two template checks with the
// suitable-oligo list, and the primer pair with the PCR product texts.
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

#include "checks/pcr_product.h"
#include "checks/template_checks.h"
#include "controls/canvas.h"
#include "controls/dna_sequence_field.h"
#include "controls/edit_field.h"
#include "controls/oligo_listbox.h"
#include "controls/sequence_view.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/numbers.h"
#include "framework/core/text.h"
#include "framework/file_failure.h"
#include "framework/text_file.h"
#include "mainwindow/window_strandwright.h"
#include "science/dna_text.h"
#include "science/oligo_columns.h"
#include "science/polymerase.h"
#include "science/template_sequence.h"
#include "settings/global_preferences.h"
#include "settings/module_errors.h"

namespace GP = GlobalPreferences;

namespace {

const char* const kResultFields[] = {"EF_PCR_Product", "EF_Inverted_PCR_product", "EF_Alignment",
                                     "EF_Info"};

// Where a count of the template's letters stands while it is being counted.
const QString kNotCountedYet = QStringLiteral("\u2026");

// Just the two labels "upper:" and "lower:", every other cell empty.
bool primersBlank(const Listbox& primers)
{
    const int label = col(PrimerColumn::Label);
    if (primers.ListCount() != 2 || primers.Cell(0, label) != "upper:" ||
        primers.Cell(1, label) != "lower:")
        return false;
    for (int row = 0; row < 2; ++row)
        for (int column = label + 1; column < primers.ColumnCount(); ++column)
            if (!primers.Cell(row, column).empty()) return false;
    return true;
}

}  // namespace

// ---- Template sequence field ----

EF_DNA_Sequence& Window_Strandwright::templateField() const
{
    return *control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"));
}

void Window_Strandwright::showTemplateLength()
{
    // Counted per edit by the field: no copy or rescan of the text per key. Under
    // another alphabet a genome is counted anew off the window's thread; the
    // length and the cursor line show when it is done.
    templateLetters_ = Bio_Module::AlphabetInUse();
    EF_DNA_Sequence& field = templateField();
    const bool counted = field.CountLetters([window = QPointer<Window_Strandwright>(this)] {
        if (!window) return;
        window->showTemplateLength();
        window->EF_Sequence_SelChange();
    });
    control<QLabel>(QStringLiteral("ST_Length_of_Sequence_to_check"))
        ->setText((counted ? QString::number(field.LengthOfSequence()) : kNotCountedYet) +
                  QStringLiteral(" bp"));
    fitTemplateLengthBox();
    control(QStringLiteral("Canvas_PCR"))->update();
}

void Window_Strandwright::fitTemplateLengthBox()
{
    auto* label = control<QLabel>(QStringLiteral("ST_Length_of_Sequence_to_check"));
    QRect box = controlRect(label);
    // Measured from the font: the label's own size hint lags a font change.
    const QMargins around = label->contentsMargins();
    const int needs = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() +
                      around.left() + around.right();
    const int wide = std::max(scaled(kLengthBoxWidth), needs);
    if (box.width() == wide) return;
    box.setWidth(wide);
    setControlRect(label, box);
}

bool Window_Strandwright::eventFilter(QObject* watched, QEvent* event)
{
    // New text sizes or a new layout scale: the length's box fits its text again.
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::Resize) &&
        watched->objectName() == QLatin1String("ST_Length_of_Sequence_to_check"))
        fitTemplateLengthBox();
    return fw::Window::eventFilter(watched, event);
}

void Window_Strandwright::templateAlphabetCheck()
{
    if (!templateLetters_ || *templateLetters_ == Bio_Module::AlphabetInUse()) return;
    readTemplateUnderNewAlphabet();
}

void Window_Strandwright::readTemplateUnderNewAlphabet()
{
    // Another alphabet (chosen in the preferences) reads the template anew: every
    // result of the old reading goes, a running check's first; the length and the
    // cursor line follow as they are counted.
    Reset_Data();
    showTemplateLength();
    EF_Sequence_SelChange();
}

void Window_Strandwright::EF_Sequence_TextChange()
{
    Module_Errors::Guard("Window_Strandwright.Controls.EF_Sequence.TextChange", [&] {
        EF_DNA_Sequence& field = templateField();
        showTemplateLength();
        // The letters before the caret may read otherwise where the caret stays
        // (a header word broken, a label joined to its bases, an Undo).
        EF_Sequence_SelChange();
        if (!field.SequenceFile.isEmpty()) {
            QString label = QStringLiteral("Current sequence:  ") +
                            QFileInfo(field.SequenceFile).fileName();
            if (newSequenceDroppedOrOpened_) newSequenceDroppedOrOpened_ = false;
            else label += QStringLiteral(" (modified)");
            control<QLabel>(QStringLiteral("ST_Paste_Your_Sequence_Here"))->setText(label);
        }
        Reset_Data();
    });
}

void Window_Strandwright::EF_Sequence_SelChange()
{
    Module_Errors::Guard("Window_Strandwright.Controls.EF_Sequence.SelChange", [&] {
        // Positions count the template sequence's letters, as the checks do.
        const EF_DNA_Sequence& field = templateField();
        auto* line = control<QLabel>(QStringLiteral("ST_Selected_Range"));
        if (!field.LettersCounted()) {  // shown once they are
            line->setText(kST_CursorPosition() + kNotCountedYet);
            return;
        }
        const int before = field.LettersBefore(field.SelStart());
        const int selected = field.LettersBefore(field.SelStart() + field.SelLength()) - before;
        if (selected == 0) {
            line->setText(kST_CursorPosition() + QString::number(before));
        } else {
            line->setText(Localization::kST_SelectedRange() + QString::number(before + 1) +
                          QStringLiteral(" - ") + QString::number(before + selected));
        }
    });
}

std::optional<std::string> Window_Strandwright::readTemplateFile(const std::string& file)
{
    const fw::TextFileRead read = fw::readTextFile(file);
    if (read.status == fw::TextFileRead::Status::CannotRead) {
        fw::showFileFailure("open", file, read.error, "The template sequence was not loaded.");
        return std::nullopt;
    }
    if (const std::string refusal = read.refusal(); !refusal.empty()) {
        fw::MsgBox(fw::fromQt(
            QStringLiteral("\"%1\" %2; the template sequence was not loaded.")
                .arg(QFileInfo(fw::toQt(file)).fileName(), fw::toQt(refusal))));
        return std::nullopt;
    }
    return read.text;
}

void Window_Strandwright::putTemplateText(const std::string& file, const std::string& text)
{
    EF_DNA_Sequence& field = templateField();
    newSequenceDroppedOrOpened_ = true;
    field.SequenceFile = QFileInfo(fw::toQt(file)).absoluteFilePath();
    // The same text again raises no change of its own, yet the file's name must
    // show without the mark and the results go as after any other read.
    const QString shown = fw::toQt(text);
    if (field.sequenceView()->document().equals(shown)) EF_Sequence_TextChange();
    else field.setText(shown);
}

void Window_Strandwright::EF_Sequence_DropObject(const QStringList& files)
{
    Module_Errors::Guard("Window_Strandwright.Controls.EF_Sequence.DropObject", [&] {
        if (files.isEmpty()) return;
        // Every file is read before anything changes: an unreadable one leaves the
        // template and the results as they were. The last file wins.
        std::string text;
        for (const QString& file : files) {
            std::optional<std::string> read = readTemplateFile(fw::fromQt(file));
            if (!read) return;
            text = std::move(*read);
        }
        Reset_Data();
        putTemplateText(fw::fromQt(files.back()), text);
    });
}

void Window_Strandwright::openTemplateFile(const std::string& file)
{
    std::optional<std::string> read = readTemplateFile(file);
    if (!read) return;
    // The field shows the file as it is, as after a drop; its sequence leaves out
    // the line ends and any FASTA header.
    putTemplateText(file, *read);
    GP::Last_used_template_sequence = fw::fromQt(QFileInfo(fw::toQt(file)).absoluteFilePath());
}

bool Window_Strandwright::File_OpenTemplateSequence_Action()
{
    Module_Errors::Guard("Window_Strandwright.MenuHandlers.FileOpenTemplateSequence", [&] {
        if (std::optional<std::string> file = fw::dialogs().openFile(fw::FileDialog{}))
            openTemplateFile(*file);
    });
    return true;
}

void Window_Strandwright::reloadTemplateSequence()
{
    if (!GP::Load_last_used_template_sequence_on_start) return;
    if (GP::Last_used_template_sequence.empty()) return;
    if (!QFileInfo::exists(fw::toQt(GP::Last_used_template_sequence))) return;
    openTemplateFile(GP::Last_used_template_sequence);
}

// ---- The two checks ----

void Window_Strandwright::showCheckResults(checks::CheckResult&& run)
{
    Listbox& suitable = suitableListView();
    const int first = suitable.ListCount();
    suitable.AddRows(std::move(run.rows));
    resultTies_.tieRows(suitable, first, std::move(run.ties), run.copied);
    // The rows came in the order of the oligo list, without the heading's arrow:
    // they take the order the user sorted the suitable list by, under the arrow.
    suitable.Sort();
    suitableRun_ = checks::CheckRun{run.checked, run.total, run.cancelled, nullptr};
    writeSuitableCount();
}

void Window_Strandwright::showNoCheckResults()
{
    Listbox& suitable = suitableListView();
    if (suitable.ListCount() > 0) suitable.DeleteAllRows();
    resultTies_.untieRows();
    suitableRun_.reset();
    writeSuitableCount();
}

void Window_Strandwright::writeSuitableCount()
{
    control<QLabel>(QStringLiteral("ST_Oligos_suitable_for_PCR"))
        ->setText(suitableRun_ ? fw::toQt(checks::SuitableCountText(
                                     suitableListView().ListCount(), *suitableRun_))
                               : QStringLiteral("Oligos suitable for PCR:"));
}

void Window_Strandwright::followOligoList(int first, int last, bool leaving)
{
    Module_Errors::Guard("Window_Strandwright.Methods.FollowOligoList", [&] {
        const checks::Followed followed =
            resultTies_.follow(OligoList().model(), first, last, leaving, suitableListView(),
                               *control<Listbox>(QStringLiteral("LB_Selected_Primers")));
        if (followed.pairGone) clearPrimerPair();
        if (followed.rowsRemoved) writeSuitableCount();
    });
}

void Window_Strandwright::PB_Check_GATC_Action()
{
    Module_Errors::Guard("Window_Strandwright.Controls.PB_Check_GATC.Action", [&] {
        if (check_.running()) return;
        showNoCheckResults();
        QPointer<Window_Strandwright> self(this);
        // A genome's sequence is read on the worker (the first check after a
        // change), and kept by the field for the next check.
        const EF_DNA_Sequence::SequenceSource source = templateField().SequenceToRead();
        check_.startFast(
            OligoList().model(),
            [source](const fw::CancelToken& cancel) {
                return EF_DNA_Sequence::ReadSequence(source, cancel);
            },
            control(QStringLiteral("PB_Check_GATC")), [self, source](checks::CheckResult&& run) {
            if (!self) return;  // the window went away meanwhile
            Module_Errors::Guard("Window_Strandwright.Controls.PB_Check_GATC.Action", [&] {
                self->templateField().KeepSequence(source, run.templateRead);
                if (run.error) std::rethrow_exception(run.error);
                self->showCheckResults(std::move(run));
            });
        });
    });
}

void Window_Strandwright::PB_Check_Degenerate_Action()
{
    Module_Errors::Guard("Window_Strandwright.Controls.PB_Check_Degenerate.Action", [&] {
        if (check_.running()) return;
        auto* suitable = control<OligoListbox>(QStringLiteral("LB_Suitable_Oligos"));
        // A refused template leaves the rows but not the records kept for them.
        suitable->Oligos.clear();
        QPointer<Window_Strandwright> self(this);
        const bool started = check_.startDegenerate(
            OligoList().model(), templateField().Sequence(),
            control(QStringLiteral("PB_Check_Degenerate")), [self](checks::DegenerateRun&& run) {
            if (!self) return;  // the window went away meanwhile
            Module_Errors::Guard("Window_Strandwright.Controls.PB_Check_Degenerate.Action", [&] {
                if (run.error) std::rethrow_exception(run.error);
                auto* list = self->control<OligoListbox>(QStringLiteral("LB_Suitable_Oligos"));
                list->DeleteAllRows();
                list->Oligos = std::move(run.records);
                list->SetInitialValue(checks::kDegenerateHeadings);
                self->showCheckResults(std::move(run));
            });
        });
        if (started) showNoCheckResults();  // its rows come as it ends
    });
}

bool Window_Strandwright::LB_Suitable_Oligos_CompareRows(int row1, int row2, int column,
                                                         int& result)
{
    return Module_Errors::Guard("Window_Strandwright.Controls.LB_Suitable_Oligos.CompareRows",
                                [&] {
        if (column == col(SuitableColumn::Name) || column == col(SuitableColumn::Strand))
            return false;  // they sort as text
        auto* list = control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
        result = fw::Val(list->Cell(row1, column)) > fw::Val(list->Cell(row2, column)) ? 1 : -1;
        return true;
    });
}

// ---- Primer pair and PCR product ----

void Window_Strandwright::clearPrimerPair()
{
    resultTies_.untiePrimers();
    auto* primers = control<Listbox>(QStringLiteral("LB_Selected_Primers"));
    if (!primersBlank(*primers)) {
        primers->DeleteAllRows();
        primers->AddRow("upper:");
        primers->AddRow("lower:");
    }
    for (const char* name : kResultFields)
        control<MW_EditField>(QString::fromLatin1(name))->setText(QString());
}

void Window_Strandwright::LB_Selected_Primers_Open()
{
    Module_Errors::Guard("Window_Strandwright.Controls.LB_Selected_Primers.Open", [&] {
        auto* primers = control<Listbox>(QStringLiteral("LB_Selected_Primers"));
        primers->AddRow("upper:");
        primers->AddRow("lower:");
        using A = Listbox::Alignment;
        const A alignments[kPrimerColumns] = {A::Left, A::Center, A::Default, A::Default,
                                              A::Left, A::Center, A::Center, A::Center};
        for (int column = 0; column < kPrimerColumns; ++column) {
            primers->SetColumnAlignment(column, alignments[column]);
            primers->SetColumnSortDirection(column, Listbox::SortDirection::None);
        }
        primers->SetColumnAlignmentOffset(col(PrimerColumn::Name), 5);
    });
}

std::optional<int> Window_Strandwright::primerListHeight() const
{
    const QWidget* primers = findControl(QStringLiteral("LB_Selected_Primers"));
    if (!primers) return std::nullopt;
    return controlRect(primers).height();
}

void Window_Strandwright::setPrimerListHeight(int height)
{
    QWidget* primers = findControl(QStringLiteral("LB_Selected_Primers"));
    if (!primers) return;
    // Never lower than its heading and both rows need in the list's text size.
    constexpr int kPrimerRows = 2;
    const auto* list = qobject_cast<const Listbox*>(primers);
    QRect r = controlRect(primers);
    r.setHeight(std::max(height, list ? list->HeightShowingRows(kPrimerRows) : 0));
    setControlRect(primers, r);
}

void Window_Strandwright::LB_Suitable_Oligos_DoubleClick()
{
    Module_Errors::Guard("Window_Strandwright.Controls.LB_Suitable_Oligos.DoubleClick", [&] {
        auto* suitable = control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
        auto* primers = control<OligoListbox>(QStringLiteral("LB_Selected_Primers"));
        const int r = Strandwright_ResultBox_Selected_Row();  // by identity: sorts move it
        // The row clicked last is gone (a new check or a reset since): nothing to place.
        if (r < 0 || r >= suitable->ListCount()) return;
        // The product's texts share it: the result fields read it where they show it.
        const std::shared_ptr<const std::string> T = templateField().SharedSequence();
        int target = 1;
        if (suitable->Cell(r, col(SuitableColumn::Strand)) == "+") {
            target = 0;
            primers->forward_oligo_selected = true;
        } else {
            primers->reverse_oligo_selected = true;
        }
        for (const auto& [to, from] : kPrimerTakes)
            primers->SetCell(target, col(to), suitable->Cell(r, col(from)));
        resultTies_.tiePrimer(target, suitable->RowID(r));
        if (!primers->forward_oligo_selected || !primers->reverse_oligo_selected) return;

        const auto site = [&](int row) {
            return checks::PrimerSite{
                primers->Cell(row, col(PrimerColumn::Sequence)),
                static_cast<int>(fw::Val(primers->Cell(row, col(PrimerColumn::Position))))};
        };
        const checks::PrimerSite upper = site(0);
        const checks::PrimerSite lower = site(1);
        const bool addsA =
            Bio_Module::Polymerase_used && Bio_Module::Polymerase_used->AddsTerminalA;
        const bool circular = control<QCheckBox>(QStringLiteral("CB_Circular"))->isChecked();
        const checks::PcrProduct product =
            checks::BuildPcrProduct(T, upper, lower, circular, addsA);
        if (!product.works) {
            for (const char* name : kResultFields)
                control<MW_EditField>(QString::fromLatin1(name))
                    ->setText(QString::fromLatin1(product.failure));
            return;
        }
        // Each field keeps its text's runs and reads the template where it shows it:
        // a product of a genome's length costs what is in sight, whatever came before.
        const std::pair<const char*, const std::vector<SequenceDocument::Run>*> texts[] = {
            {"EF_PCR_Product", &product.product},
            {"EF_Inverted_PCR_product", &product.inverted},
            {"EF_Alignment", &product.alignment},
            {"EF_Info", &product.info}};
        for (const auto& [name, runs] : texts)
            control<MW_EditField>(QString::fromLatin1(name))->sequenceView()->setRuns(*runs);
    });
}

void Window_Strandwright::TabPanel_results_Change()
{
    Module_Errors::Guard("Window_Strandwright.Controls.TabPanel_results.Change", [&] {
        auto* tabs = control<QTabWidget>(QStringLiteral("TabPanel_results"));
        // The arrow keys walk the tabs: the focus stays on the bar they move along.
        if (tabs->tabBar()->hasFocus()) return;
        const int tab = tabs->currentIndex();
        if (tab >= 0 && tab < 4) control(QString::fromLatin1(kResultFields[tab]))->setFocus();
    });
}

void Window_Strandwright::CB_Circular_Action()
{
    Module_Errors::Guard("Window_Strandwright.Controls.CB_Circular.Action", [&] {
        templateField().Circular = control<QCheckBox>(QStringLiteral("CB_Circular"))->isChecked();
    });
}
