#include "checks/template_checks.h"

#include <QObject>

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
// row's cells packed, and how many columns the list shows.
struct RowsCopy {
    std::vector<std::string> packed;
    int columns = 0;

    explicit RowsCopy(const ListboxModel& oligos) : columns(oligos.columns())
    {
        packed.reserve(oligos.packedRows().size());
        for (const ListboxRow& row : oligos.packedRows()) packed.push_back(row.cells);
    }
    std::size_t size() const { return packed.size(); }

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
    if (rowStartHook) rowStartHook(i, cancel);
    return rows.searchedCells(i);
}

// The progress of a check's rows, handed to the window's thread.
std::function<void(std::size_t)> progressOf(const fw::JobControl& control)
{
    return [&control](std::size_t done) { control.progress(static_cast<int>(done)); };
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
    if (command_) command_->setEnabled(true);
    command_ = nullptr;
}

// Runs `work` (which fills a Result) on the job's worker, then `done` with the
// result on the window's thread, unless the check was dropped or the alphabet
// changed meanwhile.
template <typename Result>
void TemplateCheck::start(const ListboxModel& oligos, QWidget* command,
                          std::function<void(Result&&)> done,
                          std::function<void(Result&, const fw::JobControl&)> work)
{
    drop();
    const int total = oligos.rows();
    command_ = command;
    if (command_) command_->setEnabled(false);
    progress_ = std::make_unique<CheckProgress>(total - 1, [this] { stop(); });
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
    const auto letters = Bio_Module::AlphabetInUse();
    const auto deliver = [this, letters, done](Result&& result) {
        end();
        if (Bio_Module::AlphabetInUse() != letters) return;  // read under another alphabet
        done(std::move(result));
    };
    job_.start(
        [total, work = std::move(work), deliver](const fw::JobControl& control) {
            auto result = std::make_shared<Result>();
            result->total = total;
            try {
                work(*result, control);
            } catch (...) {
                result->error = std::current_exception();
            }
            result->cancelled = control.cancel().cancelled() && result->checked < total;
            return std::function<void()>([result, deliver] { deliver(std::move(*result)); });
        },
        {[](std::function<void()>&& delivery) { delivery(); },
         [deliver](std::exception_ptr error) {
             Result failed;
             failed.error = error;
             deliver(std::move(failed));
         },
         [this](int row) {
             if (progress_) progress_->setRow(row);
         }});
}

void TemplateCheck::startFast(const ListboxModel& oligos, TemplateReading readTemplate,
                              QWidget* command, std::function<void(CheckResult&&)> done)
{
    auto rows = std::make_shared<const RowsCopy>(oligos);
    start<CheckResult>(oligos, command, std::move(done),
                       [rows, readTemplate = std::move(readTemplate)](
                           CheckResult& result, const fw::JobControl& control) {
        const fw::CancelToken& cancel = control.cancel();
        result.templateRead = readTemplate(cancel);
        if (!result.templateRead) return;  // cancelled while it was read
        // Each oligo's rows are packed as the list keeps them on the thread that
        // found them.
        std::vector<std::vector<std::string>> packed(rows->size());
        const PCR::ExactCheck found = PCR::checkEveryOligo(
            result.templateRead, rows->size(),
            [&](std::size_t i) { return rowToSearch(*rows, i, cancel); }, cancel,
            fw::EveryCore(), progressOf(control),
            [&packed](std::size_t i, std::vector<PCR::SuitableOligoRow>&& hits) {
                for (const PCR::SuitableOligoRow& hit : hits)
                    packed[i].push_back(PackedCells::pack(hit.cells()));
            });
        result.checked = static_cast<int>(found.checked);
        std::size_t hits = 0;
        for (int i = 0; i < result.checked; ++i) hits += packed[i].size();
        result.rows.reserve(hits);
        for (int i = 0; i < result.checked; ++i)
            for (std::string& row : packed[i]) result.rows.addPacked(std::move(row));
    });
}

bool TemplateCheck::startDegenerate(const ListboxModel& oligos, std::string_view templateText,
                                    QWidget* command, std::function<void(DegenerateRun&&)> done)
{
    if (!PCR::SetData(templateText)) return false;
    auto rows = std::make_shared<const RowsCopy>(oligos);
    start<DegenerateRun>(oligos, command, std::move(done),
                         [rows](DegenerateRun& result, const fw::JobControl& control) {
        const fw::CancelToken& cancel = control.cancel();
        std::vector<std::optional<Oligo>> found(rows->size());
        result.checked = static_cast<int>(fw::CheckRowsInOrder(
            rows->size(), fw::EveryCore(), cancel,
            [&](std::size_t i) {
                found[i] = PCR::checkPrimerDegenerate(rowToSearch(*rows, i, cancel), cancel);
                return !cancel.cancelled();
            },
            progressOf(control)));
        for (int i = 0; i < result.checked; ++i)
            if (found[i]) result.records.push_back(std::move(*found[i]));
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
