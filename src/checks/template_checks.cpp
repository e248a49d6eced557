#include "checks/template_checks.h"

#include <utility>
#include <vector>

#include "checks/window_progress.h"
#include "controls/oligo_listbox.h"
#include "framework/core/numbers.h"
#include "framework/core/yield.h"
#include "science/binding_search.h"
#include "science/degenerate_search.h"
#include "science/oligo_columns.h"

namespace checks {

namespace {

bool running = false;

// The cells of an oligo row that the searches read (number, quality, name,
// sequence and Tm); the others stay empty, so a 31-column row costs five copies.
std::vector<std::string> searchedCells(const Listbox& oligos, int row)
{
    std::vector<std::string> cells(col(OligoColumn::Tm50mM) + 1);
    const int columns = oligos.ColumnCount();
    for (const OligoColumn cell : {OligoColumn::Number, OligoColumn::Quality, OligoColumn::Name,
                                   OligoColumn::Sequence, OligoColumn::Tm50mM})
        if (col(cell) < columns) cells[col(cell)] = oligos.Cell(row, col(cell));
    return cells;
}

// The loop both checks share: per row the cancel test and the search. A search
// takes microseconds, so the progress line, the rows found so far (`flush`), a
// redraw and a yield come only when the program's yield is due (every ~20 ms),
// and once more after the last row: Cancel and closing a window are still
// answered within that time. Stops when the lists' window goes away.
template <typename Search, typename Flush>
CheckRun runRows(Listbox& oligos, QWidget& results, Search&& search, Flush&& flush)
{
    QPointer<Listbox> list(&oligos);
    QPointer<QWidget> target(&results);
    CheckRun run;
    run.total = oligos.ListCount();
    CheckProgress progress(run.total - 1);
    for (int i = 0; i < run.total; ++i) {
        if (fw::UserCancelled()) {
            run.cancelled = true;
            break;
        }
        search(searchedCells(oligos, i));
        ++run.checked;
        if (!fw::YieldDue() && i + 1 < run.total) continue;
        flush();
        progress.setRow(i);
        progress.redraw();
        fw::Yield();
        if (!list || !target) {
            run.listsGone = true;
            return run;
        }
    }
    flush();
    return run;
}

}  // namespace

bool CheckRunning() { return running; }

RunGuard::RunGuard(QWidget* command) : command_(command)
{
    running = true;
    if (command_) command_->setEnabled(false);
}

RunGuard::~RunGuard()
{
    running = false;
    if (command_) command_->setEnabled(true);
}

CheckRun RunFastCheck(Listbox& oligos, std::shared_ptr<const std::string> templateText,
                      Listbox& suitable)
{
    suitable.DeleteAllRows();
    // The word index is made once for all oligos.
    const PCR::ExactTemplate exact(std::move(templateText));
    // Rows found wait here until the next redraw, so the list takes them in batches,
    // into room for a row per oligo (most bind at most once): its row table is not
    // copied as it fills, and what stays unused is given back at the end.
    QPointer<Listbox> target(&suitable);
    suitable.ReserveRows(oligos.ListCount());
    ListboxRows found;
    const CheckRun run = runRows(
        oligos, suitable,
        [&](const std::vector<std::string>& row) {
            for (const PCR::SuitableOligoRow& hit : PCR::checkPrimerGATC(row, exact))
                found.add(hit.cells());
        },
        [&] { suitable.AddRows(std::exchange(found, ListboxRows())); });
    if (target && suitable.ListCount() < run.total / 2) suitable.FitRows();
    return run;
}

std::optional<CheckRun> RunDegenerateCheck(Listbox& oligos, std::string_view templateText,
                                           OligoListbox& suitable)
{
    suitable.Oligos.clear();
    if (!PCR::SetData(templateText)) return std::nullopt;
    suitable.DeleteAllRows();
    QPointer<OligoListbox> target(&suitable);
    // The search runs only while the list is there: the loop stops when it goes.
    // The records are listed together at the end, under their headings.
    CheckRun run = runRows(
        oligos, suitable,
        [&](const std::vector<std::string>& row) {
            if (std::optional<Oligo> oligo = PCR::checkPrimerDegenerate(row))
                suitable.Oligos.push_back(std::move(*oligo));
        },
        [] {});
    if (!target) return run;
    suitable.SetInitialValue(
        "Number\tQ\tSequence\tOligo name\tStrand\tPosition\tStrength [%]\tTm");
    for (const Oligo& oligo : suitable.Oligos)
        suitable.AddRow({std::string_view(), std::string_view(), std::string_view(),
                         std::string_view(oligo.Name), std::string_view(oligo.Strand),
                         std::string_view(fw::Str(oligo.BindingPosition)),
                         std::string_view(fw::Format(oligo.BindingStrength / 0.6, "##0"))});
    return run;
}

std::string SuitableCountText(int rows, const CheckRun& run)
{
    std::string text = "Oligos suitable for PCR:  " + std::to_string(rows) +
                       (rows > 1 ? " oligos found." : " oligo found.");
    if (run.cancelled)
        text += " (stopped after " + fw::Format(run.checked, "###,###,##0") + " of " +
                fw::Format(run.total, "###,###,##0") + " oligos)";
    return text;
}

}  // namespace checks
