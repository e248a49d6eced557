#include "checks/template_checks.h"

#include <optional>
#include <utility>
#include <vector>

#include "checks/window_progress.h"
#include "controls/listbox_model.h"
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
std::vector<std::string> searchedCells(const ListboxModel& oligos, int row)
{
    std::vector<std::string> cells(col(OligoColumn::Tm50mM) + 1);
    const int columns = oligos.columns();
    for (const OligoColumn cell : {OligoColumn::Number, OligoColumn::Quality, OligoColumn::Name,
                                   OligoColumn::Sequence, OligoColumn::Tm50mM})
        if (col(cell) < columns) cells[col(cell)] = oligos.cellView(row, col(cell));
    return cells;
}

// The loop both checks share: per row the cancel test and the search. A search
// takes microseconds, so the progress line, a redraw and a yield come only when
// the program's yield is due (every ~20 ms): Cancel and closing a window are
// still answered within that time. A search that makes a pass over a long
// template yields inside it too, and stops there at a cancel: its row counts as
// not checked and the search leaves out what it found. Stops when the rows go away.
template <typename Search>
void runRows(const ListboxModel& oligos, CheckRun& run, Search&& search)
{
    QPointer<const ListboxModel> rows(&oligos);
    run.total = oligos.rows();
    CheckProgress progress(run.total - 1);
    // Whether the check ends here: the rows gone, or the user's cancel.
    const auto endsHere = [&] {
        run.listsGone = !rows;
        run.cancelled = !run.listsGone && fw::UserCancelled();
        return run.listsGone || run.cancelled;
    };
    // Rows removed meanwhile are not read (no one can change the list while the
    // progress window blocks the other windows, but a program's own step might).
    for (int i = 0; i < run.total && i < oligos.rows(); ++i) {
        if (endsHere()) return;
        search(searchedCells(oligos, i));
        if (endsHere()) return;  // a search over a long template yields
        ++run.checked;
        if (!fw::YieldDue() && i + 1 < run.total) continue;
        progress.setRow(i);
        progress.redraw();
        fw::Yield();
        if (!rows) {
            run.listsGone = true;
            return;
        }
    }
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

CheckResult RunFastCheck(const ListboxModel& oligos,
                         std::shared_ptr<const std::string> templateText)
{
    // The word index is made once for all oligos, under the progress window, so
    // that Escape stops its making too.
    std::optional<PCR::ExactTemplate> exact;
    CheckResult run;
    runRows(oligos, run, [&](const std::vector<std::string>& row) {
        if (!exact) {
            exact.emplace(std::move(templateText));
            if (fw::UserCancelled()) return;  // while the index was made
        }
        const std::vector<PCR::SuitableOligoRow> hits = PCR::checkPrimerGATC(row, *exact);
        if (fw::UserCancelled()) return;  // stopped part way
        for (const PCR::SuitableOligoRow& hit : hits) run.rows.add(hit.cells());
    });
    return run;
}

std::optional<DegenerateRun> RunDegenerateCheck(const ListboxModel& oligos,
                                                std::string_view templateText)
{
    if (!PCR::SetData(templateText)) return std::nullopt;
    DegenerateRun run;
    runRows(oligos, run, [&](const std::vector<std::string>& row) {
        if (std::optional<Oligo> oligo = PCR::checkPrimerDegenerate(row))
            run.records.push_back(std::move(*oligo));
    });
    if (run.listsGone) return run;
    run.rows.reserve(run.records.size());
    for (const Oligo& oligo : run.records)
        run.rows.add({std::string_view(), std::string_view(), std::string_view(),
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
