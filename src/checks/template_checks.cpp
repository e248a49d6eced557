#include "checks/template_checks.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "checks/window_progress.h"
#include "controls/listbox_model.h"
#include "framework/core/numbers.h"
#include "framework/core/parallel_rows.h"
#include "science/binding_search.h"
#include "science/degenerate_search.h"
#include "science/dna_text.h"
#include "science/oligo_columns.h"

namespace checks {

namespace {

std::function<void(std::size_t, const fw::CancelToken&)> rowStartHook;

// The oligo rows as the check reads them, copied on the window's thread: each
// row's cells packed and its identity, and how many columns the list shows.
struct RowsCopy {
    std::vector<std::string> packed;
    std::vector<std::uint32_t> ids;
    int columns = 0;
    // The test hook as the check started: setting it again races no worker.
    std::function<void(std::size_t, const fw::CancelToken&)> hook = rowStartHook;

    explicit RowsCopy(const ListboxModel& oligos) : columns(oligos.columns())
    {
        packed.reserve(oligos.packedRows().size());
        ids.reserve(oligos.packedRows().size());
        for (const ListboxRow& row : oligos.packedRows()) {
            packed.push_back(row.cells);
            ids.push_back(row.id);
        }
    }
    std::size_t size() const { return packed.size(); }

    // What a result row found for row `row` is tied to.
    OligoTie tie(std::size_t row) const
    {
        const std::string_view sequence =
            col(OligoColumn::Sequence) < columns
                ? PackedCells::cellOf(packed[row], col(OligoColumn::Sequence))
                : std::string_view();
        return {ids[row], std::string(PCR::TrimmedSequence(sequence))};
    }

    // The cells of a row that the searches read (number, quality, name, sequence
    // and Tm); the others stay empty, so a 31-column row costs five copies.
    std::vector<std::string> searchedCells(std::size_t row) const
    {
        std::vector<std::string> cells(col(OligoColumn::Tm50mM) + 1);
        for (const OligoColumn cell : {OligoColumn::Number, OligoColumn::Quality,
                                       OligoColumn::Name, OligoColumn::Sequence,
                                       OligoColumn::Tm50mM})
            if (col(cell) < columns)
                cells[col(cell)] = PackedCells::cellOf(packed[row], col(cell));
        return cells;
    }
};

// Row i's searched cells, asked through the test hook first.
std::vector<std::string> rowToSearch(const RowsCopy& rows, std::size_t i,
                                     const fw::CancelToken& cancel)
{
    if (rows.hook) rows.hook(i, cancel);
    return rows.searchedCells(i);
}

// The cells each check's rows copy of their oligo rows: the fast check's all that
// it shows of them but the sequence, the degenerate check's the name.
constexpr CopiedCell kFastCopies[] = {{SuitableColumn::Number, OligoColumn::Number},
                                      {SuitableColumn::Quality, OligoColumn::Quality},
                                      {SuitableColumn::Name, OligoColumn::Name},
                                      {SuitableColumn::Tm, OligoColumn::Tm50mM}};
constexpr CopiedCell kDegenerateCopies[] = {{SuitableColumn::Name, OligoColumn::Name}};

// An oligo's rows in the exact check: its "+" row and its "-" row, packed as the
// list keeps them; empty where it has none. Strings left empty or moved from own
// no memory, so what is left after the rows are taken is one block to free.
using PackedHits = std::array<std::string, 2>;

// What the fast check found so far, shared by its threads and the window's: the
// rows, and the template's sequence once read.
class FastFound : public fw::RowsSoFar<PackedHits> {
public:
    using RowsSoFar::RowsSoFar;

    void setTemplateRead(std::shared_ptr<const std::string> text)
    {
        const std::lock_guard hold(lock_);
        templateRead_ = std::move(text);
    }
    std::shared_ptr<const std::string> templateRead() const
    {
        const std::lock_guard hold(lock_);
        return templateRead_;
    }

private:
    mutable std::mutex lock_;
    std::shared_ptr<const std::string> templateRead_;
};

// The progress of a check's rows: final for the window, and shown.
template <typename Findings>
std::function<void(std::size_t)> progressOf(const fw::JobControl& control,
                                            fw::RowsSoFar<Findings>& found)
{
    return [&control, &found](std::size_t done) {
        found.finalUpTo(done);
        control.progress(static_cast<int>(done));
    };
}

}  // namespace

void SetRowStartHook(std::function<void(std::size_t, const fw::CancelToken&)> hook)
{
    rowStartHook = std::move(hook);
}

TemplateCheck::TemplateCheck() = default;

TemplateCheck::~TemplateCheck() { drop(); }

void TemplateCheck::drop()
{
    job_.drop();
    end();
}

void TemplateCheck::end()
{
    for (const QMetaObject::Connection& c : watched_) QObject::disconnect(c);
    watched_.clear();
    progress_.reset();
    command_.reset();
}

template <typename Result>
void TemplateCheck::start(const ListboxModel& oligos, QWidget* command,
                          std::function<void(Result&&)> done,
                          std::function<void(const fw::JobControl&)> work,
                          std::function<void(Result&)> conclude)
{
    drop();
    const int total = oligos.rows();
    command_.emplace(command);
    progress_ = std::make_unique<CheckProgress>(command, total - 1, [this] { stop(); });
    // Any change of the rows it read ends the check without a result.
    auto* model = const_cast<ListboxModel*>(&oligos);
    const auto changed = [this] { drop(); };
    watched_ = {QObject::connect(model, &QAbstractItemModel::dataChanged, changed),
                QObject::connect(model, &QAbstractItemModel::rowsInserted, changed),
                QObject::connect(model, &QAbstractItemModel::rowsRemoved, changed),
                QObject::connect(model, &QAbstractItemModel::rowsMoved, changed),
                QObject::connect(model, &QAbstractItemModel::layoutChanged, changed),
                QObject::connect(model, &QAbstractItemModel::modelReset, changed),
                QObject::connect(model, &QObject::destroyed, changed)};
    // Ended, failed or stopped: the result is made here from the rows final by now.
    const auto letters = Bio_Module::AlphabetInUse();
    const auto deliver = [this, letters, total, done = std::move(done),
                          conclude = std::move(conclude)](std::exception_ptr error) {
        end();
        if (Bio_Module::AlphabetInUse() != letters) return;  // read under another alphabet
        Result result;
        result.total = total;
        result.error = error;
        conclude(result);
        result.cancelled = result.checked < total;
        done(std::move(result));
    };
    try {
        job_.start(
            [work = std::move(work)](const fw::JobControl& control) {
                work(control);
                return true;
            },
            {[deliver](bool&&) { deliver(nullptr); }, deliver,
             [this](int row) {
                 if (progress_) progress_->setRow(row);
             },
             [deliver] { deliver(nullptr); }});
    } catch (...) {
        // No worker started (the system's limit of processes): nothing runs, so
        // the window is given back before the caller reports the error.
        end();
        throw;
    }
}

void TemplateCheck::startFast(const ListboxModel& oligos, TemplateReading readTemplate,
                              QWidget* command, std::function<void(CheckResult&&)> done)
{
    auto rows = std::make_shared<const RowsCopy>(oligos);
    auto found = std::make_shared<FastFound>(rows->size());
    start<CheckResult>(
        oligos, command, std::move(done),
        [rows, found, readTemplate = std::move(readTemplate)](const fw::JobControl& control) {
            const fw::CancelToken& cancel = control.cancel();
            std::shared_ptr<const std::string> text = readTemplate(cancel);
            found->setTemplateRead(text);
            if (!text) return;  // cancelled while it was read
            // Each oligo's rows are packed as the list keeps them on the thread that
            // found them.
            const PCR::ExactCheck check = PCR::checkEveryOligo(
                std::move(text), rows->size(),
                [&](std::size_t i) { return rowToSearch(*rows, i, cancel); }, cancel,
                fw::EveryCore(), progressOf(control, *found),
                [&found](std::size_t i, std::vector<PCR::SuitableOligoRow>&& hits) {
                    for (std::size_t h = 0; h < hits.size() && h < 2; ++h)
                        found->perRow[i][h] = PackedCells::pack(hits[h].cells());
                });
            found->finalUpTo(check.checked);
        },
        [rows, found](CheckResult& result) {
            result.templateRead = found->templateRead();
            const std::size_t checked = found->finalRows();
            result.checked = static_cast<int>(checked);
            std::size_t hits = 0;
            for (std::size_t i = 0; i < checked; ++i)
                for (const std::string& row : found->perRow[i]) hits += row.empty() ? 0 : 1;
            result.rows.reserve(hits);
            result.ties.reserve(hits);
            result.copied = kFastCopies;
            for (std::size_t i = 0; i < checked; ++i)
                for (std::string& row : found->perRow[i])
                    if (!row.empty()) {
                        result.rows.addPacked(std::move(row));
                        result.ties.push_back(rows->tie(i));
                    }
        });
}

bool TemplateCheck::startDegenerate(const ListboxModel& oligos, std::string_view templateText,
                                    QWidget* command, std::function<void(DegenerateRun&&)> done)
{
    // The template's masks are kept for every search at once: the threads of an
    // earlier check, which may still be ending, are waited for before they change.
    drop();
    job_.wait();
    if (!PCR::SetData(templateText)) return false;
    auto rows = std::make_shared<const RowsCopy>(oligos);
    auto found = std::make_shared<fw::RowsSoFar<std::optional<Oligo>>>(rows->size());
    start<DegenerateRun>(
        oligos, command, std::move(done),
        [rows, found](const fw::JobControl& control) {
            const fw::CancelToken& cancel = control.cancel();
            found->finalUpTo(fw::CheckRowsInOrder(
                rows->size(), fw::EveryCore(), cancel,
                [&](std::size_t i) {
                    found->perRow[i] =
                        PCR::checkPrimerDegenerate(rowToSearch(*rows, i, cancel), cancel);
                    return !cancel.cancelled();
                },
                progressOf(control, *found)));
        },
        [rows, found](DegenerateRun& result) {
            const std::size_t checked = found->finalRows();
            result.checked = static_cast<int>(checked);
            result.copied = kDegenerateCopies;
            for (std::size_t i = 0; i < checked; ++i)
                if (found->perRow[i]) {
                    result.records.push_back(std::move(*found->perRow[i]));
                    result.ties.push_back(rows->tie(i));
                }
            result.rows.reserve(result.records.size());
            for (const Oligo& oligo : result.records)
                result.rows.add({std::string_view(), std::string_view(), std::string_view(),
                                 std::string_view(oligo.Name), std::string_view(oligo.Strand),
                                 std::string_view(fw::Str(oligo.BindingPosition)),
                                 std::string_view(fw::Format(oligo.BindingStrength / 0.6, "##0"))});
        });
    return true;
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
