#include "checks/template_checks.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>

#include "checks/window_progress.h"
#include "controls/listbox_model.h"
#include "framework/core/numbers.h"
#include "framework/core/parallel_rows.h"
#include "science/binding_search.h"
#include "science/degenerate_search.h"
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

// The receiver of what the workers hand to the window's thread; it lives as
// long as the application.
QObject& deliveries()
{
    static QObject* const receiver = new QObject(QCoreApplication::instance());
    return *receiver;
}

// The check that runs: its cancel token, its thread, and what it holds on the
// window's thread until it ends. Ending it (the destructor) cancels the work if
// it still runs, waits for its thread, closes the progress window and enables
// the command again. Each check has a serial number, so that a delivery meant
// for a check that ended meanwhile finds nothing to do.
class RunningCheck {
public:
    RunningCheck(QWidget* command, int total)
        : command_(command), progress_(total - 1, cancel_)
    {
        if (!command_) return;
        command_->setEnabled(false);
        // The command's window going away ends the check with it.
        commandGone_ = QObject::connect(command_, &QObject::destroyed, &deliveries(),
                                        [] { CancelAndWait(); });
    }
    ~RunningCheck()
    {
        cancel_->cancel();
        if (worker_.joinable()) worker_.join();
        QObject::disconnect(commandGone_);
        if (command_) command_->setEnabled(true);
    }
    RunningCheck(const RunningCheck&) = delete;
    RunningCheck& operator=(const RunningCheck&) = delete;

    const fw::CancelToken& cancel() const { return *cancel_; }
    std::uint64_t serial() const { return serial_; }
    void start(std::function<void()> work) { worker_ = std::thread(std::move(work)); }

    // Called on the worker threads as the rows done from the first grow: the
    // window's thread is sent the largest count, with at most one delivery on its
    // way.
    void report(std::size_t done)
    {
        // Counts come from several threads: the largest is kept.
        std::size_t latest = latest_.load(std::memory_order_relaxed);
        while (done > latest && !latest_.compare_exchange_weak(latest, done)) {}
        if (posted_.exchange(true)) return;
        QMetaObject::invokeMethod(&deliveries(), [serial = serial_] {
            if (RunningCheck* check = current(serial)) check->showProgress();
        }, Qt::QueuedConnection);
    }

    // The running check of this serial number, if it still runs.
    static RunningCheck* current(std::uint64_t serial);

private:
    void showProgress()
    {
        posted_.store(false);
        progress_.setRow(static_cast<int>(latest_.load(std::memory_order_relaxed)));
    }

    static inline std::uint64_t lastSerial = 0;
    std::uint64_t serial_ = ++lastSerial;
    std::shared_ptr<fw::CancelToken> cancel_ = std::make_shared<fw::CancelToken>();
    QPointer<QWidget> command_;
    QMetaObject::Connection commandGone_;
    std::atomic<std::size_t> latest_{0};
    std::atomic<bool> posted_{false};
    CheckProgress progress_;
    std::thread worker_;
};

std::unique_ptr<RunningCheck> running;

RunningCheck* RunningCheck::current(std::uint64_t serial)
{
    return running && running->serial() == serial ? running.get() : nullptr;
}

// Runs `work` (which fills a Result) on a worker thread of a new running check,
// then `done` with the result on the window's thread.
template <typename Result>
void start(QWidget* command, int total, std::function<void(Result&&)> done,
           std::function<void(Result&, RunningCheck&)> work)
{
    running = std::make_unique<RunningCheck>(command, total);
    RunningCheck* check = running.get();
    check->start([check, total, work = std::move(work), done = std::move(done)] {
        auto result = std::make_shared<Result>();
        result->total = total;
        try {
            work(*result, *check);
        } catch (...) {
            result->error = std::current_exception();
        }
        result->cancelled = check->cancel().cancelled() && result->checked < total;
        QMetaObject::invokeMethod(&deliveries(), [serial = check->serial(), result, done] {
            if (!RunningCheck::current(serial)) return;  // cancelled and waited for
            running.reset();  // its thread has ended or is ending
            done(std::move(*result));
        }, Qt::QueuedConnection);
    });
}

// The progress of a check's rows, handed to the window's thread.
std::function<void(std::size_t)> progressOf(RunningCheck& check)
{
    return [&check](std::size_t done) { check.report(done); };
}

// Row i's searched cells, asked through the test hook first.
std::vector<std::string> rowToSearch(const RowsCopy& rows, std::size_t i,
                                     const fw::CancelToken& cancel)
{
    if (rowStartHook) rowStartHook(i, cancel);
    return rows.searchedCells(i);
}

}  // namespace

bool CheckRunning() { return running != nullptr; }

void SetRowStartHook(std::function<void(std::size_t, const fw::CancelToken&)> hook)
{
    rowStartHook = std::move(hook);
}

void CancelAndWait() { running.reset(); }

void StartFastCheck(const ListboxModel& oligos, TemplateReading readTemplate, QWidget* command,
                    std::function<void(CheckResult&&)> done)
{
    auto rows = std::make_shared<const RowsCopy>(oligos);
    start<CheckResult>(command, oligos.rows(), std::move(done),
                       [rows, readTemplate = std::move(readTemplate)](CheckResult& result,
                                                                      RunningCheck& check) {
        const fw::CancelToken& cancel = check.cancel();
        result.templateRead = readTemplate(cancel);
        if (!result.templateRead) return;  // cancelled while it was read
        // Each oligo's rows are packed as the list keeps them on the thread that
        // found them.
        std::vector<std::vector<std::string>> packed(rows->size());
        const PCR::ExactCheck found = PCR::checkEveryOligo(
            result.templateRead, rows->size(),
            [&](std::size_t i) { return rowToSearch(*rows, i, cancel); }, cancel,
            fw::EveryCore(), progressOf(check),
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

bool StartDegenerateCheck(const ListboxModel& oligos, std::string_view templateText,
                          QWidget* command, std::function<void(DegenerateRun&&)> done)
{
    if (!PCR::SetData(templateText)) return false;
    auto rows = std::make_shared<const RowsCopy>(oligos);
    start<DegenerateRun>(command, oligos.rows(), std::move(done),
                         [rows](DegenerateRun& result, RunningCheck& check) {
        const fw::CancelToken& cancel = check.cancel();
        std::vector<std::optional<Oligo>> found(rows->size());
        result.checked = static_cast<int>(fw::CheckRowsInOrder(
            rows->size(), fw::EveryCore(), cancel,
            [&](std::size_t i) {
                found[i] = PCR::checkPrimerDegenerate(rowToSearch(*rows, i, cancel), cancel);
                return !cancel.cancelled();
            },
            progressOf(check)));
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
